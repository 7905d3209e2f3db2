/*
 * Tests the mid band's effect slot panel against a real processor's parameter tree, checking what
 * it writes, what it shows and where it lays things out. The fixture builds a processor harness
 * with a temporary settings folder and opens the panel on the harness's tree at 271 by 94. Tests
 * reach controls by component ID or by name prefix. They change the type through the menu, the
 * arrow buttons or direct parameter writes, then read the tree's raw values back, while ChangeLog
 * listeners record which parameters were written and in what order. Arrow clicks and restores
 * finish through the message queue, so those steps pump messages before anything is checked.
 */
#include "editor/EditorGeometry.h"
#include "editor/ZuTRIAX_EffectPanelMain.h"
#include "support/ComponentSearch.h"
#include "support/MessagePump.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>
#include <thread>

namespace EffectPanelTestFile
{
using namespace ComponentSearch;

// Looks only at direct children, and matches names by prefix, so "FX Button1" would also match any
// child whose name merely starts with it. Callers take .at (0), which throws std::out_of_range
// when nothing matches, so a missing control fails the test instead of crashing it.
std::vector<juce::Component*> childrenNamed (juce::Component& root, juce::StringRef prefix)
{
    std::vector<juce::Component*> found;
    for (auto* child : root.getChildren())
        if (child->getName().startsWith (prefix))
            found.push_back (child);
    return found;
}

// Parameter IDs in the order the tree reported them changed.
struct ChangeLog : juce::AudioProcessorValueTreeState::Listener
{
    // The new value is ignored; only the order and number of notifications matter to the tests.
    void parameterChanged (const juce::String& id, float) override { ids.add (id); }
    juce::StringArray ids;
};

// The mid band's slot panel on a real processor's parameter tree, at its
// design size.
struct EffectPanelFixture : ::testing::Test
{
    // Points the processor at the temporary folder before any test touches it, so settings never
    // reach a shared location.
    EffectPanelFixture() { harness.processor->setSettingsFolderForTesting (settingsFolder); }
    ~EffectPanelFixture() override
    {
        // Destroys the panel explicitly, before the folder is deleted.
        panel.reset();
        settingsFolder.deleteRecursively();
    }

    // The processor's own tree (a JUCE 7 processor also has a parameter group tree).
    juce::AudioProcessorValueTreeState& tree() const { return harness.processor->ZuParamBase::getParameterTree(); }

    // For example, id ("fxslot1") gives "midband_fxslot1".
    juce::String id (const char* control) const { return juce::String ("midband_") + control; }

    // Reads the raw value in the parameter's own range, not a normalised one, so the slot type
    // reads back as 5.0 for type 5.
    float value (const juce::String& parameterId) const
    {
        return tree().getRawParameterValue (parameterId)->load();
    }

    void openPanel()
    {
        // Replaces any panel left by an earlier call in the same test, as the restore test does on
        // each pass.
        panel = std::make_unique<ZuTRIAX_EffectPanelMain> (tree(), 1, nullptr);
        // 271 by 94 is the design size that the layout and button-position expectations are
        // measured at.
        panel->setSize (271, 94);
    }

    juce::ComboBox& menu() { return byId<juce::ComboBox> (*panel, "fxmenu"); }
    // Menu item IDs are the type plus one, because a ComboBox ID of 0 means nothing is selected.
    // The synchronous notification lets the panel write the type and its defaults before choose
    // returns.
    void choose (int type) { menu().setSelectedId (type + 1, juce::sendNotificationSync); }

    void clickArrow (const char* arrowId)
    {
        // triggerClick delivers the click through the message queue, so the pump below is what
        // actually lets the panel react.
        byId<juce::Button> (*panel, arrowId).triggerClick();
        pumpMessages (30);
    }

    // Knobs and buttons well away from every type's defaults.
    void scrambleControls()
    {
        // 0.123 matches no default in ChoosingATypeWritesItsDefaults, so any knob that a type
        // write leaves alone still shows 0.123.
        for (int knob = 1; knob <= 5; ++knob)
            harness.set (id ("fx1knob") + juce::String (knob), 0.123f);
        // Button1 goes off and buttons 2 to 4 go on, so each button starts out opposite to at
        // least some type's default.
        for (int button = 1; button <= 4; ++button)
            harness.set (id ("fx1button") + juce::String (button), button == 1 ? 0.0f : 1.0f);
    }

    // Only a fresh path is made here; the destructor deletes whatever the processor created under
    // it.
    juce::File settingsFolder = juce::File::createTempFile ("effect-panel-settings");
    ProcessorHarness harness { 44100.0, 512, false };
    std::unique_ptr<ZuTRIAX_EffectPanelMain> panel;
};

TEST_F (EffectPanelFixture, OpeningThePanelWritesNothing)
{
    // The type and the controls are set before the panel exists, so the panel has to adopt them as
    // they are when it opens.
    harness.set (id ("fxslot1"), 5.0f);
    scrambleControls();
    ChangeLog log;
    // Listeners are attached before the panel opens, so any write made while it is being built
    // would be logged.
    tree().addParameterListener (id ("fx1knob1"), &log);
    tree().addParameterListener (id ("fx1button2"), &log);

    openPanel();

    EXPECT_EQ (panel->getCurrentType(), 5);
    EXPECT_TRUE (log.ids.isEmpty()) << log.ids.joinIntoString (", ");
    EXPECT_FLOAT_EQ (value (id ("fx1knob1")), 0.123f);
    EXPECT_FLOAT_EQ (value (id ("fx1button2")), 1.0f);
    // Both listeners are removed before log goes out of scope, so the tree keeps no pointer to it.
    tree().removeParameterListener (id ("fx1knob1"), &log);
    tree().removeParameterListener (id ("fx1button2"), &log);
}

TEST_F (EffectPanelFixture, ChoosingATypeWritesItsDefaults)
{
    // defaults holds the five knobs first and then the four buttons, in parameter order.
    struct Case { int type; std::array<float, 9> defaults; };
    const Case cases[] = {
        { 5,  { 0.3f, 0.5f, 0, 0, 0.5f, 1, 0, 0, 0 } },   // Chorus starts wide
        { 13, { 0, 0, 0, 0, 1, 0, 0, 0, 0 } },            // Freq Shift
        { 18, { 1, 0, 0.3f, 0.5f, 0, 0, 0, 0, 0 } },      // Compressor
        { 20, { 0.5f, 0.3f, 0.5f, 0, 1, 0, 0, 0, 0 } },   // Gate
        { 0,  { 0, 0, 0, 0, 0, 0, 0, 0, 0 } },            // None
        { 25, { 0, 0, 0, 0, 0, 0, 0, 0, 0 } },            // a filler
    };

    openPanel();
    for (const auto& c : cases)
    {
        // Scrambling before every case makes each default write visible, even where the previous
        // case left the same value.
        scrambleControls();
        choose (c.type);

        // The order of cases means each choose is a real change of type, so none of them is
        // skipped as a reselection.
        EXPECT_FLOAT_EQ (value (id ("fxslot1")), (float) c.type);
        for (int k = 0; k < 5; ++k)
            EXPECT_FLOAT_EQ (value (id ("fx1knob") + juce::String (k + 1)), c.defaults[(size_t) k]) << "type " << c.type << " knob " << k + 1;
        for (int b = 0; b < 4; ++b)
            EXPECT_FLOAT_EQ (value (id ("fx1button") + juce::String (b + 1)), c.defaults[(size_t) (5 + b)]) << "type " << c.type << " button " << b + 1;
    }
}

// The slot hands knob values only to the effect selected at the time, and
// marks the effect for a reset on every type write: the type must arrive
// first and only once.
TEST_F (EffectPanelFixture, TheTypeReachesTheSlotOnceAndBeforeItsDefaults)
{
    openPanel();
    // Type 1 is Delay; one right-arrow click moves to type 2.
    harness.set (id ("fxslot1"), 1.0f);
    scrambleControls();

    ChangeLog log;
    for (auto* control : { "fxslot1", "fx1knob1", "fx1knob2", "fx1button1" })
        tree().addParameterListener (id (control), &log);

    // Waits on clickArrow's pump, so every write the click causes has already been logged.
    clickArrow ("right"); // Delay to EnvDelay

    // fx1button1 is watched but must not appear. From the scrambled state, only the type and the
    // first two knobs are expected to change, and the type must come first.
    EXPECT_EQ (log.ids.joinIntoString (","), id ("fxslot1") + "," + id ("fx1knob1") + "," + id ("fx1knob2"));
    for (auto* control : { "fxslot1", "fx1knob1", "fx1knob2", "fx1button1" })
        tree().removeParameterListener (id (control), &log);
}

TEST_F (EffectPanelFixture, ArrowsCycleThroughTheTwentyOneTypes)
{
    struct Case { int from; const char* arrow; int to; };
    // 21 types run from 0 to 20. Case one shows right from 20 wrapping to 0, and case two shows
    // left from 0 wrapping to 20.
    const Case cases[] = {
        { 20, "right", 0 }, { 0, "left", 20 }, { 5, "right", 6 }, { 5, "left", 4 }, { 0, "right", 1 },
    };

    openPanel();
    for (const auto& c : cases)
    {
        // Sets the starting type through the tree, not the menu, so the arrows have to work from
        // the tree's current value.
        harness.set (id ("fxslot1"), (float) c.from);
        clickArrow (c.arrow);
        EXPECT_EQ (panel->getCurrentType(), c.to) << c.from << " " << c.arrow;
        EXPECT_FLOAT_EQ (value (id ("fxslot1")), (float) c.to) << c.from << " " << c.arrow;
        // The menu's text has to follow the arrow click as well as the parameter.
        EXPECT_EQ (menu().getText(), EffectCatalogue::menuText (c.to));
    }
}

TEST_F (EffectPanelFixture, ControlsShownPerType)
{
    // Button positions under Knob1, Knob2 and Knob4 at design size.
    constexpr int underKnob1 = 12, underKnob2 = 64, underKnob4 = 168, hidden = -1;
    struct Case { int type; int knobs; bool onOff; std::array<int, 4> buttonX; };
    const Case cases[] = {
        { 1,  5, true,  { underKnob1, hidden, hidden, hidden } },          // Delay
        { 2,  5, true,  { underKnob1, underKnob2, hidden, hidden } },      // EnvDelay
        { 3,  5, true,  { underKnob1, hidden, hidden, underKnob4 } },      // PingPong
        { 4,  4, true,  { hidden, hidden, hidden, hidden } },              // Reverb
        { 9,  5, true,  { underKnob2, hidden, hidden, hidden } },          // Tremolo/Pan
        { 13, 5, true,  { hidden, hidden, hidden, hidden } },              // Freq Shift: no Button1
        { 14, 4, true,  { underKnob2, underKnob1, hidden, hidden } },      // Pitch Shift
        { 19, 4, true,  { hidden, underKnob1, underKnob2, hidden } },      // EnvShaper
        { 0,  0, false, { hidden, hidden, hidden, hidden } },
        { 21, 0, false, { hidden, hidden, hidden, hidden } },
        { 28, 0, false, { hidden, hidden, hidden, hidden } },
    };

    openPanel();
    for (const auto& c : cases)
    {
        harness.set (id ("fxslot1"), (float) c.type);
        // No messages are pumped, so the panel must pick up the tree write at once; ASSERT stops
        // the loop, because the visibility checks below would be meaningless on the wrong type.
        ASSERT_EQ (panel->getCurrentType(), c.type);

        int visibleKnobs = 0;
        // Counts every visible Slider child, so a knob for a type that should hide it would push
        // the count up.
        for (auto* child : panel->getChildren())
            if (dynamic_cast<juce::Slider*> (child) != nullptr && child->isVisible())
                ++visibleKnobs;
        EXPECT_EQ (visibleKnobs, c.knobs) << "type " << c.type;

        EXPECT_EQ (childrenNamed (*panel, "On/Off Button").at (0)->isVisible(), c.onOff) << "type " << c.type;

        for (int b = 0; b < 4; ++b)
        {
            auto* button = childrenNamed (*panel, "FX Button" + juce::String (b + 1)).at (0);
            // A hidden button is reported as -1, so one expectation covers both visibility and x
            // position.
            EXPECT_EQ (button->isVisible() ? button->getX() : hidden, c.buttonX[(size_t) b]) << "type " << c.type << " button " << b + 1;
        }
    }
}

TEST_F (EffectPanelFixture, KnobsAndButtonTakeTheTypesCaptionsAndColours)
{
    openPanel();
    choose (13);

    juce::StringArray captions;
    for (auto* child : panel->getChildren())
        if (auto* slider = dynamic_cast<juce::Slider*> (child))
        {
            captions.add (slider->getName());
            // Every knob's thumb is checked, not just the first, so each slider must take the
            // type's colour.
            EXPECT_EQ (slider->findColour (juce::Slider::thumbColourId), EditorGeometry::brightened (juce::Colour (0xFFF2DEA8), 0.4f));
        }
    // The sliders are listed in child order, which gives Knob1 to Knob5 here.
    EXPECT_EQ (captions.joinIntoString (","), "Shift,Offset,FB,Gain,D/W");

    choose (1);
    auto* button1 = dynamic_cast<juce::TextButton*> (childrenNamed (*panel, "FX Button1").at (0));
    EXPECT_EQ (button1->getButtonText(), "Sync");
    // 0xFF72C076 brightened by 0.4: each channel moves to 255 - (255 - c) / 1.4.
    EXPECT_EQ (button1->findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xFF9AD29D));
    EXPECT_EQ (menu().findColour (juce::ComboBox::backgroundColourId), juce::Colour (0xFF72C076));

    choose (23);
    // Type 23 is outside the 0 to 20 range the arrows cycle through; it gets a grey menu and no
    // knob captions.
    EXPECT_EQ (menu().findColour (juce::ComboBox::backgroundColourId), juce::Colour (0xFF757575));
    for (auto* child : panel->getChildren())
    {
        if (auto* slider = dynamic_cast<juce::Slider*> (child))
        {
            EXPECT_TRUE (slider->getName().isEmpty());
        }
    }
}

TEST_F (EffectPanelFixture, NoEffectShowsSelectAnEffect)
{
    openPanel();
    // Pixels of the hint's grey below the top strip.
    auto hintPixels = [this]
    {
        const auto image = panel->createComponentSnapshot (panel->getLocalBounds());
        int count = 0;
        // Starts at row 23 so the top strip, whose controls end at y 19, cannot add to the count.
        for (int y = 23; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) == juce::Colour (0xFF787878))
                    ++count;
        return count;
    };

    choose (22);
    // More than 100 pixels in the hint's exact grey shows that the hint text was drawn for type
    // 22.
    EXPECT_GT (hintPixels(), 100);
    choose (5);
    EXPECT_EQ (hintPixels(), 0);
}

TEST_F (EffectPanelFixture, LayoutAtDesignSize)
{
    openPanel();
    // Type 1 (Delay) shows five knobs and Button1, so every control below is visible and carries
    // the name that is searched for.
    choose (1);

    struct Case { const char* name; juce::Rectangle<int> bounds; };
    // The knobs are 51 wide and step 52 apart: 4, 56, 108, 160, 212.
    const Case cases[] = {
        { "On/Off Button", { 26, 4, 33, 15 } },
        { "FX Select Menu", { 66, 4, 95, 15 } },
        { "<", { 166, 4, 15, 15 } },
        { ">", { 185, 4, 15, 15 } },
        { "Time", { 4, 26, 51, 51 } },
        { "FB", { 56, 26, 51, 51 } },
        { "Hicut", { 108, 26, 51, 51 } },
        { "Pan", { 160, 26, 51, 51 } },
        { "Lev", { 212, 26, 51, 51 } },
        { "FX Button1", { 12, 77, 35, 13 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (childrenNamed (*panel, c.name).at (0)->getBounds(), c.bounds) << c.name;
}

// A restore writes the type before the knobs and buttons; the type's
// defaults must not end up over the restored values.
TEST_F (EffectPanelFixture, RestoreWithThePanelOpenKeepsTheRestoredValues)
{
    // The harness is fresh, so fx1knob2 is still 0 when the state is saved.
    harness.set (id ("fxslot1"), 15.0f);
    harness.set (id ("fx1knob1"), 0.61f);
    harness.set (id ("fx1knob5"), 0.27f);
    harness.set (id ("fx1button1"), 1.0f);
    juce::XmlElement saved ("ZUTRIAXFREE");
    harness.processor->writeState (saved);

    // Both passes restore the same saved state; only the thread the restore runs on changes.
    for (const bool fromAnotherThread : { false, true })
    {
        harness.set (id ("fxslot1"), 0.0f);
        openPanel();
        // Writing type 5 puts Chorus defaults into the knobs, such as 0.5 for knob 2, which the
        // restore has to overwrite.
        choose (5);

        if (fromAnotherThread)
        {
            // As some hosts do: the tree's attachments then catch up later on
            // the message thread.
            std::thread restorer ([&] { harness.processor->restoreState (saved); });
            restorer.join();
        }
        else
        {
            harness.processor->restoreState (saved);
        }
        // Gives the tree's attachments time to deliver the restored values to the panel on the
        // message thread.
        pumpMessages (100);

        const char* where = fromAnotherThread ? "restored on another thread" : "restored on the message thread";
        EXPECT_EQ (panel->getCurrentType(), 15) << where;
        EXPECT_FLOAT_EQ (value (id ("fx1knob1")), 0.61f) << where;
        EXPECT_FLOAT_EQ (value (id ("fx1knob5")), 0.27f) << where;
        EXPECT_FLOAT_EQ (value (id ("fx1button1")), 1.0f) << where;
        // Chorus would leave knob 2 at 0.5, so reading 0.0 shows the saved value won over the
        // type's defaults.
        EXPECT_FLOAT_EQ (value (id ("fx1knob2")), 0.0f) << where;
        pumpMessages (350); // let the restore's busy period end
    }
}

} // namespace EffectPanelTestFile
