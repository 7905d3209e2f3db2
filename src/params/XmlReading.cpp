#include "params/XmlReading.h"
#include "params/StrictUtf8.h"

#include <cstring>
#include <limits>

namespace XmlReading
{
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
        if (position[0] == '<' && position[1] == '?')
            return false;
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
    // Longest run of digits after an exponent mark; ten would overflow.
    constexpr int longestExponent = 4;
    for (auto position = text.getCharPointer(); ! position.isEmpty(); ++position)
    {
        if (*position != 'e' && *position != 'E')
            continue;
        auto digits = position + 1;
        if (*digits == '+' || *digits == '-')
            ++digits;
        while (*digits == '0')
            ++digits;
        int count = 0;
        for (; digits.isDigit(); ++digits)
            ++count;
        if (count > longestExponent)
            return 0.0;
    }
    return text.getDoubleValue();
}

double readNumber (const juce::var& value)
{
    return value.isString() ? readNumber (value.toString()) : (double) value;
}
}
