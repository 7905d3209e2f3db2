#pragma once

#include "RenderStatus.h"

class Zutriax_freeAudioProcessor;

namespace PresetLoading
{
// Before any work: the file is there and can be opened.
RenderStatus checkReadable (const juce::File& presetFile);

// Applies a .zupreset file to the processor, as the plug-in's own preset
// menu would. Runs on the message thread, before the --set values.
RenderStatus apply (Zutriax_freeAudioProcessor& processor, const juce::File& presetFile);

// Writes the processor's current settings as a preset file (".zupreset" is
// added when missing), as the plug-in's "Save as..." would.
RenderStatus save (Zutriax_freeAudioProcessor& processor, const juce::File& presetFile);
} // namespace PresetLoading
