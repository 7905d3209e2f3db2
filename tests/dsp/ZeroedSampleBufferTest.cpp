#include "dsp/ZeroedSampleBuffer.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <utility>

namespace ZeroedSampleBufferTestFile
{
bool allZero (const ZeroedSampleBuffer& buffer)
{
    return std::all_of (buffer.data(), buffer.data() + buffer.size(), [] (float x) { return x == 0.0f; });
}

// Heap-sized and mapped sizes alike: every allocation reads as silence, even
// where the one before it was written all over, and a move hands the
// samples on without copying or freeing them twice.
TEST (ZeroedSampleBuffer, EveryAllocationStartsSilentAndMovesHandOver)
{
    for (std::size_t size : { std::size_t { 1 }, std::size_t { 1000 }, std::size_t { 16383 }, std::size_t { 16384 },
                              std::size_t { 1 } << 20 })
    {
        ZeroedSampleBuffer buffer;
        buffer.allocate (size);
        ASSERT_EQ (buffer.size(), size);
        EXPECT_TRUE (allZero (buffer)) << size;

        std::fill (buffer.data(), buffer.data() + size, 0.25f);
        buffer[size - 1] = -1.0f;
        buffer.allocate (size);
        EXPECT_TRUE (allZero (buffer)) << size;

        buffer[size / 2] = 3.0f;
        ZeroedSampleBuffer moved (std::move (buffer));
        EXPECT_EQ (buffer.size(), 0u);
        EXPECT_EQ (buffer.data(), nullptr);
        ASSERT_EQ (moved.size(), size);
        EXPECT_EQ (moved[size / 2], 3.0f);

        ZeroedSampleBuffer assigned;
        assigned.allocate (7);
        assigned = std::move (moved);
        EXPECT_EQ (assigned[size / 2], 3.0f);
    }

    ZeroedSampleBuffer empty;
    empty.allocate (0);
    EXPECT_EQ (empty.size(), 0u);
    EXPECT_EQ (empty.data(), nullptr);
}
} // namespace ZeroedSampleBufferTestFile
