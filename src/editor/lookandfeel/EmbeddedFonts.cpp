/*
 * Builds five named Roboto typefaces and one fallback face from font bytes compiled into the
 * program, and maps a requested typeface name to one of them. The constructor makes every face up
 * front, so forTypefaceName only compares names and hands back shared pointers to faces that
 * already exist.
 */
#include "editor/lookandfeel/EmbeddedFonts.h"

#include "ZuTriaxFontData.h"

namespace
{
    juce::Typeface::Ptr faceFrom (const char* data, int size)
    {
        // The stored size is an int and is cast to size_t for JUCE; each call builds a new
        // typeface, so calling it only from the constructor keeps one copy of each face.
        return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    }
}

EmbeddedFonts::EmbeddedFonts()
    : namedFaces { { { robotBold, faceFrom (ZuTriaxFontData::RobotoBold_ttf, ZuTriaxFontData::RobotoBold_ttfSize) },
                     { robotMedium, faceFrom (ZuTriaxFontData::RobotoMedium_ttf, ZuTriaxFontData::RobotoMedium_ttfSize) },
                     { robotMediumItalic, faceFrom (ZuTriaxFontData::RobotoMediumItalic_ttf, ZuTriaxFontData::RobotoMediumItalic_ttfSize) },
                     { robotRegular, faceFrom (ZuTriaxFontData::RobotoRegular_ttf, ZuTriaxFontData::RobotoRegular_ttfSize) },
                     { robotBoldItalic, faceFrom (ZuTriaxFontData::RobotoBoldItalic_ttf, ZuTriaxFontData::RobotoBoldItalic_ttfSize) } } },
      // Stands in for Caviar Dreams, which this platform does not package.
      fallbackFace (faceFrom (ZuTriaxFontData::QuicksandRegular_ttf, ZuTriaxFontData::QuicksandRegular_ttfSize))
{
}

juce::Typeface::Ptr EmbeddedFonts::forTypefaceName (const juce::String& typefaceName) const
{
    // juce::String compares by content, not pointer, so a name built at run time still matches;
    // the first equal entry wins.
    for (auto& named : namedFaces)
        if (typefaceName == named.name)
            return named.face;

    return fallbackFace;
}
