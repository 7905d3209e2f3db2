#pragma once

#include "editor/lookandfeel/EmbeddedFonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Base of every look-and-feel of the editor: serves the typefaces compiled
// into the program and draws the value popup of dragged knobs.
class ZuCLAF_Base : public juce::LookAndFeel_V4
{
public:
    ZuCLAF_Base() = default;

    // JUCE resolves every font through the desktop's default look-and-feel,
    // so this serves the whole editor once the editor's one is the default.
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawBubble (juce::Graphics&, juce::BubbleComponent&,
                     const juce::Point<float>& tip, const juce::Rectangle<float>& body) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;

    // A font on the stored face for this typeface name, bound to that face
    // directly so the drawing does not depend on which look-and-feel is the
    // desktop default. No style argument: the style never changes the face.
    juce::Font embeddedFont (const juce::String& typefaceName, float height) const;

private:
    juce::SharedResourcePointer<EmbeddedFonts> fonts;
};
