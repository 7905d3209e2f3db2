#include "CheckContext.h"
#include "TestAudio.h"

namespace
{
juce::MemoryBlock contentsOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

// Waits for the render's temporary file to appear and grow, so the render is
// known to be under way when it is stopped.
bool waitForNewFile (const CheckContext& context, const juce::StringArray& before, int timeoutMs)
{
    for (const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
         juce::Time::getMillisecondCounter() < end; juce::Thread::sleep (5))
        for (const auto& name : context.listing())
            if (! before.contains (name) && context.file (name).getSize() > 4096)
                return true;
    return false;
}
} // namespace

// An existing output survives a render that fails and one that is killed
// half-way; a render that succeeds replaces it and leaves nothing else behind.
void checkKeepsOutputOnFailure (CheckContext& context)
{
    constexpr double rate = 48000.0;
    TestAudio::write (context.file ("in.wav"), TestAudio::sine (2, 4800, 440.0, 0.2f, rate), rate, 24);
    TestAudio::write (context.file ("out.wav"), TestAudio::sine (2, 480, 100.0, 0.5f, rate), rate, 16);
    context.file ("notes.txt").replaceWithText ("not audio");
    const auto original = contentsOf (context.file ("out.wav"));
    const auto before = context.listing();

    const auto failed = context.render ({ context.path ("notes.txt"), context.path ("out.wav") });
    context.expect (failed.exitCode != 0, "rendering a text file succeeded");
    context.expect (contentsOf (context.file ("out.wav")) == original, "a failed render changed the existing output");

    // Ten minutes of tail one sample per block keeps the render busy for seconds.
    juce::ChildProcess render;
    const bool started = render.start (juce::StringArray { context.tool.getFullPathName(), context.path ("in.wav"),
                                                           context.path ("out.wav"), "--tail", "600", "--block", "1",
                                                           "--bits", "16", "--quiet" },
                                       0);
    const bool underWay = started && waitForNewFile (context, before, 60000);
    context.expect (underWay, "the render never started writing");
    context.expect (render.isRunning(), "the render finished before it could be stopped");
    render.kill();
    render.waitForProcessToFinish (10000);
    context.expect (contentsOf (context.file ("out.wav")) == original, "a killed render changed the existing output");

    for (const auto& name : context.listing())
        if (! before.contains (name))
            context.file (name).deleteFile(); // the killed render's temporary file

    const auto succeeded = context.render ({ context.path ("in.wav"), context.path ("out.wav") });
    context.expect (succeeded.exitCode == 0, "render failed: " + succeeded.printed);
    const auto replaced = TestAudio::read (context.file ("out.wav"));
    context.expect (replaced.ok && replaced.samples.getNumSamples() == 4800, "the output was not replaced by the render");
    context.expect (context.listing() == before, "a successful render left files behind: "
                                                 + context.listing().joinIntoString (" "));
}
