/*
 * Shared panel helpers. The base constructor sets default colours on the menu look-and-feel,
 * paintTitledPanel draws the common panel background and title strip, placeQuarterTurned lays a
 * meter on its side, and addFlatSwitch builds the flat toggle switches.
 */
#include "editor/ZuTRIAX_GuiCommon.h"

ZuTRIAX_GuiCommon::ZuTRIAX_GuiCommon()
{
    // These are defaults only: a derived panel's constructor runs after this one and may override
    // any of them.
    flatMenuLaf.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xFFF9F9F9));
    flatMenuLaf.setColour (juce::PopupMenu::textColourId, juce::Colour (0xFF000000));
    flatMenuLaf.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0x30000000));
    flatMenuLaf.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xFF000000));
    flatMenuLaf.setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xDD121212));
}

void ZuTRIAX_GuiCommon::paintTitledPanel (juce::Graphics& g, int stripHeight, const juce::String& title,
                                          float titleHeight, int titleAreaWidth) const
{
    // Fills the whole panel first, then a strip of stripHeight across its full width at the top.
    g.fillAll (juce::Colour (Palette::panelBackground));

    g.setColour (juce::Colour (Palette::titleStrip));
    g.fillRect (0, 0, getWidth(), stripHeight);

    g.setColour (juce::Colour (Palette::titleText));
    g.setFont (juce::Font ("Robot Bold", titleHeight, juce::Font::bold));
    // The title is fitted on one line and may be squeezed horizontally to half its width before it
    // gets cut short.
    g.drawFittedText (title, juce::Rectangle<int> (0, 0, titleAreaWidth, stripHeight),
                      juce::Justification::centred, 1, 0.5f);
}

void ZuTRIAX_GuiCommon::placeQuarterTurned (juce::Component& meter, juce::Rectangle<int> uprightBounds,
                                            juce::Point<int> offset)
{
    // The transform is cleared, the upright bounds are set, and a fresh rotation is applied, so
    // repeated calls never stack turns.
    meter.setTransform ({});
    meter.setBounds (uprightBounds);
    // A +π/2 turn about the parent's origin maps each upright point (x, y) to (−y, x). With the
    // translation it lands at (offset.x − y, offset.y + x), so the offset must bring the turned
    // meter back into view.
    meter.setTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi)
                            .translated ((float) offset.x, (float) offset.y));
}

void ZuTRIAX_GuiCommon::addFlatSwitch (juce::TextButton& button, const juce::String& name, const juce::String& text)
{
    button.setName (name);
    button.setButtonText (text);
    button.setClickingTogglesState (true);
    button.setLookAndFeel (&flatOutlinedButtonLaf);
    // The flat-outlined look draws fixed colours; these only matter to
    // any other look the buttons might be given.
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF404040));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFFFFFFFF));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xFF909090));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xFF121212));
    // The switch is made visible here, so the caller only has to bind it to a parameter.
    addAndMakeVisible (button);
}
