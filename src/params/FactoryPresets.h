#pragma once

#include <juce_core/juce_core.h>

// The presets that ship with the plug-in live in a "Factory" folder inside the
// user's preset folder, so the browser shows them as a sub-menu next to the
// user's own folders. Installing copies only what is missing there: a file
// the user has at the same place is never replaced, and nothing is removed.
namespace FactoryPresets
{
inline const juce::String folderName { "Factory" };

struct InstallResult
{
    int copied = 0;
    int kept = 0;                 // already there; the user's file stays as it is
    juce::StringArray failures;   // targets that could not be written
};

// Copies every preset under bank, keeping its sub-folders, into presetFolder/Factory.
InstallResult installMissing (const juce::File& bank, const juce::File& presetFolder);
} // namespace FactoryPresets
