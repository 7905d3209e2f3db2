#include "effects/ModulationTestRig.h"

// Freq Shift reads its carrier every fifth sample and Pitch Shift works its
// read places out a chunk ahead, eight or four at a time. How the host cuts
// the stream into blocks must not change a bit of either, at the rates most
// sessions run. (Freq Shift's feedback loop is one block long by design, so
// it runs without feedback here.)
namespace ShiftBlockingTestFile
{
using namespace ModulationRig;

TEST (ShiftBlocking, RaggedBlocksGiveTheSameBitsAsWholeBlocks)
{
    constexpr int freqShift = 13, pitchShift = 14;
    const struct { int type; Knobs knobs; bool button1; } cases[] = {
        { freqShift, { 0.7f, 0.6f, 0.0f, 0.5f, 0.8f }, false },
        { pitchShift, { 0.8f, 0.6f, 0.5f, 0.8f, 0.0f }, false },
        { pitchShift, { 0.3f, 0.0f, 0.5f, 1.0f, 0.0f }, true }, // Detune, no Offset
    };
    const Stereo input { noise (30000, 51), noise (30000, 52) };
    for (double rate : { 48000.0, 96000.0 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "type " << c.type << " at " << rate);
            auto whole = makeSettled (c.type, c.knobs, c.button1, rate);
            auto ragged = makeSettled (c.type, c.knobs, c.button1, rate);
            // The same first block for both, so the wet signal's start-up fade is identical.
            run (*whole, both (constant (512, 0.0f)));
            run (*ragged, both (constant (512, 0.0f)));
            const auto expected = run (*whole, input, { 512 });
            // Sizes on and around the carrier's interval, the vector widths
            // and the 64-sample chunks.
            const auto actual = run (*ragged, input, { 1, 3, 5, 7, 63, 64, 65, 130, 700 });
            ASSERT_NE (expected.left, input.left);
            for (size_t i = 0; i < input.left.size(); ++i)
            {
                ASSERT_EQ (actual.left[i], expected.left[i]) << "sample " << i;
                ASSERT_EQ (actual.right[i], expected.right[i]) << "sample " << i;
            }
        }
}
} // namespace ShiftBlockingTestFile
