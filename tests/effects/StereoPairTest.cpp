#include "effects/ModulationTestRig.h"

// These effects run their two channels side by side in one pass, but no
// channel listens to the other: each side must come out exactly as if its
// own input were on both. A pass that mixed up the sides' states would let
// one channel's input leak into the other's output.
namespace StereoPairTestFile
{
using namespace ModulationRig;

TEST (StereoPair, EachSideHearsOnlyItsOwnInputAtEveryRateAndBlockSize)
{
    // Every knob well into its range: the Compressor compresses, Freq Shift
    // feeds back, the hicuts filter, the Delay repeats within the capture.
    const Knobs active { 0.6f, 0.8f, 0.7f, 0.6f, 0.8f };
    const struct { int type; Knobs knobs; } cases[] = {
        { 1, { 0.02f, 0.8f, 0.7f, 0.6f, 0.8f } }, // Delay
        { 5, active },                            // Chorus
        { 6, active },                            // Flanger
        { 7, active },                            // Phaser
        { 8, active },                            // Comb
        { 14, active },                           // Pitch Shift
        { 12, active },                           // Formant
        { 13, active },                           // Freq Shift
        { 15, active },                           // Clipper
        { 16, active },                           // Lofi
        { 17, active },                           // OverDrive
        { 18, active },                           // Compressor
    };
    const auto a = noise (6000, 31), b = noise (6000, 32, 0.9f);

    // A host's fixed block (Freq Shift's feedback loop is one block long and
    // restarts whenever the length changes) and ragged ones.
    const std::vector<int> blockPatterns[] = { { 480 }, { 1, 63, 333, 700 } };
    for (double rate : { 48000.0, 96000.0 })
        for (const auto& hostBlocks : blockPatterns)
            for (const auto& c : cases)
            {
                SCOPED_TRACE (testing::Message() << "type " << c.type << " at " << rate << ", first block " << hostBlocks[0]);
                auto pair = makeSettled (c.type, c.knobs, false, rate);
                auto leftAlone = makeSettled (c.type, c.knobs, false, rate);
                auto rightAlone = makeSettled (c.type, c.knobs, false, rate);

                const auto mixed = run (*pair, { a, b }, hostBlocks);
                const auto onlyA = run (*leftAlone, both (a), hostBlocks);
                const auto onlyB = run (*rightAlone, both (b), hostBlocks);
                ASSERT_NE (mixed.left, a) << "the effect did nothing to the signal";
                for (size_t i = 0; i < a.size(); ++i)
                {
                    ASSERT_EQ (mixed.left[i], onlyA.left[i]) << "sample " << i;
                    ASSERT_EQ (mixed.right[i], onlyB.right[i]) << "sample " << i;
                }
            }
}
} // namespace StereoPairTestFile
