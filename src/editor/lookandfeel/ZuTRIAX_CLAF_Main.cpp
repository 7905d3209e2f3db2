/*
 * Implements the editor-wide look-and-feel: making itself the desktop default, flat-filled text
 * buttons, alert windows built and drawn by JUCE's V2 code in embedded fonts, and rounded
 * tooltips. getTooltipBounds and drawTooltip both build their text through layoutTooltip, so the
 * box JUCE places and the text drawn into it come from the same layout.
 */
#include "editor/lookandfeel/ZuTRIAX_CLAF_Main.h"

#include "editor/EditorGeometry.h"
#include "editor/lookandfeel/LafDrawing.h"

void ZuTRIAX_CLAF_Main::makeDesktopDefault()
{
    // The cache is cleared after the switch so faces looked up under the previous default are
    // resolved again through getTypefaceForFont.
    juce::LookAndFeel::setDefaultLookAndFeel (this);
    juce::Typeface::clearTypefaceCache();
}

void ZuTRIAX_CLAF_Main::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    // Fills the whole button in its on or off colour; hover and press leave it unchanged.
    g.fillAll (button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                          : juce::TextButton::buttonColourId));
}

// Alert buttons take their text colours from this look-and-feel, not from the
// button, so the About box matches whatever the header sets.
void ZuTRIAX_CLAF_Main::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto font = embeddedFont (EmbeddedFonts::robotMedium,
                                    (float) EditorGeometry::nearest (0.8f * (float) button.getHeight()));
    g.setFont (font);
    g.setColour (findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                     : juce::TextButton::textColourOffId));

    // JUCE's standard text-button insets.
    const auto yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    const auto cornerSize = juce::jmin (button.getHeight(), button.getWidth()) / 2;
    // Worked through for an unconnected 28×80 button with a 22-pixel font: yIndent 4, cornerSize
    // 14, fontHeight 13, both side indents 9. The text goes into (9, 4, 62, 20).
    const auto fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    const auto leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const auto textWidth = button.getWidth() - leftIndent - rightIndent;

    if (textWidth > 0)
        LafDrawing::drawFittedLine (g, button.getButtonText(),
                                    { leftIndent, yIndent, textWidth, button.getHeight() - 2 * yIndent },
                                    juce::Justification::centred, juce::Font::getDefaultMinimumHorizontalScaleFactor());
}

// The plain JUCE alert box, laid out for the plain box drawing below.
juce::AlertWindow* ZuTRIAX_CLAF_Main::createAlertWindow (const juce::String& title, const juce::String& message,
                                                         const juce::String& button1, const juce::String& button2,
                                                         const juce::String& button3, juce::MessageBoxIconType iconType,
                                                         int numButtons, juce::Component* associatedComponent)
{
    return LookAndFeel_V2::createAlertWindow (title, message, button1, button2, button3,
                                              iconType, numButtons, associatedComponent);
}

void ZuTRIAX_CLAF_Main::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                      const juce::Rectangle<int>& textArea, juce::TextLayout& layout)
{
    LookAndFeel_V2::drawAlertBox (g, alert, textArea, layout);
}

int ZuTRIAX_CLAF_Main::getAlertBoxWindowFlags()
{
    // Alert windows appear on the taskbar and cast a drop shadow; no title-bar flag is set.
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow;
}

int ZuTRIAX_CLAF_Main::getAlertWindowButtonHeight() { return 28; }

juce::Font ZuTRIAX_CLAF_Main::getAlertWindowTitleFont() { return embeddedFont (EmbeddedFonts::robotMedium, 11.2f); }
juce::Font ZuTRIAX_CLAF_Main::getAlertWindowMessageFont() { return embeddedFont (EmbeddedFonts::robotMedium, 19.6f); }
juce::Font ZuTRIAX_CLAF_Main::getAlertWindowFont() { return embeddedFont (EmbeddedFonts::robotMedium, 14.0f); }

// JUCE's standard tooltip, with its height-only font taken from the fallback
// face even before this look-and-feel becomes the desktop default.
juce::TextLayout ZuTRIAX_CLAF_Main::layoutTooltip (const juce::String& text, juce::Colour colour) const
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::centred);
    s.append (text, embeddedFont (juce::Font::getDefaultSansSerifFontName(), 13.0f), colour);

    juce::TextLayout layout;
    // Lines are balanced within 400 pixels, so a long tip wraps into lines of similar length.
    layout.createLayoutWithBalancedLineLengths (s, 400.0f);
    return layout;
}

juce::Rectangle<int> ZuTRIAX_CLAF_Main::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                          juce::Rectangle<int> parentArea)
{
    const auto layout = layoutTooltip (tipText, juce::Colours::black);
    // The box adds 14 pixels across and 6 down to the text: a 100×16 layout gives a 114×22
    // tooltip.
    const auto w = (int) (layout.getWidth() + 14.0f);
    const auto h = (int) (layout.getHeight() + 6.0f);

    // Placed away from the pointer toward the parent's centre. In the right half it sits left of
    // the pointer by its width plus 12, otherwise 24 to the right. In the lower half it sits above
    // by its height plus 6, otherwise 6 below. It is then pushed inside parentArea: at (700, 500)
    // in 800×600, a 114×22 box starts at (574, 472).
    return juce::Rectangle<int> (screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24,
                                 screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6,
                                 w, h)
        .constrainedWithin (parentArea);
}

void ZuTRIAX_CLAF_Main::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto bounds = juce::Rectangle<int> (width, height).toFloat();
    const auto cornerSize = 5.0f;

    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds, cornerSize);

    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRoundedRectangle (bounds.reduced (0.5f), cornerSize, 1.0f);

    // Uses the same layout as getTooltipBounds, so the text fits the box that was sized for it,
    // centred over the whole area.
    layoutTooltip (text, findColour (juce::TooltipWindow::textColourId)).draw (g, bounds);
}
