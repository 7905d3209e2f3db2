/*
 * Command-line entry point. It turns the arguments into UTF-8 strings and parses them. Help and
 * the parameter list go straight to standard output. Only the render, demo and preset-only modes
 * start JUCE and run their job while messages are served. Every failure is printed to standard
 * error with the tool's name in front, and the tool then exits with the status's code; a parse
 * error always exits with the usage-error code 2.
 */
#include "ConsoleReport.h"
#include "DemoRenders.h"
#include "FilePaths.h"
#include "MessageThread.h"
#include "ParameterList.h"
#include "RenderJob.h"
#include "RenderOptions.h"

#include <juce_events/juce_events.h>
#include <iostream>

namespace
{
int fail (const juce::String& message, int exitCode)
{
    // std::endl flushes the stream, so the message shows up even when standard error is buffered.
    std::cerr << "zutriax-render: " << message << std::endl;
    return exitCode;
}

int renderAsRequested (const RenderOptions::Options& options)
{
    ConsoleReport report (options.quiet);
    // Demo mode resolves its folder first, preset-only mode writes a preset without touching
    // audio, and every other mode renders INPUT to OUTPUT.
    const auto status = options.mode == RenderOptions::Mode::demo
                          ? DemoRenders::run (FilePaths::resolve (options.demoFolder), options, report)
                      : options.mode == RenderOptions::Mode::savePresetOnly
                          ? savePresetOnly (RenderJob::fromOptions (options))
                          : renderFile (RenderJob::fromOptions (options), report);
    return status.failed() ? fail (status.message, status.exitCode) : RenderStatus::success;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray arguments;
    // Starts at 1 to skip the program name in argv[0].
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    const auto parsed = RenderOptions::parse (arguments);
    if (! parsed.ok())
        return fail (parsed.error, RenderStatus::usageError);

    const auto& options = parsed.options;
    // Help and the listing return before the JUCE initialiser below is created.
    switch (options.mode)
    {
        case RenderOptions::Mode::help:
            std::cout << RenderOptions::usageText();
            return RenderStatus::success;
        case RenderOptions::Mode::listParams:
            std::cout << formatParameterList();
            return RenderStatus::success;
        case RenderOptions::Mode::render:
        case RenderOptions::Mode::demo:
        case RenderOptions::Mode::savePresetOnly:
            break;
    }

    // Processors, parameter trees and timers need JUCE's message manager; it runs headless.
    juce::ScopedJuceInitialiser_GUI juce;
    // The lambda captures options by reference, which is fine because parsed lives until main
    // returns.
    return MessageThread::runWhileServingMessages ([&] { return renderAsRequested (options); });
}
