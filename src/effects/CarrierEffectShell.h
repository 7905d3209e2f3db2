#pragma once

#include "dsp/LfoPhasor.h"
#include "dsp/SampleRamp.h"
#include "effects/SpectralMix.h"
#include "effects/ZuFxProcessorBase.h"

#include <algorithm>
#include <atomic>
#include <vector>

// The frame Ring Mod, Formant and Freq Shift share: one phasor (a carrier or
// an LFO) drawn into per-sample phases each block, the same for both
// channels or with the right one offset, phase scratch that only grows, and
// the D/W and Gain knobs through SpectralMix. Each effect keeps its own
// kernels and knobs, renders each block in renderBlock(), and hears of a new
// rate or block length through sampleRateChanged() and blockLengthChanged().
// A moved offset between the channels' phases (Width, Offset) glides over
// offsetGlideSeconds, so the right carrier bends a little instead of jumping.
class CarrierEffectShell : public ZuFxProcessorBase
{
public:
    void prepareToPlay (double sampleRate, int maximumBlockSize) final
    {
        if (sampleRate > 0.0 && (float) sampleRate != stageSampleRate)
        {
            stageSampleRate = (float) sampleRate;
            mix.setRampSampleRate (stageSampleRate);
            phasor.setSampleRate (stageSampleRate);
            rightOffset.reset (stageSampleRate, offsetGlideSeconds);
            sampleRateChanged();
        }
        if (maximumBlockSize != stageBlockSize)
            setBlockLength (maximumBlockSize);
        setPlayConfigDetails (2, 2, sampleRate, maximumBlockSize);
    }

    using ZuFxProcessorBase::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) final
    {
        juce::ScopedNoDenormals noDenormals;
        if (! startBlock (buffer))
            return;
        const int numSamples = buffer.getNumSamples();
        const auto phases = fillPhases (numSamples);
        renderBlock (buffer.getWritePointer (0), buffer.getWritePointer (1), phases, numSamples);
        heardYet = true;
    }

protected:
    struct Phases
    {
        const float* left;
        const float* right;
    };

    // Long enough that the right carrier's brief speed-up stays gentle (half
    // a cycle over this time), short enough to follow the knob at once.
    static constexpr double offsetGlideSeconds = 0.05;

    // From the effect's initialise(), before its kernels are made: the rate,
    // the phasor's range and start, the mix's ramps and the first scratch.
    void startShell (float minRateHz, float maxRateHz, float rateKnob)
    {
        stageSampleRate = rateOrDefault();
        stageBlockSize = 0;
        mix.setRampSampleRate (stageSampleRate);
        phasor.setRange (minRateHz, maxRateHz);
        phasor.setRateKnob (rateKnob);
        phasor.setSampleRate (stageSampleRate);
        stereoPhases.store (false, std::memory_order_relaxed);
        rightOffset.setValue (0.0f);
        rightOffset.reset (stageSampleRate, offsetGlideSeconds);
        heardYet = false;
        growScratch (initialScratchSize);
    }

    // Audio thread, in renderBlock: true until the first block has been
    // rendered. Nothing has been heard before it, so a switch set up before
    // the audio starts may take effect at once instead of gliding.
    bool isFirstBlock() const noexcept { return ! heardYet; }

    // From the effect's reset(): it is no longer heard, so the next block
    // starts like a first one.
    void restartUnheard() noexcept { heardYet = false; }

    // Audio thread: the block's samples, and its phases as fillPhases gave them.
    virtual void renderBlock (float* leftSamples, float* rightSamples, const Phases& phases, int numSamples) = 0;
    // How many cycles the right phases run ahead of the left while stereo phases are on.
    virtual float rightPhaseOffset() const noexcept { return 0.5f; }

    // Prepare time, after the shell's own parts have the new rate.
    virtual void sampleRateChanged() {}
    // Prepare time or the audio thread, whenever the block length changes.
    virtual void blockLengthChanged (int numSamples) { juce::ignoreUnused (numSamples); }

    LfoPhasor phasor;
    std::atomic<bool> stereoPhases { false };
    SpectralMix mix;

private:
    static constexpr int initialScratchSize = 4096;

    // Audio thread, first thing in processBlock: false when the block has
    // no samples or no stereo pair to work on.
    bool startBlock (const juce::AudioBuffer<float>& buffer)
    {
        const int numSamples = buffer.getNumSamples();
        if (numSamples <= 0 || buffer.getNumChannels() < 2)
            return false;
        // A block larger than any announced: the one place these effects may allocate.
        if (numSamples != stageBlockSize)
            setBlockLength (numSamples);
        return true;
    }

    // The block's phases: both channels read the left ones unless stereo
    // phases are on, then the right runs rightPhaseOffset() cycles ahead,
    // gliding there sample by sample after a change.
    Phases fillPhases (int numSamples) noexcept
    {
        const bool stereo = stereoPhases.load (std::memory_order_relaxed);
        const float offset = stereo ? rightPhaseOffset() : 0.0f;
        rightOffset.setValue (offset);
        if (! heardYet)
            rightOffset.jumpToTarget();
        const auto glide = rightOffset.nextBlock (numSamples);
        if (glide.rests() && ! stereo)
        {
            phasor.fillMono (leftPhases.data(), numSamples);
            return { leftPhases.data(), leftPhases.data() };
        }
        if (glide.rests())
        {
            phasor.fillStereoOffset (leftPhases.data(), rightPhases.data(), offset, numSamples);
            return { leftPhases.data(), rightPhases.data() };
        }
        phasor.fillMono (leftPhases.data(), numSamples);
        float shift = glide.start;
        for (int i = 0; i < numSamples; ++i)
        {
            const float right = leftPhases[(size_t) i] + shift;
            rightPhases[(size_t) i] = right > 1.0f ? right - 1.0f : right;
            shift = glide.after (shift, i);
        }
        return { leftPhases.data(), rightPhases.data() };
    }

    void setBlockLength (int numSamples)
    {
        growScratch (numSamples);
        blockLengthChanged (numSamples);
        stageBlockSize = numSamples;
    }

    void growScratch (int numSamples)
    {
        const size_t size = (size_t) std::max (numSamples, 1);
        if (size > leftPhases.size())
        {
            leftPhases.resize (size);
            rightPhases.resize (size);
        }
    }

    std::vector<float> leftPhases, rightPhases;
    SampleRamp rightOffset { 0.0f };
    bool heardYet = false;
};
