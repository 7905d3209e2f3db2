#include "bands/StereoWidth.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <algorithm>
#include <vector>

namespace StereoWidthTestFile
{
namespace
{
struct StereoBlock
{
    std::vector<float> left, right;
};

StereoBlock makeNoise (int numSamples, juce::int64 seed)
{
    juce::Random random (seed);
    StereoBlock block { std::vector<float> ((size_t) numSamples), std::vector<float> ((size_t) numSamples) };
    for (size_t i = 0; i < block.left.size(); ++i)
    {
        block.left[i] = random.nextFloat() * 2.0f - 1.0f;
        block.right[i] = random.nextFloat() * 2.0f - 1.0f;
    }
    return block;
}

StereoBlock process (StereoWidth& width, StereoBlock block)
{
    width.process (block.left.data(), block.right.data(), (int) block.left.size());
    return block;
}

// Left' = same * L + cross * R and Right' = same * R + cross * L, the M/S
// matrix written out.
void expectMix (const StereoBlock& in, const StereoBlock& out, double same, double cross, double tolerance)
{
    for (size_t i = 0; i < in.left.size(); ++i)
    {
        ASSERT_NEAR (out.left[i], same * in.left[i] + cross * in.right[i], tolerance) << "sample " << i;
        ASSERT_NEAR (out.right[i], same * in.right[i] + cross * in.left[i], tolerance) << "sample " << i;
    }
}

constexpr int rampBlocks = 22; // floor (44110 * 0.0005)

StereoBlock lastOf (const StereoBlock& block)
{
    return { { block.left.back() }, { block.right.back() } };
}
} // namespace

TEST (StereoWidth, KnobAtHalfPassesBitIdentical)
{
    const auto in = makeNoise (512, 3);

    // Make sure the data is such that an M/S round trip at w = 1 would show.
    bool roundTripChangesBits = false;
    for (size_t i = 0; i < in.left.size(); ++i)
        roundTripChangesBits |= 0.5f * (in.left[i] + in.right[i]) + 0.5f * (in.left[i] - in.right[i]) != in.left[i];
    ASSERT_TRUE (roundTripChangesBits);

    StereoWidth fresh;
    const auto freshOut = process (fresh, in);
    EXPECT_EQ (freshOut.left, in.left);
    EXPECT_EQ (freshOut.right, in.right);

    StereoWidth setToHalf;
    setToHalf.setWidth (0.5f);
    const auto halfOut = process (setToHalf, in);
    EXPECT_EQ (halfOut.left, in.left);
    EXPECT_EQ (halfOut.right, in.right);
}

TEST (StereoWidth, SettledWidthGivesTheMidSideMix)
{
    const struct { float knob; double same, cross; } cases[] = {
        { 0.0f, 0.5, 0.5 },                                      // mono: (L + R) / 2 on both
        { 0.25f, (1.0 + 0.4975) / 2.0, (1.0 - 0.4975) / 2.0 },   // w = 0.4975, mid gain stays 1/2
        { 0.51f, 1.0, (1.0 - 1.0149) / (1.0 + 1.0149) },         // w = 1.0149, normalised by w + 1
        { 0.8f, 1.0, (1.0 - 1.592) / (1.0 + 1.592) },
        { 1.0f, 1.0, -0.99 / 2.99 },                             // L' = L - 0.331 R
    };
    const auto in = makeNoise (256, 7);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.knob);

        // Reached by the ramp, block by block...
        StereoWidth ramped;
        ramped.setWidth (c.knob);
        for (int block = 0; block < rampBlocks; ++block)
            process (ramped, makeNoise (16, block));
        expectMix (in, process (ramped, in), c.same, c.cross, 2.0e-6);

        // ...or at once, as after prepare.
        StereoWidth jumped;
        jumped.setWidth (c.knob);
        jumped.resetSmoother();
        expectMix (in, process (jumped, in), c.same, c.cross, 2.0e-6);
    }
}

// Each step glides through its block, so a block ends on the step's width.
TEST (StereoWidth, RampTakes22BlocksEachWayThenBypassesAgain)
{
    // L = 1, R = 0 reads the cross gain (1 - w) / (1 + w) straight off R'.
    const StereoBlock impulse { std::vector<float> (8, 1.0f), std::vector<float> (8, 0.0f) };
    const auto crossAt = [] (double w) { return (1.0 - w) / (1.0 + w); };

    StereoWidth width;
    width.setWidth (1.0f);
    for (int block = 1; block <= rampBlocks + 2; ++block)
    {
        SCOPED_TRACE (block);
        const double w = 1.0 + 0.99 * std::min (block, rampBlocks) / rampBlocks;
        expectMix (lastOf (impulse), lastOf (process (width, impulse)), 1.0, crossAt (w), 1.0e-5);
    }

    width.setWidth (0.5f);
    for (int block = 1; block <= rampBlocks; ++block)
    {
        SCOPED_TRACE (block);
        const double w = 1.99 - 0.99 * block / rampBlocks;
        expectMix (lastOf (impulse), lastOf (process (width, impulse)), 1.0, crossAt (w), 1.0e-5);
    }

    const auto in = makeNoise (512, 5);
    const auto out = process (width, in);
    EXPECT_EQ (out.left, in.left);
    EXPECT_EQ (out.right, in.right);
}

} // namespace StereoWidthTestFile
