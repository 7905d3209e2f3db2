#pragma once

#include <juce_core/juce_core.h>
#include <cstddef>
#include <memory>

// Reading XML that comes from outside (host chunks, preset and settings
// files). JUCE 7's reader never returns from text that follows a processing
// instruction inside an element ("<a><?x?>b</a>"), which would hang the host,
// and reads past the end of text that breaks off inside a UTF-8 sequence or
// inside a character reference ("...&#x4"). The plug-in only ever writes
// valid UTF-8 with the declaration at the top and closes every reference with
// ';', so a document with any other "<?", an unclosed "&#", a NUL byte or
// anything but well-formed UTF-8 is refused before it reaches the reader.
namespace XmlReading
{
bool isSafeToParse (const char* text, std::size_t size) noexcept;

// The same check for a host chunk in JUCE's binary XML form (a marker, the
// text's length, the text and a closing NUL), applied to exactly the text
// JUCE's chunk reader takes from it. False when it is no such chunk.
bool isSafeChunkToParse (const void* data, std::size_t size) noexcept;

// The document element of a file; nullptr when it is missing, refused or does not parse.
std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);

// A number read from outside: an attribute's text, or a snapshot property
// (text once restored from XML). JUCE's number reader overflows a signed
// int on an exponent of ten digits or more, so exponents beyond any double
// are settled here: the number is as huge (infinite) or as small (zero) as
// it says, with the mantissa's sign, and zero whatever its exponent when the
// mantissa is zero. Text that is no number reads as 0, as in JUCE; "nan"
// and "inf" read as NaN and infinity.
double readNumber (const juce::String& text);
double readNumber (const juce::var& value);
}
