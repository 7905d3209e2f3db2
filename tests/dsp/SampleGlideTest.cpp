#include "dsp/SampleGlide.h"

#include <gtest/gtest.h>
#include <vector>

namespace SampleGlideTestFile
{
namespace
{
// The glide's values sample by sample, in blocks of the given sizes (cycled);
// the target moves to secondTarget at the block start at or after retargetAt.
std::vector<float> render (const std::vector<int>& blockSizes, int numSamples, int retargetAt, float secondTarget)
{
    SampleGlide glide (0.0f);
    glide.reset (1000.0, 0.1); // 100 samples
    glide.setValue (1.0f);
    std::vector<float> values;
    bool retargeted = false;
    for (size_t block = 0; (int) values.size() < numSamples; ++block)
    {
        if (! retargeted && (int) values.size() >= retargetAt)
        {
            glide.setValue (secondTarget);
            retargeted = true;
        }
        const int n = std::min (blockSizes[block % blockSizes.size()], numSamples - (int) values.size());
        const auto run = glide.startBlock();
        std::vector<float> chunk ((size_t) n);
        run.fill (chunk.data(), 0, n);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ (chunk[(size_t) i], run.at (i));
        values.insert (values.end(), chunk.begin(), chunk.end());
        glide.finishBlock (n);
    }
    return values;
}
} // namespace

TEST (SampleGlide, StepsEverySampleAndLandsExactlyWhateverTheBlocks)
{
    const auto single = render ({ 1 }, 300, 1000, 0.0f);
    // A straight line from 0 to exactly 1 over 100 samples, then resting.
    EXPECT_NEAR (single[0], 0.01f, 1.0e-6f);
    EXPECT_NEAR (single[49], 0.5f, 1.0e-6f);
    EXPECT_EQ (single[99], 1.0f);
    for (size_t i = 100; i < single.size(); ++i)
        ASSERT_EQ (single[i], 1.0f) << i;

    for (const auto& sizes : std::vector<std::vector<int>> { { 7 }, { 64 }, { 99, 1, 2 }, { 512 } })
        EXPECT_EQ (render (sizes, 300, 1000, 0.0f), single) << "first block " << sizes[0];
}

TEST (SampleGlide, ANewTargetGlidesOnFromWhereTheValueIs)
{
    // Half-way up, the target turns back to -1: no jump, a full-length glide down.
    const auto values = render ({ 10 }, 300, 50, -1.0f);
    EXPECT_NEAR (values[50] - values[49], (-1.0f - values[49]) / 100.0f, 1.0e-6f);
    EXPECT_EQ (values[149], -1.0f);
    EXPECT_EQ (values[299], -1.0f);
}
} // namespace SampleGlideTestFile
