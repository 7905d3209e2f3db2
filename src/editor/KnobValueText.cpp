#include "editor/KnobValueText.h"

#include <cmath>

namespace KnobValueText
{
juce::String textFor (const juce::String& suffix, double x)
{
    if (suffix == "dB")
    {
        const double decibels = 24.0 * x - 12.0;
        return (decibels > 0.0 ? "+" : "") + juce::String (decibels, 2) + "dB";
    }

    if (suffix == "%")
        return juce::String ((int) std::floor (200.0 * x)) + "%";

    // Both ends read 100 rather than 99 thanks to the offsets.
    if (x == 0.5)
        return "Center";
    if (x < 0.5)
        return "Left " + juce::String ((int) std::floor (100.0 - 198.0 * x));
    return "Right " + juce::String ((int) std::floor (198.0 * (x - 0.5) + 1.0));
}

double snappedToCentre (double x) noexcept
{
    return x > 0.47 && x < 0.53 ? 0.5 : x;
}
} // namespace KnobValueText

juce::String ZuValueKnob::getTextFromValue (double value)
{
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
    knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, true);
    knob.setDoubleClickReturnValue (true, 0.5);
    knob.setPopupDisplayEnabled (true, false, &popupParent);
    knob.setLookAndFeel (&lookAndFeel);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xFF999999));
    knob.setColour (juce::Slider::thumbColourId, juce::Colour (0xFF808080));
    knob.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xFFEEEEEE));
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xFFCCCCCC));
}
