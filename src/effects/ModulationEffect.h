#pragma once

#include "dsp/Float4.h"
#include "dsp/LfoPhasor.h"
#include "dsp/WetDryBlend.h"
#include "effects/ZuFxProcessorBase.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

// Knob laws shared by the LFO-driven effects.
namespace ModulationLaws
{
// Gain knobs: 0 to +12 dB.
inline float makeUpGain (float knob) noexcept { return std::pow (10.0f, 12.0f * knob / 20.0f); }

// Mod knobs: 0 at 0, 1 at 1, with most of the travel spent on shallow depths
// where small changes are already audible.
inline float depthCurve (float knob) noexcept { return (std::pow (20.0f, knob) - 1.0f) / 19.0f; }

// Feedback knobs: floor at 0, floor + span at 1, steep near the top so the
// resonant end is reached late in the travel.
inline float feedbackCurve (float knob, float span, float floor) noexcept
{
    return span * (1.0f - depthCurve (1.0f - knob)) + floor;
}

// Last-resort guard for feedback loops near 1: exactly linear up to
// +12 dBFS, then bending smoothly towards +18 dBFS, never beyond. A swept
// delay read through the allpass interpolator pumps energy into the loop
// (near Nyquist as the delay shrinks, everywhere once it moves faster than a
// sample per sample); the loops that sweep fast read linearly there, and this
// keeps whatever is left from ever running away.
inline float limitFeedback (float x) noexcept
{
    constexpr float knee = 4.0f;
    const float magnitude = std::abs (x);
    if (magnitude <= knee)
        return x;
    const float over = magnitude - knee;
    return std::copysign (knee + over / (1.0f + over / knee), x);
}

// The same lane by lane, for both sides in vector lanes.
inline Float4 limitFeedback (Float4 x) noexcept
{
    constexpr float knee = 4.0f;
    const Float4 magnitude = absFloat4 (x);
    // The usual case, and the bend's two divisions are dear.
    if (! anyLane (! (magnitude <= knee)))
        return x;
    const Float4 over = magnitude - knee;
    const Float4 limited = knee + over / (1.0f + over / knee);
    constexpr int signBit = (int) 0x80000000u;
    const Float4 signedLimited = (Float4) (((Int4) limited & ~signBit) | ((Int4) x & signBit));
    return magnitude <= knee ? x : signedLimited;
}

// 0 at phase 0 and 1, 1 at phase 0.5: the sweep shape every effect here squares.
inline float triangle (float phase) noexcept { return 1.0f - 2.0f * std::abs (phase - 0.5f); }
inline Float4 triangle (Float4 phase) noexcept { return 1.0f - 2.0f * absFloat4 (phase - 0.5f); }
} // namespace ModulationLaws

// The structure shared by Chorus, Flanger, Phaser, Comb and Tremolo/Pan:
// one LFO for the effect, two kernels of one class (left on channel 0, right
// on channel 1) reading either the same phases or, with Width on, phases half
// a cycle apart, then one equal-power D/W and make-up gain for both sides.
// The effect owns Rate (Knob1), D/W (Knob5), Width (Button1) and the Gain
// knob where there is one; the kernels own the rest.
//
// A Kernel supplies
//   static constexpr float minRateHz, maxRateHz;     the Rate knob's range
//   static constexpr int gainKnob;                   its index, or -1 for none
//   static constexpr float startDryGain, startWetGain;
//   static constexpr bool widthAtStart, widthAfterReset;
//   static constexpr std::array<float, 5> resetKnobs; knob positions after reset
//   explicit Kernel (float sampleRate);
//   void setSampleRate (float);                      prepare time
//   void setKnob (int index, float value);           its own knobs, any thread
//   void clear();                                    its memories, for reset
//   void renderWet (const float* x, const float* phase, float* wet, int n);
//                                                    the voice at its fixed level
//   static void renderWetPair (Kernel& left, Kernel& right, const float* const* x,
//                              const float* const* phase, float* const* wet, int n);
//                                                    both channels in one pass
// (BlockStateKernel supplies both loops for kernels that run per sample).

template <typename Kernel>
class ModulationEffect : public ZuFxProcessorBase
{
public:
    static constexpr int rateKnob = 0;
    static constexpr int dryWetKnob = 4;
    static constexpr int widthButton = 5;

    ModulationEffect() { initialise(); }

    void initialise() override
    {
        stageSampleRate = rateOrDefault();
        // New kernels are in place before the old ones go.
        left = std::make_unique<Kernel> (stageSampleRate);
        right = std::make_unique<Kernel> (stageSampleRate);
        mix.setSampleRate (stageSampleRate);
        lfo.setSampleRate (stageSampleRate);
        lfo.setRange (Kernel::minRateHz, Kernel::maxRateHz);
        growScratch (initialScratchSize);
        width.store (Kernel::widthAtStart, std::memory_order_relaxed);
        rightOffset = Kernel::widthAtStart ? stereoOffset : 0.0f;
    }

    void prepareToPlay (double sampleRate, int maximumBlockSize) override
    {
        if (sampleRate > 0.0 && (float) sampleRate != stageSampleRate)
        {
            stageSampleRate = (float) sampleRate;
            left->setSampleRate (stageSampleRate);
            right->setSampleRate (stageSampleRate);
            mix.setSampleRate (stageSampleRate);
            lfo.setSampleRate (stageSampleRate);
            // Like the other controls, a Width set before the audio starts is
            // where it is from the first sample.
            rightOffset = width.load (std::memory_order_relaxed) ? stereoOffset : 0.0f;
        }
        if (maximumBlockSize != stageBlockSize)
        {
            growScratch (maximumBlockSize);
            stageBlockSize = maximumBlockSize;
        }
        setPlayConfigDetails (2, 2, sampleRate, maximumBlockSize);
    }

    using ZuFxProcessorBase::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        juce::ScopedNoDenormals noDenormals;
        const int numSamples = buffer.getNumSamples();
        const int numChannels = std::min (2, buffer.getNumChannels());
        if (numSamples <= 0 || numChannels < 1)
            return;

        // A block larger than announced: the one place this effect may allocate.
        if (numSamples != stageBlockSize)
        {
            growScratch (numSamples);
            stageBlockSize = numSamples;
        }

        float* leftPhases = leftPhaseBuffer.data();
        float* rightPhases = leftPhases;
        const float offsetTarget = width.load (std::memory_order_relaxed) ? stereoOffset : 0.0f;
        // Until its first block (new, or reset when the slot left it) nothing
        // of this effect was heard: the Width its controls ask for is in
        // place at once instead of gliding over its first 200 ms.
        if (! heardYet)
            rightOffset = offsetTarget;
        heardYet = true;
        if (rightOffset != offsetTarget)
        {
            // Width switched: the right side's LFO glides to or from its
            // half-cycle lead instead of jumping, which would jump its delay.
            rightPhases = rightPhaseBuffer.data();
            lfo.fillMono (leftPhases, numSamples);
            const float step = stereoOffset / (widthGlideSeconds * stageSampleRate);
            for (int i = 0; i < numSamples; ++i)
            {
                rightOffset = rightOffset < offsetTarget ? std::min (offsetTarget, rightOffset + step)
                                                         : std::max (offsetTarget, rightOffset - step);
                const float phase = leftPhases[i] + rightOffset;
                rightPhases[i] = phase > 1.0f ? phase - 1.0f : phase;
            }
        }
        else if (offsetTarget != 0.0f)
        {
            rightPhases = rightPhaseBuffer.data();
            lfo.fillStereo (leftPhases, rightPhases, numSamples);
        }
        else
        {
            lfo.fillMono (leftPhases, numSamples);
        }

        float* channels[] = { buffer.getWritePointer (0), numChannels > 1 ? buffer.getWritePointer (1) : nullptr };
        float* wet[] = { leftWetBuffer.data(), rightWetBuffer.data() };
        if (numChannels > 1)
        {
            const float* phases[] = { leftPhases, rightPhases };
            Kernel::renderWetPair (*left, *right, channels, phases, wet, numSamples);
        }
        else
        {
            left->renderWet (channels[0], leftPhases, wet[0], numSamples);
        }
        mix.blendSmoothly (channels, wet, numChannels, numSamples, makeUpGain.load (std::memory_order_relaxed));
    }

    void setParameter (int index, float value) override
    {
        if (left == nullptr || right == nullptr || index < 0)
            return;

        if (index == rateKnob)
        {
            lfo.setRateKnob (value);
        }
        else if (index == Kernel::gainKnob)
        {
            makeUpGain.store (ModulationLaws::makeUpGain (value), std::memory_order_relaxed);
        }
        else if (index == dryWetKnob)
        {
            mix.setMix (value);
        }
        else if (index > rateKnob && index < dryWetKnob)
        {
            left->setKnob (index, value);
            right->setKnob (index, value);
        }
        else if (index == widthButton)
        {
            width.store (value > 0.0f, std::memory_order_relaxed);
        }
    }

    void reset() override
    {
        left->clear();
        right->clear();
        mix.setLastWetGain (Kernel::startWetGain);
        for (int index = 0; index < (int) Kernel::resetKnobs.size(); ++index)
            setParameter (index, Kernel::resetKnobs[(size_t) index]);
        width.store (Kernel::widthAfterReset, std::memory_order_relaxed);
        rightOffset = Kernel::widthAfterReset ? stereoOffset : 0.0f;
        heardYet = false;
    }

private:
    static constexpr int initialScratchSize = 4096;
    // The right side's LFO lead with Width on (what fillStereo gives), and
    // how long it takes to come or go when Width is switched.
    static constexpr float stereoOffset = 0.5f;
    static constexpr float widthGlideSeconds = 0.2f;
    // Audio thread: the lead the right side's LFO has now.
    float rightOffset = 0.0f;
    bool heardYet = false;

    // Rounded up to whole groups of four, and never shrunk, so a host that
    // alternates block sizes does not make the audio thread allocate again.
    void growScratch (int numSamples)
    {
        const size_t size = (size_t) ((std::max (numSamples, 1) + 3) / 4 * 4);
        if (size <= leftWetBuffer.size())
            return;
        for (auto* scratch : { &leftPhaseBuffer, &rightPhaseBuffer, &leftWetBuffer, &rightWetBuffer })
            scratch->resize (size);
    }

    std::unique_ptr<Kernel> left, right;
    LfoPhasor lfo;
    WetDryBlend mix { ZuFxProcessorBase::defaultSampleRate, Kernel::startDryGain, Kernel::startWetGain };
    std::atomic<float> makeUpGain { 1.0f };
    std::atomic<bool> width { false };
    std::vector<float> leftPhaseBuffer, rightPhaseBuffer, leftWetBuffer, rightWetBuffer;
};
