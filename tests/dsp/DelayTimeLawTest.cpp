#include "dsp/DelaySyncTable.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace DelayTimeLawTestFile
{
TEST (DelayTimeLaw, KnobModeAndTempoGiveTheDelaySeconds)
{
    const struct { float knob; bool synced; float maxSeconds, tempo, expected; } cases[] = {
        // free: 30 ms to the effect's maximum, geometric in between, never above 4 s
        { 0.0f, false, 4.0f, 120.0f, 0.03f },
        { 1.0f, false, 4.0f, 120.0f, 4.0f },
        { 1.0f, false, 1.0f, 120.0f, 1.0f },
        { 0.5f, false, 4.0f, 120.0f, std::sqrt (0.03f * 4.0f) },
        { 0.5f, false, 1.0f, 120.0f, std::sqrt (0.03f * 1.0f) },
        { 1.5f, false, 4.0f, 120.0f, 4.0f },
        // synced at 120 bpm
        { 0.0f, true, 4.0f, 120.0f, 0.0625f }, // 1/32
        { 0.25f, true, 4.0f, 120.0f, 0.125f }, // 1/16
        { 0.5f, true, 4.0f, 120.0f, 0.25f },   // 1/8
        { 0.75f, true, 4.0f, 120.0f, 0.5f },   // 1/4
        { 0.8f, true, 4.0f, 120.0f, 79.98f / 120.0f }, // 1/2 triplet
        { 1.0f, true, 4.0f, 120.0f, 1.0f },    // 1/2
        { 0.99f, true, 4.0f, 120.0f, 1.0f },
        { 1.1f, true, 4.0f, 120.0f, 2.0f },    // 1/1, just past the top
        // no host tempo counts as 120 bpm
        { 0.5f, true, 4.0f, 0.0f, 0.25f },
        { 0.5f, true, 4.0f, -30.0f, 0.25f },
        // limits: 30 ms .. 4 s, and knobs outside the table give the shortest time
        { 0.0f, true, 4.0f, 300.0f, 0.03f },
        { 1.0f, true, 4.0f, 30.0f, 4.0f },
        { 1.0f, true, 4.0f, 20.0f, 4.0f },
        { 1.2f, true, 4.0f, 120.0f, 0.03f },
        { -0.1f, true, 4.0f, 120.0f, 0.03f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (delaySeconds (c.knob, c.synced, c.maxSeconds, c.tempo), c.expected, 1.0e-5f * c.expected)
            << (c.synced ? "synced" : "free") << " knob " << c.knob << " max " << c.maxSeconds << " at " << c.tempo << " bpm";
}

TEST (DelayTimeLaw, SyncIndexTruncatesTowardZero)
{
    const struct { float knob; int index; } cases[] = {
        { 0.0f, 13 }, { 0.01f, 12 }, { 0.5f, 7 }, { 0.99f, 1 }, { 1.0f, 1 },
        { 1.1f, 0 },  // -0.2 truncates to 0, floor would give -1
        { 1.2f, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (syncIndexForKnob (c.knob), c.index) << "knob " << c.knob;
}

TEST (DelayTimeGlide, HalvesTheDistanceInAbout80ms)
{
    const struct { float sampleRate; int samples; float expected; } cases[] = {
        { 44100.0f, 3528, 0.5f },
        { 48000.0f, 3840, 0.5f },
        { 1000.0f, 80, 0.5f },
        { 10.0f, 1, 0.693147f }, // under one sample per 80 ms the step is ln 2 per sample
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        DelayTimeGlide glide;
        glide.setSampleRate (c.sampleRate);
        glide.jumpTo (0.0f);
        std::vector<float> out ((size_t) c.samples);
        glide.fill (1.0f, out.data(), c.samples);
        EXPECT_NEAR (out.back(), c.expected, 0.005f);
        for (size_t i = 1; i < out.size(); ++i)
            EXPECT_GT (out[i], out[i - 1]);
        EXPECT_EQ (glide.getCurrent(), out.back());
    }
}

TEST (DelayTimeGlide, ContinuesAcrossBlocks)
{
    DelayTimeGlide whole, split;
    whole.jumpTo (0.1f);
    split.jumpTo (0.1f);
    std::vector<float> a (512), b (512);
    whole.fill (2.0f, a.data(), 512);
    split.fill (2.0f, b.data(), 200);
    split.fill (2.0f, b.data() + 200, 312);
    EXPECT_EQ (a, b);
}

// The glide keeps closing in until it is within a microsecond of the time,
// at any rate, instead of stopping where its steps round away to nothing.
TEST (DelayTimeGlide, ArrivesAtTheTargetAndSaysSo)
{
    const struct { float sampleRate, from, to; } cases[] = {
        { 48000.0f, 0.35f, 0.6f }, { 44100.0f, 4.0f, 0.03f }, { 192000.0f, 0.03f, 3.99f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        DelayTimeGlide glide;
        glide.setSampleRate (c.sampleRate);
        glide.jumpTo (c.from);
        EXPECT_FALSE (glide.hasReached (c.to));

        // 40 halvings take any distance here far below a microsecond; the
        // glide runs block by block, as the delays drive it.
        std::vector<float> out ((size_t) (40 * 0.08f * c.sampleRate));
        for (size_t start = 0; start < out.size(); start += 512)
            glide.fill (c.to, out.data() + start, (int) std::min<size_t> (512, out.size() - start));
        EXPECT_TRUE (glide.hasReached (c.to));
        EXPECT_NEAR (out.back(), c.to, 1.0e-6f);
    }
}

// Settled on the target, the block is the target itself, with no
// anti-denormal offset creeping in.
TEST (DelayTimeGlide, OnTargetFillsAConstantBlock)
{
    for (float value : { 0.0f, 0.25f, 3.0f })
    {
        DelayTimeGlide glide;
        glide.setSampleRate (44100.0f);
        glide.jumpTo (value);
        std::vector<float> out (64, -1.0f);
        glide.fill (value, out.data(), 64);
        EXPECT_EQ (out, std::vector<float> (64, value));
        EXPECT_EQ (glide.getCurrent(), value);
    }
}

} // namespace DelayTimeLawTestFile
