#pragma once

#include "RenderOptions.h"
#include "RenderStatus.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <memory>

// Writes a stereo audio file through a temporary sibling that replaces the
// target only once it is complete, so a failed or interrupted render never
// leaves a half-written file nor destroys an existing one.
class AtomicAudioWriter
{
public:
    // Everything that can be told about the target before anything is written:
    // not the input itself, not a folder, a folder that exists and is writable,
    // an extension we can write in the requested sample format.
    static RenderStatus checkTarget (const juce::File& target, const juce::File& input,
                                     RenderOptions::SampleFormat format);

    RenderStatus open (const juce::File& target, double sampleRate, RenderOptions::SampleFormat format);
    RenderStatus write (const juce::AudioBuffer<float>& buffer, int numSamples);

    // Finishes the file and moves it over the target.
    RenderStatus commit();

    static constexpr int numChannels = 2;

private:
    juce::File target;
    std::unique_ptr<juce::TemporaryFile> temporary;
    juce::FileOutputStream* stream = nullptr; // owned by writer
    std::unique_ptr<juce::AudioFormatWriter> writer;
    juce::int64 samplesWritten = 0;
};

// Convenience for material made in memory: the whole buffer in one go.
RenderStatus writeAudioFile (const juce::File& target, const juce::AudioBuffer<float>& buffer,
                             double sampleRate, RenderOptions::SampleFormat format);
