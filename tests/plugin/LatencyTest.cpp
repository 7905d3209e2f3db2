#include "support/MessagePump.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace LatencyTestFile
{
namespace
{
constexpr int blockSize = 512;
constexpr int numBlocks = 60;
// The start-up ramps are over by then.
constexpr int settledBlocks = 30;

// Four tones, one in each band and one near a crossover, peaking well below
// the limiter's ceiling, so a limiter only delays.
float toneSum (int channel, juce::int64 index)
{
    return sine (120.0, 44100.0, index, 0.12f) + sine (400.0, 44100.0, index, 0.1f)
         + sine (1800.0, 44100.0, index, 0.08f) + sine (9000.0, 44100.0, index, channel == 0 ? 0.06f : 0.04f);
}

struct Recording
{
    std::vector<float> left, right;
    int latency = 0;
};

Recording play (const std::vector<const char*>& switchedOn)
{
    ProcessorHarness host (44100.0, blockSize);
    for (auto* id : switchedOn)
        host.set (id, 1.0f);
    Recording run;
    for (int block = 0; block < numBlocks; ++block)
    {
        const auto out = host.process (blockSize, toneSum);
        if (block == 0)
            run.latency = host.processor->getLatencySamples();
        run.left.insert (run.left.end(), out.getReadPointer (0), out.getReadPointer (0) + blockSize);
        run.right.insert (run.right.end(), out.getReadPointer (1), out.getReadPointer (1) + blockSize);
    }
    return run;
}

Recording input()
{
    Recording run;
    for (int n = 0; n < numBlocks * blockSize; ++n)
    {
        run.left.push_back (toneSum (0, n));
        run.right.push_back (toneSum (1, n));
    }
    return run;
}

// Largest |a[n] - b[n - delay]| once both have settled.
float largestDifference (const Recording& a, const Recording& b, int delay)
{
    float largest = 0.0f;
    for (size_t n = (size_t) (settledBlocks * blockSize + delay); n < a.left.size(); ++n)
        largest = std::max ({ largest, std::abs (a.left[n] - b.left[n - (size_t) delay]),
                              std::abs (a.right[n] - b.right[n - (size_t) delay]) });
    return largest;
}
} // namespace

// Every limiter delays by its look-ahead, 441 samples at 44.1 kHz; the band
// limiters share one, and the bands stay aligned, so the output is the
// unlimited output delayed by exactly the reported latency.
TEST (Latency, ReportedLatencyIsTheDelayAndTheBandsStayAligned)
{
    struct Case
    {
        std::vector<const char*> limiters, otherSwitches;
        int latency;
    };
    const Case cases[] = {
        { {}, {}, 0 },
        { { "lowband_limit" }, {}, 441 },
        { { "midband_limit", "highband_limit" }, {}, 441 },
        { { "lowband_limit", "midband_limit", "highband_limit" }, {}, 441 },
        { { "master_limit" }, {}, 441 },
        { { "lowband_limit", "master_limit" }, {}, 882 },
        // A bypassed band skips its limiter, but is still kept in line.
        { { "highband_limit" }, { "highband_bypass" }, 441 },
    };
    for (const auto& c : cases)
    {
        const auto reference = play (c.otherSwitches);
        auto switches = c.otherSwitches;
        switches.insert (switches.end(), c.limiters.begin(), c.limiters.end());
        const auto run = play (switches);
        const auto where = juce::StringArray (switches.data(), (int) switches.size()).joinIntoString (" + ");
        EXPECT_EQ (run.latency, c.latency) << where;
        EXPECT_EQ (largestDifference (run, reference, run.latency), 0.0f) << where;
    }
}

TEST (Latency, BypassedAudioIsAsLateAsTheReportedLatency)
{
    const auto in = input();
    for (const bool hostBypass : { false, true })
    {
        ProcessorHarness host (44100.0, blockSize);
        host.set ("lowband_limit", 1.0f);
        host.set ("master_limit", 1.0f);
        if (! hostBypass)
            host.set ("master_bypass", 1.0f);
        Recording out;
        for (int block = 0; block < numBlocks; ++block)
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            for (int i = 0; i < blockSize; ++i)
                for (int channel = 0; channel < 2; ++channel)
                    buffer.setSample (channel, i, toneSum (channel, block * blockSize + i));
            juce::MidiBuffer midi;
            if (hostBypass)
                host.processor->processBlockBypassed (buffer, midi);
            else
                host.processor->processBlock (buffer, midi);
            out.left.insert (out.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
            out.right.insert (out.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + blockSize);
        }
        EXPECT_EQ (host.processor->getLatencySamples(), 882);
        EXPECT_EQ (largestDifference (out, in, 882), 0.0f) << (hostBypass ? "host bypass" : "master bypass");
    }
}

// Hosts restore a session between prepareToPlay and the first block, and
// may read the latency before that block: it is the restored limiters'.
TEST (Latency, ASessionRestoredBeforeTheFirstBlockReportsItsLatencyAtOnce)
{
    for (const double rate : { 48000.0, 96000.0 })
    {
        ProcessorHarness saved (rate, blockSize);
        saved.set ("lowband_limit", 1.0f);
        saved.set ("master_limit", 1.0f);
        juce::MemoryBlock session;
        saved.processor->getStateInformation (session);

        ProcessorHarness restored (rate, blockSize);
        ASSERT_EQ (restored.processor->getLatencySamples(), 0);
        restored.processor->setStateInformation (session.getData(), (int) session.getSize());
        EXPECT_EQ (restored.processor->getLatencySamples(), 2 * (int) (rate / 100.0)) << rate;
    }
}

// Automation may arrive on any thread at any time; the latency reported
// after a block is the one that block had, never one switched on since.
TEST (Latency, TheReportedLatencyIsThatOfTheLastBlock)
{
    ProcessorHarness host (44100.0, blockSize);
    host.processConstant (0.1f);
    std::thread automation ([&] { host.set ("midband_limit", 1.0f); });
    automation.join();
    EXPECT_EQ (host.processor->getEngine().getLatencySamples(), 441);
    EXPECT_EQ (host.processor->getLatencySamples(), 0) << "no block has used the limiter yet";

    host.processConstant (0.1f);
    EXPECT_EQ (host.processor->getLatencySamples(), 441);

    host.set ("master_limit", 1.0f);
    host.processConstant (0.1f);
    EXPECT_EQ (host.processor->getLatencySamples(), 882);

    host.set ("midband_limit", 0.0f);
    host.set ("master_limit", 0.0f);
    EXPECT_EQ (host.processor->getLatencySamples(), 882);
    host.processConstant (0.1f);
    EXPECT_EQ (host.processor->getLatencySamples(), 0);
}

} // namespace LatencyTestFile
