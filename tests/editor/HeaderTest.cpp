/*
 * Tests the editor's header row and the band mute and solo logic through an EditorFixture that
 * opens a real editor on a processor. Small helpers read and write parameters by ID, looked up
 * through ParamTable, as normalised values, and make clicks that go through the message queue. The
 * tests check the header bounds at two editor sizes, that the preset name label follows the
 * processor and lets clicks through to the button below it, A/B compare switching and how it
 * behaves while the processor's state is busy, and that a solo click clears the other solos and
 * mutes the other bands.
 */
#include "editor/EditorTestSupport.h"

#include <map>

namespace HeaderTestFile
{
namespace
{
float normalised (Zutriax_freeAudioProcessor& processor, const juce::String& id)
{
    // Goes through the processor's index-based API, so an ID missing from ParamTable fails here
    // and not in the tree.
    return processor.getNormalisedValue (ParamTable::indexOf (id));
}

void setNormalised (Zutriax_freeAudioProcessor& processor, const juce::String& id, float value)
{
    processor.setParameterNormalised (ParamTable::indexOf (id), value);
}

// A click as the user makes it: toggling buttons flip first, then listeners hear it.
void click (juce::Button& button)
{
    // triggerClick goes through the message queue; the pump lets the toggle and its listeners run
    // before the caller checks anything.
    button.triggerClick();
    pumpMessages (30);
}
} // namespace

TEST (Header, RowFollowsTheLayoutTable)
{
    EditorFixture f;
    auto& editor = f.openEditor();

    // At each size, expectBounds takes the editor's width as its last argument, alongside the
    // expected bounds.
    editor.setSize (1179, 340);
    expectBounds (editor, {
        { "comparebutton", 141, 13, 53, 19 },
        { "snapshot_copypaste", 206, 13, 53, 19 },
        { "version", 301, 13, 88, 19 },
        { "menu", 488, 13, 83, 19 },
        { "preset", 579, 13, 277, 19 },
        { "preset name", 579, 13, 277, 19 },
        { "preset_left", 862, 13, 25, 19 },
        { "preset_right", 893, 13, 25, 19 },
        { "undo", 953, 13, 41, 19 },
        { "redo", 999, 13, 41, 19 },
    }, 1179);

    editor.setSize (943, 272);
    expectBounds (editor, {
        { "comparebutton", 113, 11, 42, 16 },
        { "snapshot_copypaste", 164, 11, 42, 16 },
        { "version", 240, 11, 71, 16 },
        { "menu", 391, 11, 66, 16 },
        { "preset", 464, 11, 222, 16 },
        { "preset name", 464, 11, 222, 16 },
        { "preset_left", 691, 11, 20, 16 },
        { "preset_right", 716, 11, 20, 16 },
        { "undo", 764, 11, 33, 16 },
        { "redo", 801, 11, 33, 16 },
    }, 943);
}

// The name label lies over the preset button; a click on it must reach the button.
TEST (Header, PresetNameFollowsTheProcessorAndLetsClicksThrough)
{
    EditorFixture f;
    auto& content = f.openEditor().getContent();
    // "Preset" is the label's text before the processor's preset name is changed.
    EXPECT_EQ (content.getPresetNameLabel().getText(), "Preset");

    f.processor->presetName = "Warm Pad";
    // The label picks up the new name only after messages are pumped, so it has to update
    // asynchronously.
    pumpMessages (30);
    EXPECT_EQ (content.getPresetNameLabel().getText(), "Warm Pad");

    const auto centre = content.getPresetNameLabel().getBounds().getCentre();
    // The label covers the same bounds as the button, so finding the button at the label's centre
    // means the label does not take mouse clicks.
    EXPECT_EQ (content.getComponentAt (centre), &content.getPresetButton());
}

TEST (Header, CompareSwitchesSnapshotsAndRelabelsCopy)
{
    EditorFixture f;
    auto& content = f.openEditor().getContent();
    auto& compare = content.getCompareButton();
    EXPECT_EQ (content.getCopyButton().getButtonText(), "A > B");

    // The live sound is snapshot A while compare is off; 0.2 differs from the 0.5 that snapshot B
    // holds.
    setNormalised (*f.processor, "lowband_input", 0.2f);
    click (compare);
    EXPECT_EQ ((int) f.processor->snapshotIndex.getValue(), 1);
    EXPECT_TRUE (compare.getToggleState());
    EXPECT_EQ (content.getCopyButton().getButtonText(), "B > A");
    // Switching to B loads B's values into the live parameters, so lowband_input becomes 0.5.
    EXPECT_FLOAT_EQ (normalised (*f.processor, "lowband_input"), 0.5f);

    click (compare);
    EXPECT_EQ ((int) f.processor->snapshotIndex.getValue(), 0);
    EXPECT_EQ (content.getCopyButton().getButtonText(), "A > B");
    // Going back to A brings back the live 0.2, within float tolerance.
    EXPECT_NEAR (normalised (*f.processor, "lowband_input"), 0.2f, 1e-6f);
}

TEST (Header, CompareClickIsIgnoredWhileStateBusy)
{
    EditorFixture f;
    auto& content = f.openEditor().getContent();
    setNormalised (*f.processor, "lowband_input", 0.2f);

    // Sets the processor's busy flag directly, so the click happens while the state is marked
    // busy.
    f.processor->stateBusy = true;
    click (content.getCompareButton());

    EXPECT_EQ ((int) f.processor->snapshotIndex.getValue(), 0);
    // The button's own toggle must also be undone or kept off, not left showing B.
    EXPECT_FALSE (content.getCompareButton().getToggleState());
    EXPECT_EQ (content.getCopyButton().getButtonText(), "A > B");
    EXPECT_NEAR (normalised (*f.processor, "lowband_input"), 0.2f, 1e-6f);
    // Snapshot B was not overwritten with the live sound either.
    EXPECT_FLOAT_EQ ((float) f.processor->snapshotTree.getChildWithName (ZuAB_CompareHandler::snapB).getProperty ("lowband_input"), 0.5f);
}

// Band mute/solo clicks, as the band panels report them to the editor.
TEST (Header, SoloIsExclusive)
{
    struct Step { const char* id; bool on; std::map<juce::String, float> expected; };
    const Step steps[] = {
        { "midband_solo", true, { { "midband_mute", 0 }, { "lowband_solo", 0 }, { "highband_solo", 0 },
                                  { "lowband_mute", 1 }, { "highband_mute", 1 } } },
        { "highband_solo", true, { { "highband_mute", 0 }, { "midband_solo", 0 }, { "lowband_solo", 0 },
                                   { "midband_mute", 1 }, { "lowband_mute", 1 } } },
        { "highband_solo", false, { { "midband_mute", 0 }, { "lowband_mute", 0 } } },
        { "lowband_mute", true, { { "lowband_solo", 0 } } },
    };

    EditorFixture f;
    auto& editor = f.openEditor();
    // Steps run in order on one editor, so each step starts from the parameters the earlier steps
    // left behind.
    for (const auto& step : steps)
    {
        // Start from the opposite of what the click should give. The band
        // buttons follow these through their attachments and report to the
        // editor too, so the start is whatever that coupling leaves.
        for (const auto& [id, value] : step.expected)
            setNormalised (*f.processor, id, 1.0f - value);
        bool anyDiffers = false;
        for (const auto& [id, value] : step.expected)
            anyDiffers = anyDiffers || normalised (*f.processor, id) != value;
        // Stops the step if the coupling has already put every parameter at its expected value,
        // since then the click would prove nothing.
        ASSERT_TRUE (anyDiffers) << step.id;

        // A stand-alone button with only an ID and a toggle state: buttonClicked is expected to
        // act on the component ID and the toggle, as the band panels report them.
        juce::TextButton button;
        button.setComponentID (step.id);
        button.setToggleState (step.on, juce::dontSendNotification);
        // First step traced: midband_solo on clears midband_mute and the other two solos, and
        // mutes the low and high bands.
        editor.buttonClicked (&button);

        for (const auto& [id, value] : step.expected)
            EXPECT_EQ (normalised (*f.processor, id), value) << step.id << (step.on ? " on: " : " off: ") << id;
    }
}

} // namespace HeaderTestFile
