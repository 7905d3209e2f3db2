#pragma once

#include "dsp/RampedValue.h"

#include <array>

// One second-order Linkwitz-Riley split: two cascaded first-order low-passes
// give the low output, and the high output is a first-order allpass minus that
// low-pass, so low + high is exactly the allpass and the pair sums flat.
//
// The frequency glides linearly in Hz, one step per block; the coefficients
// follow once per block, or in short runs through the block while gliding. A section keeps the memories of two
// channels, which share its coefficients.
class CrossoverSection
{
public:
    static constexpr double glideSeconds = 0.0008;
    static constexpr int maxChannels = 2;

    CrossoverSection() noexcept;

    // Any thread.
    void setFrequency (float hz) noexcept { frequencySmoother.setValue (hz); }
    float getTargetFrequency() const noexcept { return frequencySmoother.getTargetValue(); }

    // Prepare time: new glide length, the frequency jumps to its target and
    // the memories are cleared, since a state from another rate would click.
    void prepare (float newSampleRate) noexcept;

    // Audio thread.
    void reset() noexcept { memories.fill ({}); }

    // One block's step of the glide, with the coefficients to match. Silent
    // blocks take it too, so a change made before the audio starts (a session
    // loading while the host idles) has finished gliding when it does.
    void advanceGlide() noexcept;

    // The same step, spread over the block: returns whether the coefficients
    // move in this block; then setGlidePosition (0..1] sets them that far
    // from where the last block ended, 1 being exactly where advanceGlide
    // would have put them.
    bool beginGlideStep() noexcept;
    void setGlidePosition (float fraction) noexcept;

    // Whether every memory of both channels is within +-level of zero.
    bool memoriesWithin (float level) const noexcept;

    // The first channel alone. low and high must not overlap the input or each other.
    void process (const float* input, float* low, float* high, int numSamples) noexcept;

    // A section's coefficients and memories held in locals for one block, so
    // several sections can run in one loop without reloading through memory.
    // Value is float for one channel, or Float4 (Float8 in AVX2 code) for
    // several channels (or sections) side by side, one per lane.
    template <typename Value>
    struct Filter
    {
        Value a, g, s1, s2, s3;

        // withOffsets = false leaves the offsets out. Where a memory is 2^-58
        // or more in size, adding 1e-25 rounds back to the same float (the
        // offset is under half a step there), so both forms give the same
        // bits while every memory stays that far from zero; a caller that
        // leaves them out checks that (offsetVanishesFrom).
        template <bool withOffsets = true>
        __attribute__ ((always_inline)) void processSample (const Value& x, Value& low, Value& high) noexcept
        {
            const Value v = x - a * s1;
            const Value allpass = a * v + s1;
            s1 = v;

            const Value u1 = g * (x - s2);
            const Value y1 = s2 + u1;
            s2 = y1 + u1;

            const Value u2 = g * (y1 - s3);
            const Value y2 = s3 + u2;
            s3 = y2 + u2;

            // The tiny offsets keep the recursions out of denormals.
            if constexpr (withOffsets)
            {
                s1 += 1.0e-25f;
                s2 += 1.0e-25f;
                s3 += 1.0e-25f;
            }

            low = y2;
            high = allpass - y2;
        }
    };

    // How far from zero every memory must stay for processSample<false>.
    static constexpr float offsetVanishesFrom = 0x1p-58f;

    using BlockFilter = Filter<float>;

    // Steps the glide and updates the coefficients, then hands out the first
    // channel's filter for this block; finishBlock stores its memories back.
    BlockFilter startBlock() noexcept;
    void finishBlock (const BlockFilter& filter) noexcept;

    // One channel's filter memories, for kernels that gather several channels
    // into one Filter<Float4> (after advanceGlide, with the coefficients below).
    struct Memories
    {
        float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f;
    };
    Memories& channelMemories (int channel) noexcept { return memories[(size_t) channel]; }

    // Read-only: the coefficients for vector kernels, all of it for tests.
    float getSampleRate() const noexcept { return sampleRate; }
    float getFrequency() const noexcept { return frequency; } // what the coefficients were computed for
    float getAllpassCoefficient() const noexcept { return a; }
    float getLowpassGain() const noexcept { return g; }

private:
    void updateCoefficients() noexcept;

    float sampleRate = 44100.0f;
    float frequency = 0.0f;
    float w = 0.0f;  // 2 pi frequency / sampleRate
    float a = 0.0f;  // first-order allpass coefficient
    float g = 0.0f;  // one-pole low-pass gain
    std::array<Memories, maxChannels> memories {};
    bool dirty = true; // coefficients are stale until the next block
    float glideFrom = 0.0f, glideTo = 0.0f;
    RampedValue frequencySmoother { 500.0f };
};
