#include "effects/TremoloPan.h"

#include "dsp/Float4.h"
#include "dsp/SineOfPhase.h"

#include <algorithm>
#include <cmath>

namespace
{
// Fixed level of the voice against the dry signal: the level peaks at +2.3 dB.
constexpr float tremoloVoiceLevel = 1.3f;
// A Mod move reaches the level sample by sample over this long, so it never
// steps at a block start.
constexpr double depthGlideSeconds = 0.02;

float tremoloAtMostOne (float v) noexcept { return std::min (1.0f, v); }
Float4 tremoloAtMostOne (Float4 v) noexcept { return v < 1.0f ? v : Float4 { 1.0f, 1.0f, 1.0f, 1.0f }; }

// Scaling the raised sine up and clipping it at 1 flattens its top into a
// gate while keeping the edges smooth. Value is float, or Float4 for four
// samples at once with the same bits in each lane.
template <typename Value>
Value tremoloGatedLevel (Value sine, float square, float g) noexcept
{
    return tremoloVoiceLevel * (1.0f - g * tremoloAtMostOne (square * (0.5f * sine + 0.5f)));
}
} // namespace

TremoloPanKernel::TremoloPanKernel (float sampleRate)
{
    setSampleRate (sampleRate);
}

void TremoloPanKernel::setSampleRate (float sampleRate)
{
    depth.reset (sampleRate, depthGlideSeconds);
    squareness.reset (sampleRate, depthGlideSeconds);
}

void TremoloPanKernel::setKnob (int index, float value) noexcept
{
    switch (index)
    {
        // Even Mod 0 dips to 35 %: the effect never stands still.
        case 1: depth.setValue (std::pow (0.65f, 1.0f - value)); break;
        case 2: squareness.setValue (std::pow (4.0f, value)); break;
        default: break;
    }
}

// Nothing to clear: the level follows the LFO alone.
void TremoloPanKernel::clear() noexcept {}

void TremoloPanKernel::renderWet (const float* x, const float* phase, float* wet, int numSamples) noexcept
{
    fillSine (phase, wet, numSamples);
    applyLevel (x, wet, numSamples);
}

void TremoloPanKernel::renderWetPair (TremoloPanKernel& left, TremoloPanKernel& right, const float* const* x,
                                      const float* const* phase, float* const* wet, int numSamples) noexcept
{
    // Without Width both sides read the same phases, so one sine serves both.
    fillSine (phase[0], wet[0], numSamples);
    if (phase[1] == phase[0])
        std::copy (wet[0], wet[0] + numSamples, wet[1]);
    else
        fillSine (phase[1], wet[1], numSamples);
    left.applyLevel (x[0], wet[0], numSamples);
    right.applyLevel (x[1], wet[1], numSamples);
}

// The sines come first, in a loop of their own, four at a time; the last
// few through the same four-lane sine, so a block's length never changes a
// sample.
void TremoloPanKernel::fillSine (const float* phase, float* sine, int numSamples) noexcept
{
    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
        storeFloat4 (sine + i, sineOfPhase (loadFloat4 (phase + i)));
    if (i < numSamples)
    {
        float lanes[4] {};
        std::copy (phase + i, phase + numSamples, lanes);
        storeFloat4 (lanes, sineOfPhase (loadFloat4 (lanes)));
        std::copy (lanes, lanes + (numSamples - i), sine + i);
    }
}

void TremoloPanKernel::applyLevel (const float* x, float* sineToWet, int numSamples) noexcept
{
    const auto glide = depth.startBlock();
    depth.finishBlock (numSamples);
    // The shape glides too: a gate that squares up at once would click.
    const auto shape = squareness.startBlock();
    squareness.finishBlock (numSamples);
    if (! glide.isSteady() || ! shape.isSteady())
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float square = shape.at (i);
            const float level = square > 1.0f ? tremoloGatedLevel (sineToWet[i], square, glide.at (i))
                                               : tremoloVoiceLevel * (1.0f - glide.at (i) * (0.5f * sineToWet[i] + 0.5f));
            sineToWet[i] = level * x[i];
        }
        return;
    }
    const float g = glide.target();
    const float square = shape.target();

    if (square > 1.0f)
    {
        // Four at a time by hand: the compiler will not turn the clip's
        // comparison into vector code by itself.
        int i = 0;
        for (; i + 4 <= numSamples; i += 4)
            storeFloat4 (sineToWet + i, tremoloGatedLevel (loadFloat4 (sineToWet + i), square, g) * loadFloat4 (x + i));
        for (; i < numSamples; ++i)
            sineToWet[i] = tremoloGatedLevel (sineToWet[i], square, g) * x[i];
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
            sineToWet[i] = tremoloVoiceLevel * (1.0f - g * (0.5f * sineToWet[i] + 0.5f)) * x[i];
    }
}
