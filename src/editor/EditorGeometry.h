#pragma once

#include <juce_graphics/juce_graphics.h>
#include <cmath>

// The layout arithmetic every panel shares: sizes are single-precision
// products of the window size, rounded to the nearest integer with ties to
// even, so that the same numbers come out at every size.
namespace EditorGeometry
{
    inline int nearest (float x) noexcept { return (int) std::nearbyint (x); }

    // Brightening moves each channel towards white, darkening towards black;
    // alpha is kept and the channels are truncated.
    inline juce::Colour brightened (juce::Colour c, float amount) noexcept
    {
        auto up = [amount] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) / (1.0f + amount)); };
        return juce::Colour (up (c.getRed()), up (c.getGreen()), up (c.getBlue()), c.getAlpha());
    }

    inline juce::Colour darkened (juce::Colour c, float amount) noexcept
    {
        auto down = [amount] (juce::uint8 v) { return (juce::uint8) ((float) v / (1.0f + amount)); };
        return juce::Colour (down (c.getRed()), down (c.getGreen()), down (c.getBlue()), c.getAlpha());
    }
}
