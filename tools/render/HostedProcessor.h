#pragma once

#include "RenderOptions.h"
#include "RenderStatus.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <memory>
#include <vector>

class Zutriax_freeAudioProcessor;

// The plug-in as a host holds it: created, configured and destroyed on the
// message thread, processed on the calling (audio) thread. All calls but
// process() and settle() come from the render worker, never from the message thread.
class HostedProcessor
{
public:
    HostedProcessor();
    ~HostedProcessor();

    // Mono input (1 in / 2 out) or stereo (2 in / 2 out); then the preset,
    // then the effect types with their default knobs and buttons, then the
    // other settings in the order given. A restore's re-send of the slot
    // controls runs at once instead of on its timer, so the processor has
    // the whole state before the first block.
    RenderStatus configure (int inputChannels, const juce::File& preset,
                            const std::vector<RenderOptions::ParameterSetting>& settings);

    // Writes the current settings as a preset file, on the message thread.
    RenderStatus savePreset (const juce::File& presetFile);

    // Before prepare(): the tempo the plug-in's play head reports; 0 reports none.
    void setTempo (double bpm);

    void prepare (double sampleRate, int maxBlockSize);

    // Audio thread, after prepare(): runs blocks of silence until the fresh
    // instance's gains, pans and delay times have glided to their settings,
    // as they have in a host long before playback starts. Returns the number
    // of blocks; gaveUp is set when it stopped at the limit instead.
    struct PreRoll
    {
        int blocks = 0;
        bool gaveUp = false;
    };
    PreRoll settle (int blockSize);

    // Audio thread: a buffer of two channels, the input in the first one or two.
    void process (juce::AudioBuffer<float>& buffer);

    // A parameter set between blocks from the rendering thread, as host
    // automation arrives: the value in its own range, no type defaults.
    void automate (int index, float value);

    // The latency the plug-in reports after the blocks played so far.
    int reportedLatency() const;

    // A glide that never ends would otherwise keep the render from starting.
    static constexpr int preRollBlockLimit = 256;
    static constexpr double preRollSecondsLimit = 30.0;

private:
    class TempoPlayHead;

    std::unique_ptr<Zutriax_freeAudioProcessor> processor;
    std::unique_ptr<TempoPlayHead> playHead;
    double sampleRate = 0.0;
    juce::MidiBuffer noMidi;
};
