#include "params/StrictUtf8.h"

namespace StrictUtf8
{
namespace
{
bool inRange (unsigned char byte, unsigned char low, unsigned char high) noexcept
{
    return byte >= low && byte <= high;
}
} // namespace

bool isValid (const char* text, std::size_t size) noexcept
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (text);
    std::size_t i = 0;
    while (i < size)
    {
        const unsigned char lead = bytes[i];
        if (lead == 0)
            return false;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        // The allowed range of the second byte is what rules out overlong
        // forms (after 0xE0 and 0xF0), surrogates (after 0xED) and code
        // points beyond U+10FFFF (after 0xF4); later bytes are plain
        // continuation bytes.
        std::size_t length = 0;
        unsigned char secondLow = 0x80, secondHigh = 0xBF;
        if (inRange (lead, 0xC2, 0xDF))
            length = 2;
        else if (lead == 0xE0)
            length = 3, secondLow = 0xA0;
        else if (lead == 0xED)
            length = 3, secondHigh = 0x9F;
        else if (inRange (lead, 0xE1, 0xEF))
            length = 3;
        else if (lead == 0xF0)
            length = 4, secondLow = 0x90;
        else if (lead == 0xF4)
            length = 4, secondHigh = 0x8F;
        else if (inRange (lead, 0xF1, 0xF3))
            length = 4;
        else
            return false;

        if (size - i < length || ! inRange (bytes[i + 1], secondLow, secondHigh))
            return false;
        for (std::size_t k = 2; k < length; ++k)
            if (! inRange (bytes[i + k], 0x80, 0xBF))
                return false;
        i += length;
    }
    return true;
}
}
