#include "CheckContext.h"
#include "TestAudio.h"

namespace
{
constexpr double rate = 48000.0;
const juce::String float32 = "32f";

// Past the start-up ramps, including the crossovers' glide from their
// construction frequency (35 blocks of 512 at 44.1 kHz).
int steadyStart (double sampleRate) { return (int) (0.5 * sampleRate); }

TestAudio::Loaded renderAndRead (CheckContext& context, const juce::String& input, const juce::String& output,
                                 juce::StringArray options)
{
    options.insert (0, context.path (input));
    options.insert (1, context.path (output));
    const auto run = context.render (options);
    context.expect (run.exitCode == 0, output + ": render failed: " + run.printed.trimEnd());
    auto loaded = TestAudio::read (context.file (output));
    context.expect (loaded.ok && loaded.samples.getNumChannels() == 2, output + ": not a stereo audio file");
    return loaded;
}
} // namespace

// +12 dB at full master output, against a default render so that the
// start-up ramps and the centre pan law cancel out.
void checkOutputGain (CheckContext& context)
{
    constexpr double inputRate = 44100.0;
    const float amplitude = juce::Decibels::decibelsToGain (-20.0f);
    const auto input = TestAudio::sine (2, (int) inputRate * 2, 1000.0, amplitude, inputRate);
    TestAudio::write (context.file ("sine.wav"), input, inputRate, TestAudio::float32);

    const auto plain = renderAndRead (context, "sine.wav", "default.wav", { "--bits", float32 });
    const auto loud = renderAndRead (context, "sine.wav", "loud.wav", { "--bits", float32, "--set", "master_output=1" });
    if (! plain.ok || ! loud.ok)
        return;

    context.expect (plain.sampleRate == inputRate && loud.sampleRate == inputRate, "the output keeps the input's rate");
    context.expect (plain.samples.getNumSamples() == input.getNumSamples(), "the output is as long as the input");

    for (int channel = 0; channel < 2; ++channel)
    {
        const float plainPeak = TestAudio::peakFrom (plain.samples, channel, steadyStart (inputRate));
        const float ratio = TestAudio::peakFrom (loud.samples, channel, steadyStart (inputRate)) / plainPeak;
        context.expect (std::abs (ratio / 3.981f - 1.0f) < 0.01f,
                        "master_output=1 is +12 dB; peak ratio was " + juce::String (ratio));

        // The default path is transparent but for the centred pan laws of
        // the bands (0.75 x 1.4) and the master (0.75 x 1.35).
        context.expect (std::abs (plainPeak / (amplitude * 1.05f * 1.0125f) - 1.0f) < 0.01f,
                        "default render peak " + juce::String (plainPeak));
    }
}

// Master bypass passes the input through untouched, whatever the block
// size, and the tail is silence. The file is read and written in runs of
// blocks: it is long enough for several, and not a whole number of them.
void checkBypassIdentical (CheckContext& context)
{
    const int length = 3 * 48000 + 37; // not a whole number of blocks
    const auto input = TestAudio::noise (2, length, 0.5f, 7);
    TestAudio::write (context.file ("noise.wav"), input, rate, TestAudio::float32);

    struct Case
    {
        const char* block;
        const char* tail;
        int tailSamples;
    };
    for (const auto& blockCase : { Case { "512", "0", 0 }, Case { "100", "0", 0 }, Case { "1", "0", 0 },
                                   Case { "65536", "0.5", 24000 } })
    {
        const auto what = juce::String ("block ") + blockCase.block + ", tail " + blockCase.tail;
        const auto output = renderAndRead (context, "noise.wav", "bypassed.wav",
                                           { "--bits", float32, "--set", "master_bypass=1",
                                             "--block", blockCase.block, "--tail", blockCase.tail });
        if (! output.ok)
            continue;

        const auto& samples = output.samples;
        context.expect (samples.getNumSamples() == length + blockCase.tailSamples, what + ": wrong length");
        for (int channel = 0; channel < 2; ++channel)
            context.expect (TestAudio::sameSamples (samples, channel, input, channel, length),
                            what + ": channel " + juce::String (channel) + " differs from the input");
        if (blockCase.tailSamples > 0)
            context.expect (samples.getMagnitude (length, blockCase.tailSamples) == 0.0f, what + ": the tail is not silent");
    }

    // Integer files go through float and back without losing a bit.
    TestAudio::write (context.file ("noise24.wav"), input, rate, 24);
    renderAndRead (context, "noise24.wav", "bypassed24.wav", { "--set", "master_bypass=1" });
    const auto expected = TestAudio::readIntegers (context.file ("noise24.wav"));
    context.expect (! expected.empty() && TestAudio::readIntegers (context.file ("bypassed24.wav")) == expected,
                    "24-bit bypass render is not bit-identical to its input");
}

// A mono file takes the plug-in's 1-in/2-out path: the same sound on both
// sides as a stereo file carrying it twice.
void checkMonoInput (CheckContext& context)
{
    const int length = 24000;
    const auto mono = TestAudio::noise (1, length, 0.3f, 11);
    juce::AudioBuffer<float> stereo (2, length);
    stereo.copyFrom (0, 0, mono, 0, 0, length);
    stereo.copyFrom (1, 0, mono, 0, 0, length);
    TestAudio::write (context.file ("mono.wav"), mono, rate, TestAudio::float32);
    TestAudio::write (context.file ("stereo.wav"), stereo, rate, TestAudio::float32);

    const auto fromMono = renderAndRead (context, "mono.wav", "from-mono.wav", { "--bits", float32 });
    const auto fromStereo = renderAndRead (context, "stereo.wav", "from-stereo.wav", { "--bits", float32 });
    const auto bypassed = renderAndRead (context, "mono.wav", "mono-bypassed.wav",
                                         { "--bits", float32, "--set", "master_bypass=1" });
    if (! fromMono.ok || ! fromStereo.ok || ! bypassed.ok)
        return;

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto side = " (channel " + juce::String (channel) + ")";
        context.expect (fromMono.samples.getMagnitude (channel, 0, length) > 0.1f, "mono render is silent" + side);
        context.expect (TestAudio::sameSamples (fromMono.samples, channel, fromStereo.samples, channel, length),
                        "mono render differs from the stereo render of the same signal" + side);
        context.expect (TestAudio::sameSamples (bypassed.samples, channel, mono, 0, length),
                        "bypassed mono render is not the input on both sides" + side);
    }
}

// More than two channels: the first two are rendered, and the user is told.
void checkExtraChannels (CheckContext& context)
{
    const int length = 9600;
    auto input = TestAudio::noise (3, length, 0.4f, 3);
    TestAudio::write (context.file ("three.wav"), input, rate, TestAudio::float32);

    const juce::StringArray arguments { context.path ("three.wav"), context.path ("out.wav"),
                                        "--bits", float32, "--set", "master_bypass=1" };
    const auto run = context.render (arguments);
    context.expect (run.exitCode == 0, "three-channel render failed: " + run.printed);
    context.expect (run.printed.contains ("3 channels; using the first two"), "no note about the channels: " + run.printed);

    const auto output = TestAudio::read (context.file ("out.wav"));
    context.expect (output.ok && output.samples.getNumChannels() == 2, "the output is not stereo");
    if (output.ok)
        for (int channel = 0; channel < 2; ++channel)
            context.expect (TestAudio::sameSamples (output.samples, channel, input, channel, length),
                            "output channel " + juce::String (channel) + " is not input channel " + juce::String (channel));

    auto quietArguments = arguments;
    quietArguments.add ("--quiet");
    const auto quiet = context.render (quietArguments);
    context.expect (quiet.exitCode == 0 && quiet.printed.isEmpty(), "--quiet still printed: " + quiet.printed);
}

// With every limiter on and nothing loud enough for them to act, the file
// comes out as it would without them: the renderer takes the limiters'
// look-ahead off, so nothing is late. --keep-latency writes the raw stream,
// late by exactly that look-ahead (10 ms per limiter stage).
void checkLimitersLineUp (CheckContext& context)
{
    const int length = (int) rate * 2;
    auto input = TestAudio::sine (2, length, 110.0, 0.1f, rate);
    for (const double frequency : { 700.0, 5100.0 })
    {
        const auto tone = TestAudio::sine (2, length, frequency, 0.08f, rate);
        for (int channel = 0; channel < 2; ++channel)
            input.addFrom (channel, 0, tone, channel, 0, length);
    }
    TestAudio::write (context.file ("tones.wav"), input, rate, TestAudio::float32);

    const juce::StringArray everyLimiter { "--set", "lowband_limit=1", "--set", "midband_limit=1", "--set", "highband_limit=1",
                                           "--set", "master_limit=1", "--bits", float32 };
    const auto plain = renderAndRead (context, "tones.wav", "plain.wav", { "--bits", float32 });
    const auto limited = renderAndRead (context, "tones.wav", "limited.wav", everyLimiter);
    auto rawOptions = everyLimiter;
    rawOptions.add ("--keep-latency");
    const auto raw = renderAndRead (context, "tones.wav", "raw.wav", rawOptions);
    if (! plain.ok || ! limited.ok || ! raw.ok)
        return;

    context.expect (limited.samples.getNumSamples() == length && raw.samples.getNumSamples() == length,
                    "every render is as long as the input");
    const int latency = 2 * (int) (0.01 * rate);
    double aligned = 0.0, late = 0.0;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = steadyStart (rate); i < length; ++i)
        {
            const double expected = plain.samples.getSample (channel, i);
            aligned = std::max (aligned, std::abs ((double) limited.samples.getSample (channel, i) - expected));
            late = std::max (late, (double) std::abs (raw.samples.getSample (channel, i) - plain.samples.getSample (channel, i - latency)));
        }
    context.expect (aligned <= 1.0e-6, "with every limiter on, the output is not the limiter-free output at lag 0"
                                       " (largest difference " + juce::String (aligned) + ")");
    context.expect (late <= 1.0e-6, "--keep-latency: the output is not the limiter-free output "
                                    + juce::String (latency) + " samples late (largest difference " + juce::String (late) + ")");
}
