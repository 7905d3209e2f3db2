#pragma once

#include <juce_core/juce_core.h>

// Outcome of a step of the renderer: success, or a one-line message with
// the exit code the tool ends with.
struct RenderStatus
{
    enum ExitCode
    {
        success = 0,
        fileError = 1,
        usageError = 2
    };

    int exitCode = success;
    juce::String message;

    bool failed() const noexcept { return exitCode != success; }

    static RenderStatus ok() { return {}; }
    static RenderStatus fileProblem (const juce::String& text) { return { fileError, text }; }
    static RenderStatus usageProblem (const juce::String& text) { return { usageError, text }; }
};
