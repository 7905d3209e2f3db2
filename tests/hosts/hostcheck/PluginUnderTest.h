#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

// The built plug-in in one format, found the way a host finds it, and made
// into fresh instances on request.
class PluginUnderTest
{
public:
    enum class Format { vst3, lv2 };

    // The VST3 bundle, or the LV2 bundle with the plug-in's URI.
    static std::unique_ptr<PluginUnderTest> find (Format format, const juce::File& bundle,
                                                  const juce::String& lv2Uri, juce::String& error);

    std::unique_ptr<juce::AudioPluginInstance> create (double sampleRate, int blockSize, juce::String& error);

    const juce::PluginDescription& getDescription() const noexcept { return description; }
    Format getFormat() const noexcept { return format; }

private:
    PluginUnderTest() = default;

    juce::AudioPluginFormatManager formats;
    juce::PluginDescription description;
    Format format = Format::vst3;
};
