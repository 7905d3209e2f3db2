#include "editor/ZuTRIAX_GuiCommon.h"

ZuTRIAX_GuiCommon::ZuTRIAX_GuiCommon()
{
    flatMenuLaf.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xFFF9F9F9));
    flatMenuLaf.setColour (juce::PopupMenu::textColourId, juce::Colour (0xFF000000));
    flatMenuLaf.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0x30000000));
    flatMenuLaf.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xFF000000));
    flatMenuLaf.setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xDD121212));
}
