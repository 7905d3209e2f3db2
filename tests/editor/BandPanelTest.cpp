/*
 * Tests the text and centre snapping of ZuValueKnob, and ZuTRIAX_BandMainAndFxPanel: how it
 * decodes and moves its stage order, how its switches and knobs reach their parameters, its layout
 * and its paint. The fixture gives the processor harness a scratch settings folder. Its
 * EditorStandIn records every order label change and button click the panel reports, and slotOrder
 * supplies the initial order code. openPanel builds the panel for one band at its design size.
 * mouseEventAt and dragRight feed synthetic mouse events straight into a slider's handlers, with
 * no desktop window involved.
 */
#include "editor/KnobValueText.h"
#include "editor/ZuTRIAX_BandMainAndFxPanel.h"
#include "support/ComponentSearch.h"
#include "support/MessagePump.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace BandPanelTestFile
{
using namespace ComponentSearch;

// A mouse gesture on a component, as the component's own handlers see it.
juce::MouseEvent mouseEventAt (juce::Component& target, juce::Point<float> position, juce::Point<float> downPosition)
{
    // The knob is both the event component and the originator, and the final flag marks the event
    // as a drag once the position has moved from the press point.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                             juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                             0.0f, 0.0f, 0.0f, 0.0f, &target, &target, juce::Time::getCurrentTime(),
                             downPosition, juce::Time::getCurrentTime(), 1, position != downPosition);
}

// Drags a rotary knob to the right by dx pixels: with the default sensitivity
// 250 pixels sweep the whole range.
void dragRight (juce::Slider& knob, float dx)
{
    // The press point lies inside the 60 x 60 knob, and only the horizontal offset matters for the
    // drag.
    const juce::Point<float> start (30.0f, 30.0f);
    // Down, drag and up arrive in that order, so the slider records the starting value before it
    // applies the offset and then ends the gesture.
    knob.mouseDown (mouseEventAt (knob, start, start));
    knob.mouseDrag (mouseEventAt (knob, start.translated (dx, 0.0f), start));
    knob.mouseUp (mouseEventAt (knob, start.translated (dx, 0.0f), start));
}
// Stands in for the editor: hears the order label and the M/S/B buttons.
struct EditorStandIn : juce::Label::Listener, juce::Button::Listener
{
    // Each change is recorded as name=text, for example lowband=23145, so a test can compare the
    // whole sequence as one joined string.
    void labelTextChanged (juce::Label* label) override { labels.add (label->getName() + "=" + label->getText()); }
    // Switches are recorded by component ID, not name, so midband_mute appears as that.
    void buttonClicked (juce::Button* button) override { buttons.add (button->getComponentID()); }
    juce::StringArray labels, buttons;
};

struct BandPanelFixture : ::testing::Test
{
    BandPanelFixture() { harness.processor->setSettingsFolderForTesting (settingsFolder); }
    ~BandPanelFixture() override
    {
        panel.reset();
        settingsFolder.deleteRecursively();
    }

    juce::AudioProcessorValueTreeState& tree() { return harness.processor->ZuParamBase::getParameterTree(); }
    // Reads the parameter's live raw value, which is what a click or drag has just set.
    float value (const juce::String& id) { return tree().getRawParameterValue (id)->load(); }

    ZuTRIAX_BandMainAndFxPanel& openPanel (int band)
    {
        panel = std::make_unique<ZuTRIAX_BandMainAndFxPanel> (tree(), &editor, &editor, band, slotOrder);
        panel->setSize (271, 234);
        return *panel;
    }

    void click (const juce::String& id)
    {
        byId<juce::Button> (*panel, id).triggerClick();
        // Pumping messages lets queued updates reach the parameters and listeners before the test
        // checks them.
        pumpMessages (30);
    }

    juce::File settingsFolder = juce::File::createTempFile ("band-panel-settings");
    ProcessorHarness harness { 44100.0, 512, false };
    EditorStandIn editor;
    // 12345 lists the five stages in their natural order.
    juce::Value slotOrder { juce::var (12345) };
    std::unique_ptr<ZuTRIAX_BandMainAndFxPanel> panel;
};

using Order = ZuTRIAX_BandMainAndFxPanel::SlotOrder;

TEST (KnobValueText, TextsBySuffix)
{
    struct Case { const char* suffix; double value; const char* text; };
    // dB spans -12 to +12 linearly, so 0.75 gives +6. % spans 0 to 200 and is cut down, not
    // rounded, so 0.999 gives 199. An empty suffix reads as pan, where a hair right of centre
    // already shows Right 1.
    const Case cases[] = {
        { "dB", 0.0, "-12.00dB" }, { "dB", 0.5, "0.00dB" }, { "dB", 0.75, "+6.00dB" }, { "dB", 1.0, "+12.00dB" },
        { "%", 0.0, "0%" }, { "%", 0.5, "100%" }, { "%", 0.999, "199%" }, { "%", 1.0, "200%" },
        { "", 0.0, "Left 100" }, { "", 0.25, "Left 50" }, { "", 0.5, "Center" },
        { "", 0.5001, "Right 1" }, { "", 0.75, "Right 50" }, { "", 1.0, "Right 100" },
    };

    ZuValueKnob knob;
    knob.setRange (0.0, 1.0);
    for (const auto& c : cases)
    {
        knob.setTextValueSuffix (c.suffix);
        EXPECT_EQ (knob.getTextFromValue (c.value), juce::String (c.text)) << c.suffix << " at " << c.value;
    }
}

TEST (KnobValueText, DragNearTheCentreSnapsToIt)
{
    juce::Component parent;
    ZuValueKnob knob;
    juce::LookAndFeel_V4 lookAndFeel;
    parent.setSize (100, 100);
    parent.addAndMakeVisible (knob);
    setUpBipolarKnob (knob, "Input", "dB", lookAndFeel, parent);
    knob.setBounds (0, 0, 60, 60);
    knob.setRange (0.0, 1.0); // as the parameter attachment sets it

    struct Case { double from; float dx; double expected; };
    // With 250 pixels per full range, a 45-pixel drag moves 0.18, so 0.3 becomes 0.48. Results
    // from 0.48 to 0.528 snap to 0.5, while 0.47 and 0.532 are left as they are.
    const Case cases[] = {
        { 0.3, 45.0f, 0.5 },     // 0.48
        { 0.3, 57.0f, 0.5 },     // 0.528
        { 0.3, 42.5f, 0.47 },    // the window's edges are not snapped
        { 0.3, 58.0f, 0.532 },
        { 0.7, -45.0f, 0.5 },    // 0.52 from above
    };
    for (const auto& c : cases)
    {
        knob.setValue (c.from, juce::dontSendNotification);
        dragRight (knob, c.dx);
        EXPECT_NEAR (knob.getValue(), c.expected, 1e-9) << "drag by " << c.dx;
    }

    // Values set from outside the mouse stay exact.
    knob.setValue (0.48, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.48);
}

TEST_F (BandPanelFixture, MovingAStageSendsTheNewOrderCode)
{
    struct Case { int code; Order decoded; const char* button; Order moved; const char* sent; };
    // Each digit of a code names a stage from 1 to 5, and the order holds those stages 0-based:
    // 21345 decodes to {1, 0, 2, 3, 4}. Down0 moves the stage at position 0 one place later,
    // giving {1, 2, 0, 3, 4}, which is sent as 23145.
    const Case cases[] = {
        { 21345, { 1, 0, 2, 3, 4 }, "Down0", { 1, 2, 0, 3, 4 }, "lowband=23145" },
        { 12345, { 0, 1, 2, 3, 4 }, "Up0",   { 4, 1, 2, 3, 0 }, "lowband=52341" },  // first position wraps to last
        { 23451, { 1, 2, 3, 4, 0 }, "Down0", { 0, 2, 3, 4, 1 }, "lowband=13452" },  // last wraps to first
        { 12345, { 0, 1, 2, 3, 4 }, "Down0", { 1, 0, 2, 3, 4 }, "lowband=21345" },
    };

    auto& bandPanel = openPanel (0);
    for (const auto& c : cases)
    {
        editor.labels.clear();
        bandPanel.setSlotOrderCode (c.code);
        EXPECT_EQ (bandPanel.getSlotOrder(), c.decoded) << c.code;
        // Setting a code from outside is silent: only a move made from the panel reaches the
        // editor.
        EXPECT_TRUE (editor.labels.isEmpty()) << c.code;

        click (c.button);
        EXPECT_EQ (bandPanel.getSlotOrder(), c.moved) << c.code << " " << c.button;
        EXPECT_EQ (editor.labels.joinIntoString ("|"), c.sent) << c.code << " " << c.button;
    }
}

TEST_F (BandPanelFixture, OrderComesFromTheProcessorValueAndReturningToItIsStillSent)
{
    // The value is set before the panel opens, so the panel's first order comes from it.
    slotOrder = 21345;
    auto& bandPanel = openPanel (2);
    EXPECT_EQ (bandPanel.getSlotOrder(), (Order { 1, 0, 2, 3, 4 }));

    // The hidden label starts out as "12345"; moving to that order must still
    // reach the editor.
    bandPanel.moveStage (1, false);
    bandPanel.moveStage (7, true); // not in the order: nothing happens
    // Only one change is sent, and it carries band 2's label name.
    EXPECT_EQ (editor.labels.joinIntoString ("|"), "highband=12345");
}

TEST_F (BandPanelFixture, SwitchesDriveTheirParametersAndTellTheEditor)
{
    openPanel (1);
    for (const auto* id : { "midband_mute", "midband_solo", "midband_bypass" })
    {
        click (id);
        EXPECT_FLOAT_EQ (value (id), 1.0f) << id;
    }
    EXPECT_EQ (editor.buttons.joinIntoString (","), "midband_mute,midband_solo,midband_bypass");

    auto& limit = byName<juce::Button> (*panel, "Limit Buttons");
    limit.triggerClick();
    pumpMessages (30);
    EXPECT_FLOAT_EQ (value ("midband_limit"), 1.0f);
    // Limit changes its parameter, but the editor hears nothing from it: the count stays at the
    // three M/S/B clicks.
    EXPECT_EQ (editor.buttons.size(), 3);
}

TEST_F (BandPanelFixture, KnobsFollowTheirParametersAndSnapWhenDragged)
{
    openPanel (1);
    harness.set ("midband_width", 1.0f);
    harness.set ("midband_pan", 0.0f);
    harness.set ("midband_output", 1.0f);

    auto text = [this] (const char* name)
    {
        auto& knob = byName<juce::Slider> (*panel, name);
        return knob.getTextFromValue (knob.getValue());
    };
    // Input was never set, so it reads the dB middle of 0.00dB.
    EXPECT_EQ (text ("Input"), "0.00dB");
    EXPECT_EQ (text ("Width"), "200%");
    EXPECT_EQ (text ("Pan"), "Left 100");
    EXPECT_EQ (text ("Output"), "+24.00dB"); // the band's law: 24 (2x - 1)^3 dB

    harness.set ("midband_input", 0.3f);
    // The snap passes through the attachment, so the parameter itself lands on 0.5, not 0.48.
    dragRight (byName<juce::Slider> (*panel, "Input"), 45.0f);
    EXPECT_FLOAT_EQ (value ("midband_input"), 0.5f);
}

TEST_F (BandPanelFixture, LayoutAtDesignSize)
{
    auto& bandPanel = openPanel (0);
    // The first child holds the band controls and the second is the effect panel, below it.
    auto& controls = *bandPanel.getChildren()[0];
    auto& meter = firstOfType<StereoLevelMeter> (controls);

    struct Case { const char* what; juce::Rectangle<int> actual, expected; };
    const Case cases[] = {
        { "band controls", controls.getBounds(), { 0, 0, 271, 134 } },
        { "effect panel", bandPanel.getChildren()[1]->getBounds(), { 0, 139, 271, 94 } },
        { "Input", byName (controls, "Input").getBounds(), { 6, 39, 60, 60 } },
        { "Width", byName (controls, "Width").getBounds(), { 71, 39, 60, 60 } },
        { "Pan", byName (controls, "Pan").getBounds(), { 136, 39, 60, 60 } },
        { "Output", byName (controls, "Output").getBounds(), { 201, 39, 60, 60 } },
        { "M", byId (controls, "lowband_mute").getBounds(), { 195, 7, 19, 19 } },
        { "S", byId (controls, "lowband_solo").getBounds(), { 220, 7, 19, 19 } },
        { "B", byId (controls, "lowband_bypass").getBounds(), { 245, 7, 19, 19 } },
        { "Limit", byName (controls, "Limit Buttons").getBounds(), { 133, 7, 49, 19 } },
        { "meter, upright", meter.getBounds(), { 27, 9, 22, 188 } },
        // A quarter turn lays it below the knobs.
        { "meter, as shown", meter.getBounds().toFloat().transformedBy (meter.getTransform()).toNearestInt(), { 39, 106, 188, 22 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.actual, c.expected) << c.what;
}

TEST_F (BandPanelFixture, PaintsTitleStripPanelAndGap)
{
    auto& bandPanel = openPanel (0);
    const auto image = bandPanel.createComponentSnapshot (bandPanel.getLocalBounds());

    EXPECT_EQ (image.getPixelAt (125, 2), juce::Colour (0xFF1D1D1D));   // title strip
    EXPECT_EQ (image.getPixelAt (125, 34), juce::Colour (0xFF3F3F3F));  // panel below it
    EXPECT_EQ (image.getPixelAt (125, 136), juce::Colour (0xFFFFFFFF)); // gap above the effect panel
}

} // namespace BandPanelTestFile
