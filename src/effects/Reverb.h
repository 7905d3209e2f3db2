#pragma once

#include "dsp/AllpassFracDelay.h"
#include "dsp/BlockGainRamp.h"
#include "dsp/OnePoleTpt.h"
#include "dsp/RampedValue.h"
#include "effects/PlateElements.h"
#include "effects/ZuFxProcessorBase.h"

#include <array>
#include <memory>
#include <vector>

// The plate behind the Reverb: the input, summed to mono, passes a pre-delay,
// a low-pass and four diffusers into a figure-eight tank of two halves that
// feed each other; half A gives the left output, half B the right.
//
// Every length, damper and the tank's modulation are set in time, so the
// plate rings as long and as bright at every rate; a rate change rebuilds
// them (and empties the plate) at prepare time.
class PlateReverb
{
public:
    static constexpr int numDiffusers = 4;

    explicit PlateReverb (float buildSampleRate);

    // Prepare time: reallocates and rebuilds everything for the new rate.
    void setSampleRate (float newSampleRate);
    // Grows only; the audio thread calls it just for blocks larger than any seen.
    void ensureScratch (int numSamples);

    // Any thread.
    void setPreDelayKnob (float knob) noexcept;
    void setDecayKnob (float knob) noexcept;
    void setDampKnob (float knob) noexcept;
    void setMixKnob (float knob) noexcept;

    // Audio thread.
    void reset() noexcept;
    void process (float* leftSamples, float* rightSamples, int numSamples) noexcept;

    int getDiffuserLength (int index) const noexcept { return diffusers[(size_t) index].getLength(); }

    static float preDelaySecondsForKnob (float knob) noexcept;
    static float decayForKnob (float knob) noexcept;
    static float dampingHzForKnob (float knob) noexcept;

private:
    struct TankHalf
    {
        PlateModulatedAllpass modulatedAllpass;
        PlateDelay firstDelay;
        OnePoleTpt damping;
        PlateAllpass allpass;
        PlateDelay secondDelay;
    };

    void updatePreDelaySamples() noexcept;
    // One run of at most runLimit samples: the plate's answer to the input
    // samples, half A's into wetA and half B's into wetB.
    void processRun (const float* leftSamples, const float* rightSamples, float* wetA, float* wetB, int numSamples,
                     float g) noexcept;
    void processInputAndDampers (const float* leftSamples, const float* rightSamples, float* diffused, float* wetA,
                                 float* wetB, int numSamples, float g) noexcept;
    void processModulatedAllpasses (float* feedA, float* feedB, int numSamples) noexcept;
    // Prepare time: tank lengths, dampers' rate and modulation for sampleRate.
    void buildTank();

    float sampleRate;

    RampedValue mix { 0.5f };
    BlockGainRamp wetGain { 0.5f };

    AllpassFracDelay preDelayLine;
    RampedValue preDelaySeconds { 0.0f };
    float preDelaySamples = 1.0f;
    OnePoleTpt inputLowpass;
    std::array<PlateAllpass, numDiffusers> diffusers;

    TankHalf halfA, halfB;
    PlateLfo lfo;
    int samplesPerModulationUpdate = 16;
    int samplesUntilModulation = 0;
    float modulatedDelayA = 0.0f, modulatedDelayB = 0.0f;
    RampedValue decay { 0.81f };
    RampedValue dampingHz { 0.0f };
    float crossFromA = 0.0f, crossFromB = 0.0f;
    // The shortest tank delay: within a run that long, every sample the
    // dampers and the cross-feed take was written before the run began.
    int runLimit = 1;

    std::vector<float> leftWet, rightWet;
    // Per run: the diffused input; each half's cross-feed (the previous
    // sample's at [0]); what goes into each half's first delay.
    std::vector<float> diffusedInput, crossFeedA, crossFeedB, tankFeedA, tankFeedB;
};

// Type 4, "Reverb": Pre, Decay, Damp, Mix. The dry signal passes at unity and
// the plate is added at the Mix gain.
class ZuReverbProcessor final : public ZuFxProcessorBase
{
public:
    ZuReverbProcessor();

    void initialise() override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    using ZuFxProcessorBase::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void reset() override;
    void setParameter (int index, float value) override;

    const PlateReverb* getPlate() const noexcept { return plate.get(); }

private:
    void growScratch (int numSamples);

    std::unique_ptr<PlateReverb> plate;
    int scratchSize = 0;
};
