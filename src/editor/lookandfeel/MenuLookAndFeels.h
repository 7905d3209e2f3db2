/*
 * Declares the two menu look-and-feels built on ZuCLAF_Base. The flat one serves the effect type
 * combo box and its list: it also draws the box and sizes its text label. The popup one serves the
 * header menus. Both override the same popup-menu hooks, whose drawing they share in the source
 * file. Only the flat one keeps state: the name of the last box it drew.
 */
#pragma once

#include "editor/lookandfeel/ZuCLAF_Base.h"

// The effect type combo box and its list.
class ZuTRIAX_CLAF_FxPanel_FlatMenu : public ZuCLAF_Base
{
public:
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    // Both forward to LookAndFeel_V2's scroll arrows.
    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    // Besides drawing, records the box's name for the list items drawn after it.
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    // Returns a new label; positionComboBoxText later sets its bounds and its font from
    // getComboBoxFont.
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

private:
    // The name of the last combo box drawn: the list opened from the effect
    // menu's box (always drawn before its list opens) uses a bolder face.
    juce::String comboBoxName;
};

// The main menu and the preset browser.
class ZuCLAF_PopupMenu : public ZuCLAF_Base
{
public:
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
};
