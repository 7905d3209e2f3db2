#pragma once

#include "effects/ZuFxProcessorBase.h"

#include <memory>

// The host-facing part of the effects whose sound lives entirely in one or two
// processing cores (Clipper, Lofi, OverDrive, Compressor, EnvShaper, Gate).
// It owns the order every one of them relies on: the cores hear about a new
// rate only when it really changed (so knob ramps and filter states survive a
// repeated prepare), scratch grows before the first block of a new size, and
// empty blocks never reach a core.
class CoreEffectShell : public ZuFxProcessorBase
{
public:
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    using ZuFxProcessorBase::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

protected:
    // Start of every initialise(): the rate the cores are built for, and a
    // block size that makes the first block check the scratch size.
    void startAtCurrentRate();

    // Prepare time, only when the rate changed.
    virtual void followSampleRate (float newSampleRate) = 0;
    // Prepare time, and on the audio thread when a block larger than any seen arrives.
    virtual void growScratch (int numSamples) = 0;
    // Audio thread: a non-empty block, scratch already large enough.
    virtual void processCores (juce::AudioBuffer<float>& buffer, int numSamples) = 0;
};

// One core that sees both channels at once (linked detection).
// Core: Core (float sampleRate), setSampleRate, growScratch, process (left, right, n).
template <typename Core>
class StereoCoreEffect : public CoreEffectShell
{
public:
    void initialise() override
    {
        startAtCurrentRate();
        core = std::make_unique<Core> (stageSampleRate);
    }

protected:
    void followSampleRate (float newSampleRate) override { core->setSampleRate (newSampleRate); }
    void growScratch (int numSamples) override { core->growScratch (numSamples); }
    void processCores (juce::AudioBuffer<float>& buffer, int numSamples) override
    {
        core->process (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
    }

    std::unique_ptr<Core> core;
};

// Two cores of one class, left on channel 0 and right on channel 1, that
// never listen to each other. The effect says how a block runs them
// (processEachSide, unless it has work of its own around them).
// Core: Core (float sampleRate), setSampleRate, growScratch,
//       static processPair (left, right, leftSamples, rightSamples, n).
template <typename Core>
class CorePairEffect : public CoreEffectShell
{
public:
    void initialise() override
    {
        startAtCurrentRate();
        left = std::make_unique<Core> (stageSampleRate);
        right = std::make_unique<Core> (stageSampleRate);
    }

protected:
    void followSampleRate (float newSampleRate) override
    {
        left->setSampleRate (newSampleRate);
        right->setSampleRate (newSampleRate);
    }

    void growScratch (int numSamples) override
    {
        left->growScratch (numSamples);
        right->growScratch (numSamples);
    }

    // Knobs and resets go to both sides alike.
    template <typename Function>
    void forEachCore (Function&& apply)
    {
        if (left == nullptr || right == nullptr)
            return;
        apply (*left);
        apply (*right);
    }

    // Both sides in one pass, each exactly as if it ran alone.
    void processEachSide (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
    {
        Core::processPair (*left, *right, buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
    }

    std::unique_ptr<Core> left, right;
};
