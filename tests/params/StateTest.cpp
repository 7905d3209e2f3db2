/*
 * Checks how the processor turns its state into an XML element and a host chunk, and back again.
 * The cases are exact round trips, the attribute layout, missing attributes, foreign root tags,
 * the busy flag that outlasts a restore, and the delayed re-send of slot controls to the engine.
 * Deferred work is driven by pumping the message loop, or finished at once through
 * finishPendingRestore.
 */
#include "params/StateElement.h"
#include "support/MessagePump.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace StateTestFile
{
namespace
{
// Captures the host-facing chunk so that two states can be compared byte for byte.
juce::MemoryBlock chunkOf (Zutriax_freeAudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return chunk;
}

// Every parameter away from its default, non-identity slot orders, B live
// and two different snapshots.
void makeUnusualState (Zutriax_freeAudioProcessor& processor)
{
    processor.compareSwitch (true);
    // Values from (i * 7919) % 1000 / 1000 lie between 0 and 0.999 and vary from index to index;
    // for example, i = 1 gives 0.919.
    for (int i = 0; i < ParamTable::numParams; ++i)
        processor.setParameterNormalised (i, (float) ((i * 7919) % 1000) / 1000.0f);
    processor.slotOrder[0] = 21345;
    processor.slotOrder[2] = 54321;
    processor.presetName = "Odd one";
    // Changing snapshot A alone makes the two snapshots differ while B is live.
    processor.snapshotTree.getChildWithName ("snap_a").setProperty ("master_output", 0.123f, nullptr);
}
} // namespace

TEST (State, ChunkRoundTripIsExactAndStable)
{
    Zutriax_freeAudioProcessor source;
    makeUnusualState (source);
    const auto chunk = chunkOf (source);

    Zutriax_freeAudioProcessor restored;
    restored.setStateInformation (chunk.getData(), (int) chunk.getSize());

    for (int i = 0; i < ParamTable::numParams; ++i)
        EXPECT_EQ (restored.getNormalisedValue (i), source.getNormalisedValue (i)) << ParamTable::idOf (i);
    EXPECT_EQ ((int) restored.slotOrder[0].getValue(), 21345);
    EXPECT_EQ ((int) restored.slotOrder[2].getValue(), 54321);
    // The engine receives the restored order too: with 21345, slot 0 sits at position 1.
    EXPECT_EQ (restored.getEngine().getBandStage (0).getSlotPosition (0), 1);
    EXPECT_EQ ((int) restored.snapshotIndex.getValue(), 1);
    EXPECT_EQ (restored.presetName.toString(), "Odd one");
    EXPECT_TRUE (restored.snapshotTree.isEquivalentTo (source.snapshotTree));

    // Saving the restored processor again gives the identical chunk, so a load-then-save cycle
    // changes nothing.
    EXPECT_EQ (chunkOf (restored), chunk);
}

TEST (State, ElementLayout)
{
    Zutriax_freeAudioProcessor processor;
    juce::XmlElement element (StateElement::tag);
    processor.writeState (element);

    // There are two header attributes, one per parameter, three slot orders and the snapshot
    // index. Since index 67 is the first slot order, parameters fill 2 to 66, which makes 65
    // parameters and 71 attributes, with snapshot_index last at 70.
    ASSERT_EQ (element.getNumAttributes(), 2 + ParamTable::numParams + 3 + 1);
    EXPECT_EQ (element.getAttributeName (0), "pluginVersion");
    EXPECT_EQ (element.getAttributeValue (0), "0");
    EXPECT_EQ (element.getAttributeValue (1), "Preset");
    for (int i = 0; i < ParamTable::numParams; ++i)
        EXPECT_EQ (element.getAttributeName (2 + i), ParamTable::idOf (i));
    EXPECT_EQ (element.getAttributeName (67), "lowband_slotorder");
    // A fresh processor stores the default order 12345.
    EXPECT_EQ (element.getAttributeValue (67), "12345");
    EXPECT_EQ (element.getAttributeName (70), "snapshot_index");
    // Snapshots travel as one child element whose second child is snap_b.
    ASSERT_EQ (element.getNumChildElements(), 1);
    EXPECT_EQ (element.getFirstChildElement()->getTagName(), "snapshot");
    EXPECT_EQ (element.getFirstChildElement()->getChildElement (1)->getTagName(), "snap_b");
}

TEST (State, MissingAttributesAndForeignElements)
{
    Zutriax_freeAudioProcessor processor;
    juce::XmlElement element (StateElement::tag);
    processor.writeState (element);
    element.removeAttribute ("lowband_slotorder");
    element.removeAttribute ("lowband_slotonoff1");
    element.removeAttribute ("master_output");
    // A non-default order set before the restore proves that a missing attribute resets the value
    // rather than leaving the current one.
    processor.slotOrder[0] = 54321;
    processor.restoreState (element);

    // Missing values are not kept: the slot order becomes 12345, and the slot switch and master
    // output become 0, while master_pan, still present, restores 0.5.
    EXPECT_EQ ((int) processor.slotOrder[0].getValue(), 12345);
    EXPECT_EQ (processor.getParameterValue (ParamTable::indexOf ("lowband_slotonoff1")), 0.0f); // slot off
    EXPECT_EQ (processor.getParameterValue (ParamTable::masterOutput), 0.0f);
    EXPECT_EQ (processor.getParameterValue (ParamTable::masterPan), 0.5f);

    // Another root tag changes nothing but the busy flag.
    Zutriax_freeAudioProcessor fresh;
    const auto before = chunkOf (fresh);
    juce::XmlElement foreign ("SOMETHINGELSE");
    foreign.setAttribute ("master_output", 1.0);
    fresh.restoreState (foreign);
    // Even a rejected element raises the busy flag, yet the chunk stays byte-identical.
    EXPECT_TRUE (fresh.stateBusy.load());
    EXPECT_EQ (chunkOf (fresh), before);
}

TEST (State, BusyFlagLastsThreeHundredMillisecondsAfterTheLastRestore)
{
    Zutriax_freeAudioProcessor processor;
    juce::XmlElement element (StateElement::tag);
    processor.writeState (element);

    // Each restore restarts the 300 ms window: the flag is still up 320 ms after the first
    // restore, and down 420 ms after the second.
    processor.restoreState (element);
    pumpMessages (200);
    processor.restoreState (element);
    pumpMessages (120);
    EXPECT_TRUE (processor.stateBusy.load()); // 320 ms after the first, 120 after the second
    pumpMessages (300);
    EXPECT_FALSE (processor.stateBusy.load());
}

// After a restore the slot controls are sent again 80 ms later, so that an
// effect the restore selected hears them; bands without an effect are left.
TEST (State, SlotControlsAreResentAfterARestore)
{
    // Records the IDs sent to the engine while recording is on, and still forwards each send to
    // the base class so the engine behaves as usual.
    struct RecordingProcessor final : Zutriax_freeAudioProcessor
    {
        void sendToEngine (const juce::String& id, float value) override
        {
            if (recording)
                sent.add (id);
            Zutriax_freeAudioProcessor::sendToEngine (id, value);
        }
        bool recording = false;
        juce::StringArray sent;
    };

    RecordingProcessor processor;
    // A non-zero choice for low-band slot 1 gives that slot an effect, so its controls are the
    // ones expected in the re-send.
    processor.setParameterNormalised (ParamTable::indexOf ("lowband_fxslot1"), 1.0f / 28.0f);
    juce::XmlElement element (StateElement::tag);
    processor.writeState (element);

    processor.restoreState (element);
    processor.recording = true;
    EXPECT_TRUE (processor.sent.isEmpty()); // deferred to the message loop, not sent during the restore
    pumpMessages (300);

    // Order matters: StringArray equality compares element by element, so the on/off switch must
    // come first, then knobs 1 to 5, then buttons 1 to 4.
    juce::StringArray expected { "lowband_slotonoff1" };
    for (int knob = 1; knob <= 5; ++knob)
        expected.add ("lowband_fx1knob" + juce::String (knob));
    for (int button = 1; button <= 4; ++button)
        expected.add ("lowband_fx1button" + juce::String (button));
    EXPECT_EQ (processor.sent, expected);
}

// A tool that renders right away finishes a restore at once: the same
// re-send of the slot controls, the busy flag down, nothing left on a timer.
TEST (State, APendingRestoreCanBeFinishedAtOnce)
{
    struct CountingProcessor final : Zutriax_freeAudioProcessor
    {
        void sendToEngine (const juce::String& id, float value) override
        {
            // "lowband_fxslot1" does not start with "lowband_fx1", so the effect selector itself
            // is not counted; only the switch, the five knobs and the four buttons are.
            if (id.startsWith ("lowband_fx1") || id == "lowband_slotonoff1")
                ++slotControlsSent;
            Zutriax_freeAudioProcessor::sendToEngine (id, value);
        }
        int slotControlsSent = 0;
    };

    CountingProcessor processor;
    processor.setParameterNormalised (ParamTable::indexOf ("lowband_fxslot1"), 1.0f / 28.0f);
    juce::XmlElement element (StateElement::tag);
    processor.writeState (element);
    processor.restoreState (element);
    ASSERT_TRUE (processor.stateBusy.load());

    // The count is reset after the restore so that only what finishPendingRestore sends is
    // counted.
    processor.slotControlsSent = 0;
    processor.finishPendingRestore();
    EXPECT_EQ (processor.slotControlsSent, 10); // on/off, five knobs, four buttons
    EXPECT_FALSE (processor.stateBusy.load());

    processor.slotControlsSent = 0;
    // Pumping well past the 80 ms and 300 ms timers shows that nothing was left scheduled to send
    // again.
    pumpMessages (400);
    EXPECT_EQ (processor.slotControlsSent, 0);
}

} // namespace StateTestFile
