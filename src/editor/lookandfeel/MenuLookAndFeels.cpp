/*
 * Draws the two kinds of popup menu and the effect type combo box. Both menu look-and-feels share
 * one background, separator, item drawing and item sizing, and differ only by a MenuStyle and by
 * the face and size of their item text. The flat menu also draws the combo box and records its
 * name in comboBoxName. The next list item drawn reads that name to pick a bolder face, so the box
 * has to be drawn before its list for the bold face to apply.
 */
#include "editor/lookandfeel/MenuLookAndFeels.h"

#include "editor/EditorGeometry.h"
#include "editor/lookandfeel/LafDrawing.h"

namespace
{
    // What the effect list and the header menus draw differently.
    struct MenuStyle
    {
        float itemHeightFactor;   // of the standard item height, truncated
        float highlightInset;     // share of the item width left unfilled at each side
    };

    // The effect list's items are one and a half standard heights tall and leave 1% of their width
    // unhighlighted at each side. The header menus use the standard height and highlight the full
    // width.
    constexpr MenuStyle flatMenuStyle { 1.5f, 0.01f };
    constexpr MenuStyle popupMenuStyle { 1.0f, 0.0f };

    // A height-only font, so it comes from the fallback face; it sizes the
    // items and the sub-menu arrow, never the item text.
    juce::Font menuFont (const ZuCLAF_Base& laf)
    {
        return laf.embeddedFont (juce::Font::getDefaultSansSerifFontName(), 17.0f);
    }

    void idealItemSize (const ZuCLAF_Base& laf, const MenuStyle& style, const juce::String& text, bool isSeparator,
                        int standardItemHeight, int& idealWidth, int& idealHeight)
    {
        if (isSeparator)
        {
            idealWidth = 50;
            // Separators are 50 wide and half the standard height, or 10 high when the standard
            // height is zero or less.
            idealHeight = standardItemHeight > 0 ? standardItemHeight / 2 : 10;
            return;
        }

        auto font = menuFont (laf);
        // Truncated: a standard height of 17 gives 25 for the flat style (25.5) and 17 for the
        // popup style. Under one, it falls back to 1.3 times the menu font's height, passed
        // through EditorGeometry::nearest.
        auto h = (int) (style.itemHeightFactor * (float) standardItemHeight);
        if (h < 1)
            h = EditorGeometry::nearest (1.3f * font.getHeight());

        // Caps the measuring font at h / 1.3 so it never outgrows the item: with h = 17 the
        // 17-point menu font drops to about 13.1.
        if (font.getHeight() > (float) h / 1.3f)
            font.setHeight ((float) h / 1.3f);

        idealHeight = h;
        // The width is the text in that capped menu font plus two item heights. drawItem spends
        // 5/4 of a height of that margin on the empty icon column and draws in each
        // look-and-feel's own face.
        idealWidth = font.getStringWidth (text) + 2 * h;
    }

    void drawBackground (juce::LookAndFeel& laf, juce::Graphics& g, int width, int height)
    {
        // The border is inset half a pixel so its 1-pixel stroke covers whole pixels just inside
        // the rounded fill.
        const auto bounds = juce::Rectangle<int> (width, height).toFloat();
        g.setColour (laf.findColour (juce::PopupMenu::backgroundColourId));
        g.fillRoundedRectangle (bounds, 4.0f);
        g.setColour (laf.findColour (juce::PopupMenu::textColourId).withAlpha (0.6f));
        g.drawRoundedRectangle (bounds.reduced (0.5f), 4.0f, 1.0f);
    }

    void drawSeparator (juce::Graphics& g, juce::Rectangle<int> area)
    {
        // Two one-pixel rows in two colours, inset 5 pixels at each side, just above the middle: a
        // 10-pixel separator puts them on rows 4 and 5.
        auto r = area.reduced (5, 0);
        r.removeFromTop (r.getHeight() / 2 - 1);
        g.setColour (juce::Colour (0x33000000));
        g.fillRect (r.removeFromTop (1));
        g.setColour (juce::Colour (0x44000000));
        g.fillRect (r.removeFromTop (1));
    }

    // No menu of the editor has icons or shortcuts, and ticks are not shown:
    // the icon column stays empty.
    void drawItem (const ZuCLAF_Base& laf, const MenuStyle& style, juce::Graphics& g, juce::Rectangle<int> area,
                   bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                   const juce::String& text, const juce::Colour* itemColour, const juce::Font& itemFont)
    {
        // A colour passed with the item overrides the menu's text colour, and highlighting
        // overrides both.
        auto textColour = itemColour != nullptr ? *itemColour : laf.findColour (juce::PopupMenu::textColourId);
        auto r = area.reduced (1);

        if (isHighlighted)
        {
            g.setColour (laf.findColour (juce::PopupMenu::highlightedBackgroundColourId));
            // The inset is a share of the width: 1% of a 200-pixel flat item leaves 2 pixels
            // unfilled at each side. The popup style fills the whole row.
            g.fillRect (r.reduced ((int) (style.highlightInset * (float) r.getWidth()), 0));
            textColour = laf.findColour (juce::PopupMenu::highlightedTextColourId);
        }

        // Inactive items drop to 30% alpha unless ticked, so a ticked item keeps full strength
        // even when disabled.
        if (! isActive && ! isTicked)
            textColour = textColour.withMultipliedAlpha (0.3f);

        g.setColour (textColour);
        // Leaves the icon column empty: 5/4 of the row height, so 30 pixels on a 24-pixel row.
        r.removeFromLeft (r.getHeight() * 5 / 4);

        if (hasSubMenu)
        {
            // The arrow is sized from the menu font's ascent, not from the item's face. It is a
            // right-pointing triangle s tall and 0.6 s wide, taken from the right end of the row.
            const auto s = 0.6f * menuFont (laf).getAscent();
            const auto x = (float) r.removeFromRight ((int) s).getX();
            const auto m = (float) r.getCentreY();
            LafDrawing::fillTriangle (g, { x, m - 0.5f * s }, { x, m + 0.5f * s }, { x + 0.6f * s, m });
        }

        // Measured from the item's top edge rather than r's, which drops
        // the text by about half that tenth.
        r.removeFromRight ((int) (0.05f * (float) area.getWidth()));
        const auto drop = (int) (0.1f * (float) r.getHeight());
        g.setFont (itemFont);
        // A minimum scale of 0.01 lets long names squeeze almost to nothing before they are cut.
        LafDrawing::drawFittedLine (g, text, { r.getX(), area.getY() + drop, r.getWidth(), r.getHeight() - drop },
                                    juce::Justification::centredLeft, 0.01f);
    }
}

//==============================================================================
void ZuTRIAX_CLAF_FxPanel_FlatMenu::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    drawBackground (*this, g, width, height);
}

void ZuTRIAX_CLAF_FxPanel_FlatMenu::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                       bool isSeparator, bool isActive, bool isHighlighted,
                                                       bool isTicked, bool hasSubMenu, const juce::String& text,
                                                       const juce::String&, const juce::Drawable*,
                                                       const juce::Colour* textColour)
{
    // Separators skip the choice of face and draw the shared two-row rule.
    if (isSeparator)
        return drawSeparator (g, area);

    const auto h = (float) area.getHeight();
    // A non-empty comboBoxName, set by drawComboBox, selects the medium face at 63% of the item
    // height; otherwise the regular face at 60% is used. On a 26-pixel item that gives 16.38
    // against 15.6.
    const auto font = comboBoxName.isNotEmpty() ? embeddedFont (EmbeddedFonts::robotMedium, 0.63f * h)
                                                : embeddedFont (EmbeddedFonts::robotRegular, 0.6f * h);
    drawItem (*this, flatMenuStyle, g, area, isActive, isHighlighted, isTicked, hasSubMenu, text, textColour, font);
}

juce::Font ZuTRIAX_CLAF_FxPanel_FlatMenu::getPopupMenuFont()
{
    return menuFont (*this);
}

// Menus taller than the screen keep JUCE's own scroll arrows.
void ZuTRIAX_CLAF_FxPanel_FlatMenu::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    LookAndFeel_V2::drawPopupMenuUpDownArrow (g, width, height, isScrollUpArrow);
}

void ZuTRIAX_CLAF_FxPanel_FlatMenu::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                               int standardMenuItemHeight,
                                                               int& idealWidth, int& idealHeight)
{
    idealItemSize (*this, flatMenuStyle, text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
}

void ZuTRIAX_CLAF_FxPanel_FlatMenu::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                                  int buttonX, int buttonY, int buttonW, int buttonH,
                                                  juce::ComboBox& box)
{
    // Read by drawPopupMenuItem to pick its face. It keeps this value after the box is drawn, so
    // every later list this look-and-feel draws uses the same face.
    comboBoxName = box.getName();

    const auto bounds = juce::Rectangle<int> (width, height);
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRect (bounds);
    LafDrawing::outline (g, bounds, juce::Colour (0xFF121212));

    const auto x = (float) buttonX;
    const auto y = (float) buttonY;
    const auto w = (float) buttonW;
    const auto h = (float) buttonH;
    g.setColour (box.findColour (juce::ComboBox::textColourId).withAlpha (box.isEnabled() ? 1.0f : 0.3f));
    // A downward triangle with its base at 45% of the button height and its tip at 75%, 40% of the
    // width wide: on a 20×20 button the base runs from x 6 to 14 at y 9 and the tip sits at (10,
    // 15). It drops to 30% alpha when the box is disabled.
    LafDrawing::fillTriangle (g, { x + 0.5f * w, y + 0.75f * h }, { x + 0.7f * w, y + 0.45f * h },
                                 { x + 0.3f * w, y + 0.45f * h });
}

juce::Font ZuTRIAX_CLAF_FxPanel_FlatMenu::getComboBoxFont (juce::ComboBox& box)
{
    // positionComboBoxText applies this bold face to the box's text label.
    return embeddedFont (EmbeddedFonts::robotBold, 0.82f * (float) box.getHeight());
}

juce::Label* ZuTRIAX_CLAF_FxPanel_FlatMenu::createComboBoxTextBox (juce::ComboBox&)
{
    // A plain label; positionComboBoxText sets its bounds and font.
    return new juce::Label();
}

void ZuTRIAX_CLAF_FxPanel_FlatMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Leaves one box height at the right for the arrow, plus one pixel, and sits one pixel in at
    // top and bottom: a 120×24 box gives a 97×22 label at (0, 1).
    label.setBounds (0, 1, box.getWidth() - box.getHeight() + 1, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

//==============================================================================
void ZuCLAF_PopupMenu::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    drawBackground (*this, g, width, height);
}

void ZuCLAF_PopupMenu::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                          bool isSeparator, bool isActive, bool isHighlighted,
                                          bool isTicked, bool hasSubMenu, const juce::String& text,
                                          const juce::String&, const juce::Drawable*,
                                          const juce::Colour* textColour)
{
    if (isSeparator)
        return drawSeparator (g, area);

    // Header menu text uses the regular face at 68% of the item height, about 11.6 on a 17-pixel
    // item.
    const auto font = embeddedFont (EmbeddedFonts::robotRegular, 0.68f * (float) area.getHeight());
    drawItem (*this, popupMenuStyle, g, area, isActive, isHighlighted, isTicked, hasSubMenu, text, textColour, font);
}

juce::Font ZuCLAF_PopupMenu::getPopupMenuFont()
{
    return menuFont (*this);
}

void ZuCLAF_PopupMenu::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    // Same LookAndFeel_V2 scroll arrows as the flat menu.
    LookAndFeel_V2::drawPopupMenuUpDownArrow (g, width, height, isScrollUpArrow);
}

void ZuCLAF_PopupMenu::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                  int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    idealItemSize (*this, popupMenuStyle, text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
}
