#include "editor/EditorTestSupport.h"

namespace EditorWindowTestFile
{
// Panel rectangles at the design size and at the default 80 % size, worked
// out by hand from the layout rules.
TEST (EditorWindow, PanelsFollowTheLayoutTable)
{
    EditorFixture f;
    auto& editor = f.openEditor();

    editor.setSize (1179, 340);
    expectBounds (editor, {
        { "band panel 0", 22, 45, 271, 234 },
        { "band panel 1", 298, 45, 271, 234 },
        { "band panel 2", 574, 45, 271, 234 },
        { "master panel", 850, 45, 307, 234 },
        { "crossover panel", 22, 284, 823, 51 },
    }, 1179);

    editor.setSize (943, 272);
    expectBounds (editor, {
        { "band panel 0", 17, 36, 217, 185 },
        { "band panel 1", 238, 36, 217, 185 },
        { "band panel 2", 459, 36, 217, 185 },
        { "master panel", 680, 36, 246, 187 },
        { "crossover panel", 17, 225, 659, 43 },
    }, 943);
}

TEST (EditorWindow, OpensAtTheRememberedSize)
{
    EditorFixture f;
    EXPECT_EQ (f.openEditor().getBounds(), juce::Rectangle<int> (0, 0, 943, 272));

    f.writeSettings (1179, 340);
    EXPECT_EQ (f.openEditor().getBounds(), juce::Rectangle<int> (0, 0, 1179, 340));
}

// The settings file is shared by every instance and may be edited by hand: a
// remembered size beyond the editor's limits (a 99999999-pixel window crashed
// while drawing its meters) is brought within them, at the design ratio, and
// one that is no size gives the default.
TEST (EditorWindow, RememberedSizeIsBroughtWithinTheEditorsLimits)
{
    struct Case { const char* width; const char* height; int expectedWidth, expectedHeight; };
    const Case cases[] = {
        { "99999999", "99999999", 9432, 2720 },
        { "99999999999", "5", 9432, 2720 },      // too long for an int: must not wrap
        { "4294967295", "340", 9432, 2720 },     // wraps to -1 as an int
        { "inf", "inf", 9432, 2720 },
        { "100", "30", 471, 136 },
        { "1500", "99999999", 1500, 433 },
        { "-5", "-5", 943, 272 },
        { "0", "0", 943, 272 },
        { "wide", "tall", 943, 272 },
        { "nan", "nan", 943, 272 },
        { "1179", "340", 1179, 340 },
    };
    for (const auto& c : cases)
    {
        EditorFixture f;
        f.processor->getSettingsFile().replaceWithText (juce::String ("<ZUTRIAXFREE presetLocation=\"\" window_width=\"")
                                                         + c.width + "\" window_height=\"" + c.height + "\"/>");
        f.loadSettings();

        auto& editor = f.openEditor();
        EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, c.expectedWidth, c.expectedHeight)) << c.width;
        EXPECT_EQ (f.settingsFile()->getIntAttribute ("window_width"), c.expectedWidth) << c.width;
        EXPECT_EQ (f.settingsFile()->getIntAttribute ("window_height"), c.expectedHeight) << c.width;
    }
}

TEST (EditorWindow, WidthChangesAreWrittenToTheSettingsFile)
{
    EditorFixture f;
    auto& editor = f.openEditor();

    editor.setSize (1179, 340);
    EXPECT_EQ (f.settingsFile()->getIntAttribute ("window_width"), 1179);
    EXPECT_EQ (f.settingsFile()->getIntAttribute ("window_height"), 340);

    // Reset Window Size goes back to the default and the next editor opens so.
    editor.executeMenuResult (ZuMainMenuHandler::resetWindowSizeResult);
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 943, 272));
    f.editor.reset();
    f.loadSettings();
    EXPECT_EQ (f.openEditor().getBounds(), juce::Rectangle<int> (0, 0, 943, 272));
}

// The corner drag goes through the constrainer: limits at 40 % and 800 % of
// the design size, and the design ratio in between.
TEST (EditorWindow, CornerDragKeepsRatioAndLimits)
{
    EditorFixture f;
    auto& editor = f.openEditor();
    auto& constrainer = editor.getSizeConstrainer();

    // At the small end the height limit of 136 binds first: 136 at the design
    // ratio is 471.6, so the window stops at 472 x 136.
    struct Case { int draggedWidth, draggedHeight, expectedWidth; };
    const Case cases[] = { { 100, 30, 472 }, { 20000, 6000, 9432 }, { 1500, 300, 1500 }, { 700, 202, 700 } };
    for (const auto& c : cases)
    {
        constrainer.setBoundsForComponent (&editor, { 0, 0, c.draggedWidth, c.draggedHeight }, false, false, true, true);
        EXPECT_EQ (editor.getWidth(), c.expectedWidth) << c.draggedWidth;
        EXPECT_NEAR ((double) editor.getWidth() / editor.getHeight(), 1179.0 / 340.0, 0.02) << c.draggedWidth;
        EXPECT_EQ (f.settingsFile()->getIntAttribute ("window_width"), editor.getWidth());
    }
}

// Menus and alert windows take the editor's style only while it is open.
TEST (EditorWindow, DefaultLookAndFeelIsTheEditorsWhileOpen)
{
    EditorFixture f;
    auto& before = juce::LookAndFeel::getDefaultLookAndFeel();
    f.openEditor();
    auto& during = juce::LookAndFeel::getDefaultLookAndFeel();
    EXPECT_NE (&during, &before);
    EXPECT_EQ (during.findColour (juce::AlertWindow::backgroundColourId), juce::Colour (0xFF222222));
    EXPECT_EQ (during.findColour (juce::TooltipWindow::outlineColourId), juce::Colour (0xFFAAAAAA));
    f.editor.reset();
    EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), &during);
}

// The band panels' hidden order labels carry slot order codes to the processor.
TEST (EditorWindow, OrderLabelsSetTheBandsSlotOrder)
{
    EditorFixture f;
    auto& editor = f.openEditor();

    for (int band = 0; band < 3; ++band)
        f.processor->slotOrder[band] = 12345;

    const struct { const char* name; int band; } cases[] = { { "lowband", 0 }, { "midband", 1 }, { "highband", 2 } };
    for (const auto& c : cases)
    {
        juce::Label label (c.name, "21345");
        editor.labelTextChanged (&label);
        EXPECT_EQ ((int) f.processor->slotOrder[c.band].getValue(), 21345) << c.name;
        for (int later = c.band + 1; later < 3; ++later)
            EXPECT_EQ ((int) f.processor->slotOrder[later].getValue(), 12345) << c.name;
    }

    juce::Label unrelated ("Input", "31245");
    editor.labelTextChanged (&unrelated);
    for (int band = 0; band < 3; ++band)
        EXPECT_EQ ((int) f.processor->slotOrder[band].getValue(), 21345);
}

} // namespace EditorWindowTestFile
