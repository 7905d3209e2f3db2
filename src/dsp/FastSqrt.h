#pragma once

#include <cstdint>
#include <cstring>

// Bit-level square root: halve the exponent by shifting the IEEE-754 bits.
// Exact at every power of 4 and 0.75 at 0.5; every pan and dry/wet law uses
// it, so a centred control has gain 0.75 on each side. fastSqrt(0) is a tiny
// positive number (about 8.1e-20), never 0.
inline float fastSqrt (float x) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    bits = (bits >> 1) + 0x1FC00000u;
    float result;
    std::memcpy (&result, &bits, sizeof result);
    return result;
}
