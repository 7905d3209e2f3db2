#pragma once

#include "RenderStatus.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <memory>

// The file being rendered, opened for reading block by block.
struct AudioInput
{
    std::unique_ptr<juce::AudioFormatReader> reader;
    RenderStatus status;

    static AudioInput open (const juce::File& file);
};
