#include "params/XmlReading.h"
#include "params/StrictUtf8.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

namespace XmlReading
{
namespace
{
// After "&#": decimal digits, or 'x' and hex digits, then ';'. JUCE's reader
// steps one past whatever ends a hex reference, so one cut off by the end of
// the text sent it reading beyond the text's terminator.
bool closesCharacterReference (const char* position, const char* end) noexcept
{
    const bool hex = position < end && (*position == 'x' || *position == 'X');
    if (hex)
        ++position;
    const char* const digits = position;
    while (position < end && (hex ? std::isxdigit ((unsigned char) *position) : std::isdigit ((unsigned char) *position)))
        ++position;
    return position > digits && position < end && *position == ';';
}
} // namespace

bool isSafeToParse (const char* text, std::size_t size) noexcept
{
    if (! StrictUtf8::isValid (text, size))
        return false;

    const char* position = text;
    const char* const end = text + size;

    // A byte-order mark, white space and the declaration may come first.
    if (size >= 3 && std::memcmp (position, "\xEF\xBB\xBF", 3) == 0)
        position += 3;
    while (position < end && (*position == ' ' || *position == '\t' || *position == '\r' || *position == '\n'))
        ++position;
    if (end - position >= 2 && position[0] == '<' && position[1] == '?')
    {
        position += 2;
        while (end - position >= 2 && ! (position[0] == '?' && position[1] == '>'))
            ++position;
        // An unterminated declaration leaves nothing to scan; never step past the end.
        position = end - position >= 2 ? position + 2 : end;
    }

    for (; end - position >= 2; ++position)
    {
        if (position[0] == '<' && position[1] == '?')
            return false;
        if (position[0] == '&' && position[1] == '#' && ! closesCharacterReference (position + 2, end))
            return false;
    }
    return true;
}

bool isSafeChunkToParse (const void* data, std::size_t size) noexcept
{
    // JUCE's marker "VC2!" and the text's length, both little-endian.
    constexpr std::size_t headerBytes = 8;
    constexpr juce::uint32 xmlMarker = 0x21324356;
    if (size <= headerBytes || juce::ByteOrder::littleEndianInt (data) != xmlMarker)
        return false;
    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length <= 0)
        return false;
    return isSafeToParse (static_cast<const char*> (data) + headerBytes,
                          juce::jmin (size - headerBytes, (std::size_t) length));
}

std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! file.existsAsFile() || ! file.loadFileAsData (data))
        return nullptr;
    if (! isSafeToParse (static_cast<const char*> (data.getData()), data.getSize()))
        return nullptr;
    return juce::parseXML (data.toString());
}

double readNumber (const juce::String& text)
{
    // Follows the grammar of JUCE's reader up to the exponent's digits:
    // white space, a sign, digits with at most one point, then 'e' or 'E'.
    const auto start = text.getCharPointer();
    auto position = start.findEndOfWhitespace();
    if (*position == '+' || *position == '-')
        ++position;
    bool anyDigit = false, pointSeen = false;
    for (;; ++position)
    {
        if (position.isDigit())
            anyDigit = true;
        else if (*position == '.' && ! pointSeen)
            pointSeen = true;
        else
            break;
    }
    if (! anyDigit || (*position != 'e' && *position != 'E'))
        return text.getDoubleValue();

    const double mantissa = juce::String (start, position).getDoubleValue();
    if (mantissa == 0.0)
        return mantissa;

    auto digits = position + 1;
    const bool negativeExponent = *digits == '-';
    if (*digits == '+' || *digits == '-')
        ++digits;
    while (*digits == '0')
        ++digits;
    int count = 0;
    for (; digits.isDigit(); ++digits)
        ++count;

    // Five digits already pass every double's range; ten would overflow JUCE's reader.
    constexpr int longestExponent = 4;
    if (count > longestExponent)
        return std::copysign (negativeExponent ? 0.0 : std::numeric_limits<double>::infinity(), mantissa);
    return text.getDoubleValue();
}

double readNumber (const juce::var& value)
{
    return value.isString() ? readNumber (value.toString()) : (double) value;
}
}
