#pragma once

#include "dsp/BiquadTdf2.h"
#include "dsp/RampedValue.h"
#include "dsp/ShapeLfo.h"
#include "effects/CarrierEffectShell.h"

#include <array>
#include <atomic>
#include <memory>

// One channel of the vowel filter: three parallel band-passes (Q 7) on the
// formants of one of five vowels, each at its own level. A change of vowel
// glides the centres and levels over a few blocks instead of jumping.
class VowelCore
{
public:
    static constexpr int numVowels = 5;
    static constexpr int numFormants = 3;

    explicit VowelCore (float sampleRate);

    // Prepare time: new ramp lengths, and the bands land on their targets.
    void setSampleRate (float sampleRate);

    // Audio thread: the next block re-reads the vowel table.
    void forceRetune() noexcept { lastIndex = -1; }

    // One block of both sides in place. Each side's LFO is read once, at
    // its block's first phase; depth scales it into up to 16 vowel steps on
    // top of baseVowel.
    static void processPair (VowelCore& left, VowelCore& right, float* leftSamples, float* rightSamples,
                             int numSamples, const float* firstPhases, float depth, int baseVowel,
                             const SpectralMix::Fade& gains) noexcept;

private:
    // The vowel and the tuning for this block; the three formants' levels.
    Float4 startBlock (float firstPhase, float depth, int baseVowel) noexcept;
    void tuneBand (int formant, float centreHz) noexcept;
    bool ringsDownInSilence (const float* input, int numSamples) const noexcept;
    void clearBands() noexcept;

    float sampleRate;
    int lastIndex = -1;
    std::array<BiquadTdf2, numFormants> bands;
    std::array<RampedValue, numFormants> formantFrequency;
    std::array<RampedValue, numFormants> formantLevel;
    ShapeLfo vowelLfo; // unipolar bell, 0 to 1
};

// Type 12, "Formant": a vowel filter. Knobs: Rate (LFO, 0.05 to 8 Hz), Mod
// (how far the LFO steps through the vowels), Vowel, Gain, D/W. Width gives
// the right channel an LFO half a cycle from the left.
class ZuVowelProcessor final : public CarrierEffectShell
{
public:
    static constexpr float minRateHz = 0.05f;
    static constexpr float maxRateHz = 8.0f;

    ZuVowelProcessor();

    void initialise() override;
    void reset() override;
    void setParameter (int index, float value) override;

private:
    void renderBlock (float* leftSamples, float* rightSamples, const Phases& phases, int numSamples) override;
    void sampleRateChanged() override;

    std::atomic<int> vowel { 0 };
    RampedValue modDepth { 0.0f };
    std::unique_ptr<VowelCore> left, right;
};
