/*
 * Draws the crossover read-out and the preset name labels. Both draw one line with
 * LafDrawing::drawFittedLine in an embedded face at nine tenths of the label height, and both
 * report the label's own font. The read-out also adds a half-white fill, a frame in its text
 * colour, and shows CrossoverReadout::textFor of the label's name and numeric text.
 */
#include "editor/lookandfeel/LabelLookAndFeels.h"

#include "editor/CrossoverReadout.h"
#include "editor/lookandfeel/LafDrawing.h"

void ZuCLAF_CrossFreqLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto textColour = label.findColour (juce::Label::textColourId);

    g.fillAll (juce::Colours::white.withAlpha (0.5f));
    LafDrawing::outline (g, label.getLocalBounds(), textColour.withAlpha (0.7f));

    auto area = label.getLocalBounds();
    const auto H = (float) label.getHeight();
    // Lifts the text off the bottom edge by 3% of the height, truncated: a 30-pixel label loses
    // nothing (0.9), a 40-pixel one loses a row.
    area.removeFromBottom ((int) (0.03f * H));

    g.setColour (textColour);
    g.setFont (embeddedFont (EmbeddedFonts::robotBoldItalic, 0.9f * H));
    LafDrawing::drawFittedLine (g, CrossoverReadout::textFor (label.getName(), label.getText().getDoubleValue()),
                                area, label.getJustificationType(), 0.5f);
}

juce::Font ZuCLAF_CrossFreqLabel::getLabelFont (juce::Label& label)
{
    return label.getFont();
}

void ZuCLAF_PresetNameLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (embeddedFont (EmbeddedFonts::robotBold, 0.9f * (float) label.getHeight()));
    LafDrawing::drawFittedLine (g, label.getText(), getLabelBorderSize (label).subtractedFrom (label.getLocalBounds()),
                                juce::Justification::centred, 0.5f);
}

juce::Font ZuCLAF_PresetNameLabel::getLabelFont (juce::Label& label)
{
    return label.getFont();
}
