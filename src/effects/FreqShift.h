#pragma once

#include "dsp/BiquadTdf2.h"
#include "dsp/RampedValue.h"
#include "dsp/ShapeLfo.h"
#include "effects/CarrierEffectShell.h"

#include <atomic>
#include <memory>
#include <vector>

// One channel of the frequency shifter: the input, plus the previous block's
// soft-clipped output, runs through two allpass sections and is multiplied by
// a smoothed sine carrier. The product carries both sidebands, input ± carrier.
class FreqShiftCore
{
public:
    FreqShiftCore();

    // Prepare time: the carrier's smoothing keeps its time at this rate.
    void setSampleRate (float sampleRate) noexcept;

    // Scratch capacity only grows; a new block length restarts the feedback
    // from silence, since the loop is one block long.
    void prepareBlockLength (int numSamples);

    // Both sides of a block, side by side: each side's allpass chain is a
    // serial recursion, and the two share vector instructions.
    static void processPair (FreqShiftCore& left, FreqShiftCore& right, float* leftSamples, float* rightSamples,
                             const float* leftPhases, const float* rightPhases, int numSamples, float feedback,
                             const SpectralMix::Fade& gains) noexcept;

private:
    struct Pair
    {
        FreqShiftCore& left;
        FreqShiftCore& right;
        float* leftSamples;
        float* rightSamples;
        const float* leftPhases;
        const float* rightPhases;
    };

    template <bool withFeedback>
    static void renderPair (const Pair& pair, int numSamples, float feedback,
                            const SpectralMix::Fade& gains) noexcept;
    void fillCarriers (const float* phases, int numSamples) noexcept;
    // In place: the wet signal times FB, softly bounded at about ±0.94, so
    // the block-long feedback loop can never run away.
    void clipFeedback (int numSamples, float feedback) noexcept;

    BiquadTdf2 firstAllpass, secondAllpass;
    ShapeLfo carrierShape; // bipolar sine
    int carrierHold = 0;
    float carrier = 0.0f;
    std::vector<float> feedbackSignal; // the previous block's, sample for sample
    std::vector<float> carrierSignal;  // this block's carrier, sample for sample
};

// Type 13, "Freq Shift". Knobs: Shift (carrier 10 to 200 Hz; 0 switches the
// effect off and passes the input untouched), Offset (the right carrier runs
// up to half a cycle from the left), FB, Gain, D/W. Button1 has no function.
class ZuFreqShifterProcessor final : public CarrierEffectShell
{
public:
    static constexpr float minCarrierHz = 10.0f;
    static constexpr float maxCarrierHz = 200.0f;

    ZuFreqShifterProcessor();

    void initialise() override;
    void reset() override;
    void setParameter (int index, float value) override;

private:
    void renderBlock (float* leftSamples, float* rightSamples, const Phases& phases, int numSamples) override;
    float rightPhaseOffset() const noexcept override { return carrierOffset.load (std::memory_order_relaxed); }
    void sampleRateChanged() override;
    // A new block length also restarts the cores' one-block feedback loop.
    void blockLengthChanged (int numSamples) override;

    std::atomic<bool> enabled { false };
    // How much of the shifter is heard: Shift to and from 0 crossfades
    // between it and the untouched input.
    SampleRamp shifterShare { 0.0f };
    juce::AudioBuffer<float> untouched { 2, 0 };
    std::atomic<float> carrierOffset { 0.0f }; // cycles, 0 to 0.5
    RampedValue feedbackAmount { 0.0f };
    std::unique_ptr<FreqShiftCore> left, right;
};
