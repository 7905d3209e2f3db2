#pragma once

#include "dsp/AllpassFracDelay.h"
#include "effects/SpectralMix.h"
#include "dsp/LfoPhasor.h"
#include "dsp/RampedValue.h"
#include "effects/ZuFxProcessorBase.h"

#include <array>
#include <atomic>

// Delay-line pitch shifter for both channels. Each channel is written into a
// 50 ms ring read by two taps half a sweep apart; the taps' delays sweep as a
// sawtooth, and each tap fades out where its delay jumps back.
//
// The ring and the sweeps are set in time: the delay changes by |1 - ratio|
// samples per sample, and the sweep runs at the same speed in hertz, at every
// rate, so a shift sounds the same (2205 samples at 44.1 kHz).
class PitchShiftEngine
{
public:
    static constexpr float ringSeconds = 0.05f;

    PitchShiftEngine();

    // Prepare time: reallocates and empties the rings; the ramps jump to
    // their targets.
    void setSampleRate (float newSampleRate);
    int getRingLength() const noexcept { return leftRing.getLength(); }

    // Any thread.
    void setShiftKnob (float knob) noexcept;
    void setOffsetKnob (float knob) noexcept;
    void setDetune (bool on) noexcept;
    void setPitchUp (bool up) noexcept;
    void setGainKnob (float knob) noexcept { mix.setGainKnob (knob); }
    void setMixKnob (float knob) noexcept { mix.setMixKnob (knob); }

    // Prepare time: the rate and dry ramps jump to their targets.
    void jumpRampsToTargets() noexcept;

    // Audio thread, both channels in place.
    void process (float* left, float* right, int numSamples) noexcept;

private:
    // Sawtooth position of one voice pair: two read positions half a cycle apart.
    struct ShiftRamp
    {
        void setRate (float newRate) noexcept;
        void setSampleRate (float newSampleRate) noexcept;
        // Another voice's place and speed, so a voice starts where it reads.
        void follow (const ShiftRamp& other) noexcept;
        float sampleRate = 44100.0f;
        float rate = 0.0f;
        bool rising = true;
        float increment = 0.0f;
        LfoPhasor position;
    };

    static constexpr int chunkLength = 64;

    // One voice pair's read places for a chunk of up to chunkLength samples.
    struct VoicePlaces
    {
        void fill (ShiftRamp& ramp, const PitchShiftEngine& engine, float ringSpan, int ringLength,
                   int numSamples) noexcept;

        float firstWindow[chunkLength], secondWindow[chunkLength];
        float firstEta[chunkLength], secondEta[chunkLength];
        int firstWhole[chunkLength], secondWhole[chunkLength];
    };

    // offsetVoice: the right channel reads the offset voice; handingOver:
    // it also reads the main voice, crossfading into it while Offset is at 0
    // and back out of it while Offset is on again. gliding: D/W or Gain
    // moves this block.
    template <bool offsetVoice, bool handingOver, bool gliding>
    void render (float* left, float* right, int numSamples, const SpectralMix::Fade& gains, float mainShare,
                 float offsetShare, bool offsetActive) noexcept;
    template <bool gliding>
    void renderVoices (float* left, float* right, int numSamples, const SpectralMix::Fade& gains, float mainShare,
                       float offsetShare, bool offsetActive) noexcept;
    // Audio thread, once per block: which voice the right channel reads.
    void followOffsetSwitch (bool offsetActive) noexcept;

    // After a change of Shift, Offset, Detune or direction; until the first
    // one a new engine stands still.
    void updateVoiceRates() noexcept;
    float windowAt (float position) const noexcept;
    // Four at once, each lane as the one above.
    Float4 windowAt (Float4 position) const noexcept;

    float sampleRate = 44100.0f;
    SpectralMix mix;
    std::atomic<bool> pitchUp { true };
    std::atomic<bool> detune { false };
    std::atomic<float> shiftAmount { 0.001f };
    std::atomic<float> offsetFactor { 1.0f };

    RampedValue mainRate { 0.0f };
    RampedValue offsetRate { 0.0f };
    ShiftRamp mainRamp, offsetRamp;
    AllpassFracDelay leftRing, rightRing;
    float leftTap1 = 0.0f, leftTap2 = 0.0f, rightTap1 = 0.0f, rightTap2 = 0.0f; // interpolator memories
    // The right channel's offset voice runs from the block its Offset turns
    // on, starting at the main voice's place; when Offset returns to 0 it
    // crossfades to the main voice over handOverSamples (and back, should
    // Offset come on again before the end), whose taps
    // meanwhile read linearly (they have no interpolator memory of their own
    // yet) into these memories.
    bool offsetVoiceRunning = false;
    int handOverDone = 0, handOverSamples = 1;
    float handOverTap1 = 0.0f, handOverTap2 = 0.0f;
    std::array<float, 1025> window {};
};

// Type 14, "Pitch Shift". Knobs: Shift (up to an octave up or down), Offset
// (the right channel shifted up to 1.3 times as far, for width), Gain, D/W.
// Button1 "Detune" narrows the shift to a slight detuning; Button2 turns the
// shift downwards.
class ZuPitchShifterProcessor final : public ZuFxProcessorBase
{
public:
    ZuPitchShifterProcessor();

    void initialise() override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    using ZuFxProcessorBase::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    // Deliberately keeps settings and memories: coming back to this effect
    // continues where it left off.
    void reset() override {}
    void setParameter (int index, float value) override;

private:
    PitchShiftEngine engine;
};
