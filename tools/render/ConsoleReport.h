#pragma once

#include <juce_core/juce_core.h>

// Everything the renderer tells the user besides errors: notes on stdout,
// warnings and progress on stderr; --quiet silences all of it.
class ConsoleReport
{
public:
    explicit ConsoleReport (bool quietMode) noexcept : quiet (quietMode) {}

    void note (const juce::String& text) const;
    void warning (const juce::String& text) const;

    // Progress is only worth showing for renders that take a while to play.
    void startProgress (const juce::String& label, double audioSeconds);
    void progress (double fraction);
    void finishProgress();

    static constexpr double minSecondsForProgress = 10.0;
    static constexpr int percentStep = 5;

private:
    const bool quiet;
    bool showingProgress = false;
    bool rewriteLine = false;
    int lastPercent = 0;
    juce::String progressLabel;
};
