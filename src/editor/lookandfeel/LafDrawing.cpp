/*
 * Small drawing helpers the look-and-feels share. outline and fillKnobCap set their own colours;
 * the others draw with whatever colour or fill the caller last set. fillKnobCap paints a shadow, a
 * dark disc, a radial highlight, a grey rim and the thumb centre, each over the last.
 */
#include "editor/lookandfeel/LafDrawing.h"

#include "editor/EditorGeometry.h"

namespace LafDrawing
{
    void drawFittedLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                         juce::Justification justification, float minimumScale)
    {
        g.drawFittedText (text, area, justification, 1, minimumScale);
    }

    void fillTriangle (juce::Graphics& g, juce::Point<float> a, juce::Point<float> b, juce::Point<float> c)
    {
        juce::Path triangle;
        triangle.addTriangle (a, b, c);
        g.fillPath (triangle);
    }

    void outline (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour colour)
    {
        g.setColour (colour);
        g.drawRect (area, 1);
    }

    void fillKnobCap (juce::Graphics& g, juce::Rectangle<float> cap, juce::Colour thumb)
    {
        using EditorGeometry::brightened;
        using EditorGeometry::darkened;
        const auto black = juce::Colour (0xFF000000);
        const auto w = cap.getWidth();
        const auto h = cap.getHeight();

        juce::Path shadowShape;
        shadowShape.addEllipse (cap.reduced (0.03f * w, 0.03f * w));
        // The shadow follows the cap shrunk by 3% of its width at each side, offset 10% of the
        // width right and 15% of the height down: a 40-pixel cap's shadow falls 4 px right and 6
        // px down, with a 4-pixel blur.
        juce::DropShadow (black.withAlpha (0.5f), 4, { (int) (0.1f * w), (int) (0.15f * h) })
            .drawForPath (g, shadowShape);

        g.setColour (brightened (black, 0.1f));
        g.fillEllipse (cap);

        const auto grey = brightened (black, 0.2f);
        g.setGradientFill (juce::ColourGradient (brightened (grey, 0.2f).withAlpha (0.7f), 0.5f * w, 0.5f * h,
                                                 darkened (grey, 0.25f).withAlpha (0.7f), 0.5f * w, h,
                                                 true));
        g.fillEllipse (cap);

        // The rim is inset 7% of the cap's width at each side, and the thumb a further 8% of the
        // rim's width: a 40-pixel cap gives a 34.4-pixel rim and a centre of about 28.9 pixels.
        const auto rim = cap.reduced (0.07f * w, 0.07f * w);
        g.setColour (grey);
        g.fillEllipse (rim);

        g.setColour (thumb);
        g.fillEllipse (rim.reduced (0.08f * rim.getWidth()));
    }

    void fillPointer (juce::Graphics& g, juce::Point<float> centre, float angle,
                      float halfWidth, float inner, float outer)
    {
        juce::Path pointer;
        // Built pointing straight up from the origin, from y = -outer to y = -inner, so rotating
        // about the origin and then translating turns it about the knob's centre.
        pointer.addRectangle (-halfWidth, -outer, 2.0f * halfWidth, outer - inner);
        g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (centre));
    }
}
