#include "effects/ModulationTestRig.h"

// The modulation effects work out their sweeps a chunk ahead of the signal
// and render both channels in one pass. Neither may be heard: how the host
// cuts the stream into blocks, and whether a channel runs alone or beside
// its partner, must not change a single bit.
namespace ModulationBlockingTestFile
{
using namespace ModulationRig;

namespace
{
struct BlockingCase
{
    int type;
    Knobs knobs; // Rate, Mod, third knob, fourth knob, D/W
};

// Fast, deep sweeps with strong feedback, where the read moves most and the
// Comb's reads turn partly linear.
const BlockingCase blockingCases[] {
    { chorus, { 1.0f, 1.0f, 1.0f, 0.3f, 0.7f } },
    { flanger, { 1.0f, 1.0f, 0.9f, 0.3f, 0.7f } },
    { phaser, { 1.0f, 1.0f, 0.9f, 0.3f, 0.7f } },
    { comb, { 1.0f, 1.0f, 1.0f, 0.9f, 0.7f } },
    { tremoloPan, { 1.0f, 0.7f, 0.5f, 0.3f, 0.7f } },
};

std::vector<float> runMono (ZuFxProcessorBase& effect, std::vector<float> signal, int blockSize)
{
    juce::MidiBuffer midi;
    for (size_t start = 0; start < signal.size(); start += (size_t) blockSize)
    {
        float* channels[] = { signal.data() + start };
        juce::AudioBuffer<float> buffer (channels, 1, (int) std::min ((size_t) blockSize, signal.size() - start));
        effect.processBlock (buffer, midi);
    }
    return signal;
}
} // namespace

TEST (ModulationBlocking, RaggedBlocksGiveTheSameBitsAsWholeBlocks)
{
    const Stereo input { noise (24000, 21), noise (24000, 22) };
    for (const auto& c : blockingCases)
        for (bool width : { false, true })
        {
            auto whole = makeSettled (c.type, c.knobs, width);
            auto ragged = makeSettled (c.type, c.knobs, width);
            // The same first block for both, so the voice's start-up fade is identical.
            run (*whole, both (constant (512, 0.0f)));
            run (*ragged, both (constant (512, 0.0f)));
            const auto expected = run (*whole, input, { 512 });
            // Sizes on and around the chunk and vector lengths.
            const auto actual = run (*ragged, input, { 1, 3, 63, 64, 65, 130, 700 });
            for (size_t i = 0; i < input.left.size(); ++i)
            {
                ASSERT_EQ (actual.left[i], expected.left[i]) << "type " << c.type << ", width " << width << ", sample " << i;
                ASSERT_EQ (actual.right[i], expected.right[i]) << "type " << c.type << ", width " << width << ", sample " << i;
            }
        }
}

TEST (ModulationBlocking, OneChannelAloneSoundsAsTheLeftOfAPair)
{
    const auto signal = noise (24000, 23);
    for (const auto& c : blockingCases)
    {
        auto pair = makeSettled (c.type, c.knobs, false);
        auto alone = makeSettled (c.type, c.knobs, false);
        run (*pair, both (constant (512, 0.0f)));
        runMono (*alone, constant (512, 0.0f), 512);
        const auto expected = run (*pair, both (signal), { 333 });
        const auto actual = runMono (*alone, signal, 333);
        for (size_t i = 0; i < signal.size(); ++i)
            ASSERT_EQ (actual[i], expected.left[i]) << "type " << c.type << ", sample " << i;
    }
}
} // namespace ModulationBlockingTestFile
