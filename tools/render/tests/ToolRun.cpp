/*
 * Starts the tool with the given arguments and collects everything it prints on the one chosen
 * stream. It then waits with no time limit for the tool to exit and records the exit code.
 */
#include "ToolRun.h"

ToolRun ToolRun::run (const juce::File& tool, const juce::StringArray& arguments, Capture capture)
{
    juce::StringArray command (tool.getFullPathName());
    command.addArray (arguments);

    ToolRun result;
    juce::ChildProcess process;
    const int streams = capture == Capture::standardOutput ? juce::ChildProcess::wantStdOut
                                                           : juce::ChildProcess::wantStdErr;
    // A process that cannot start leaves exitCode at -1 and printed empty.
    if (! process.start (command, streams))
        return result;

    result.printed = process.readAllProcessOutput();
    process.waitForProcessToFinish (-1);
    result.exitCode = (int) process.getExitCode();
    return result;
}
