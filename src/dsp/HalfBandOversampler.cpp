/*
 * Does the oversampler's filtering. up() sends a stereo block through each octave in turn, and
 * each octave doubles the sample count into its own up buffers. down() walks the octaves in
 * reverse and halves the count at each step. It reads the shaped buffers, and the up buffers when
 * dry outputs are given, and writes into the octave below or into the caller's outputs. The
 * constructor designs each octave's coefficients and sizes its buffers, and reset() clears every
 * recursion state. A switch picks a kernel templated on the section count, so its loops unroll.
 */
#include "dsp/HalfBandOversampler.h"

#include <juce_dsp/juce_dsp.h>
#include <cstring>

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

using Float2 = float __attribute__ ((vector_size (8)));

// The allpass sections of one octave's chains, one step. Sections is a
// template argument so the loop unrolls and the states stay in registers.
template <int sections>
__attribute__ ((always_inline)) inline Float4 allpassChains (Float4 x, Float4* state, const Float4* coefficients) noexcept
{
    for (int n = 0; n < sections; ++n)
    {
        // With coefficient a this is a first-order allpass: y = a*x + s, then s becomes x - a*y.
        // Each section's output feeds the next, and at a steady level every section passes it with
        // gain 1.
        const Float4 y = coefficients[n] * x + state[n];
        state[n] = x - coefficients[n] * y;
        x = y;
    }
    return x;
}

// Packs two consecutive samples per channel as { left even, left odd, right even, right odd }, so
// the even sample feeds the direct chain and the odd one the delayed chain.
inline Float4 loadPairs (const float* left, const float* right) noexcept
{
    Float2 l, r;
    std::memcpy (&l, left, sizeof (l));
    std::memcpy (&r, right, sizeof (r));
    return __builtin_shufflevector (l, r, 0, 1, 2, 3);
}

template <int sections>
void upOctave (const float* sourceLeft, const float* sourceRight, float* targetLeft, float* targetRight, int count,
               Float4* stateInOut, const Float4* coefficients) noexcept
{
    // The states are copied into locals so the loop keeps them in registers and writes them back
    // once.
    Float4 state[sections];
    for (int n = 0; n < sections; ++n)
        state[n] = stateInOut[n];
    for (int i = 0; i < count; ++i)
    {
        // Each input feeds both chains of its channel. The direct output becomes sample 2i and the
        // delayed output 2i+1, so count samples in give 2 * count out.
        const Float4 x { sourceLeft[i], sourceLeft[i], sourceRight[i], sourceRight[i] };
        const Float4 y = allpassChains<sections> (x, state, coefficients);
        const Float2 l = __builtin_shufflevector (y, y, 0, 1), r = __builtin_shufflevector (y, y, 2, 3);
        std::memcpy (targetLeft + 2 * i, &l, sizeof (l));
        std::memcpy (targetRight + 2 * i, &r, sizeof (r));
    }
    for (int n = 0; n < sections; ++n)
        stateInOut[n] = state[n];
}

// Wet and dry side by side: two independent recursions keep the pipeline full.
template <int sections, bool withDry>
void downOctave (const float* const* in, float* const* out, int count, Float4* wetState, Float4& wetHeld,
                 Float4* dryState, Float4& dryHeld, const Float4* coefficients) noexcept
{
    Float4 wet[sections], dry[sections];
    for (int n = 0; n < sections; ++n)
    {
        wet[n] = wetState[n];
        dry[n] = dryState[n];
    }
    // Each output pairs the direct chain's current output with the delayed chain's output from one
    // step earlier. That earlier output also carries across calls through the held fields.
    Float4 wetLast = wetHeld, dryLast = dryHeld;
    for (int k = 0; k < count; ++k)
    {
        const Float4 wetY = allpassChains<sections> (loadPairs (in[0] + 2 * k, in[1] + 2 * k), wet, coefficients);
        // Lanes 1 and 3 of the last outputs move onto lanes 0 and 2, which become the left and
        // right results. The 0.5 keeps a steady level at gain 1: an input of 1 gives (1 + 1) * 0.5
        // = 1.
        const Float4 wetSum = (__builtin_shufflevector (wetLast, wetLast, 1, 1, 3, 3) + wetY) * 0.5f;
        out[0][k] = wetSum[0];
        out[1][k] = wetSum[2];
        wetLast = wetY;
        // Without dry, the dry states and held outputs are loaded and stored back unchanged.
        if constexpr (withDry)
        {
            const Float4 dryY = allpassChains<sections> (loadPairs (in[2] + 2 * k, in[3] + 2 * k), dry, coefficients);
            const Float4 drySum = (__builtin_shufflevector (dryLast, dryLast, 1, 1, 3, 3) + dryY) * 0.5f;
            out[2][k] = drySum[0];
            out[3][k] = drySum[2];
            dryLast = dryY;
        }
    }
    for (int n = 0; n < sections; ++n)
    {
        wetState[n] = wet[n];
        dryState[n] = dry[n];
    }
    wetHeld = wetLast;
    dryHeld = dryLast;
}

template <int sections>
void downOctave (bool withDry, const float* const* in, float* const* out, int count, Float4* wetState,
                 Float4& wetHeld, Float4* dryState, Float4& dryHeld, const Float4* coefficients) noexcept
{
    // Choosing the instantiation here keeps the dry test out of the per-sample loop.
    if (withDry)
        downOctave<sections, true> (in, out, count, wetState, wetHeld, dryState, dryHeld, coefficients);
    else
        downOctave<sections, false> (in, out, count, wetState, wetHeld, dryState, dryHeld, coefficients);
}
} // namespace

HalfBandOversampler::HalfBandOversampler (int numOctaves)
{
    // The count is limited to 1..maxOctaves, so factor() is 2, 4, 8 or 16. A request of 0 gives
    // one octave and 6 gives four.
    octaves.resize ((size_t) juce::jlimit (1, maxOctaves, numOctaves));
    for (size_t i = 0; i < octaves.size(); ++i)
    {
        auto& octave = octaves[i];
        // Only octave 0, which runs at the host rate, gets the narrow transition.
        const auto design = juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (
            i == 0 ? firstTransition : higherTransition, stopbandDb);
        // Each section holds one coefficient per chain, so an odd count rounds up. For example,
        // five coefficients give three sections, and the delayed chain's third slot keeps the
        // padding value.
        octave.sections = (design.alpha.size() + 1) / 2;
        jassert (octave.sections <= maxSections);
        // Filling with 1 first makes unused slots pass samples unchanged.
        octave.coefficients.fill (Float4 { 1.0f, 1.0f, 1.0f, 1.0f });
        // Alternate coefficients go to the direct and the delayed chain.
        for (int k = 0; k < design.alpha.size(); ++k)
        {
            const float a = (float) design.alpha[k];
            auto& lanes = octave.coefficients[(size_t) (k / 2)];
            // An even k goes to the direct lanes 0 and 2, an odd k to the delayed lanes 1 and 3,
            // with the same value for both channels.
            lanes[k % 2] = a;
            lanes[k % 2 + 2] = a;
        }
        // Octave i runs at 2^(i+1) times the host rate, so its buffers hold maxChunk << (i+1)
        // samples: 512 for octave 0, 4096 for octave 3.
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
        Float4* state = octave.upLanes.state.data();
        const Float4* coefficients = octave.coefficients.data();
        // The section count is fixed per octave, so this switch maps it onto an unrolled
        // instantiation.
        switch (octave.sections)
        {
            case 1: upOctave<1> (sourceLeft, sourceRight, targetLeft, targetRight, count, state, coefficients); break;
            case 2: upOctave<2> (sourceLeft, sourceRight, targetLeft, targetRight, count, state, coefficients); break;
            case 3: upOctave<3> (sourceLeft, sourceRight, targetLeft, targetRight, count, state, coefficients); break;
            case 4: upOctave<4> (sourceLeft, sourceRight, targetLeft, targetRight, count, state, coefficients); break;
            case 5: upOctave<5> (sourceLeft, sourceRight, targetLeft, targetRight, count, state, coefficients); break;
            case 6: upOctave<6> (sourceLeft, sourceRight, targetLeft, targetRight, count, state, coefficients); break;
            case 7: upOctave<7> (sourceLeft, sourceRight, targetLeft, targetRight, count, state, coefficients); break;
            default: upOctave<8> (sourceLeft, sourceRight, targetLeft, targetRight, count, state, coefficients); break;
        }
        // The next octave reads what this one wrote, at twice the count.
        sourceLeft = targetLeft;
        sourceRight = targetRight;
        count *= 2;
    }
}

void HalfBandOversampler::down (float* wetLeft, float* wetRight, float* dryLeft, float* dryRight,
                                int numSamples) noexcept
{
    // Dry output needs both pointers; one null pointer drops the dry path entirely.
    const bool withDry = dryLeft != nullptr && dryRight != nullptr;
    // count is the number of samples each octave writes. With three octaves and 100 host samples,
    // the top octave reads 800 and writes 400, then the next octaves write 200 and then 100.
    int count = numSamples << (int) (octaves.size() - 1);
    for (size_t i = octaves.size(); i-- > 0;)
    {
        auto& octave = octaves[i];
        // The dry signal comes down through the buffers up() filled, which
        // are no longer needed.
        const float* const in[] = { octave.shaped[0].data(), octave.shaped[1].data(), octave.up[0].data(),
                                    octave.up[1].data() };
        // Results land in the buffers of the octave below, whose up buffers are overwritten with
        // the dry signal. Octave 0 writes to the caller's outputs.
        float* const out[] = { i == 0 ? wetLeft : octaves[i - 1].shaped[0].data(),
                               i == 0 ? wetRight : octaves[i - 1].shaped[1].data(),
                               i == 0 ? dryLeft : octaves[i - 1].up[0].data(),
                               i == 0 ? dryRight : octaves[i - 1].up[1].data() };
        Float4* wet = octave.wetDown.state.data();
        Float4* dry = octave.dryDown.state.data();
        const Float4* c = octave.coefficients.data();
        auto& wetHeld = octave.wetDown.held;
        auto& dryHeld = octave.dryDown.held;
        switch (octave.sections)
        {
            case 1: downOctave<1> (withDry, in, out, count, wet, wetHeld, dry, dryHeld, c); break;
            case 2: downOctave<2> (withDry, in, out, count, wet, wetHeld, dry, dryHeld, c); break;
            case 3: downOctave<3> (withDry, in, out, count, wet, wetHeld, dry, dryHeld, c); break;
            case 4: downOctave<4> (withDry, in, out, count, wet, wetHeld, dry, dryHeld, c); break;
            case 5: downOctave<5> (withDry, in, out, count, wet, wetHeld, dry, dryHeld, c); break;
            case 6: downOctave<6> (withDry, in, out, count, wet, wetHeld, dry, dryHeld, c); break;
            case 7: downOctave<7> (withDry, in, out, count, wet, wetHeld, dry, dryHeld, c); break;
            default: downOctave<8> (withDry, in, out, count, wet, wetHeld, dry, dryHeld, c); break;
        }
        count /= 2;
    }
}
