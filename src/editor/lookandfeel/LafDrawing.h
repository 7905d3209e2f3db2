#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Drawing pieces several look-and-feels share.
namespace LafDrawing
{
    // Every text of the editor is one line fitted into its area, squeezed
    // down to minimumScale of its width before it is cut.
    void drawFittedLine (juce::Graphics&, const juce::String& text, juce::Rectangle<int> area,
                         juce::Justification, float minimumScale);

    void fillTriangle (juce::Graphics&, juce::Point<float> a, juce::Point<float> b, juce::Point<float> c);

    // The 1-pixel frame drawn just inside a rectangle.
    void outline (juce::Graphics&, juce::Rectangle<int> area, juce::Colour);

    // The shaded cap of the band, master and effect knobs. The highlight's
    // gradient is placed from the cap's size alone, not its position, which
    // puts the bright spot up and to the left on the knobs as laid out.
    void fillKnobCap (juce::Graphics&, juce::Rectangle<float> cap, juce::Colour thumb);

    // A rectangle across a knob's radius (from `inner` to `outer` out from the
    // centre, `halfWidth` either side), turned to `angle` clockwise from twelve
    // o'clock about the centre.
    void fillPointer (juce::Graphics&, juce::Point<float> centre, float angle,
                      float halfWidth, float inner, float outer);
}
