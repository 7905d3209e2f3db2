#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The typefaces compiled into the program. They are made once from the
// stored bytes and shared by every look-and-feel alive (hold one through a
// juce::SharedResourcePointer), so a dozen panels do not load a dozen copies.
class EmbeddedFonts
{
public:
    // The typeface names the editor asks for; each serves one Roboto face.
    static constexpr const char* robotBold = "Robot Bold";
    static constexpr const char* robotMedium = "Robot Medium";
    static constexpr const char* robotMediumItalic = "Robot Medium Italic";
    static constexpr const char* robotRegular = "Robot Regular";
    static constexpr const char* robotBoldItalic = "Robot Bold Italic";

    EmbeddedFonts();

    // Decided by the name alone, whatever style is asked for; any other name,
    // including JUCE's default sans-serif placeholder, gets the fallback face.
    juce::Typeface::Ptr forTypefaceName (const juce::String& typefaceName) const;

    juce::Typeface::Ptr fallback() const { return fallbackFace; }

private:
    struct NamedFace
    {
        const char* name;
        juce::Typeface::Ptr face;
    };

    std::array<NamedFace, 5> namedFaces;
    juce::Typeface::Ptr fallbackFace;

    JUCE_DECLARE_NON_COPYABLE (EmbeddedFonts)
};
