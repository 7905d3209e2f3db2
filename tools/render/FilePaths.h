#pragma once

#include <juce_core/juce_core.h>

namespace FilePaths
{
// A command-line path, relative to the working directory unless absolute.
juce::File resolve (const juce::String& path);

// True when both name the same file, also through links or different spellings.
bool sameFile (const juce::File& a, const juce::File& b);
} // namespace FilePaths
