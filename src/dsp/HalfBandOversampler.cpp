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
} // namespace

HalfBandOversampler::HalfBandOversampler (int numOctaves)
{
    octaves.resize ((size_t) juce::jlimit (1, maxOctaves, numOctaves));
    for (size_t i = 0; i < octaves.size(); ++i)
    {
        auto& octave = octaves[i];
        const auto design = juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (
            i == 0 ? firstTransition : higherTransition, stopbandDb);
        // Alternate coefficients go to the two chains.
        for (int k = 0; k < design.alpha.size(); ++k)
        {
            for (Chain* chain : { k % 2 == 0 ? &octave.upDirect : &octave.upDelayed,
                                  k % 2 == 0 ? &octave.downDirect : &octave.downDelayed })
            {
                jassert (chain->sections < Chain::maxSections);
                chain->coefficients[(size_t) chain->sections++] = (float) design.alpha[k];
            }
        }
        octave.samples.assign ((size_t) maxChunk << (i + 1), 0.0f);
    }
}

void HalfBandOversampler::reset() noexcept
{
    for (auto& octave : octaves)
    {
        for (Chain* chain : { &octave.upDirect, &octave.upDelayed, &octave.downDirect, &octave.downDelayed })
            chain->state.fill (0.0f);
        octave.downHeld = 0.0f;
    }
}

inline float HalfBandOversampler::Chain::process (float x) noexcept
{
    for (int n = 0; n < sections; ++n)
    {
        const float y = coefficients[(size_t) n] * x + state[(size_t) n];
        state[(size_t) n] = x - coefficients[(size_t) n] * y;
        x = y;
    }
    return x;
}

float* HalfBandOversampler::up (const float* input, int numSamples) noexcept
{
    const float* source = input;
    int count = numSamples;
    for (auto& octave : octaves)
    {
        float* target = octave.samples.data();
        Chain direct = octave.upDirect, delayed = octave.upDelayed;
        for (int i = 0; i < count; ++i)
        {
            target[2 * i] = direct.process (source[i]);
            target[2 * i + 1] = delayed.process (source[i]);
        }
        octave.upDirect.state = direct.state;
        octave.upDelayed.state = delayed.state;
        source = target;
        count *= 2;
    }
    return octaves.back().samples.data();
}

void HalfBandOversampler::down (float* output, int numSamples) noexcept
{
    int count = numSamples << (int) (octaves.size() - 1);
    for (size_t i = octaves.size(); i-- > 0;)
    {
        auto& octave = octaves[i];
        const float* source = octave.samples.data();
        float* target = i == 0 ? output : octaves[i - 1].samples.data();
        Chain direct = octave.downDirect, delayed = octave.downDelayed;
        float held = octave.downHeld;
        for (int k = 0; k < count; ++k)
        {
            const float directOut = direct.process (source[2 * k]);
            target[k] = (held + directOut) * 0.5f;
            held = delayed.process (source[2 * k + 1]);
        }
        octave.downDirect.state = direct.state;
        octave.downDelayed.state = delayed.state;
        octave.downHeld = held;
        count /= 2;
    }
}
