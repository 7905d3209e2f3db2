/*
 * Counts failed expectations for one plug-in format, writing each failure to stderr and each
 * summary line to stdout, both tagged with the format name.
 */
#pragma once

#include <juce_core/juce_core.h>
#include <iostream>

// Collects the failures and the summary of one format's checks.
class CheckLog
{
public:
    explicit CheckLog (juce::String formatName) : format (std::move (formatName)) {}

    // Returns the condition unchanged, so a caller can write if (! log.expect (...)) return.
    bool expect (bool condition, const juce::String& what)
    {
        if (! condition)
        {
            std::cerr << "FAIL [" << format << "] " << what << std::endl;
            ++failures;
        }
        return condition;
    }

    void summary (const juce::String& line) { std::cout << "[" << format << "] " << line << std::endl; }

    int getFailures() const noexcept { return failures; }
    const juce::String& getFormat() const noexcept { return format; }

private:
    juce::String format;
    int failures = 0;
};
