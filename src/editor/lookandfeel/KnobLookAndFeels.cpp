/*
 * Draws three rotary knob looks: band and master knobs with a split ring, centre notch, caption
 * and end marks; effect slot knobs with one ring and a caption; and crossover knobs with just a
 * ring and a pointer. Each starts from frameFor, which turns the slider bounds and normalised
 * position from JUCE into a centre, radius and pointer angle. Layers are painted ring, body, cap,
 * pointer, so each later one sits on the earlier ones. Colours come from the slider's colour ids,
 * except the fixed values in the body and in the crossover knob.
 */
#include "editor/lookandfeel/KnobLookAndFeels.h"

#include "editor/EditorGeometry.h"
#include "editor/lookandfeel/LafDrawing.h"

namespace
{
    using juce::MathConstants;

    // Centre and radius are in the slider's own coordinates; pointerAngle is in radians, in the
    // same convention as the rotary start and end angles JUCE passes.
    struct KnobFrame
    {
        juce::Point<float> centre;
        float radius;
        float pointerAngle;
    };

    // The centre is halfway across and centreHeight down, and the radius scales with height alone,
    // so a wider knob does not grow. E.g. height 100, centreHeight 0.4, position 0.5 and angles
    // 1.25π to 2.75π give centre y = 40, radius 37 and a pointer at 2π.
    KnobFrame frameFor (int x, int y, int width, int height, float centreHeight,
                        float position, float startAngle, float endAngle)
    {
        return { { (float) x + 0.5f * (float) width, (float) y + centreHeight * (float) height },
                 0.37f * (float) height,
                 startAngle + position * (endAngle - startAngle) };
    }

    void fillRing (juce::Graphics& g, const KnobFrame& k, float from, float to, float innerProportion)
    {
        juce::Path ring;
        // A pie segment in a square of side 2 × radius around the centre; innerProportion sets the
        // hole, so 0.93 leaves a band 7% of the radius thick.
        ring.addPieSegment (juce::Rectangle<float> (2.0f * k.radius, 2.0f * k.radius).withCentre (k.centre),
                            from, to, innerProportion);
        g.fillPath (ring);
    }

    // The two stacked discs the cap sits on; returns the upper one.
    juce::Rectangle<float> fillBody (juce::Graphics& g, const KnobFrame& k)
    {
        const auto black = juce::Colour (0xFF000000);
        // The lower disc is 0.84 of the ring's diameter and the upper one is 96% of that; at
        // radius 37 that is about 62.2 and 59.7 px. jmax stops a negative size.
        const auto lower = juce::jmax (0.0f, 0.84f * 2.0f * k.radius);
        const auto upper = 0.96f * lower;

        g.setColour (EditorGeometry::brightened (black, 0.03f));
        g.fillEllipse (juce::Rectangle<float> (lower, lower).withCentre (k.centre));

        const auto top = juce::Rectangle<float> (upper, upper).withCentre (k.centre);
        g.setColour (EditorGeometry::brightened (black, 0.3f));
        g.fillEllipse (top);
        // The cap is drawn into these exact bounds by the callers.
        return top;
    }

    bool showsHover (juce::Slider& slider)
    {
        // isEnabled() is false too while a parent is disabled.
        return slider.isEnabled() && slider.isMouseOverOrDragging();
    }

    juce::Rectangle<int> captionStrip (juce::Slider& slider, float topShare, int bottomTrim)
    {
        auto strip = slider.getLocalBounds();
        // Drops the top topShare of the height and bottomTrim px at the bottom; height 100 with
        // 0.8 and 0 leaves the bottom 20 px.
        strip.removeFromTop ((int) (topShare * (float) slider.getHeight()));
        strip.removeFromBottom (bottomTrim);
        return strip;
    }
}

void ZuTRIAX_CLAF_BipolarKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                 float position, float startAngle, float endAngle,
                                                 juce::Slider& slider)
{
    const auto k = frameFor (x, y, width, height, 0.4f, position, startAngle, endAngle);
    const auto W = (float) slider.getWidth();
    const auto H = (float) slider.getHeight();

    // The hover frame lies on the outer edge, and the later layers stay inside it.
    if (showsHover (slider))
        LafDrawing::outline (g, slider.getLocalBounds(), juce::Colour (0xFF000000));

    // The gap at twelve o'clock marks the centre position.
    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    // The two arcs, 1.3π–1.95π and 2.05π–2.7π, leave a 0.1π gap centred on 2π, the straight-up
    // angle in JUCE's convention.
    fillRing (g, k, 1.3f * MathConstants<float>::pi, 1.95f * MathConstants<float>::pi, 0.93f);
    fillRing (g, k, 2.05f * MathConstants<float>::pi, 2.7f * MathConstants<float>::pi, 0.93f);
    // A notch along the top edge from 44% to 56% of the width, pointing down on the knob's centre
    // line to 9.5% of the height.
    LafDrawing::fillTriangle (g, { (float) (int) (0.44f * W), 0.0f },
                                 { (float) (int) (0.56f * W), 0.0f },
                                 { k.centre.x, (float) (int) (0.095f * H) });

    // fillBody paints both discs and returns the upper one, which is what the cap fills.
    LafDrawing::fillKnobCap (g, fillBody (g, k), slider.findColour (juce::Slider::thumbColourId));

    // A disabled knob shows no pointer.
    if (slider.isEnabled())
    {
        g.setColour (slider.findColour (juce::Slider::rotarySliderFillColourId));
        LafDrawing::fillPointer (g, k.centre, k.pointerAngle, 0.1f * k.radius, 0.62f * k.radius, 0.8f * k.radius);
    }

    // The caption strip is the bottom fifth of the slider; at H = 100 the strip is 20 px and the
    // name font is 1.05 × 20 = 21 px.
    const auto strip = captionStrip (slider, 0.8f, 0);
    auto font = embeddedFont (EmbeddedFonts::robotMedium, (float) (int) (1.05f * (float) strip.getHeight()));
    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);
    g.setColour (textColour);
    g.setFont (font);
    LafDrawing::drawFittedLine (g, slider.getName(), strip, juce::Justification::centred, 0.5f);

    // Both end marks use the caption colour at 80% opacity.
    g.setColour (textColour.withAlpha (0.8f));
    const auto marksTop = (int) (0.64f * H);
    const auto diameter = 2.0f * k.radius;

    // Chosen by slider name: Pan gets L and R in a 20%-high strip with a 0.14 × H font, and every
    // other knob gets - and + in a 14% strip in the caption font.
    if (slider.getName() == "Pan")
    {
        const auto marks = juce::Rectangle<int> (0, marksTop, slider.getWidth(), (int) (0.2f * H))
                               .reduced (EditorGeometry::nearest (0.12f * diameter), 0);
        g.setFont (font.withHeight (0.14f * H));
        LafDrawing::drawFittedLine (g, "L", marks, juce::Justification::centredLeft, 0.5f);
        LafDrawing::drawFittedLine (g, "R", marks, juce::Justification::centredRight, 0.5f);
    }
    else
    {
        const auto marks = juce::Rectangle<int> (0, marksTop, slider.getWidth(), (int) (0.14f * H))
                               .reduced (EditorGeometry::nearest (0.1f * diameter), 0);
        LafDrawing::drawFittedLine (g, "-", marks, juce::Justification::centredLeft, 0.5f);
        LafDrawing::drawFittedLine (g, "+", marks, juce::Justification::centredRight, 0.5f);
    }
}

int ZuTRIAX_CLAF_BipolarKnob::getSliderPopupPlacement (juce::Slider&)
{
    // All four sides are allowed, and the bubble is placed on one of them.
    return juce::BubbleComponent::above | juce::BubbleComponent::below
         | juce::BubbleComponent::left | juce::BubbleComponent::right;
}

void ZuTRIAX_CLAF_FxPanel_UnipolarKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                          float position, float startAngle, float endAngle,
                                                          juce::Slider& slider)
{
    // Same frame as the band knob; only the ring, the colours and the caption sizes differ.
    const auto k = frameFor (x, y, width, height, 0.4f, position, startAngle, endAngle);
    const auto thumb = slider.findColour (juce::Slider::thumbColourId);

    if (showsHover (slider))
        LafDrawing::outline (g, slider.getLocalBounds(), EditorGeometry::darkened (thumb, 0.8f));

    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    // One unbroken arc of 1.5π, from 1.25π to 2.75π, centred on 2π.
    fillRing (g, k, 1.25f * MathConstants<float>::pi, 2.75f * MathConstants<float>::pi, 0.93f);

    LafDrawing::fillKnobCap (g, fillBody (g, k), thumb);

    if (slider.isEnabled())
    {
        g.setColour (slider.findColour (juce::Slider::rotarySliderFillColourId));
        LafDrawing::fillPointer (g, k.centre, k.pointerAngle, 0.12f * k.radius, 0.6f * k.radius, 0.8f * k.radius);
    }

    // The strip starts at 79% of the height and loses 1 px at the bottom; its font is 1.2 times
    // the strip height, truncated.
    const auto strip = captionStrip (slider, 0.79f, 1);
    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    g.setFont (embeddedFont (EmbeddedFonts::robotMedium, (float) (int) (1.2f * (float) strip.getHeight())));
    LafDrawing::drawFittedLine (g, slider.getName(), strip, juce::Justification::centred, 0.5f);
}

void ZuCLAF_CrossFreqKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                             float position, float startAngle, float endAngle,
                                             juce::Slider& slider)
{
    // The centre sits slightly higher, at 37% of the height.
    const auto k = frameFor (x, y, width, height, 0.37f, position, startAngle, endAngle);

    g.setColour (juce::Colour (0xFF808080));
    // A ring in a fixed colour spanning 1.4π to 2.8π, at an inner share of 0.87 that makes it
    // thicker than the other rings; no body, cap or caption is drawn.
    fillRing (g, k, 1.4f * MathConstants<float>::pi, 2.8f * MathConstants<float>::pi, 0.87f);

    if (slider.isEnabled())
    {
        // Unlike the other looks, this ignores isEnabled for hover: hovering or dragging switches
        // the pointer to a fixed opaque colour, otherwise it is white at 48% alpha.
        g.setColour (slider.isMouseOverOrDragging() ? juce::Colour (0xFFDDDDDD)
                                                    : juce::Colours::white.withAlpha (0.48f));
        LafDrawing::fillPointer (g, k.centre, k.pointerAngle, 0.09f * k.radius, 0.1f * k.radius, 0.8f * k.radius);
    }
}
