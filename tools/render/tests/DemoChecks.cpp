/*
 * Tests --demo by running the tool into an empty folder. It reads back the demo input and every
 * file named in the demo and factory-demo tables, and checks that each one has the expected format
 * and that its path was printed. It then compares loudness and sample identity against the default
 * render. Finally it runs the demo again quietly into a second folder to check that the generated
 * input is the same both times.
 */
#include "CheckContext.h"
#include "DemoRenders.h"
#include "FactoryDemoRenders.h"
#include "TestAudio.h"

#include <map>

namespace
{
double rms (const juce::AudioBuffer<float>& buffer, int channel)
{
    // RMS over the whole length of one channel.
    return buffer.getRMSLevel (channel, 0, buffer.getNumSamples());
}
} // namespace

// --demo writes its input, one file per row of its table and one per factory
// preset it plays, all six seconds of 48 kHz stereo, and the settings are
// audible in them.
void checkDemo (CheckContext& context)
{
    // Standard output is captured because the demo prints the path of each file it writes there.
    const auto run = context.render ({ "--demo", context.path ("demo") }, ToolRun::Capture::standardOutput);
    context.expect (run.exitCode == 0, "--demo failed");

    // The input comes first, then the table rows; a name listed twice collapses into one map
    // entry, so the size test below then ends the check.
    juce::StringArray names { DemoRenders::inputFileName };
    for (const auto& row : DemoRenders::table())
        names.add (row.fileName);
    for (const auto& row : FactoryDemoRenders::table())
        names.add (row.fileName);

    std::map<juce::String, juce::AudioBuffer<float>> rendered;
    for (const auto& name : names)
    {
        const auto file = context.file ("demo").getChildFile (name);
        const auto loaded = TestAudio::read (file);
        context.expect (run.printed.contains (file.getFullPathName()), name + " is not named in the output");
        context.expect (loaded.ok && loaded.sampleRate == 48000.0 && loaded.samples.getNumChannels() == 2
                            && loaded.samples.getNumSamples() == 6 * 48000,
                        name + " is not 6 s of 48 kHz stereo");
        if (loaded.ok)
            rendered[name] = loaded.samples;
    }
    // Stops if any file failed to load, since indexing the map below would otherwise insert empty
    // buffers.
    if (rendered.size() != (size_t) names.size())
        return;

    const auto& input = rendered[DemoRenders::inputFileName];
    const auto& plain = rendered["demo-default.wav"];
    const auto& loudLeft = rendered["demo-loud-left.wav"];
    const auto& lowMuted = rendered["demo-low-muted.wav"];
    context.expect (rms (input, 0) > 0.01 && rms (input, 1) > 0.01, "the demo input is nearly silent");
    context.expect (rms (plain, 0) > 0.01, "the default render is nearly silent");
    // With a default left RMS of 0.1, for example, the loud-left left channel must be above 0.15
    // and also above 1.5 times its own right channel.
    context.expect (rms (loudLeft, 0) > 1.5 * rms (plain, 0) && rms (loudLeft, 0) > 1.5 * rms (loudLeft, 1),
                    "demo-loud-left is not louder on the left");
    context.expect (rms (lowMuted, 0) < 0.8 * rms (plain, 0), "demo-low-muted has not lost its low end");

    // Every other setting is audible: no render equals the default one.
    for (const auto& row : DemoRenders::table())
        if (row.fileName != "demo-default.wav")
            context.expect (! TestAudio::sameSamples (rendered[row.fileName], 0, plain, 0, plain.getNumSamples()),
                            row.fileName + " sounds exactly like the default render");
    // Factory rows have no default entry to skip, so each one must differ from the default render.
    for (const auto& row : FactoryDemoRenders::table())
        context.expect (! TestAudio::sameSamples (rendered[row.fileName], 0, plain, 0, plain.getNumSamples()),
                        row.fileName + " sounds exactly like the default render");

    // The material is made with a fixed seed: the same on every run.
    const auto again = context.render ({ "--demo", context.path ("again"), "--quiet" }, ToolRun::Capture::standardOutput);
    // With --quiet the demo must print nothing at all.
    context.expect (again.exitCode == 0 && again.printed.isEmpty(), "--demo --quiet failed or printed");
    const auto repeated = TestAudio::read (context.file ("again").getChildFile (DemoRenders::inputFileName));
    // Only the generated input is compared between runs, on both of its channels.
    context.expect (repeated.ok && TestAudio::sameSamples (repeated.samples, 0, input, 0, input.getNumSamples())
                        && TestAudio::sameSamples (repeated.samples, 1, input, 1, input.getNumSamples()),
                    "the demo input differs between runs");
}
