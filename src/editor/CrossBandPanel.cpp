/*
 * Builds, lays out and paints the crossover panel: two rotary knobs tied to the low/mid and
 * mid/high crossover parameters, each with a read-out label that shares the knob's value, in front
 * of a band sketch and two captions. Every position and size is a fraction of the panel's width or
 * height, rounded with nearest, so the layout scales with the panel.
 */
#include "editor/CrossBandPanel.h"

#include "editor/EditorGeometry.h"
#include "params/ParamTable.h"

using EditorGeometry::nearest;

CrossBandPanel::CrossBandPanel (juce::AudioProcessorValueTreeState& tree)
{
    setOpaque (true);

    // specs is indexed in step with knobs, readouts and attachments: entry 0 is the low/mid pair,
    // entry 1 the mid/high pair.
    struct Spec { const char* knobName; const char* readoutName; int parameter; };
    const Spec specs[] = {
        { "Low/Mid", "low/mid", ParamTable::lowMidFreq },
        { "Mid/High", "mid/high", ParamTable::midHighFreq },
    };

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        auto& knob = knobs[i];
        knob.setName (specs[i].knobName);
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        // The upper half circle: the knobs stick out below the panel.
        knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.5f, juce::MathConstants<float>::pi * 2.5f, true);
        knob.setDoubleClickReturnValue (true, 0.5);
        knob.setLookAndFeel (&crossFreqKnobLaf);
        knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xFF999999));
        knob.setColour (juce::Slider::thumbColourId, juce::Colour (0xFF808080));
        knob.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xFFEEEEEE));
        knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xFFCCCCCC));
        addAndMakeVisible (knob);
        // The attachment keeps knob and parameter in step both ways; being declared after the
        // knobs, it is destroyed before them.
        attachments[i] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            tree, ParamTable::idOf (specs[i].parameter), knob);

        // The label's name selects the hertz law its look-and-feel applies.
        auto& readout = readouts[i];
        readout.setName (specs[i].readoutName);
        // referTo shares the knob's Value, so the label's text follows every knob move with no
        // listener; the look-and-feel turns that raw value into hertz when it draws.
        readout.getTextValue().referTo (knob.getValueObject());
        readout.setLookAndFeel (&crossFreqLabelLaf);
        readout.setJustificationType (juce::Justification::centred);
        readout.setEditable (false);
        readout.setColour (juce::Label::textColourId, juce::Colour (0xFF121212));
        addAndMakeVisible (readout);
    }
}

CrossBandPanel::~CrossBandPanel() = default;

void CrossBandPanel::resized()
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();

    // The knob is 1.3 times the panel height and starts 0.35 down, so it runs past the bottom
    // edge: at h = 100 it is 130 square at y = 35.
    const int knobSide = nearest (1.3f * h);
    const int knobY = nearest (0.35f * h);
    knobs[0].setBounds (nearest (0.18f * w), knobY, knobSide, knobSide);
    knobs[1].setBounds (nearest (0.738f * w), knobY, knobSide, knobSide);

    const int labelY = nearest (0.34f * h);
    // Width and height truncate instead of rounding: at h = 100 the height is 53, where nearest
    // would give 54.
    const int labelWidth = (int) (0.16f * w), labelHeight = (int) (0.535f * h);
    readouts[0].setBounds (nearest (0.01f * w), labelY, labelWidth, labelHeight);
    readouts[1].setBounds (nearest (0.829f * w), labelY, labelWidth, labelHeight);
}

void CrossBandPanel::paint (juce::Graphics& g)
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();

    g.fillAll (juce::Colour (Palette::crossoverBackground));

    // A line across the panel with an X at each split point.
    g.setColour (juce::Colour (Palette::crossoverLines));
    // Kept at least one pixel: at w = 100, 0.25 rounds to 0 and becomes 1.
    const float thickness = (float) std::max (1, nearest (0.0025f * w));
    const float d = (float) nearest (0.04f * w);
    const float y1 = (float) nearest (0.2f * h), y2 = h;
    float lastX = 0.0f;
    // Each split gets a run from lastX to split - d, then two diagonals down to the bottom edge
    // forming the X. At w = 600: d = 24, the splits are 200 and 400, so the runs cover 0–176,
    // 224–376 and 424–600.
    for (const float split : { (float) nearest (0.333333f * w), (float) nearest (0.666667f * w) })
    {
        g.drawLine (lastX, y1, split - d, y1, thickness);
        g.drawLine (split - d, y1, split + d, y2, thickness);
        g.drawLine (split - d, y2, split + d, y1, thickness);
        lastX = split + d;
    }
    g.drawLine (lastX, y1, w, y1, thickness);

    const int boxWidth = nearest (0.12f * w);
    const int boxTop = nearest (0.4f * h);
    // The gap between a top at 0.4 h and a bottom margin of 0.21 h: at h = 100, 100 - 21 - 40 =
    // 39.
    const int boxHeight = getHeight() - nearest (0.21f * h) - boxTop;
    const int firstX = nearest (0.373f * w);
    const juce::Rectangle<int> boxes[] = {
        { firstX, boxTop, boxWidth, boxHeight },
        { firstX + boxWidth + nearest (0.013f * w), boxTop, boxWidth, boxHeight },
    };
    const char* const captions[] = { "LOW / MID", "MID / HIGH" };

    // 0.93 of the box height, truncated: a 39-pixel box gives a size of 36.
    g.setFont (juce::Font ("Robot Bold", (float) (int) (0.93f * (float) boxHeight), juce::Font::bold));
    for (int i = 0; i < 2; ++i)
    {
        g.setColour (juce::Colour (0xFF383838));
        g.fillRect (boxes[i]);
        g.setColour (juce::Colour (0xFFBBBBBB));
        // One line only, squeezed down to half width before the text is shortened.
        g.drawFittedText (captions[i], boxes[i], juce::Justification::centred, 1, 0.5f);
    }
}
