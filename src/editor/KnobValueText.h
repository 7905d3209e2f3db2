#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The value texts and the centre snap shared by the band and master knobs.
namespace KnobValueText
{
// Text for a normalised value x by the knob's suffix, read as the master
// knob of that kind: "dB" shows -12..+12 dB, "%" shows 0..200 %, and no
// suffix shows a pan position.
juce::String textFor (const juce::String& suffix, double x);

// Values just around the centre land exactly on it, so 0 dB, 100 % and the
// centre pan are easy to hit with the mouse.
double snappedToCentre (double x) noexcept;
}

// A band or master knob: its popup shows its parameter's text (the one hosts
// show too), and a drag near the centre snaps to it.
class ZuValueKnob : public juce::Slider
{
public:
    ZuValueKnob() = default;

    juce::String getTextFromValue (double value) override;
    double snapValue (double attemptedValue, DragMode dragMode) override;

    // The parameter (table index) whose text law the popup shows.
    void showValuesOf (int tableIndex) noexcept { parameterIndex = tableIndex; }

private:
    int parameterIndex = -1;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuValueKnob)
};

// The common set-up of a band or master knob: rotary with horizontal and
// vertical drag over 1.3 pi .. 2.7 pi, no text box, double-click back to the
// centre, the value popup while dragging shown inside popupParent, the given
// look-and-feel and the grey knob colours.
void setUpBipolarKnob (juce::Slider& knob, const juce::String& name, const juce::String& suffix,
                       juce::LookAndFeel& lookAndFeel, juce::Component& popupParent);
