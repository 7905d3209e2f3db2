/*
 * Resolves every font by typeface name to the shared embedded faces, and draws the black,
 * light-edged value bubble of dragged knobs along with its font.
 */
#include "editor/lookandfeel/ZuCLAF_Base.h"

juce::Typeface::Ptr ZuCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    return fonts->forTypefaceName (font.getTypefaceName());
}

juce::Font ZuCLAF_Base::embeddedFont (const juce::String& typefaceName, float height) const
{
    return juce::Font (fonts->forTypefaceName (typefaceName)).withHeight (height);
}

void ZuCLAF_Base::drawBubble (juce::Graphics& g, juce::BubbleComponent&,
                              const juce::Point<float>& tip, const juce::Rectangle<float>& body)
{
    juce::Path bubble;
    // The arrow's box is the body grown to take in the tip. Its base is the least of 15 pixels and
    // a fifth of the body's width and height: a 60×30 body gets a 6-pixel base.
    bubble.addBubble (body.reduced (0.5f),
                      body.getUnion ({ tip.x, tip.y, 1.0f, 1.0f }),
                      tip, 5.0f,
                      juce::jmin (15.0f, body.getWidth() * 0.2f, body.getHeight() * 0.2f));

    g.setColour (juce::Colour (0xFF000000));
    g.fillPath (bubble);

    // One device pixel wide at any display scale.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    g.setColour (juce::Colour (0xFFDDDDDD));
    g.strokePath (bubble, juce::PathStrokeType (1.0f / scale));
}

juce::Font ZuCLAF_Base::getSliderPopupFont (juce::Slider& slider)
{
    // Popup text is 28% of the slider's height, about 16.8 on a 60-pixel knob.
    return embeddedFont (EmbeddedFonts::robotMedium, 0.28f * (float) slider.getHeight());
}
