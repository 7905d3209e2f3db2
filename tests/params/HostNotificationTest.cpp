#include "params/PresetFiles.h"
#include "support/MessagePump.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>
#include <thread>

namespace HostNotificationTestFile
{
namespace
{
// What a host wrapper learns: the last value it was told for each parameter,
// and whether anything began a gesture (which hosts record as automation).
struct HostMirror final : juce::AudioProcessorListener
{
    std::array<float, ParamTable::numParams> values;
    int notifications = 0, gestures = 0;

    HostMirror() { values.fill (-1.0f); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        if (index >= 0 && index < ParamTable::numParams)
            values[(size_t) index] = value;
        ++notifications;
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    int staleValues (const Zutriax_freeAudioProcessor& processor) const
    {
        int stale = 0;
        for (int i = 0; i < ParamTable::numParams; ++i)
            if (values[(size_t) i] != processor.getNormalisedValue (i))
                ++stale;
        return stale;
    }
};

// A settled processor whose history holds nothing, watched by a host.
struct WatchedProcessor
{
    WatchedProcessor()
    {
        pumpMessages (120);
        processor.getUndoManager().clearUndoHistory();
        processor.addListener (&host);
    }
    ~WatchedProcessor() { processor.removeListener (&host); }

    Zutriax_freeAudioProcessor processor;
    HostMirror host;
};

juce::MemoryBlock stateWithEveryValueMoved()
{
    Zutriax_freeAudioProcessor source;
    juce::Random random (0x17b);
    for (int i = 0; i < ParamTable::numParams; ++i)
        source.setParameterNormalised (i, random.nextFloat());
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);
    return chunk;
}
} // namespace

// An LV2 host knows no value until it is told, so the first prepare tells it
// every one, once: no gesture, no undo step, nothing for the engine.
TEST (HostNotification, EveryValueIsAnnouncedOnceAtTheFirstPrepare)
{
    WatchedProcessor watched;
    auto& processor = watched.processor;
    processor.setParameterNormalised (ParamTable::masterOutput, 0.8f);
    pumpMessages (200);
    processor.getUndoManager().clearUndoHistory();
    watched.host.notifications = 0;

    processor.prepareToPlay (48000.0, 256);
    EXPECT_EQ (watched.host.notifications, ParamTable::numParams);
    EXPECT_EQ (watched.host.staleValues (processor), 0);
    processor.prepareToPlay (96000.0, 512);
    EXPECT_EQ (watched.host.notifications, ParamTable::numParams);

    pumpMessages (200);
    EXPECT_EQ (watched.host.gestures, 0);
    EXPECT_FALSE (processor.getUndoManager().canUndo());
}

// After each operation that sets parameters itself, the host has been told
// every current value, without a gesture.
TEST (HostNotification, HostsHearTheValuesAfterEveryRestore)
{
    const auto chunk = stateWithEveryValueMoved();
    const juce::TemporaryFile preset (".zupreset");
    ASSERT_TRUE (PresetFiles::write (preset.getFile(), *juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize())));

    struct Case
    {
        const char* name;
        std::function<void (Zutriax_freeAudioProcessor&)> operation;
    };
    const Case cases[] = {
        { "state restore", [&] (auto& p) { p.setStateInformation (chunk.getData(), (int) chunk.getSize()); } },
        { "state restore on another thread", [&] (auto& p)
          {
              std::thread loader ([&] { p.setStateInformation (chunk.getData(), (int) chunk.getSize()); });
              loader.join();
          } },
        { "preset load", [&] (auto& p) { EXPECT_TRUE (p.loadPreset (preset.getFile())); } },
        { "A/B switch", [&] (auto& p)
          {
              p.setStateInformation (chunk.getData(), (int) chunk.getSize());
              p.compareSwitch (true);
          } },
        { "Initialize", [&] (auto& p)
          {
              p.setStateInformation (chunk.getData(), (int) chunk.getSize());
              p.initPreset();
          } },
        { "undo", [&] (auto& p)
          {
              p.setStateInformation (chunk.getData(), (int) chunk.getSize());
              pumpMessages (200);
              EXPECT_TRUE (p.getUndoManager().undo());
          } },
    };

    for (const auto& c : cases)
    {
        WatchedProcessor watched;
        watched.processor.prepareToPlay (44100.0, 512);
        c.operation (watched.processor);
        pumpMessages (100);
        EXPECT_EQ (watched.host.staleValues (watched.processor), 0) << c.name;
        EXPECT_EQ (watched.host.gestures, 0) << c.name;
    }
}

} // namespace HostNotificationTestFile
