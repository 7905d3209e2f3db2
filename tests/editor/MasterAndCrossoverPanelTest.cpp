/*
 * Tests the master in/out panel and the crossover panel against a live parameter tree. Each test
 * gets a fresh ProcessorHarness and hands its AudioProcessorValueTreeState to the panel. Layout
 * tests set the panel to its design size and compare the bounds of children found by name.
 * Behaviour tests move parameters with setValueNotifyingHost and read back knobs, switches, labels
 * and the meter, or go the other way by toggling a switch. Paint tests render a snapshot and check
 * single pixels, while CrossoverReadout::textFor is checked on its own as the mapping from a label
 * name and normalised value to hertz text.
 */
#include "editor/CrossBandPanel.h"
#include "editor/CrossoverReadout.h"
#include "editor/StereoLevelMeter.h"
#include "editor/ZuTRIAX_InOutPanel.h"
#include "support/ComponentSearch.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>
#include <memory>

namespace MasterAndCrossoverPanelTestFile
{
using namespace ComponentSearch;

// One row of a layout table: a child's component name and the bounds it must have at the panel's
// design size.
struct Expected
{
    const char* name;
    juce::Rectangle<int> bounds;
};

struct PanelFixture : ::testing::Test
{
    // The ZuParamBase qualification picks that base class's getParameterTree, so the panels bind
    // to the tree the harness processor owns.
    juce::AudioProcessorValueTreeState& tree() { return harness.processor->ZuParamBase::getParameterTree(); }

    // As a host's automation arrives, on the message thread.
    void automate (const juce::String& id, float normalised)
    {
        // Runs on the message thread, so attached controls have already changed when this returns;
        // the tests read them back at once without pumping messages.
        tree().getParameter (id)->setValueNotifyingHost (normalised);
    }

    // gtest builds a new fixture for every test, so parameter changes never carry from one test
    // into the next.
    ProcessorHarness harness { 44100.0, 512, false };
};

using MasterPanel = PanelFixture;
using CrossoverPanel = PanelFixture;

TEST_F (MasterPanel, LaysOutKnobsSwitchesAndTheMeterAtDesignSize)
{
    ZuTRIAX_InOutPanel panel (tree());
    // The table's bounds only hold at this size, so it must be set before any lookup.
    panel.setSize (307, 234);

    const Expected table[] = {
        { "Input", { 7, 94, 68, 68 } },
        { "Width", { 78, 54, 68, 68 } },
        { "Pan", { 161, 54, 68, 68 } },
        { "Output", { 232, 94, 68, 68 } },
        { "Limit Buttons", { 178, 11, 55, 21 } },
        { "Bypass Buttons", { 242, 11, 55, 21 } },
    };
    // Each row is its own expectation, tagged with its name, so one misplaced control does not
    // hide the rest.
    for (const auto& e : table)
        EXPECT_EQ (byName (panel, e.name).getBounds(), e.bounds) << e.name;

    // Built upright, shown lying along the bottom of the panel.
    auto& meter = firstOfType<StereoLevelMeter> (panel);
    EXPECT_EQ (meter.getBounds(), juce::Rectangle<int> (31, 25, 31, 246));
    // The meter's transform turns the 31 x 246 upright box into a 246 x 31 strip whose top edge is
    // at y 188; 188 + 31 = 219 stays inside the panel's 234 rows.
    EXPECT_EQ (meter.getBounds().toFloat().transformedBy (meter.getTransform()).toNearestInt(),
               juce::Rectangle<int> (30, 188, 246, 31));
}

TEST_F (MasterPanel, ControlsFollowTheMasterParametersWithTheirValueTexts)
{
    ZuTRIAX_InOutPanel panel (tree());

    // The values are the normalised ends and quarter points: Input at 1.0 reads +12.00dB and
    // Output at 0.0 reads -12.00dB.
    const struct { const char* name; const char* id; float value; const char* text; } knobs[] = {
        { "Input", "master_input", 1.0f, "+12.00dB" },
        { "Width", "master_width", 0.25f, "50%" },
        { "Pan", "master_pan", 0.0f, "Left 100" },
        { "Output", "master_output", 0.0f, "-12.00dB" },
    };
    for (const auto& k : knobs)
    {
        automate (k.id, k.value);
        auto& knob = byName<juce::Slider> (panel, k.name);
        // The knob holds the normalised value itself, so getTextFromValue is what turns it into
        // dB, percent or pan text.
        EXPECT_DOUBLE_EQ (knob.getValue(), k.value) << k.name;
        EXPECT_EQ (knob.getTextFromValue (knob.getValue()), k.text) << k.name;
    }

    const struct { const char* name; const char* id; } switches[] = {
        { "Limit Buttons", "master_limit" }, { "Bypass Buttons", "master_bypass" },
    };
    for (const auto& s : switches)
    {
        auto& button = byName<juce::Button> (panel, s.name);
        button.setToggleState (true, juce::sendNotificationSync);   // a click, without the message loop
        // The switch has written its parameter by the time this line runs, because the
        // notification above was delivered synchronously.
        EXPECT_EQ (tree().getRawParameterValue (s.id)->load(), 1.0f) << s.name;
        automate (s.id, 0.0f);
        // The other direction: automation back to 0 clears the toggle without any click.
        EXPECT_FALSE (button.getToggleState()) << s.name;
    }
}

TEST_F (MasterPanel, MeterLevelsReachTheOutputMeter)
{
    ZuTRIAX_InOutPanel panel (tree());
    auto& meter = firstOfType<StereoLevelMeter> (panel);

    panel.setMeterLevels (1.0f, 0.5f);
    // The levels are handled on the meter thread, so the loop polls every 2 ms and fails after 5 s
    // rather than hanging if that thread never runs.
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
    while (meter.getLeftMeter().getHeldLevel() == 0.0f || meter.getRightMeter().getHeldLevel() == 0.0f)
    {
        ASSERT_LT (juce::Time::getMillisecondCounter(), deadline) << "the meter thread never processed";
        juce::Thread::sleep (2);
    }
    // Exact held levels show the panel routes the first argument to the left meter and the second
    // to the right.
    EXPECT_FLOAT_EQ (meter.getLeftMeter().getHeldLevel(), 1.0f);
    EXPECT_FLOAT_EQ (meter.getRightMeter().getHeldLevel(), 0.5f);
}

TEST_F (MasterPanel, PaintsTitleStripAndMeterBed)
{
    ZuTRIAX_InOutPanel panel (tree());
    panel.setSize (307, 234);
    // The snapshot runs the panel's paint without a window, so the colour checks need no display.
    const auto image = panel.createComponentSnapshot (panel.getLocalBounds());

    const struct { int x, y; juce::uint32 colour; } probes[] = {
        { 300, 5, 0xFF1D1D1D },     // title strip, right of the switches
        { 300, 60, 0xFF3F3F3F },    // panel
        { 24, 225, 0xFF1D1D1D },    // meter bed, left of the meter
        { 10, 225, 0xFF3F3F3F },    // outside the bed
        { 100, 200, 0xFF656565 },   // the meter, dark
    };
    for (auto p : probes)
        EXPECT_EQ (image.getPixelAt (p.x, p.y), juce::Colour (p.colour)) << p.x << ", " << p.y;
}

TEST (CrossoverReadout, ShowsHertzCutToATenth)
{
    // The label name picks the range, low/mid 50 to 1300 Hz and mid/high 1400 to 14000 Hz. Whole
    // values print with no decimals, and any other name gives empty text.
    const struct { const char* label; double value; const char* text; } cases[] = {
        { "low/mid", 0.0, "50Hz" },   { "low/mid", 0.5, "254.9Hz" },  { "low/mid", 1.0, "1300Hz" },
        { "mid/high", 0.0, "1400Hz" }, { "mid/high", 0.25, "2489.5Hz" }, { "mid/high", 1.0, "14000Hz" },
        { "xfreq label1", 0.5, "" },
    };
    for (auto c : cases)
        EXPECT_EQ (CrossoverReadout::textFor (c.label, c.value), c.text) << c.label << " at " << c.value;
}

TEST_F (CrossoverPanel, LaysOutKnobsAndReadoutsAtDesignSize)
{
    CrossBandPanel panel (tree());
    panel.setSize (823, 51);

    const Expected table[] = {
        { "Low/Mid", { 148, 18, 66, 66 } },
        { "Mid/High", { 607, 18, 66, 66 } },
        { "low/mid", { 8, 17, 131, 27 } },
        { "mid/high", { 682, 17, 131, 27 } },
    };
    for (const auto& e : table)
        EXPECT_EQ (byName (panel, e.name).getBounds(), e.bounds) << e.name;
}

TEST_F (CrossoverPanel, ReadoutsFollowAutomationWithoutATimer)
{
    CrossBandPanel panel (tree());
    auto& lowMid = byName<juce::Label> (panel, "low/mid");
    auto& midHigh = byName<juce::Label> (panel, "mid/high");

    // The label's text is the normalised value as a number, so passing it through textFor gives
    // what the readout shows.
    auto shown = [] (juce::Label& label) { return CrossoverReadout::textFor (label.getName(), label.getText().getDoubleValue()); };
    // Before any automation the readout shows 254.9Hz, which is the text for 0.5, so the low/mid
    // parameter starts at the middle of its range.
    EXPECT_EQ (shown (lowMid), "254.9Hz");

    // No message is dispatched in between: the label shares the knob's value.
    automate ("lowmid_freq", 0.25f);
    automate ("midhigh_freq", 1.0f);
    // The label's Value already holds 0.25 with no message loop run, which is what lets the
    // readout update without a timer.
    EXPECT_EQ ((double) lowMid.getTextValue().getValue(), 0.25);
    EXPECT_EQ (shown (lowMid), "112.9Hz");
    EXPECT_EQ (shown (midHigh), "14000Hz");
}

TEST_F (CrossoverPanel, PaintsTheSplitSketchAndCaptions)
{
    CrossBandPanel panel (tree());
    panel.setSize (823, 51);
    const auto image = panel.createComponentSnapshot (panel.getLocalBounds());

    const struct { int x, y; juce::uint32 colour; } probes[] = {
        { 100, 10, 0xFF959595 },    // the line across, 2 pixels thick around y 10
        { 144, 30, 0xFF121212 },    // background below it, between read-out and knob
        { 274, 30, 0xFF959595 },    // the first X crosses at the split, x 274
        { 309, 22, 0xFF383838 },    // first caption box
        { 419, 22, 0xFF383838 },    // second caption box
    };
    for (auto p : probes)
        EXPECT_EQ (image.getPixelAt (p.x, p.y), juce::Colour (p.colour)) << p.x << ", " << p.y;
}

} // namespace MasterAndCrossoverPanelTestFile
