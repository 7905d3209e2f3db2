/*
 * The master panel holds four knobs (Input, Width, Pan, Output) and the Limit and Bypass switches,
 * each bound to a master parameter, plus a level meter fed through setMeterLevels. resized
 * arranges the knobs as an arch above a meter turned to lie along the bottom. paint draws the
 * titled panel and a dark bed under the meter.
 */
#include "editor/ZuTRIAX_InOutPanel.h"

#include "editor/EditorGeometry.h"
#include "params/ParamTable.h"

using EditorGeometry::nearest;

ZuTRIAX_InOutPanel::ZuTRIAX_InOutPanel (juce::AudioProcessorValueTreeState& tree)
{
    using namespace ParamTable;
    using Tree = juce::AudioProcessorValueTreeState;

    // The order of knobSpecs fixes the knob indexes that resized relies on: 0 Input, 1 Width, 2
    // Pan, 3 Output. The loop runs over knobs.size() against four specs, so knobs must hold four.
    struct KnobSpec { const char* name; const char* suffix; MasterParam parameter; };
    const KnobSpec knobSpecs[] = {
        { "Input", "dB", masterInput }, { "Width", "%", masterWidth }, { "Pan", "", masterPan }, { "Output", "dB", masterOutput },
    };
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        setUpBipolarKnob (knobs[i], knobSpecs[i].name, knobSpecs[i].suffix, bipolarKnobLaf, *this);
        knobs[i].showValuesOf (knobSpecs[i].parameter);
        addAndMakeVisible (knobs[i]);
        // The attachment is made after the knob's setup, so it binds a fully configured slider.
        knobAttachments[i] = std::make_unique<Tree::SliderAttachment> (tree, idOf (knobSpecs[i].parameter), knobs[i]);
    }

    addFlatSwitch (limitButton, "Limit Buttons", "Limit");
    addFlatSwitch (bypassButton, "Bypass Buttons", "Bypass");
    limitAttachment = std::make_unique<Tree::ButtonAttachment> (tree, idOf (masterLimit), limitButton);
    bypassAttachment = std::make_unique<Tree::ButtonAttachment> (tree, idOf (masterBypass), bypassButton);

    addAndMakeVisible (meter);
}

ZuTRIAX_InOutPanel::~ZuTRIAX_InOutPanel() = default;

void ZuTRIAX_InOutPanel::setMeterLevels (float left, float right)
{
    meter.setLevels (left, right);
}

void ZuTRIAX_InOutPanel::resized()
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();

    // The gap never drops below 1 px.
    const int gap = std::max (1, nearest (0.01f * w));
    const int knobSide = nearest (0.22f * w);
    const int lowRow = nearest (0.4f * h), highRow = nearest (0.23f * h);

    // Input and Output sit lower than Width and Pan, an arch over the meter.
    const int inputX = nearest (0.023f * w);
    // At width 1000 the knobs are 220 px wide and start at 23, 253, 523 and 753. The wider 0.05 w
    // space splits the pairs, and the last knob ends at 973.
    const int widthX = inputX + knobSide + gap;
    const int panX = widthX + knobSide + nearest (0.05f * w);
    const int outputX = panX + knobSide + gap;
    knobs[0].setBounds (inputX, lowRow, knobSide, knobSide);
    knobs[1].setBounds (widthX, highRow, knobSide, knobSide);
    knobs[2].setBounds (panX, highRow, knobSide, knobSide);
    knobs[3].setBounds (outputX, lowRow, knobSide, knobSide);

    const juce::Rectangle<int> limitBounds (nearest (0.58f * w), nearest (0.046f * h), nearest (0.179f * w), nearest (0.088f * h));
    limitButton.setBounds (limitBounds);
    // Bypass is a copy of Limit's box moved right by 0.03 w. At width 1000, Limit spans 580 to 759
    // and Bypass 789 to 968.
    bypassButton.setBounds (limitBounds.withX (limitBounds.getRight() + nearest (0.03f * w)));

    // A tall meter, turned to lie along the bottom.
    placeQuarterTurned (meter, { nearest (0.1f * w), nearest (0.106f * h), nearest (0.1f * w), nearest (1.05f * h) },
                        { nearest (0.1f * w) + nearest (0.88f * w), nearest (1.05f * h) - nearest (0.382f * h) });
}

void ZuTRIAX_InOutPanel::paint (juce::Graphics& g)
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();

    // The strip is the top part of the height left above 0.82 h, about 0.18 h. The title font is
    // 58% of it, truncated to whole pixels.
    const int stripHeight = getHeight() - nearest (0.82f * h);
    paintTitledPanel (g, stripHeight, "INPUT/OUTPUT", (float) (int) (0.58f * (float) stripHeight),
                      getWidth() - nearest (0.46f * w));

    const int bedInset = nearest (0.068f * w);
    g.setColour (juce::Colour (Palette::titleStrip));
    // The meter bed runs from 0.745 h to the bottom, inset 0.068 w from each side.
    g.fillRect (getLocalBounds().withTrimmedTop (nearest (0.745f * h)).reduced (bedInset, 0));
}
