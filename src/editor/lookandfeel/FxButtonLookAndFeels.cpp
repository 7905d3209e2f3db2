// The switches of the band, master and effect slot panels.
#include "editor/lookandfeel/ButtonLookAndFeels.h"

#include "editor/lookandfeel/LafDrawing.h"

#include <array>

namespace
{
    // Every helper below reads its colours through this lookup on the button for the given colour
    // id.
    juce::Colour colour (juce::Button& b, int id) { return b.findColour (id); }

    // Follows the toggle state, not the pressed flag, so an off button that is held down still
    // draws in the off text colour.
    juce::Colour toggledTextColour (juce::Button& button)
    {
        return colour (button, button.getToggleState() ? juce::TextButton::textColourOnId
                                                       : juce::TextButton::textColourOffId);
    }

    // Fills the whole button with the on or off button colour by toggle state, then frames the
    // edge in the given colour; the outline comes second so the fill cannot cover it.
    void fillToggled (juce::Graphics& g, juce::Button& button, juce::Colour frame)
    {
        g.setColour (colour (button, button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                             : juce::TextButton::buttonColourId));
        g.fillRect (button.getLocalBounds());
        LafDrawing::outline (g, button.getLocalBounds(), frame);
    }

    // The font height is heightShare times the button height, e.g. 0.85 × 20 px = 17 px, and the
    // text sits in the button inset 2 px left and right and 1 px top and bottom.
    void drawCentredText (const ZuCLAF_Base& laf, juce::Graphics& g, juce::Button& button,
                          const juce::String& text, const char* typefaceName, float heightShare, juce::Colour textColour)
    {
        g.setColour (textColour);
        g.setFont (laf.embeddedFont (typefaceName, heightShare * (float) button.getHeight()));
        LafDrawing::drawFittedLine (g, text, button.getLocalBounds().reduced (2, 1), juce::Justification::centred, 0.3f);
    }

    // Ignores the button's own text, so whatever text a panel sets is never shown by the two looks
    // that use this.
    juce::String onOffText (juce::Button& button) { return button.getToggleState() ? "ON" : "OFF"; }

    // Triangle corners given as shares of the button's width and height.
    void fillTriangleIn (juce::Graphics& g, juce::Button& button, const std::array<float, 6>& s)
    {
        // Shares are laid out as x0, y0, x1, y1, x2, y2; on a 20 by 16 button the pair (0.25, 0.5)
        // lands at (5, 8).
        const auto W = (float) button.getWidth();
        const auto H = (float) button.getHeight();
        LafDrawing::fillTriangle (g, { s[0] * W, s[1] * H }, { s[2] * W, s[3] * H }, { s[4] * W, s[5] * H });
    }
}

// The panels' colours are deliberately ignored: these switches read the same
// on every band and on the master.
void ZuTRIAX_CLAF_FlatOutlinedButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                            bool highlighted, bool)
{
    // Only the hover frame is drawn and there is no fill, so whatever lies behind the button shows
    // through.
    if (highlighted)
        LafDrawing::outline (g, button.getLocalBounds(), juce::Colour (0xFFAAAAAA));
}

// The text colour depends on the toggle state alone, and the font is 0.83 of the button height.
void ZuTRIAX_CLAF_FlatOutlinedButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    drawCentredText (*this, g, button, button.getButtonText(), EmbeddedFonts::robotMedium, 0.83f,
                     juce::Colour (button.getToggleState() ? 0xFFDDDDDD : 0xFF5F5F5F));
}

void ZuTRIAX_FxPanel_OnOffButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                        bool, bool)
{
    // Same fill as the other on/off looks; only the frame colour passed here differs.
    fillToggled (g, button, juce::Colour (0xFF121212));
}

void ZuTRIAX_FxPanel_OnOffButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // At 0.93 of the height this text is larger than the 0.85 used by the effect Button4 look.
    drawCentredText (*this, g, button, onOffText (button), EmbeddedFonts::robotMedium, 0.93f, toggledTextColour (button));
}

void ZuCLAF_FxFuncOnOffButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                     bool, bool)
{
    fillToggled (g, button, juce::Colour (0xFF080808));
}

void ZuCLAF_FxFuncOnOffButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // Same drawing as the slot on/off switch, with a smaller share of the height for the font.
    drawCentredText (*this, g, button, onOffText (button), EmbeddedFonts::robotMedium, 0.85f, toggledTextColour (button));
}

void ZuTRIAX_CLAF_FxPanel_Button::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                        bool, bool)
{
    fillToggled (g, button, juce::Colour (0xFF080808));
}

void ZuTRIAX_CLAF_FxPanel_Button::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // Unlike the on/off looks, this prints the button's own text, coloured by toggle state.
    drawCentredText (*this, g, button, button.getButtonText(), EmbeddedFonts::robotMedium, 0.85f, toggledTextColour (button));
}

// Empty, so the fill in drawButtonText is the only one, and hover and pressed add no shading.
void ZuTRIAX_CLAF_PlusMinusButton::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

void ZuTRIAX_CLAF_PlusMinusButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The whole area is filled here, because the background pass paints nothing.
    g.fillAll (juce::Colour (0xFF020202));

    auto bounds = button.getLocalBounds();
    // The split is integer, so on an odd width such as 25 the plus half gets 12 px and the minus
    // half 13 px.
    const auto plusHalf = bounds.removeFromLeft (button.getWidth() / 2);
    const auto minusHalf = bounds;
    // Toggle on means minus is the chosen side; toggle off means plus.
    const auto minusChosen = button.getToggleState();

    const auto chosen = minusChosen ? minusHalf : plusHalf;
    // The outline is inset 1 px on every side of the chosen half; jmax keeps the width and height
    // from going negative when the half is 2 px or less.
    LafDrawing::outline (g, { chosen.getX() + 1, chosen.getY() + 1,
                              juce::jmax (0, chosen.getWidth() - 2), juce::jmax (0, chosen.getHeight() - 2) },
                         colour (button, juce::TextButton::buttonOnColourId));

    const auto on = colour (button, juce::TextButton::textColourOnId);
    const auto off = colour (button, juce::TextButton::textColourOffId);
    const auto H = (float) button.getHeight();

    // The chosen side's sign takes the on text colour and the other sign takes the off colour.
    g.setColour (minusChosen ? off : on);
    // Font heights are cut to whole pixels: at H = 20 the plus gets 18 px, and the minus gets 0.94
    // × 20 = 18.8, which truncates to 18 px.
    g.setFont (embeddedFont (EmbeddedFonts::robotMedium, (float) (int) (0.9f * H)));
    LafDrawing::drawFittedLine (g, "+", plusHalf, juce::Justification::centred, 0.3f);

    g.setColour (minusChosen ? on : off);
    g.setFont (embeddedFont (EmbeddedFonts::robotMedium, (float) (int) (0.94f * H)));
    LafDrawing::drawFittedLine (g, "-", minusHalf, juce::Justification::centred, 0.3f);
}

void ZuCLAF_ArrowButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool, bool down)
{
    // Colours follow the down flag rather than the toggle state, so the arrow lights up only while
    // it is pressed.
    g.setColour (colour (button, down ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId));
    g.fillRect (button.getLocalBounds());
    LafDrawing::outline (g, button.getLocalBounds(), juce::Colour (0xFF121212));

    g.setColour (colour (button, down ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
    // Any text other than "<" or ">" leaves just the filled and outlined box, with no triangle.
    if (button.getButtonText() == "<")
        fillTriangleIn (g, button, { 0.25f, 0.5f, 0.75f, 0.25f, 0.75f, 0.75f });
    else if (button.getButtonText() == ">")
        fillTriangleIn (g, button, { 0.75f, 0.5f, 0.25f, 0.25f, 0.25f, 0.75f });
}

// Left empty so the "<" or ">" text is never printed over the triangle.
void ZuCLAF_ArrowButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}

void ZuCLAF_UpDownButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool highlighted, bool down)
{
    // No box is filled here; only the triangle is painted, in the button colour, or in the on
    // colour while held.
    g.setColour (colour (button, down ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId));
    // The match is on the component name, not the button text; any other name draws no triangle.
    if (button.getName() == "Up")
        fillTriangleIn (g, button, { 0.5f, 0.2f, 0.2f, 0.8f, 0.8f, 0.8f });
    else if (button.getName() == "Down")
        fillTriangleIn (g, button, { 0.5f, 0.8f, 0.2f, 0.2f, 0.8f, 0.2f });

    // The hover frame is drawn after the triangle, around the full bounds.
    if (highlighted)
        LafDrawing::outline (g, button.getLocalBounds(), juce::Colour (0xFF121212));
}

// Left empty, so the button's text never appears.
void ZuCLAF_UpDownButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
