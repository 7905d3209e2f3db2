/*
 * Turns knob positions into popup text and snaps mouse drags to the centre. A knob given a
 * parameter index formats through that parameter's text law. A knob without one falls back to the
 * master parameter that matches its suffix. setUpBipolarKnob applies the shared settings, so every
 * band and master knob behaves alike.
 */
#include "editor/KnobValueText.h"

#include "params/ParamTable.h"
#include "params/ParamText.h"

#include <cmath>

namespace KnobValueText
{
juce::String textFor (const juce::String& suffix, double x)
{
    // A knob not yet told its parameter reads like the master's of its kind.
    const int index = suffix == "dB" ? ParamTable::masterInput
                    : suffix == "%"  ? ParamTable::masterWidth
                                     : ParamTable::masterPan;
    // Any suffix other than "dB" or "%", the empty one included, reads as pan.
    return ParamText::textFor (index, x);
}

double snappedToCentre (double x) noexcept
{
    // The window is open at both ends: 0.47 stays 0.47, while 0.48 becomes 0.5.
    return x > 0.47 && x < 0.53 ? 0.5 : x;
}
} // namespace KnobValueText

juce::String ZuValueKnob::getTextFromValue (double value)
{
    if (parameterIndex >= 0)
        return ParamText::textFor (parameterIndex, value);
    return KnobValueText::textFor (getTextValueSuffix(), value);
}

double ZuValueKnob::snapValue (double attemptedValue, DragMode dragMode)
{
    // Only the mouse snaps; values set by the host or the text stay exact.
    return dragMode == notDragging ? attemptedValue : KnobValueText::snappedToCentre (attemptedValue);
}

void setUpBipolarKnob (juce::Slider& knob, const juce::String& name, const juce::String& suffix,
                       juce::LookAndFeel& lookAndFeel, juce::Component& popupParent)
{
    knob.setName (name);
    knob.setTextValueSuffix (suffix);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The arc spans 1.4 pi centred on 2 pi, so 0.5 points straight up; the true flag stops
    // rotation at the ends.
    knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, true);
    // Double-click lands on 0.5, the same centre the drag snap aims at.
    knob.setDoubleClickReturnValue (true, 0.5);
    knob.setPopupDisplayEnabled (true, false, &popupParent);
    knob.setLookAndFeel (&lookAndFeel);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xFF999999));
    knob.setColour (juce::Slider::thumbColourId, juce::Colour (0xFF808080));
    knob.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xFFEEEEEE));
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xFFCCCCCC));
}
