// Runs the processor the way a busy session does, all at once: one thread
// renders blocks (and sends host automation before some of them), two
// threads move every parameter and flip effect types, and the message
// thread restores and saves states, switches A/B, copies snapshots, reads
// the meters and runs the timers. Built with ThreadSanitizer, any race
// between these paths ends the run with a report and a failing exit code.
//
// Usage: zutriax-storm [seconds]   (default 15)

#include "params/ParamTable.h"
#include "plugin/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace juce
{
// JUCE's own dispatch step (not in its public headers); with no modal loops
// this is how a headless program runs the message loop.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int announcedBlockSize = 256;

struct Counts
{
    std::atomic<long> blocks { 0 }, automation { 0 }, restores { 0 }, saves { 0 }, switches { 0 }, meterReads { 0 };
};

float typeValue (int type) { return (float) type / ParamTable::endOf (ParamTable::bandFxType); }

// A handful of whole sounds to restore: different effect types in every
// band, different knobs, B active in some.
std::vector<juce::MemoryBlock> makeStates (Zutriax_freeAudioProcessor& processor)
{
    std::vector<juce::MemoryBlock> states;
    juce::Random random (7);
    for (int variant = 0; variant < 6; ++variant)
    {
        for (int i = 0; i < ParamTable::numParams; ++i)
            processor.setParameterNormalised (i, random.nextFloat());
        for (int band = 0; band < ParamTable::numBands; ++band)
            processor.setParameterNormalised (ParamTable::bandIndex (band, ParamTable::bandFxType),
                                              typeValue ((variant * 7 + band * 5) % 29));
        processor.setParameterNormalised (ParamTable::masterBypass, 0.0f);
        if (variant % 2 == 1)
            processor.compareSwitch (true);

        states.emplace_back();
        processor.getStateInformation (states.back());
    }
    processor.initPreset();
    return states;
}

// The audio thread: blocks of every size up to the announced one, with
// host automation delivered before some of them as plug-in formats do.
void renderBlocks (Zutriax_freeAudioProcessor& processor, const std::atomic<bool>& running, Counts& counts)
{
    juce::AudioBuffer<float> buffer (2, announcedBlockSize);
    juce::MidiBuffer midi;
    juce::Random random (11);
    while (running.load())
    {
        const int numSamples = 1 + random.nextInt (announcedBlockSize);
        buffer.setSize (2, numSamples, false, false, true);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (channel, i, 0.5f * (random.nextFloat() - 0.5f));

        if (random.nextInt (4) == 0)
        {
            processor.setParameterNormalised (random.nextInt (ParamTable::numParams), random.nextFloat());
            ++counts.automation;
        }

        processor.processBlock (buffer, midi);
        ++counts.blocks;
    }
}

// Walks every parameter in turn, so each one's path into the engine runs
// against the audio thread.
void sweepEveryParameter (Zutriax_freeAudioProcessor& processor, const std::atomic<bool>& running, Counts& counts)
{
    juce::Random random (13);
    for (int index = 0; running.load(); index = (index + 1) % ParamTable::numParams)
    {
        // Master bypass would skip most of the signal path; keep it rare.
        const float value = index == ParamTable::masterBypass ? (random.nextInt (50) == 0 ? 1.0f : 0.0f)
                                                               : random.nextFloat();
        processor.setParameterNormalised (index, value);
        ++counts.automation;
    }
}

// Switches effect types, slots and knobs of the running effects.
void switchEffects (Zutriax_freeAudioProcessor& processor, const std::atomic<bool>& running, Counts& counts)
{
    using namespace ParamTable;
    juce::Random random (17);
    while (running.load())
    {
        const int band = random.nextInt (numBands);
        processor.setParameterNormalised (bandIndex (band, bandFxType), typeValue (random.nextInt (29)));
        processor.setParameterNormalised (bandIndex (band, bandSlotOnOff), random.nextInt (8) == 0 ? 0.0f : 1.0f);
        for (int control = bandKnob1; control <= bandButton4; ++control)
            processor.setParameterNormalised (bandIndex (band, control), random.nextFloat());
        counts.automation += 2 + bandButton4 - bandKnob1 + 1;
        std::this_thread::yield();
    }
}

// One piece of message-thread work, as a host and the editor would do it.
void messageThreadStep (Zutriax_freeAudioProcessor& processor, const std::vector<juce::MemoryBlock>& states,
                        juce::Random& random, Counts& counts)
{
    switch (random.nextInt (6))
    {
        case 0:
        case 1:
        {
            const auto& state = states[(size_t) random.nextInt ((int) states.size())];
            processor.setStateInformation (state.getData(), (int) state.getSize());
            ++counts.restores;
            break;
        }
        case 2:
        {
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);
            ++counts.saves;
            break;
        }
        case 3:
            processor.compareSwitch (random.nextBool());
            ++counts.switches;
            break;
        case 4:
            processor.copyActiveSnapshot();
            ++counts.switches;
            break;
        default:
        {
            float levels[ZuTRIAX_EngineMain::numMeterLevels];
            processor.getMeterLevels (levels);
            ++counts.meterReads;
            break;
        }
    }
}
} // namespace

int main (int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof (argv[1]) : 15.0;
    if (! (seconds > 0.0))
    {
        std::fprintf (stderr, "usage: zutriax-storm [seconds]\n");
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    Counts counts;
    {
        Zutriax_freeAudioProcessor processor;
        processor.setPlayConfigDetails (2, 2, sampleRate, announcedBlockSize);
        processor.prepareToPlay (sampleRate, announcedBlockSize);
        const auto states = makeStates (processor);

        std::atomic<bool> running { true };
        std::thread audio (renderBlocks, std::ref (processor), std::cref (running), std::ref (counts));
        std::thread sweeper (sweepEveryParameter, std::ref (processor), std::cref (running), std::ref (counts));
        std::thread switcher (switchEffects, std::ref (processor), std::cref (running), std::ref (counts));

        // The main thread is the message thread: it runs the timers the
        // processor starts and does the host's and the editor's work.
        juce::Random random (19);
        const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            while (juce::dispatchNextMessageOnSystemQueue (true)) {}
            messageThreadStep (processor, states, random, counts);
            juce::Thread::sleep (1);
        }

        running.store (false);
        audio.join();
        sweeper.join();
        switcher.join();

        // Timers started by the last restores fire before the processor goes.
        for (int i = 0; i < 50; ++i)
        {
            while (juce::dispatchNextMessageOnSystemQueue (true)) {}
            juce::Thread::sleep (10);
        }
    }

    std::printf ("storm: %ld blocks, %ld parameter changes, %ld restores, %ld saves, %ld A/B switches and copies, %ld meter reads\n",
                 counts.blocks.load(), counts.automation.load(), counts.restores.load(), counts.saves.load(),
                 counts.switches.load(), counts.meterReads.load());

    // A storm where one side never ran proves nothing.
    if (counts.blocks == 0 || counts.restores == 0 || counts.switches == 0 || counts.automation == 0)
    {
        std::fprintf (stderr, "storm: some thread did no work\n");
        return 1;
    }
    return 0;
}
