/*
 * Renders look-and-feel classes into images and checks their pixels, with no editor or processor
 * involved. Buttons, knobs and labels are snapshotted through small helpers, and popup menu items
 * are drawn straight into an image through the look-and-feel. Checks count pixels of an exact
 * colour or of a colour class in an area, compare two renders pixel by pixel, or compare one
 * render with a mirrored one. ButtonUnderTest gives every button one set of four distinct colours,
 * so each colour seen in a render shows which colour role drew it.
 */
#include "editor/lookandfeel/ButtonLookAndFeels.h"
#include "editor/lookandfeel/KnobLookAndFeels.h"
#include "editor/lookandfeel/LabelLookAndFeels.h"
#include "editor/lookandfeel/MenuLookAndFeels.h"
#include "editor/lookandfeel/ZuTRIAX_CLAF_Main.h"

#include <gtest/gtest.h>
#include <functional>

namespace LookAndFeelDrawingTestFile
{
namespace
{
juce::Image render (juce::Component& c)
{
    // Renders at scale 1, clipped to the component, so image pixels match component coordinates
    // one to one.
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

int countPixels (const juce::Image& image, const std::function<bool (juce::Colour)>& test,
                 juce::Rectangle<int> area = {})
{
    // An empty area stands for the whole image, so callers can leave the last argument out.
    if (area.isEmpty())
        area = image.getBounds();
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += test (image.getPixelAt (x, y)) ? 1 : 0;
    return n;
}

// Exact ARGB equality: anti-aliased edge pixels, blended with the background, are not counted.
auto exactly (juce::Colour c) { return [c] (juce::Colour p) { return p == c; }; }

bool sameImage (const juce::Image& a, const juce::Image& b)
{
    // Images of different size never match, which also keeps the pixel loop inside both images.
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// A button with its look-and-feel and a full set of distinct colours.
struct ButtonUnderTest
{
    ButtonUnderTest (juce::LookAndFeel& laf, const juce::String& text, int w, int h)
    {
        button.setButtonText (text);
        button.setSize (w, h);
        // The look-and-feel must outlive the button; each test declares it first, so it is
        // destroyed after the button.
        button.setLookAndFeel (&laf);
        // Four colours that are easy to tell apart, so each test can name the colour role a pixel
        // came from.
        setColours (0xFF323232, 0xFF00C000, 0xFFE0E000, 0xFF3050FF);
    }
    // Detaches the look-and-feel first, since JUCE asserts in debug builds when a look-and-feel is
    // destroyed while a component still uses it.
    ~ButtonUnderTest() { button.setLookAndFeel (nullptr); }

    void setColours (juce::uint32 off, juce::uint32 on, juce::uint32 textOn, juce::uint32 textOff)
    {
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (off));
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (on));
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (textOn));
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (textOff));
    }

    juce::TextButton button;
};
}

TEST (ButtonLookAndFeels, UndoIconIsTheMirrorImageOfRedo)
{
    ZuCLAF_UndoRedoButton laf;
    ButtonUnderTest undo (laf, "Undo", 46, 30), redo (laf, "Redo", 46, 30);
    undo.button.setComponentID ("undo");
    redo.button.setComponentID ("redo");

    const auto u = render (undo.button);
    const auto r = render (redo.button);
    const auto textOff = juce::Colour (0xFF3050FF);

    int iconPixels = 0, asymmetric = 0, mismatched = 0;
    for (int y = 0; y < u.getHeight(); ++y)
        for (int x = 0; x < u.getWidth(); ++x)
        {
            // Compares each undo pixel with the redo pixel at the same row, mirrored left to
            // right.
            const auto mirrored = r.getPixelAt (u.getWidth() - 1 - x, y);
            iconPixels += u.getPixelAt (x, y) == textOff ? 1 : 0;
            asymmetric += u.getPixelAt (x, y) != r.getPixelAt (x, y) ? 1 : 0;
            const auto a = u.getPixelAt (x, y), b = mirrored;
            // Sums the per-channel differences, so anti-aliasing can shift pixels slightly (up to
            // 24 in total) without failing the mirror check.
            const auto diff = std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
                            + std::abs (a.getBlue() - b.getBlue());
            mismatched += diff > 24 ? 1 : 0;
        }

    EXPECT_GT (iconPixels, 60) << "the icon is drawn in the text-off colour";
    // Rules out a symmetric icon that is drawn the same for both buttons, which would pass the
    // mirror check trivially.
    EXPECT_GT (asymmetric, 60) << "undo and redo must differ";
    EXPECT_EQ (mismatched, 0);
}

TEST (ButtonLookAndFeels, HeaderArrowButtonsShowATriangleAndNoText)
{
    ZuTRIAX_CLAF_MenuButton laf;
    // Narrow and tall, so a "<" glyph drawn as well would poke out of the triangle.
    const int W = 20, H = 40;
    const auto background = juce::Colour (0xFF323232), textOff = juce::Colour (0xFF3050FF);

    for (auto text : { "<", ">" })
    {
        ButtonUnderTest b (laf, text, W, H);
        const auto image = render (b.button);

        const bool left = juce::String (text) == "<";
        // The triangle spans the middle half of the 40 high button, from y 10 to 30, with its tip
        // at y 20 pointing the way the text points.
        const auto tip = left ? 6.0f : 14.0f, base = left ? 14.0f : 6.0f;
        juce::Path triangle;
        triangle.addTriangle (tip, 20.0f, base, 10.0f, base, 30.0f);
        // Anti-aliasing may touch pixels within 1.5 pixels of the edge.
        juce::Path margin;
        // A 3 pixel wide stroke reaches 1.5 pixels either side of the edge, matching the
        // anti-aliasing allowance.
        juce::PathStrokeType (3.0f, juce::PathStrokeType::curved).createStrokedPath (margin, triangle);

        int inside = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                const auto px = image.getPixelAt (x, y);
                const juce::Point<float> centre (x + 0.5f, y + 0.5f);
                // Any pixel outside the triangle and its margin must be exactly the background,
                // which would catch a stray glyph.
                if (! triangle.contains (centre) && ! margin.contains (centre))
                {
                    EXPECT_EQ (px, background) << text << " at " << x << "," << y;
                }
                // Only pixels fully in the text-off colour count, so edges blended by
                // anti-aliasing are left out.
                if (triangle.contains (centre, 0.0f) && px == textOff)
                    ++inside;
            }
        EXPECT_GT (inside, 40) << text << ": the triangle is filled in the text-off colour";
    }

    // Any other text is drawn, so the check above can tell the two apart.
    ButtonUnderTest menu (laf, "Menu", W, H);
    // If the look-and-feel dropped text for every button, the arrow checks above would pass
    // without proving anything.
    EXPECT_GT (countPixels (render (menu.button), exactly (textOff)), 10);
}

TEST (ButtonLookAndFeels, FlatOutlinedButtonIgnoresTheColoursSetOnIt)
{
    ZuTRIAX_CLAF_FlatOutlinedButton laf;
    ButtonUnderTest b (laf, "M", 24, 18);

    for (bool on : { true, false })
    {
        b.button.setToggleState (on, juce::dontSendNotification);
        // Two unrelated colour sets rendered in the same toggle state; matching images show the
        // look-and-feel reads none of these colour IDs.
        b.setColours (0xFF323232, 0xFF00C000, 0xFFE0E000, 0xFF3050FF);
        const auto first = render (b.button);
        b.setColours (0xFFFF0000, 0xFF0000FF, 0xFF00FF00, 0xFFFFFFFF);
        const auto second = render (b.button);

        EXPECT_TRUE (sameImage (first, second)) << (on ? "on" : "off");
        // The outline's fixed colour depends only on the toggle state.
        EXPECT_GT (countPixels (first, exactly (juce::Colour (on ? 0xFFDDDDDD : 0xFF5F5F5F))), 5);
        // Opposite corners of the 24 by 18 button stay transparent, so nothing fills the
        // background.
        EXPECT_EQ (first.getPixelAt (0, 0).getAlpha(), 0) << "no fill";
        EXPECT_EQ (first.getPixelAt (23, 17).getAlpha(), 0) << "no fill";
    }
}

TEST (ButtonLookAndFeels, PlusMinusOutlinesTheChosenHalf)
{
    ZuTRIAX_CLAF_PlusMinusButton laf;
    const int W = 40, H = 16;
    ButtonUnderTest b (laf, "", W, H);
    const auto outline = juce::Colour (0xFF00C000);
    // The signs are small, so few pixels are fully covered: count pixels of
    // the text colours' hues (yellow on, blue off) over the near-black fill.
    auto textOn = [] (juce::Colour p) { return p.getRed() > 100 && p.getGreen() > 100 && p.getBlue() < 60; };
    auto textOff = [] (juce::Colour p) { return p.getBlue() > 100 && p.getRed() < 80; };
    // On a 40 wide button the halves are x 0 to 19 and x 20 to 39; toggle on means the minus half
    // is chosen.
    const juce::Rectangle<int> plusHalf (0, 0, W / 2, H), minusHalf (W / 2, 0, W / 2, H);

    for (bool minusChosen : { true, false })
    {
        b.button.setToggleState (minusChosen, juce::dontSendNotification);
        const auto image = render (b.button);
        const auto chosen = minusChosen ? minusHalf : plusHalf;
        const auto other = minusChosen ? plusHalf : minusHalf;

        // The frame runs one pixel inside the chosen half.
        EXPECT_EQ (image.getPixelAt (chosen.getX() + 1, H / 2), outline);
        EXPECT_EQ (image.getPixelAt (chosen.getRight() - 2, H / 2), outline);
        EXPECT_EQ (image.getPixelAt (chosen.getCentreX(), 1), outline);
        // The half's outermost column is the near-black fill, not the outline, which shows the
        // frame is inset by one pixel.
        EXPECT_EQ (image.getPixelAt (chosen.getX(), H / 2), juce::Colour (0xFF020202));
        // No outline pixel may appear in the other half.
        EXPECT_EQ (countPixels (image, exactly (outline), other), 0);

        // The chosen sign is lit, the other one is not.
        EXPECT_GT (countPixels (image, textOn, chosen), 3);
        EXPECT_EQ (countPixels (image, textOn, other), 0);
        EXPECT_GT (countPixels (image, textOff, other), 3);
        EXPECT_EQ (countPixels (image, textOff, chosen), 0);
    }
}

TEST (ButtonLookAndFeels, CompareButtonLightsTheActiveSnapshotsHalf)
{
    ZuCLAF_AB_CompareButton laf;
    ButtonUnderTest b (laf, "Compare Button", 60, 20);
    const auto lit = juce::Colour (0xFF00C000), unlit = juce::Colour (0xFF323232);

    for (bool bActive : { false, true })
    {
        b.button.setToggleState (bActive, juce::dontSendNotification);
        const auto image = render (b.button);
        // Toggle off means snapshot A: the left corner at (1,1) is lit and the right corner at
        // (58,18) is not; toggle on swaps them.
        EXPECT_EQ (image.getPixelAt (1, 1), bActive ? unlit : lit);
        EXPECT_EQ (image.getPixelAt (58, 18), bActive ? lit : unlit);
        // The yellow text-on colour must appear in the active snapshot's half, x 0 to 29 for A and
        // x 30 to 59 for B.
        EXPECT_GT (countPixels (image, exactly (juce::Colour (0xFFE0E000)), { bActive ? 30 : 0, 0, 30, 20 }), 5);
    }
}

// Alert buttons take their text colours from the look-and-feel, which the
// editor sets, whatever the button carries.
TEST (ButtonLookAndFeels, AlertButtonTextUsesTheLookAndFeelsColours)
{
    ZuTRIAX_CLAF_Main laf;
    // Set on the look-and-feel, not on the button, which keeps ButtonUnderTest's own text-off
    // blue.
    laf.setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFFF00FF));
    ButtonUnderTest b (laf, "OK", 80, 28);

    const auto image = render (b.button);
    EXPECT_GT (countPixels (image, exactly (juce::Colour (0xFFFF00FF))), 10);
    // No pixel in the button's own text-off colour, so the button's colour never reaches the text.
    EXPECT_EQ (countPixels (image, exactly (juce::Colour (0xFF3050FF))), 0);
    // The fill still comes from the button's colour.
    EXPECT_EQ (image.getPixelAt (1, 1), juce::Colour (0xFF323232));
}

TEST (KnobLookAndFeels, DisabledKnobShowsNoPointer)
{
    ZuTRIAX_CLAF_BipolarKnob bipolar;
    ZuTRIAX_CLAF_FxPanel_UnipolarKnob effect;
    ZuCLAF_CrossFreqKnob crossover;
    const struct { juce::LookAndFeel* laf; const char* name; } cases[] = {
        { &bipolar, "Pan" }, { &effect, "Knob1" }, { &crossover, "Low/Mid" } };

    // The crossover pointer has fixed colours; the others use the rotary
    // fill colour, made pure red here so nothing else can be mistaken for it.
    auto pointerLike = [] (juce::Colour p) { return p.getRed() > 200 && p.getGreen() < 60 && p.getBlue() < 60; };
    // The crossover pointer is found by brightness, since its fixed colours need not be red.
    auto brightLike = [] (juce::Colour p) { return p.getAlpha() > 100 && p.getBrightness() > 0.6f; };

    for (auto c : cases)
    {
        juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        knob.setName (c.name);
        knob.setSize (60, 70);
        // 0.8 on the slider's default range; the pointer is only expected to be visible at this
        // value.
        knob.setValue (0.8);
        knob.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xFFFF0000));
        // The other colour roles are dark or grey, so none of them passes pointerLike or
        // brightLike.
        knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xFF505050));
        knob.setColour (juce::Slider::thumbColourId, juce::Colour (0xFF202020));
        knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xFF404040));
        knob.setLookAndFeel (c.laf);

        const bool fixedPointer = c.laf == &crossover;
        auto pointerPixels = [&] { return countPixels (render (knob), fixedPointer ? std::function<bool (juce::Colour)> (brightLike)
                                                                                   : std::function<bool (juce::Colour)> (pointerLike)); };
        EXPECT_GT (pointerPixels(), 3) << c.name;
        knob.setEnabled (false);
        // Disabling must remove every pointer pixel, including anti-aliased ones that still pass
        // the test.
        EXPECT_EQ (pointerPixels(), 0) << c.name;
        knob.setLookAndFeel (nullptr);
    }
}

TEST (LabelLookAndFeels, CrossoverReadOutShowsTheFrequencyOnlyForItsTwoNames)
{
    ZuCLAF_CrossFreqLabel laf;
    juce::Label label;
    label.setSize (131, 27);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, juce::Colour (0xFF121212));
    label.setLookAndFeel (&laf);

    auto darkPixels = [&] (const juce::String& name, const juce::String& value)
    {
        label.setName (name);
        label.setText (value, juce::dontSendNotification);
        // Counts only dark pixels inside a 2 pixel inset, so a border drawn round the label is not
        // counted as text.
        return countPixels (render (label), [] (juce::Colour p) { return p.getBrightness() < 0.3f; },
                            label.getLocalBounds().reduced (2));
    };

    const auto lowMid = darkPixels ("low/mid", "0.5");
    EXPECT_GT (lowMid, 30);
    EXPECT_GT (darkPixels ("mid/high", "0.5"), 30);
    // Any other name draws no dark text at all, even with the same value.
    EXPECT_EQ (darkPixels ("xfreq label 1", "0.5"), 0);
    // Different values must draw differently, so the read-out really depends on the value.
    EXPECT_NE (darkPixels ("low/mid", "0"), lowMid) << "50Hz and 254.9Hz read alike";
    label.setLookAndFeel (nullptr);
}

TEST (MenuLookAndFeels, EffectListShowsNoTickAndDimsInactiveItems)
{
    ZuTRIAX_CLAF_FxPanel_FlatMenu laf;
    laf.setColour (juce::PopupMenu::textColourId, juce::Colour (0xFF121212));
    const juce::Rectangle<int> area (0, 0, 160, 30);

    auto drawItem = [&] (bool active, bool ticked)
    {
        juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        juce::Graphics g (image);
        // Draws a plain item, not a separator or submenu, with no shortcut or icon; only active
        // and ticked change between calls.
        laf.drawPopupMenuItem (g, area, false, active, false, ticked, false, "Delay", {}, nullptr, nullptr);
        return image;
    };
    auto maxAlpha = [] (const juce::Image& image)
    {
        int most = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                most = juce::jmax (most, (int) image.getPixelAt (x, y).getAlpha());
        return most;
    };

    EXPECT_TRUE (sameImage (drawItem (true, true), drawItem (true, false))) << "a tick mark was drawn";
    EXPECT_EQ (maxAlpha (drawItem (true, false)), 255);
    // An inactive item is drawn at about 30 percent alpha, 0.3 times 255 being about 76, within 2
    // for rounding.
    EXPECT_NEAR (maxAlpha (drawItem (false, false)), 0.3 * 255, 2.0);
    EXPECT_EQ (maxAlpha (drawItem (false, true)), 255) << "ticked items stay opaque";
}

TEST (MenuLookAndFeels, EffectListUsesTheBolderFaceOnceItsBoxWasDrawn)
{
    ZuTRIAX_CLAF_FxPanel_FlatMenu laf;
    const juce::Rectangle<int> area (0, 0, 160, 30);
    // Same item drawn with the same arguments each time, so any change comes from state kept
    // inside the look-and-feel.
    auto drawItem = [&]
    {
        juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        juce::Graphics g (image);
        laf.drawPopupMenuItem (g, area, false, true, false, false, false, "Delay", {}, nullptr, nullptr);
        return image;
    };

    const auto beforeBox = drawItem();
    juce::ComboBox box ("FX Select Menu");
    box.setSize (120, 20);
    box.setLookAndFeel (&laf);
    // The snapshot is discarded; drawing the box is what changes the look-and-feel's later item
    // drawing, so the order of calls matters.
    render (box);
    box.setLookAndFeel (nullptr);

    EXPECT_FALSE (sameImage (beforeBox, drawItem()));
}

} // namespace LookAndFeelDrawingTestFile
