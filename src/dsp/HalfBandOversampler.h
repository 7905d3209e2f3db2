#pragma once

#include <array>
#include <vector>

// Runs a shaper at 2, 4, 8 or 16 times the rate, so the harmonics it makes
// above the host's Nyquist are filtered away before they can fold back as
// inharmonic tones. Each octave is a polyphase half-band low-pass made of two
// chains of first-order allpasses (elliptic, minimum phase): no latency is
// reported, the cost is a few samples of group delay, and a steady level
// passes with a gain of exactly 1.
// Work goes in chunks of at most maxChunk host samples, so the buffers are
// sized once, when the oversampler is made.
class HalfBandOversampler
{
public:
    static constexpr int maxChunk = 256;
    static constexpr int maxOctaves = 4;

    // Allocates; not on the audio thread.
    explicit HalfBandOversampler (int octaves);

    int factor() const noexcept { return 1 << (int) octaves.size(); }

    // Audio thread.
    void reset() noexcept;
    // numSamples <= maxChunk host samples in; numSamples * factor() samples
    // out, in a buffer of the oversampler's own that down() reads back.
    float* up (const float* input, int numSamples) noexcept;
    // The buffer up() returned, processed in place, back to the host rate.
    void down (float* output, int numSamples) noexcept;

private:
    // One allpass chain; the two of an octave run in parallel on alternate samples.
    struct Chain
    {
        static constexpr int maxSections = 8;
        std::array<float, maxSections> coefficients {};
        std::array<float, maxSections> state {};
        int sections = 0;

        float process (float x) noexcept;
    };

    struct Octave
    {
        Chain upDirect, upDelayed, downDirect, downDelayed;
        float downHeld = 0.0f; // the delayed chain's last output, summed one step late
        std::vector<float> samples; // at this octave's (higher) rate
    };

    std::vector<Octave> octaves;
};
