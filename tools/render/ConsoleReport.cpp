/*
 * Prints notes, warnings and progress unless quiet; progress is shown only for long renders.
 */
#include "ConsoleReport.h"

#include <iostream>
#include <unistd.h>

void ConsoleReport::note (const juce::String& text) const
{
    if (! quiet)
        std::cout << text << std::endl;
}

void ConsoleReport::warning (const juce::String& text) const
{
    if (! quiet)
        std::cerr << "zutriax-render: " << text << std::endl;
}

void ConsoleReport::startProgress (const juce::String& label, double audioSeconds)
{
    // Decided once per render, so progress and finishProgress do nothing for short or quiet ones.
    showingProgress = ! quiet && audioSeconds > minSecondsForProgress;
    // A terminal gets one line updated in place; a log gets one line per step.
    rewriteLine = isatty (STDERR_FILENO) != 0;
    progressLabel = label;
    lastPercent = 0;
}

void ConsoleReport::progress (double fraction)
{
    if (! showingProgress)
        return;

    // Rounded down to a 5% step: 0.437 gives 43, then 40. Only a rise prints, so 0% never appears.
    const int percent = juce::jlimit (0, 100, (int) (fraction * 100.0)) / percentStep * percentStep;
    if (percent <= lastPercent)
        return;

    lastPercent = percent;
    std::cerr << (rewriteLine ? "\r" : "") << progressLabel << ": " << percent << "%"
              << (rewriteLine ? "" : "\n") << std::flush;
}

void ConsoleReport::finishProgress()
{
    // Ends the in-place line only if one was printed; log mode already ends each line.
    if (showingProgress && rewriteLine && lastPercent > 0)
        std::cerr << std::endl;
    showingProgress = false;
}
