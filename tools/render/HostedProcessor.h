#pragma once

#include "RenderOptions.h"
#include "RenderStatus.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <memory>
#include <vector>

class Zutriax_freeAudioProcessor;

// The plug-in as a host holds it: created, configured and destroyed on the
// message thread, processed on the calling (audio) thread. All calls but
// process() come from the render worker, never from the message thread.
class HostedProcessor
{
public:
    HostedProcessor();
    ~HostedProcessor();

    // Mono input (1 in / 2 out) or stereo (2 in / 2 out); then the preset,
    // then the settings; then the message loop runs for a while so the
    // processor's timers see the new state before the first block.
    // Writes the current settings as a preset file, on the message thread.
    RenderStatus savePreset (const juce::File& presetFile);

    RenderStatus configure (int inputChannels, const juce::File& preset,
                            const std::vector<RenderOptions::ParameterSetting>& settings);

    void prepare (double sampleRate, int maxBlockSize);

    // Audio thread: a buffer of two channels, the input in the first one or two.
    void process (juce::AudioBuffer<float>& buffer);

    static constexpr int settleMilliseconds = 150;

private:
    std::unique_ptr<Zutriax_freeAudioProcessor> processor;
    juce::MidiBuffer noMidi;
};
