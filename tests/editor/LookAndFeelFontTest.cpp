#include "editor/lookandfeel/ZuCLAF_Base.h"
#include "editor/lookandfeel/ZuTRIAX_CLAF_Main.h"

#include <gtest/gtest.h>

namespace LookAndFeelFontTestFile
{
namespace
{
const juce::String robotoFolder = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/";
const juce::String quicksandFile = "/usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf";

// The face in a font file as installed by its Debian package, read
// independently of the copy compiled into the program.
juce::Typeface::Ptr faceFromFile (const juce::String& path)
{
    juce::MemoryBlock data;
    if (! juce::File (path).loadFileAsData (data))
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}

// Outlines of a sample text: tells weights and slants of one family apart.
juce::Path outlineOf (juce::Typeface::Ptr face)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (juce::Font (face).withHeight (100.0f), "Rag 5Hz", 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);
    return path;
}

void expectSameFace (juce::Typeface::Ptr served, const juce::String& expectedFile, const juce::String& what)
{
    auto expected = faceFromFile (expectedFile);
    ASSERT_NE (expected, nullptr) << expectedFile;
    ASSERT_NE (served, nullptr) << what;
    EXPECT_EQ (served->getName(), expected->getName()) << what;
    EXPECT_EQ (served->getStyle(), expected->getStyle()) << what;
    EXPECT_TRUE (outlineOf (served) == outlineOf (expected)) << what << " is not drawn in " << expectedFile;
}
}

TEST (LookAndFeelFonts, NameAloneChoosesTheFaceWhateverStyleIsAsked)
{
    ZuCLAF_Base laf;
    const struct { const char* name; const char* style; juce::String file; } cases[] = {
        { "Robot Bold", "Bold", robotoFolder + "Roboto-Bold.ttf" },
        { "Robot Medium", "Bold", robotoFolder + "Roboto-Medium.ttf" },
        { "Robot Medium", "Italic", robotoFolder + "Roboto-Medium.ttf" },
        { "Robot Medium Italic", "Regular", robotoFolder + "Roboto-MediumItalic.ttf" },
        { "Robot Regular", "Bold", robotoFolder + "Roboto-Regular.ttf" },
        { "Robot Bold Italic", "Italic", robotoFolder + "Roboto-BoldItalic.ttf" },
        // Anything outside the table is the fallback, including near misses.
        { "Caviar Dreams Regular", "Regular", quicksandFile },
        { "robot bold", "Bold", quicksandFile },
        { "Robot", "Bold", quicksandFile },
        { "Roboto", "Medium", quicksandFile },
    };

    for (const auto& c : cases)
        expectSameFace (laf.getTypefaceForFont (juce::Font (c.name, c.style, 14.0f)), c.file,
                        juce::String (c.name) + " / " + c.style);
}

TEST (LookAndFeelFonts, AFontMadeFromAHeightOnlyIsTheFallbackFace)
{
    ZuCLAF_Base laf;
    expectSameFace (laf.getTypefaceForFont (juce::Font (17.0f)), quicksandFile, "Font (17)");
    expectSameFace (laf.getTypefaceForFont (juce::Font (12.0f, juce::Font::bold)), quicksandFile, "Font (12, bold)");
}

TEST (LookAndFeelFonts, EveryLookAndFeelServesTheSameFaceObjects)
{
    ZuCLAF_Base first, second;
    const juce::Font medium ("Robot Medium", "Bold", 14.0f);
    EXPECT_EQ (first.getTypefaceForFont (medium), second.getTypefaceForFont (medium));
    EXPECT_EQ (first.getTypefaceForFont (medium), first.getTypefaceForFont (medium.withHeight (30.0f)));
}

// Panels make fonts by name and JUCE resolves them through the desktop's
// default look-and-feel, caching what it found under the previous default.
TEST (LookAndFeelFonts, AsTheDesktopDefaultTheEditorLookAndFeelServesFontsMadeAnywhere)
{
    // Resolve both under JUCE's own default first, so a stale cache would show.
    juce::Font (17.0f).getTypefacePtr();
    juce::Font ("Robot Medium", "Bold", 14.0f).getTypefacePtr();

    {
        ZuTRIAX_CLAF_Main main;
        main.makeDesktopDefault();

        expectSameFace (juce::Font (17.0f).getTypefacePtr(), quicksandFile, "Font (17) via the default");
        expectSameFace (juce::Font ("Robot Medium", "Bold", 14.0f).getTypefacePtr(),
                        robotoFolder + "Roboto-Medium.ttf", "Robot Medium via the default");

        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }
    juce::Typeface::clearTypefaceCache();
}

} // namespace LookAndFeelFontTestFile
