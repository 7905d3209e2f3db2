#include "support/BufferChecks.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace HostileAudioTestFile
{
namespace
{
constexpr double rate = 44100.0;
constexpr int blockSize = 512;

struct BandEffect
{
    int type;
    std::vector<float> knobs; // Knob1 onwards
};

// Feedback effects in all three bands, turned up so that anything that gets
// into their loops stays there.
void selectEffects (ProcessorHarness& host, const std::array<BandEffect, 3>& bands)
{
    const char* prefixes[] = { "lowband_", "midband_", "highband_" };
    for (int band = 0; band < 3; ++band)
        host.set (juce::String (prefixes[band]) + "fxslot1", (float) bands[(size_t) band].type);
    host.settle (4); // the slots switch at the next block
    for (int band = 0; band < 3; ++band)
        for (size_t knob = 0; knob < bands[(size_t) band].knobs.size(); ++knob)
            host.set (juce::String (prefixes[band]) + "fx1knob" + juce::String ((int) knob + 1),
                      bands[(size_t) band].knobs[knob]);
    host.settle (20);
}

// Delay FB 0.9, Reverb Decay and Mix 1, Chorus FB and D/W 1: the three that
// used to stay NaN until their type changed.
const std::array<BandEffect, 3> delayReverbChorus { BandEffect { 1, { 0.3f, 0.9f, 0.0f, 0.5f, 1.0f } },
                                                    BandEffect { 4, { 0.3f, 1.0f, 0.5f, 1.0f } },
                                                    BandEffect { 5, { 0.5f, 1.0f, 1.0f, 0.0f, 1.0f } } };

// Plays a 440 Hz tone whose block number `badBlock` carries `badValue` at
// one sample of the left channel; returns every output block.
std::vector<juce::AudioBuffer<float>> playWithOneBadSample (float badValue, int badBlock, int blocks)
{
    ProcessorHarness host (rate, blockSize);
    selectEffects (host, delayReverbChorus);
    std::vector<juce::AudioBuffer<float>> out;
    const auto start = host.position;
    for (int block = 0; block < blocks; ++block)
        out.push_back (host.process (blockSize, [&] (int channel, juce::int64 i) {
            return channel == 0 && i == start + badBlock * blockSize + 100 ? badValue : sine (440, rate, i);
        }));
    return out;
}
} // namespace

TEST (HostileAudio, ANonFiniteSampleIsHeardAsSilence)
{
    // The same tone with a plain 0 at that sample is the reference: the
    // output must match it exactly, from the bad block on.
    constexpr int badBlock = 4, blocks = 60;
    const auto reference = playWithOneBadSample (0.0f, badBlock, blocks);
    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (bad);
        const auto out = playWithOneBadSample (bad, badBlock, blocks);
        for (int block = 0; block < blocks; ++block)
        {
            ASSERT_TRUE (allFinite (out[(size_t) block])) << "block " << block;
            for (int channel = 0; channel < 2; ++channel)
                ASSERT_EQ (0, std::memcmp (out[(size_t) block].getReadPointer (channel),
                                           reference[(size_t) block].getReadPointer (channel), blockSize * sizeof (float)))
                    << "block " << block << ", channel " << channel;
        }
        EXPECT_GT (out.back().getMagnitude (0, blockSize), 0.1f); // still sounding
    }
}

TEST (HostileAudio, HugeFiniteInputNeverOverflowsAFeedbackLoop)
{
    // A short burst at 1e30 (held, alternating, and on one side), then two
    // seconds of tone with every loop turned up: the output stays finite
    // and the effects keep working. OverDrive used to turn the burst into NaN.
    struct Burst
    {
        const char* name;
        float left, right;
        bool alternate;
    };
    const std::array<BandEffect, 3> otherLoops { BandEffect { 3, { 0.0f, 0.5f, 1.0f, 0.0f, 1.0f } },   // PingPong
                                                 BandEffect { 8, { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f } },   // Comb
                                                 BandEffect { 17, { 0.0f, 1.0f, 0.0f, 1.0f } } }; // OverDrive
    for (const auto& effects : { delayReverbChorus, otherLoops })
    {
        for (const Burst burst : { Burst { "held", 1.0e30f, 1.0e30f, false }, Burst { "alternating", 1.0e30f, -1.0e30f, true },
                                   Burst { "one side", -1.0e30f, 0.0f, false } })
        {
            SCOPED_TRACE (burst.name);
            ProcessorHarness host (rate, blockSize);
            selectEffects (host, effects);
            for (int block = 0; block < 4; ++block)
            {
                const auto out = host.process (blockSize, [&] (int channel, juce::int64 i) {
                    const float value = channel == 0 ? burst.left : burst.right;
                    return burst.alternate && i % 2 == 1 ? -value : value;
                });
                ASSERT_TRUE (allFinite (out)) << "burst block " << block;
            }
            juce::AudioBuffer<float> out;
            for (int block = 0; block < (int) (2 * rate) / blockSize; ++block)
            {
                out = host.process (blockSize, [] (int, juce::int64 i) { return sine (440, rate, i); });
                ASSERT_TRUE (allFinite (out)) << "block " << block << " after the burst";
            }
            EXPECT_GT (out.getMagnitude (0, blockSize), 0.01f);
        }
    }
}

} // namespace HostileAudioTestFile
