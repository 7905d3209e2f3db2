/*
 * Builds a band's strip of controls from two small spec tables and binds each knob and switch to
 * the band's parameter through an attachment. The knob table's order must match the knobs array,
 * and the switch table's order must match the switches array, because each loop indexes its table
 * and array side by side. resized() places everything as fractions of the panel's size and reports
 * the width through widthValue. paint() draws the titled background with the band's name.
 */
#include "editor/ZuTRIAX_BandPanel_Main.h"

#include "editor/EditorGeometry.h"
#include "params/ParamTable.h"

using EditorGeometry::nearest;

namespace
{
const char* const bandTitles[] = { "LOW BAND", "MID BAND", "HIGH BAND" };
}

ZuTRIAX_BandPanel_Main::ZuTRIAX_BandPanel_Main (juce::AudioProcessorValueTreeState& tree,
                                                juce::Button::Listener* editorButtons,
                                                int bandNumber)
    : band (bandNumber)
{
    using namespace ParamTable;
    using Tree = juce::AudioProcessorValueTreeState;

    struct KnobSpec { const char* name; const char* suffix; BandParam parameter; };
    const KnobSpec knobSpecs[] = {
        { "Input", "dB", bandInput }, { "Width", "%", bandWidth }, { "Pan", "", bandPan }, { "Output", "dB", bandOutput },
    };
    // Each knob is set up before its attachment is made, so the attachment starts from a
    // configured knob and then gives it the parameter's value.
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        setUpBipolarKnob (knobs[i], knobSpecs[i].name, knobSpecs[i].suffix, bipolarKnobLaf, *this);
        knobs[i].showValuesOf (bandIndex (band, knobSpecs[i].parameter));
        addAndMakeVisible (knobs[i]);
        knobAttachments[i] = std::make_unique<Tree::SliderAttachment> (tree, idOf (bandIndex (band, knobSpecs[i].parameter)), knobs[i]);
    }

    struct SwitchSpec { const char* name; const char* text; BandParam parameter; };
    // The three small switches share one name and differ only in their text; the Limit switch has
    // a name of its own.
    const SwitchSpec switchSpecs[] = {
        { "MSB Buttons", "M", bandMute }, { "MSB Buttons", "S", bandSolo },
        { "MSB Buttons", "B", bandBypass }, { "Limit Buttons", "Limit", bandLimit },
    };
    for (size_t i = 0; i < switches.size(); ++i)
    {
        auto& button = switches[i];
        const auto& parameterId = idOf (bandIndex (band, switchSpecs[i].parameter));
        addFlatSwitch (button, switchSpecs[i].name, switchSpecs[i].text);
        switchAttachments[i] = std::make_unique<Tree::ButtonAttachment> (tree, parameterId, button);

        // The editor dispatches M, S and B clicks on the parameter ID.
        if (switchSpecs[i].parameter != bandLimit)
        {
            // Only M, S and B get the parameter ID as their component ID and get the editor's
            // listener. Limit works through its attachment alone.
            button.setComponentID (parameterId);
            if (editorButtons != nullptr)
                button.addListener (editorButtons);
        }
    }

    addAndMakeVisible (meter);
}

ZuTRIAX_BandPanel_Main::~ZuTRIAX_BandPanel_Main() = default;

void ZuTRIAX_BandPanel_Main::setMeterLevels (float left, float right)
{
    meter.setLevels (left, right);
}

void ZuTRIAX_BandPanel_Main::resized()
{
    widthValue = getWidth();
    const float w = (float) getWidth();
    const float h = (float) getHeight();

    // Knobs are squares of 22 percent of the width with a 2 percent gap between them. On a
    // 400-pixel panel that is about 88 pixels each, 96 apart, starting near x = 9.
    const int knobSide = nearest (0.22f * w);
    const int knobStep = knobSide + nearest (0.02f * w);
    for (size_t i = 0; i < knobs.size(); ++i)
        knobs[i].setBounds (nearest (0.023f * w) + (int) i * knobStep, nearest (0.29f * h), knobSide, knobSide);

    const int switchSide = nearest (0.07f * w);
    const int switchY = nearest (0.05f * h);
    // The first three switches, M, S and B, are squares in a row starting at 71.8 percent of the
    // width. The Limit switch is wider, at 18 percent, and sits to their left at the same height.
    for (int j = 0; j < 3; ++j)
        switches[(size_t) j].setBounds (nearest (0.718f * w) + j * (switchSide + nearest (0.023f * w)), switchY, switchSide, switchSide);
    switches[3].setBounds (nearest (0.49f * w), switchY, nearest (0.18f * w), switchSide);

    // A tall meter, turned to lie under the knobs.
    placeQuarterTurned (meter, { nearest (0.1f * w), nearest (0.067f * h), nearest (0.083f * w), nearest (1.4f * h) },
                        { nearest (0.79f * w) + nearest (0.083f * w), nearest (1.4f * h) - nearest (0.815f * h) });
}

void ZuTRIAX_BandPanel_Main::paint (juce::Graphics& g)
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();
    // The strip is what remains after 75.3 percent of the height is taken, about a quarter. The
    // title font is 60 percent of the strip, truncated to whole pixels, and the band index is
    // clamped to the three titles.
    const int stripHeight = getHeight() - nearest (0.753f * h);
    paintTitledPanel (g, stripHeight, bandTitles[juce::jlimit (0, 2, band)],
                      (float) (int) (0.6f * (float) stripHeight), getWidth() - nearest (0.6f * w));
}
