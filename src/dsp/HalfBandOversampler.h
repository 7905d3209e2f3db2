#pragma once

#include "dsp/Float4.h"

#include <array>
#include <vector>

// Runs a stereo shaper at 2, 4, 8 or 16 times the rate, so the harmonics it
// makes above the host's Nyquist are filtered away before they can fold back
// as inharmonic tones. Each octave is a polyphase half-band low-pass made of
// two chains of first-order allpasses (elliptic, minimum phase): no latency
// is reported, the cost is a few samples of group delay, and a steady level
// passes with a gain of exactly 1.
// Both chains of both channels run side by side in the four lanes of one
// register, since each chain is a serial recursion on its own.
// The unshaped signal can come back down through a second set of the same
// filters, in the same loop, so a dry signal stays in phase with the shaped one.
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
    // numSamples <= maxChunk host samples in, numSamples * factor() out in
    // upsampled (channel), which stays the unshaped signal.
    void up (const float* left, const float* right, int numSamples) noexcept;
    const float* upsampled (int channel) const noexcept { return octaves.back().up[(size_t) channel].data(); }
    // Where the shaper writes its output, numSamples * factor() per channel.
    float* shaped (int channel) noexcept { return octaves.back().shaped[(size_t) channel].data(); }
    // shaped () back to the host rate into wet, and, where dry is not null,
    // upsampled () too into dry.
    void down (float* wetLeft, float* wetRight, float* dryLeft, float* dryRight, int numSamples) noexcept;

private:
    static constexpr int maxSections = 8;

    // The two chains of an octave in lanes { left direct, left delayed,
    // right direct, right delayed }. A shorter chain is padded with
    // coefficient 1, which passes the input unchanged while its state stays 0.
    struct Lanes
    {
        std::array<Float4, maxSections> state {};
        Float4 held {}; // down only: the delayed chains' last outputs
    };

    struct Octave
    {
        std::array<Float4, maxSections> coefficients {};
        int sections = 0;
        Lanes upLanes, wetDown, dryDown;
        // At this octave's (higher) rate: what up() made, and the shaped
        // signal on its way down.
        std::array<std::vector<float>, 2> up, shaped;
    };

    std::vector<Octave> octaves;
};
