// The header bar's buttons: menu/preset/arrows/version, undo and redo,
// A/B compare and the snapshot copy button.
#include "editor/lookandfeel/ButtonLookAndFeels.h"

#include "editor/EditorGeometry.h"
#include "editor/lookandfeel/LafDrawing.h"
#include "editor/lookandfeel/UndoRedoIcon.h"

namespace
{
    // Every helper below reads its colours through this lookup on the button for the given colour
    // id.
    juce::Colour buttonColour (juce::Button& b, int id) { return b.findColour (id); }

    // Pressed takes priority over hover: down uses the on colour, hover brightens the normal
    // colour by 0.2, and otherwise the plain colour is used.
    void fillHeaderButton (juce::Graphics& g, juce::Button& button, bool highlighted, bool down)
    {
        const auto base = buttonColour (button, juce::TextButton::buttonColourId);
        g.setColour (down ? buttonColour (button, juce::TextButton::buttonOnColourId)
                          : highlighted ? EditorGeometry::brightened (base, 0.2f) : base);
        g.fillRect (button.getLocalBounds());
    }

    // Follows the down flag only, so a toggled header button that is not held still draws in the
    // off text colour.
    juce::Colour pressedTextColour (juce::Button& button, bool down)
    {
        return buttonColour (button, down ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    }

    // Bold face at 0.86 of the height, drawn in the button inset 2 px left and right and 1 px top
    // and bottom.
    void drawHeaderText (const ZuCLAF_Base& laf, juce::Graphics& g, juce::TextButton& button, bool down)
    {
        g.setColour (pressedTextColour (button, down));
        g.setFont (laf.embeddedFont (EmbeddedFonts::robotBold, 0.86f * (float) button.getHeight()));
        LafDrawing::drawFittedLine (g, button.getButtonText(), button.getLocalBounds().reduced (2, 1),
                                    juce::Justification::centred, 0.3f);
    }

    // Exact match only, so text such as "<<" or " <" counts as ordinary text.
    bool isArrowText (const juce::String& text) { return text == "<" || text == ">"; }
}

void ZuTRIAX_CLAF_MenuButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                    bool highlighted, bool down)
{
    fillHeaderButton (g, button, highlighted, down);

    const auto text = button.getButtonText();
    // Buttons that are not arrows stop after the fill, and their text is printed by
    // drawButtonText.
    if (! isArrowText (text))
        return;

    // Corners on whole pixels, so both arrows come out as exact mirrors.
    const auto W = (float) button.getWidth();
    const auto H = (float) button.getHeight();
    // near is the tip's x and far the base's x; at W = 25, "<" puts the tip at 7 and the base at
    // 17, and ">" swaps them.
    const auto near = (float) (int) ((text == "<" ? 0.3f : 0.7f) * W);
    const auto far = (float) (int) ((text == "<" ? 0.7f : 0.3f) * W);

    g.setColour (pressedTextColour (button, down));
    // The tip lies on the half-height line, and the base runs from a quarter to three quarters of
    // the height.
    LafDrawing::fillTriangle (g, { near, (float) (int) (0.5f * H) },
                                 { far, (float) (int) (0.25f * H) },
                                 { far, (float) (int) (0.75f * H) });
}

void ZuTRIAX_CLAF_MenuButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool down)
{
    // Arrow buttons were drawn as triangles in the background pass, so their text is skipped here.
    if (! isArrowText (button.getButtonText()))
        drawHeaderText (*this, g, button, down);
}

void ZuCLAF_CompareCopyPasteButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                          bool highlighted, bool down)
{
    fillHeaderButton (g, button, highlighted, down);
}

void ZuCLAF_CompareCopyPasteButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool down)
{
    drawHeaderText (*this, g, button, down);
}

void ZuCLAF_UndoRedoButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                  bool highlighted, bool down)
{
    fillHeaderButton (g, button, highlighted, down);
}

void ZuCLAF_UndoRedoButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool down)
{
    const auto W = button.getWidth();
    const auto H = button.getHeight();
    // The inset is 10% of the width and 12% of the height, never under 2 px; e.g. 30 × 20 gives
    // insets of 3 and 2, leaving 24 × 16.
    const auto area = button.getLocalBounds().reduced (juce::jmax (2, (int) (0.1f * (float) W)),
                                                       juce::jmax (2, (int) (0.12f * (float) H)));
    // A button too small for the inset has nothing to draw, so it returns before the path would be
    // fitted into an empty box.
    if (area.isEmpty())
        return;

    // auto makes a local copy, so mirroring it for undo never changes the path later redo draws
    // get.
    auto icon = redoArrowIcon();
    // Flipping x alone mirrors left to right; the fit transform below repositions the path, so its
    // negative x values end up inside the area.
    if (button.getComponentID() == "undo")
        icon.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f));

    // Pressed draws in white whatever colours the panel has set.
    g.setColour (down ? juce::Colours::white : buttonColour (button, juce::TextButton::textColourOffId));
    // The path is scaled with its proportions kept and placed within the inset area.
    g.fillPath (icon, icon.getTransformToScaleToFit (area.toFloat(), true));
}

// Left empty because drawButtonText paints both halves edge to edge.
void ZuCLAF_AB_CompareButton::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

void ZuCLAF_AB_CompareButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
{
    // The width is truncated to an int; a 40 px button gives halves at x 0–19 and 20–39.
    const auto halfWidth = (int) (0.5f * (float) button.getWidth());
    const auto H = button.getHeight();
    // Toggle on means B is the active snapshot, and toggle off means A is.
    const auto bIsActive = button.getToggleState();
    const auto font = embeddedFont (EmbeddedFonts::robotBold, 0.86f * (float) H);

    // Hover brightens both halves, active or not; the letter takes the on text colour only on the
    // active half.
    auto drawHalf = [&] (const char* letter, juce::Rectangle<int> half, bool active)
    {
        auto fill = buttonColour (button, active ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
        if (highlighted)
            fill = EditorGeometry::brightened (fill, 0.2f);
        g.setColour (fill);
        g.fillRect (half);

        g.setColour (buttonColour (button, active ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
        g.setFont (font);
        LafDrawing::drawFittedLine (g, letter, half, juce::Justification::centred, 0.3f);
    };

    drawHalf ("A", { 0, 0, halfWidth, H }, ! bIsActive);
    drawHalf ("B", { halfWidth, 0, halfWidth, H }, bIsActive);
}
