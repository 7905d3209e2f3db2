#include "dsp/HalfBandOversampler.h"

#include <juce_dsp/juce_dsp.h>

namespace
{
// The first octave separates the audio band from its mirror image just above
// the host's Nyquist, so its transition is narrow: from 0.45 to 0.55 of the
// host rate (19.8 to 24.3 kHz at 44.1 kHz). The octaves above it only have to
// keep clear of what would fold back into the audio band, and can be wide
// and cheap. 80 dB down leaves anything that does fold back far below the
// distortion it came from.
constexpr float firstTransition = 0.05f;
constexpr float higherTransition = 0.2f;
constexpr float stopbandDb = -80.0f;

__attribute__ ((always_inline)) inline Float4 allpassChains (Float4 x, std::array<Float4, 8>& state,
                                                             const std::array<Float4, 8>& coefficients,
                                                             int sections) noexcept
{
    for (int n = 0; n < sections; ++n)
    {
        const Float4 y = coefficients[(size_t) n] * x + state[(size_t) n];
        state[(size_t) n] = x - coefficients[(size_t) n] * y;
        x = y;
    }
    return x;
}
} // namespace

HalfBandOversampler::HalfBandOversampler (int numOctaves)
{
    octaves.resize ((size_t) juce::jlimit (1, maxOctaves, numOctaves));
    for (size_t i = 0; i < octaves.size(); ++i)
    {
        auto& octave = octaves[i];
        const auto design = juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (
            i == 0 ? firstTransition : higherTransition, stopbandDb);
        octave.sections = (design.alpha.size() + 1) / 2;
        jassert (octave.sections <= maxSections);
        octave.coefficients.fill (Float4 { 1.0f, 1.0f, 1.0f, 1.0f });
        // Alternate coefficients go to the direct and the delayed chain.
        for (int k = 0; k < design.alpha.size(); ++k)
        {
            const float a = (float) design.alpha[k];
            auto& lanes = octave.coefficients[(size_t) (k / 2)];
            lanes[k % 2] = a;
            lanes[k % 2 + 2] = a;
        }
        for (auto* buffers : { &octave.up, &octave.shaped })
            for (auto& channel : *buffers)
                channel.assign ((size_t) maxChunk << (i + 1), 0.0f);
    }
}

void HalfBandOversampler::reset() noexcept
{
    for (auto& octave : octaves)
        for (Lanes* lanes : { &octave.upLanes, &octave.wetDown, &octave.dryDown })
            *lanes = Lanes {};
}

void HalfBandOversampler::up (const float* left, const float* right, int numSamples) noexcept
{
    const float* sourceLeft = left;
    const float* sourceRight = right;
    int count = numSamples;
    for (auto& octave : octaves)
    {
        float* targetLeft = octave.up[0].data();
        float* targetRight = octave.up[1].data();
        auto state = octave.upLanes.state;
        for (int i = 0; i < count; ++i)
        {
            const Float4 x { sourceLeft[i], sourceLeft[i], sourceRight[i], sourceRight[i] };
            const Float4 y = allpassChains (x, state, octave.coefficients, octave.sections);
            targetLeft[2 * i] = y[0];
            targetLeft[2 * i + 1] = y[1];
            targetRight[2 * i] = y[2];
            targetRight[2 * i + 1] = y[3];
        }
        octave.upLanes.state = state;
        sourceLeft = targetLeft;
        sourceRight = targetRight;
        count *= 2;
    }
}

void HalfBandOversampler::down (float* wetLeft, float* wetRight, float* dryLeft, float* dryRight,
                                int numSamples) noexcept
{
    const bool withDry = dryLeft != nullptr && dryRight != nullptr;
    int count = numSamples << (int) (octaves.size() - 1);
    for (size_t i = octaves.size(); i-- > 0;)
    {
        auto& octave = octaves[i];
        // The dry signal comes down through the buffers up() filled, which
        // are no longer needed.
        const float* wetInLeft = octave.shaped[0].data();
        const float* wetInRight = octave.shaped[1].data();
        const float* dryInLeft = octave.up[0].data();
        const float* dryInRight = octave.up[1].data();
        float* wetOutLeft = i == 0 ? wetLeft : octaves[i - 1].shaped[0].data();
        float* wetOutRight = i == 0 ? wetRight : octaves[i - 1].shaped[1].data();
        float* dryOutLeft = i == 0 ? dryLeft : octaves[i - 1].up[0].data();
        float* dryOutRight = i == 0 ? dryRight : octaves[i - 1].up[1].data();

        auto wet = octave.wetDown;
        auto dry = octave.dryDown;
        for (int k = 0; k < count; ++k)
        {
            const Float4 wetIn { wetInLeft[2 * k], wetInLeft[2 * k + 1], wetInRight[2 * k], wetInRight[2 * k + 1] };
            const Float4 wetY = allpassChains (wetIn, wet.state, octave.coefficients, octave.sections);
            wetOutLeft[k] = (wet.held[1] + wetY[0]) * 0.5f;
            wetOutRight[k] = (wet.held[3] + wetY[2]) * 0.5f;
            wet.held = wetY;
            if (withDry)
            {
                const Float4 dryIn { dryInLeft[2 * k], dryInLeft[2 * k + 1], dryInRight[2 * k], dryInRight[2 * k + 1] };
                const Float4 dryY = allpassChains (dryIn, dry.state, octave.coefficients, octave.sections);
                dryOutLeft[k] = (dry.held[1] + dryY[0]) * 0.5f;
                dryOutRight[k] = (dry.held[3] + dryY[2]) * 0.5f;
                dry.held = dryY;
            }
        }
        octave.wetDown = wet;
        octave.dryDown = dry;
        count /= 2;
    }
}
