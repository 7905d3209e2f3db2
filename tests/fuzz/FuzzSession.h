#pragma once

#include "plugin/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace juce
{
// JUCE's own dispatch step (not in its public headers); with no modal loops
// this is how a headless program runs the message loop.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

// One processor that lives across all inputs, as in a long session where the
// user loads one thing after another, and the message manager it needs.
// The fuzz target's thread is the message thread.
class FuzzSession
{
public:
    static FuzzSession& get()
    {
        static FuzzSession session;
        return session;
    }

    Zutriax_freeAudioProcessor& processor() { return *plugin; }

    // After each input: the timers that fell due (slot re-sends, undo
    // grouping) run, and a block is rendered with whatever the input set up.
    // Anything but finite audio counts as a crash, so the input is kept.
    void renderAndCheck()
    {
        while (juce::dispatchNextMessageOnSystemQueue (true)) {}

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (channel, i, 0.5f * std::sin (0.05f * (float) (i + 7 * channel)));
        juce::MidiBuffer midi;
        plugin->processBlock (buffer, midi);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                if (! std::isfinite (buffer.getSample (channel, i)))
                {
                    std::fprintf (stderr, "non-finite output after this input\n");
                    std::abort();
                }
    }

    // A scratch folder of this process, for files the loaders read; removed at exit.
    static juce::File scratchFolder()
    {
        struct Folder
        {
            Folder() { file.createDirectory(); }
            ~Folder() { file.deleteRecursively(); }
            const juce::File file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                        .getChildFile ("zutriax-fuzz-" + juce::String ((int) getpid()));
        };
        static const Folder folder;
        return folder.file;
    }

private:
    static constexpr int blockSize = 64;

    FuzzSession()
        : plugin (std::make_unique<Zutriax_freeAudioProcessor>())
    {
        plugin->prepareToPlay (48000.0, blockSize);
    }

    ~FuzzSession()
    {
        plugin.reset();
    }

    // Declared first: the message manager outlives the processor's timers.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    std::unique_ptr<Zutriax_freeAudioProcessor> plugin;
    juce::AudioBuffer<float> buffer { 2, blockSize };
};
