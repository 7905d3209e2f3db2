#pragma once

#include <cstddef>

// Whether bytes are well-formed UTF-8 text with no NUL in it. JUCE's own check
// lets overlong forms through (lead bytes 0xC0 and 0xC1) and stops looking at
// the first NUL, so text it accepts can still be read as a different string
// and written back out as bytes no XML reader takes. This one refuses every
// sequence outside the Unicode standard's table of well-formed UTF-8:
// overlong forms, surrogates, code points above U+10FFFF, lead bytes 0xC0,
// 0xC1 and 0xF5 to 0xFF, stray continuation bytes and sequences cut short.
namespace StrictUtf8
{
bool isValid (const char* text, std::size_t size) noexcept;
}
