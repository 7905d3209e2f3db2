#pragma once

#include "../common/TestSignal.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <functional>

// How the host checks drive an instance: block by block on the calling
// thread, which is also the message thread.
namespace HostedProcessing
{
// Runs the message loop for a while: the host side hands parameter changes
// to a VST3 edit controller from a timer.
void pumpMessages (int milliseconds);

// Processes io in place in blocks of blockSize (the last one shorter),
// calling beforeBlock with each block's start first.
void processInBlocks (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& io, int blockSize,
                      const std::function<void (int)>& beforeBlock = {});

struct BadSample
{
    int channel = -1, index = -1;
    float value = 0.0f;
    bool found() const noexcept { return index >= 0; }
    juce::String describe() const;
};

// The first sample that is not finite or is subnormal.
BadSample findBadSample (const juce::AudioBuffer<float>& buffer);

juce::AudioBuffer<float> toBuffer (const StereoSignal& signal);
StereoSignal toSignal (const juce::AudioBuffer<float>& stereoBuffer);
}
