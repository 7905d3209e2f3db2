#pragma once

#include <juce_core/juce_core.h>

// Runs the built zutriax-render and keeps what it printed on one stream.
struct ToolRun
{
    enum class Capture
    {
        standardOutput,
        standardError
    };

    int exitCode = -1;
    juce::String printed;

    static ToolRun run (const juce::File& tool, const juce::StringArray& arguments,
                        Capture capture = Capture::standardError);
};
