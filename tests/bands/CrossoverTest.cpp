#include "bands/ThreeBandSplitProcessor.h"
#include "dsp/SineFit.h"
#include "params/ParamTable.h"

#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include <complex>
#include <cstring>
#include <memory>
#include <vector>

namespace CrossoverTestFile
{
namespace
{
constexpr double pi = 3.141592653589793;
constexpr double defaultLowMidHz = 254.951;  // 50 * 26^0.5
constexpr double defaultMidHighHz = 4427.19; // 1400 * 10^0.5

// Magnitudes of the bilinear (pre-warped) second-order Linkwitz-Riley pair:
// r is the warped frequency over the warped crossover frequency.
double warpedRatio (double hz, double crossoverHz, double rate)
{
    return std::tan (pi * hz / rate) / std::tan (pi * crossoverHz / rate);
}
double lowGain (double r)  { return 1.0 / (1.0 + r * r); }
double highGain (double r) { return r * r / (1.0 + r * r); }

// Pushes both frequency parameters before prepare, then runs enough blocks
// for the start-up sweep at 44.1 kHz to finish.
std::unique_ptr<ThreeBandSplitProcessor> makeSplitter (double rate, float lowMid = 0.5f, float midHigh = 0.5f,
                                                       int settleBlocks = 40)
{
    auto splitter = std::make_unique<ThreeBandSplitProcessor>();
    splitter->setParameterById ("lowmid_freq", lowMid);
    splitter->setParameterById ("midhigh_freq", midHigh);
    splitter->prepareToPlay (rate, 512);

    juce::AudioBuffer<float> buffer (3, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < settleBlocks; ++block)
    {
        buffer.clear();
        splitter->processBlock (buffer, midi);
    }
    return splitter;
}

juce::AudioBuffer<float> split (ThreeBandSplitProcessor& splitter, const std::vector<float>& input, bool signalPresent = true)
{
    juce::AudioBuffer<float> buffer (3, (int) input.size());
    buffer.clear();
    std::memcpy (buffer.getWritePointer (0), input.data(), input.size() * sizeof (float));
    juce::MidiBuffer midi;
    splitter.setSignalPresent (signalPresent);
    splitter.processBlock (buffer, midi);
    return buffer;
}

std::vector<float> channel (const juce::AudioBuffer<float>& buffer, int index)
{
    const float* data = buffer.getReadPointer (index);
    return { data, data + buffer.getNumSamples() };
}

double magnitudeAt (const std::vector<float>& impulseResponse, double cyclesPerSample)
{
    std::complex<double> sum, phasor (1.0), rotation = std::polar (1.0, -2.0 * pi * cyclesPerSample);
    for (float h : impulseResponse)
    {
        sum += (double) h * phasor;
        phasor *= rotation;
    }
    return std::abs (sum);
}

// About the last second of a signal, cut to whole periods (to within half a sample).
double steadyAmplitude (const std::vector<float>& signal, double hz, double rate)
{
    const int length = (int) std::lround (std::floor (hz) * rate / hz);
    return fitSine (signal, (int) signal.size() - length, length, hz / rate).amplitude;
}

std::vector<float> noise (int numSamples, int seed)
{
    juce::Random random (seed);
    std::vector<float> samples ((size_t) numSamples);
    for (auto& s : samples)
        s = random.nextFloat() - 0.5f;
    return samples;
}

struct Coefficients
{
    float frequency, allpass, lowpass;
};

Coefficients coefficientsOf (const CrossoverSection& section)
{
    return { section.getFrequency(), section.getAllpassCoefficient(), section.getLowpassGain() };
}

// What a section computes for hz at the given rate.
Coefficients coefficientsAt (float rate, float hz)
{
    CrossoverSection section;
    section.setFrequency (hz);
    section.prepare (rate);
    float in = 0.0f, low, high;
    section.process (&in, &low, &high, 1);
    return coefficientsOf (section);
}
} // namespace

// Each band against the ideal response, and the sum against 1, from the
// impulse response at a few hundred frequencies up to near Nyquist.
TEST (CrossoverSplit, BandsFollowTheirCrossoversAndSumToAFlatMagnitude)
{
    struct Case { double rate; float lowMid, midHigh; double lowMidHz, midHighHz; };
    const Case cases[] = {
        { 44100.0, 0.5f, 0.5f, defaultLowMidHz, defaultMidHighHz },
        { 48000.0, 0.5f, 0.5f, defaultLowMidHz, defaultMidHighHz },
        { 96000.0, 0.0f, 1.0f, 50.0, 14000.0 },
        { 44100.0, 1.0f, 0.0f, 1300.0, 1400.0 },
        // 14 kHz is past Nyquist here; the mid/high split stops just below it.
        { 22050.0, 0.5f, 1.0f, defaultLowMidHz, 0.49 * 22050.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, knobs " << c.lowMid << " / " << c.midHigh);
        auto splitter = makeSplitter (c.rate, c.lowMid, c.midHigh);
        EXPECT_NEAR (splitter->getLowMidSection().getFrequency(), c.lowMidHz, c.lowMidHz * 1.0e-5);
        EXPECT_NEAR (splitter->getMidHighSection().getFrequency(), c.midHighHz, c.midHighHz * 1.0e-5);

        std::vector<float> impulse (16384, 0.0f);
        impulse[0] = 1.0f;
        const auto bands = split (*splitter, impulse);
        const auto low = channel (bands, 0), mid = channel (bands, 1), high = channel (bands, 2);
        std::vector<float> sum (impulse.size());
        for (size_t i = 0; i < sum.size(); ++i)
            sum[i] = low[i] + mid[i] + high[i];

        for (int step = 0; step <= 300; ++step)
        {
            const double hz = 10.0 * std::pow (0.49 * c.rate / 10.0, step / 300.0);
            SCOPED_TRACE (testing::Message() << hz << " Hz");
            const double rLowMid = warpedRatio (hz, c.lowMidHz, c.rate);
            const double rMidHigh = warpedRatio (hz, c.midHighHz, c.rate);
            const double cycles = hz / c.rate;

            EXPECT_NEAR (magnitudeAt (low, cycles), lowGain (rLowMid), 2.0e-5);
            EXPECT_NEAR (magnitudeAt (mid, cycles), highGain (rLowMid) * lowGain (rMidHigh), 2.0e-5);
            EXPECT_NEAR (magnitudeAt (high, cycles), highGain (rLowMid) * highGain (rMidHigh), 2.0e-5);
            ASSERT_NEAR (magnitudeAt (sum, cycles), 1.0, 2.0e-5);
        }
    }
}

TEST (CrossoverSection, LowAndHighAreHalfAtTheCrossoverAndSumToAnAllpass)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        for (double hz : { defaultLowMidHz / 2.0, defaultLowMidHz, defaultLowMidHz * 3.0 })
        {
            SCOPED_TRACE (testing::Message() << hz << " Hz at " << rate);
            CrossoverSection section;
            section.setFrequency ((float) defaultLowMidHz);
            section.prepare ((float) rate);
            const auto input = makeSine (2 * (int) rate, hz / rate);
            std::vector<float> low (input.size()), high (input.size()), sum (input.size());
            section.process (input.data(), low.data(), high.data(), (int) input.size());
            for (size_t i = 0; i < sum.size(); ++i)
                sum[i] = low[i] + high[i];

            const double r = warpedRatio (hz, defaultLowMidHz, rate);
            EXPECT_NEAR (steadyAmplitude (low, hz, rate), lowGain (r), 1.0e-4);
            EXPECT_NEAR (steadyAmplitude (high, hz, rate), highGain (r), 1.0e-4);
            EXPECT_NEAR (steadyAmplitude (sum, hz, rate), 1.0, 1.0e-4);
        }
    }
}

TEST (CrossoverSection, CoefficientsFollowTheTangentLawAndPassSmoothlyThroughAQuarterOfTheRate)
{
    for (double rate : { 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
    {
        for (double hz = 50.0; hz <= 14000.0; hz *= 1.05)
        {
            if (std::abs (hz - rate / 4.0) < 1.0)
                continue; // the reference form is 0/0 there
            SCOPED_TRACE (testing::Message() << hz << " Hz at " << rate);
            const auto coefficients = coefficientsAt ((float) rate, (float) hz);
            const double w = 2.0 * pi * (float) hz / rate;
            const double a = (std::sin (w) - 1.0) / std::cos (w);
            EXPECT_NEAR (coefficients.allpass, a, 1.5e-7);
            EXPECT_NEAR (coefficients.lowpass, (a + 1.0) / 2.0, 1.5e-7);
        }
    }

    const auto quarter = coefficientsAt (44100.0f, 11025.0f);
    EXPECT_NEAR (quarter.allpass, 0.0f, 1.0e-7f);
    EXPECT_NEAR (quarter.lowpass, 0.5f, 1.0e-7f);

    // Near a quarter of the rate da/df is about pi / rate and dG/df half
    // that, so half-hertz steps move them by about 3.6e-5 and 1.8e-5.
    auto previous = coefficientsAt (44100.0f, 10925.0f);
    for (float hz = 10925.5f; hz <= 11125.0f; hz += 0.5f)
    {
        SCOPED_TRACE (hz);
        const auto next = coefficientsAt (44100.0f, hz);
        ASSERT_TRUE (std::isfinite (next.allpass) && std::isfinite (next.lowpass));
        EXPECT_GT (next.allpass, previous.allpass);
        EXPECT_GT (next.lowpass, previous.lowpass);
        EXPECT_LT (next.allpass - previous.allpass, 4.3e-5f);
        EXPECT_LT (next.lowpass - previous.lowpass, 2.2e-5f);
        previous = next;
    }
}

// A silent block empties the filters, so the next block with signal sounds
// exactly like the first block of a fresh instance.
// The engine splits both channels at once; each must come out exactly as a
// one-channel split of it would, through gliding frequencies and a silent block.
TEST (CrossoverSplit, StereoSplitGivesEachChannelItsOwnOneChannelSplit)
{
    auto stereo = makeSplitter (48000.0, 0.2f, 0.9f);
    auto left = makeSplitter (48000.0, 0.2f, 0.9f);
    auto right = makeSplitter (48000.0, 0.2f, 0.9f);

    constexpr int blockSize = 300;
    std::array<juce::AudioBuffer<float>, 3> bands;
    for (auto& band : bands)
        band.setSize (2, blockSize);

    for (int block = 0; block < 12; ++block)
    {
        const bool signalPresent = block != 5;
        if (block == 3)
            for (auto* splitter : { stereo.get(), left.get(), right.get() })
                splitter->setParameterById ("midhigh_freq", 0.1f);

        const auto leftIn = noise (blockSize, 10 + block), rightIn = noise (blockSize, 100 + block);
        const float* input[] = { leftIn.data(), rightIn.data() };
        stereo->setSignalPresent (signalPresent);
        stereo->splitStereo (input, bands[0].getArrayOfWritePointers(), bands[1].getArrayOfWritePointers(),
                             bands[2].getArrayOfWritePointers(), blockSize);

        const auto leftBands = split (*left, leftIn, signalPresent);
        const auto rightBands = split (*right, rightIn, signalPresent);
        for (int band = 0; band < 3; ++band)
        {
            ASSERT_EQ (channel (bands[(size_t) band], 0), channel (leftBands, band)) << "block " << block << " band " << band;
            ASSERT_EQ (channel (bands[(size_t) band], 1), channel (rightBands, band)) << "block " << block << " band " << band;
        }
    }
}

// The stereo split takes shortcuts the one-channel split does not (both
// stages side by side, the denormal offsets left out while every memory
// stays clear of zero, runs done again when one comes close), so it is held
// to the same bits through what brings memories near zero: a channel that
// is silent, input that stops dead for several blocks (while the band still
// counts as playing), and input at -400 dB; in block lengths around the run
// length and shorter than the stages' lead, at two rates.
TEST (CrossoverSplit, StereoSplitKeepsTheOneChannelBitsNearZeroAndInRaggedBlocks)
{
    struct Case
    {
        const char* name;
        double rate;
        float leftLevel, rightLevel;
        bool stopsDead;
    };
    const Case cases[] = {
        { "noise, 48 kHz", 48000.0, 1.0f, 1.0f, false },
        { "silent right, 96 kHz", 96000.0, 1.0f, 0.0f, false },
        { "stops dead, 48 kHz", 48000.0, 1.0f, 0.5f, true },
        { "-400 dB left, 96 kHz", 96000.0, 1.0e-20f, 1.0f, false },
    };
    const int blockSizes[] = { 1, 2, 3, 4, 63, 64, 65, 130, 700, 5, 512, 2, 200 };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto stereo = makeSplitter (c.rate, 0.0f, 1.0f, 2);
        auto left = makeSplitter (c.rate, 0.0f, 1.0f, 2);
        auto right = makeSplitter (c.rate, 0.0f, 1.0f, 2);

        int seed = 1;
        for (int round = 0; round < 3; ++round)
            for (int blockSize : blockSizes)
            {
                auto leftIn = noise (blockSize, seed++), rightIn = noise (blockSize, seed++);
                for (int i = 0; i < blockSize; ++i)
                {
                    // Dead from the middle of the first round's last block
                    // to the end of the second round.
                    const bool stopped = c.stopsDead && (round == 1 || (round == 0 && blockSize == 200 && i >= 37));
                    leftIn[(size_t) i] *= stopped ? 0.0f : c.leftLevel;
                    rightIn[(size_t) i] *= stopped ? 0.0f : c.rightLevel;
                }

                std::array<juce::AudioBuffer<float>, 3> bands;
                for (auto& band : bands)
                    band.setSize (2, blockSize);
                const float* input[] = { leftIn.data(), rightIn.data() };
                stereo->setSignalPresent (true);
                stereo->splitStereo (input, bands[0].getArrayOfWritePointers(), bands[1].getArrayOfWritePointers(),
                                     bands[2].getArrayOfWritePointers(), blockSize);

                const auto leftBands = split (*left, leftIn);
                const auto rightBands = split (*right, rightIn);
                for (int band = 0; band < 3; ++band)
                {
                    ASSERT_EQ (channel (bands[(size_t) band], 0), channel (leftBands, band))
                        << "round " << round << ", block of " << blockSize << ", band " << band;
                    ASSERT_EQ (channel (bands[(size_t) band], 1), channel (rightBands, band))
                        << "round " << round << ", block of " << blockSize << ", band " << band;
                }
            }
    }
}

// When the input stops, the filters ring out first; once their memories
// have died away the bands are zeroed without running the filters, and the
// next signal starts from clean memories.
TEST (CrossoverSplit, SilenceLetsTheTailRingOutThenRestsAndForgetsThePast)
{
    auto played = makeSplitter (48000.0, 0.5f, 0.5f, 0);
    for (int block = 0; block < 4; ++block)
        split (*played, noise (512, block));

    juce::MidiBuffer midi;
    played->setSignalPresent (false);
    int restingFrom = -1;
    for (int block = 0; block < 50 && restingFrom < 0; ++block)
    {
        juce::AudioBuffer<float> silence (3, 512);
        silence.clear();
        played->processBlock (silence, midi);
        float loudest = 0.0f;
        for (int band = 0; band < 3; ++band)
            loudest = std::max (loudest, silence.getMagnitude (band, 0, 512));
        if (block == 0)
            EXPECT_GT (loudest, 0.0f); // the tail of the noise
        if (loudest == 0.0f)
            restingFrom = block;
    }
    EXPECT_GT (restingFrom, 0);

    auto fresh = makeSplitter (48000.0, 0.5f, 0.5f, 0);
    const auto input = noise (512, 99);
    const auto afterSilence = split (*played, input);
    const auto fromFresh = split (*fresh, input);
    for (int band = 0; band < 3; ++band)
        EXPECT_EQ (0, std::memcmp (afterSilence.getReadPointer (band), fromFresh.getReadPointer (band), 512 * sizeof (float)))
            << band;
}

TEST (CrossoverSplit, RateChangeRetunesAtTheNextBlock)
{
    auto splitter = makeSplitter (44100.0);
    for (int block = 0; block < 4; ++block)
        split (*splitter, noise (512, block));

    constexpr double newRate = 96000.0;
    splitter->prepareToPlay (newRate, 512);
    split (*splitter, noise (64, 7));
    const auto expected = coefficientsAt ((float) newRate, splitter->getLowMidSection().getTargetFrequency());
    const auto retuned = coefficientsOf (splitter->getLowMidSection());
    EXPECT_EQ (retuned.frequency, expected.frequency);
    EXPECT_EQ (retuned.allpass, expected.allpass);
    EXPECT_EQ (retuned.lowpass, expected.lowpass);

    // The low band is the low/mid low-pass times an allpass: -6 dB at the low/mid frequency.
    const auto bands = split (*splitter, makeSine (2 * (int) newRate, defaultLowMidHz / newRate));
    EXPECT_NEAR (steadyAmplitude (channel (bands, 0), defaultLowMidHz, newRate), 0.5, 1.0e-4);
}

// After a change the frequency moves linearly in Hz, one step per block, and
// lands on the target after floor(rate * 0.0008) blocks. Silent blocks step
// it too, so a change made while the host idles is over when audio arrives.
TEST (CrossoverSplit, FrequencyGlidesLinearlyOverWholeBlocks)
{
    struct Case { double rate; int blocks; };
    for (const auto c : { Case { 44100.0, 35 }, Case { 48000.0, 38 } })
    {
        SCOPED_TRACE (c.rate);
        auto splitter = makeSplitter (c.rate);
        splitter->setParameterById ("lowmid_freq", 1.0f);  // to 1300 Hz
        splitter->setParameterById ("midhigh_freq", 0.0f); // to 1400 Hz

        const auto input = noise (256, 3);
        int steps = 0;
        for (int block = 1; steps < c.blocks + 3; ++block)
        {
            SCOPED_TRACE (block);
            if (block == 10)
            {
                split (*splitter, input, false);
                split (*splitter, input, false);
                steps += 2;
            }
            split (*splitter, input);
            ++steps;
            const double progress = std::min (1.0, (double) steps / c.blocks);
            const float lowMid = splitter->getLowMidSection().getFrequency();
            const float midHigh = splitter->getMidHighSection().getFrequency();
            EXPECT_NEAR (lowMid, defaultLowMidHz + progress * (1300.0 - defaultLowMidHz), 0.02);
            EXPECT_NEAR (midHigh, defaultMidHighHz + progress * (1400.0 - defaultMidHighHz), 0.05);
            EXPECT_EQ (splitter->getLowBandAllpassSection().getFrequency(), midHigh);
            EXPECT_EQ (lowMid == 1300.0f, steps >= c.blocks);
        }
    }
}

// The sections start at 500 Hz. Prepare at a new rate jumps them to their
// targets; at 44.1 kHz, the rate they were built for, they sweep down.
TEST (CrossoverSplit, StartUpSweepsFrom500HzOnlyAtTheDefaultRate)
{
    for (double rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        auto splitter = makeSplitter (rate, 0.5f, 0.5f, 0);
        const auto input = noise (128, 5);
        split (*splitter, input);
        const float first = splitter->getLowMidSection().getFrequency();
        if (rate == 44100.0)
            EXPECT_NEAR (first, 500.0 + (defaultLowMidHz - 500.0) / 35.0, 0.01);
        else
            EXPECT_NEAR (first, defaultLowMidHz, 0.001);

        for (int block = 1; block < 35; ++block)
            split (*splitter, input);
        EXPECT_NEAR (splitter->getLowMidSection().getFrequency(), defaultLowMidHz, 0.001);
        EXPECT_NEAR (splitter->getMidHighSection().getFrequency(), defaultMidHighHz, 0.01);
    }
}

TEST (CrossoverSplit, OnlyTheTwoFrequencyIdsRetune)
{
    ThreeBandSplitProcessor splitter;
    splitter.setParameterById ("lowmid_freq", 0.5f);
    splitter.setParameterById ("midhigh_freq", 0.5f);
    for (int index = 0; index < ParamTable::numParams; ++index)
        if (index != ParamTable::lowMidFreq && index != ParamTable::midHighFreq)
            splitter.setParameterById (ParamTable::idOf (index), 1.0f);
    for (const char* id : { "lowmid_freq ", "LOWMID_FREQ", "midhigh", "freq", "" })
        splitter.setParameterById (id, 0.0f);

    EXPECT_NEAR (splitter.getLowMidSection().getTargetFrequency(), defaultLowMidHz, 0.001);
    EXPECT_NEAR (splitter.getMidHighSection().getTargetFrequency(), defaultMidHighHz, 0.01);
    EXPECT_NEAR (splitter.getLowBandAllpassSection().getTargetFrequency(), defaultMidHighHz, 0.01);
}

} // namespace CrossoverTestFile
