#pragma once

#include "dsp/RampedValue.h"
#include "dsp/WetDryBlend.h"
#include "effects/ZuFxProcessorBase.h"

#include <atomic>
#include <memory>
#include <vector>

// The stereo kernel of the Random Pan: at a steady rate it draws a new
// position around the centre and pans a copy of the signal there.
class RandomPanKernel
{
public:
    explicit RandomPanKernel (float sampleRate);

    // Any thread.
    void setRateKnob (float knob) noexcept;
    void setRangeKnob (float knob) noexcept;
    void setSmoothKnob (float knob) noexcept;
    void setGainKnob (float knob) noexcept;
    void setDryWetKnob (float knob) noexcept;

    // Prepare time.
    void setSampleRate (float sampleRate) noexcept;

    // Audio thread.
    void reset() noexcept;
    void process (float* left, float* right, float* wetLeft, float* wetRight, int numSamples) noexcept;

private:
    // Moves a pan gain linearly to where the block's ramp points, over a
    // number of samples; with no glide it jumps at the block start.
    // The gain is worked out from the target and the samples left rather than
    // summed step by step: over a glide of tens of thousands of samples the
    // summing error alone would end in an audible jump.
    struct PanGlide
    {
        float current() const noexcept { return target - step * (float) remaining; }
        void glideTo (float newTarget, int numSamples) noexcept;
        void apply (float* x, int numSamples) noexcept;

        float target = 0.707f;
        float step = 0.0f;
        int remaining = 0;
    };

    void drawPosition() noexcept;

    float sampleRate = 44100.0f;
    float phase = 0.0f;
    std::atomic<float> rateHz;
    std::atomic<float> range { 0.5f };
    std::atomic<float> smooth { 0.0f };
    std::atomic<float> makeUpGain { 1.0f };
    WetDryBlend mix;
    RampedValue leftGain { 0.707f }, rightGain { 0.707f };
    PanGlide leftGlide, rightGlide;
    juce::Random random;
};

// Type 10, "Random Pan": Rate, Range, Smooth, Gain, D/W; no buttons.
class ZuRndPannerProcessor final : public ZuFxProcessorBase
{
public:
    ZuRndPannerProcessor();

    void initialise() override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    using ZuFxProcessorBase::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void setParameter (int index, float value) override;
    void reset() override;

private:
    void growScratch (int numSamples);

    std::unique_ptr<RandomPanKernel> kernel;
    std::vector<float> wetLeft, wetRight;
};
