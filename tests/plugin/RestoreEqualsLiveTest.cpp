#include "effects/EffectCatalogue.h"
#include "params/StateElement.h"
#include "support/MessagePump.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>
#include <cmath>

namespace RestoreEqualsLiveTestFile
{
// A restored session must sound like the same values set by hand, and like
// the saved session from its first audible block, whatever the order in
// which a host restores, prepares and starts the audio.
namespace
{
// The restore's timers (slot re-send at 80 ms, end of restore at 300 ms)
// have run once this much time has been pumped.
constexpr int restoreTimersMs = 120;
constexpr int randomPanType = 10;

// Two tones a fifth apart plus a little noise, different on each side.
float music (int channel, juce::int64 index, double rate)
{
    const auto noise = (float) ((index * 1103515245 + 12345 + channel * 7777) % 2001 - 1000) / 1000.0f;
    return sine (channel == 0 ? 220.0 : 330.0, rate, index, 0.3f)
         + sine (channel == 0 ? 1330.0 : 5100.0, rate, index, 0.15f) + 0.03f * noise;
}

std::vector<float> render (ProcessorHarness& harness, int blocks)
{
    std::vector<float> out;
    const double rate = harness.rate;
    for (int block = 0; block < blocks; ++block)
    {
        const auto buffer = harness.process (harness.block, [rate] (int channel, juce::int64 index)
                                             { return music (channel, index, rate); });
        for (int channel = 0; channel < 2; ++channel)
            out.insert (out.end(), buffer.getReadPointer (channel), buffer.getReadPointer (channel) + harness.block);
    }
    return out;
}

float maxDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    float worst = a.size() == b.size() ? 0.0f : 1.0e9f;
    for (size_t i = 0; i < std::min (a.size(), b.size()); ++i)
        worst = std::max (worst, std::abs (a[i] - b[i]));
    return worst;
}

float decibels (float gain) { return 20.0f * std::log10 (std::max (gain, 1.0e-12f)); }

juce::MemoryBlock chunkOf (Zutriax_freeAudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return chunk;
}

struct TempFolder
{
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
    juce::File folder = juce::File::createTempFile ("restore-live");
};

// Knobs away from their defaults, some arriving before the type and some
// after it, as a host's automation or the renderer's --set would send them.
void setLive (ProcessorHarness& harness, int type)
{
    harness.set ("lowband_fx1knob2", 0.8f);
    harness.set ("lowband_fx1knob3", 0.35f);
    harness.set ("lowband_fxslot1", (float) type);
    harness.set ("lowband_fx1knob1", 0.7f);
    harness.set ("lowband_fx1knob5", 0.6f);
}
} // namespace

// Every effect, at rates other than the one the plug-in is built at: the
// values restored from a host chunk or a preset file, before prepareToPlay as
// a VST2 host and the renderer do it, give the very samples the same values
// give when set live. The LFOs restart with prepareToPlay, so there is no
// phase to allow for.
TEST (RestoreEqualsLive, EveryEffectAtFortyEightAndNinetySixKilohertz)
{
    TempFolder temp;
    constexpr int blocks = 60;

    for (const double rate : { 48000.0, 96000.0 })
    {
        for (int type = 1; type < EffectCatalogue::numTypes; ++type)
        {
            // Random Pan seeds its generator afresh in every instance, so no
            // two instances ever match.
            if (type == randomPanType)
                continue;

            ProcessorHarness live (rate, 512, false);
            setLive (live, type);
            const auto chunk = chunkOf (*live.processor);
            const auto presetFile = temp.folder.getChildFile ("type" + juce::String (type) + ".zupreset");
            ASSERT_TRUE (live.processor->savePresetAs (presetFile));

            ProcessorHarness fromChunk (rate, 512, false);
            fromChunk.processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
            ProcessorHarness fromPreset (rate, 512, false);
            ASSERT_TRUE (fromPreset.processor->loadPreset (presetFile));
            pumpMessages (restoreTimersMs);

            std::vector<float> outputs[3];
            int index = 0;
            for (auto* harness : { &live, &fromChunk, &fromPreset })
            {
                harness->processor->prepareToPlay (rate, 512);
                outputs[index++] = render (*harness, blocks);
            }

            EXPECT_EQ (maxDifference (outputs[0], outputs[1]), 0.0f) << "chunk, type " << type << " at " << rate;
            EXPECT_EQ (maxDifference (outputs[0], outputs[2]), 0.0f) << "preset, type " << type << " at " << rate;
        }
    }
}

namespace
{
// A session with both crossovers moved and a long feedback delay on the low
// band, which carries any glide at the start on for seconds.
juce::MemoryBlock sessionWithMovedCrossoversAndFeedbackDelay()
{
    ProcessorHarness source (48000.0, 1024, false);
    source.set ("lowmid_freq", 0.9f);
    source.set ("midhigh_freq", 0.1f);
    source.set ("lowband_fxslot1", 1.0f);
    source.set ("lowband_fx1knob1", 0.4f);  // time
    source.set ("lowband_fx1knob2", 0.85f); // feedback
    source.set ("lowband_fx1knob5", 0.8f);  // level
    return chunkOf (*source.processor);
}

void restore (ProcessorHarness& harness, const juce::MemoryBlock& chunk)
{
    harness.processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
    pumpMessages (restoreTimersMs);
}

// 40 blocks of audio at 44.1 kHz, then at 96 kHz, then prepared at 48 kHz.
void travelThroughRates (ProcessorHarness& harness)
{
    for (const double rate : { 44100.0, 96000.0, 48000.0 })
    {
        harness.rate = rate;
        harness.processor->prepareToPlay (rate, 512);
        harness.position = 0;
        if (rate != 48000.0)
            render (harness, 40);
    }
}

void processSilence (ProcessorHarness& harness, int blocks)
{
    for (int block = 0; block < blocks; ++block)
        harness.processConstant (0.0f);
}
} // namespace

// How hosts load a session: VST2 restores before prepareToPlay, VST3 and LV2
// after it but before any audio, and Ardour while it already runs the
// plug-in on silent blocks. None of them may leave a glide from the values
// held before to the restored ones for the audio, with 1024-sample blocks,
// at 44.1 kHz (where the plug-in was built) and at 48 kHz.
TEST (RestoreEqualsLive, SessionReloadHasNoGlideWhateverTheOrder)
{
    constexpr int blockSize = 1024;
    constexpr int audibleBlocks = 100;
    const auto chunk = sessionWithMovedCrossoversAndFeedbackDelay();

    for (const double rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);

        // The reference: restored, then 10 s of silence for every glide to end.
        ProcessorHarness settled (rate, blockSize, false);
        restore (settled, chunk);
        settled.processor->prepareToPlay (rate, blockSize);
        processSilence (settled, 470);
        settled.position = 0;
        const auto reference = render (settled, audibleBlocks);

        ProcessorHarness beforePrepare (rate, blockSize, false);
        restore (beforePrepare, chunk);
        beforePrepare.processor->prepareToPlay (rate, blockSize);

        ProcessorHarness afterPrepare (rate, blockSize);
        restore (afterPrepare, chunk);

        // Silent blocks before and after the restore; the audio starts 50
        // blocks (about a second) after it, as when the user presses play.
        ProcessorHarness duringSilence (rate, blockSize);
        processSilence (duringSilence, 10);
        restore (duringSilence, chunk);
        processSilence (duringSilence, 50);

        const auto played = [] (ProcessorHarness& harness)
        {
            harness.position = 0;
            return render (harness, audibleBlocks);
        };
        const auto restoredBeforePrepare = played (beforePrepare);
        const auto restoredAfterPrepare = played (afterPrepare);
        const auto restoredDuringSilence = played (duringSilence);

        // Restored after prepareToPlay, the session starts as if it had been
        // restored before it: no glide from the values held before.
        EXPECT_EQ (maxDifference (restoredAfterPrepare, restoredBeforePrepare), 0.0f);

        // A new plug-in fades its master pan in from silence over 22 blocks,
        // after the band stages, so that leaves the delay's memory alone.
        // Past it, a glide still running when the audio came (a crossover,
        // the delay time, a dip of the repeats) would ring on in the echoes:
        // restored before the audio, the session is the settled one exactly,
        // and restored on silent blocks, the glides have played out on them.
        const auto pastFadeIn = [] (const std::vector<float>& samples)
        {
            return std::vector<float> (samples.begin() + 24 * blockSize * 2, samples.end());
        };
        EXPECT_EQ (maxDifference (pastFadeIn (restoredBeforePrepare), pastFadeIn (reference)), 0.0f);
        EXPECT_LT (decibels (maxDifference (pastFadeIn (restoredDuringSilence), pastFadeIn (reference))), -90.0f);
    }
}

// A session that moves from 44.1 kHz to 96 kHz and on to 48 kHz, with audio
// at each rate, sounds at 48 kHz like one that started there: no crossover,
// band or master stage keeps a coefficient or ramp length from an earlier
// rate. The first blocks differ by the master pan's fade-in, which only a
// new plug-in plays.
TEST (RestoreEqualsLive, RateChangesLeaveNothingFromTheEarlierRates)
{
    constexpr int skippedBlocks = 30, comparedBlocks = 30;
    const auto settings = [] (ProcessorHarness& harness)
    {
        harness.set ("lowmid_freq", 0.8f);
        harness.set ("midhigh_freq", 0.2f);
        harness.set ("lowband_width", 0.9f);
        harness.set ("midband_pan", 0.3f);
        harness.set ("highband_output", 0.7f);
        harness.set ("highband_limit", 1.0f);
        harness.set ("master_width", 0.2f);
        harness.set ("master_limit", 1.0f);
        harness.set ("master_input", 1.0f);
    };

    ProcessorHarness travelled (44100.0, 512, false);
    settings (travelled);
    travelThroughRates (travelled);

    ProcessorHarness fresh (48000.0, 512, false);
    settings (fresh);
    fresh.processor->prepareToPlay (48000.0, 512);

    std::vector<float> outputs[2];
    int index = 0;
    for (auto* harness : { &travelled, &fresh })
    {
        render (*harness, skippedBlocks);
        outputs[index++] = render (*harness, comparedBlocks);
    }
    // Float rounding of states carried through the rate changes stays near
    // -100 dB; a coefficient left from an earlier rate is heard far above it.
    EXPECT_LT (maxDifference (outputs[0], outputs[1]), 1.0e-5f);
}

// The same for every effect: after 44.1 and 96 kHz with audio, and a few
// seconds of silence for their memories to empty, each sounds at 48 kHz like
// one that started there.
TEST (RestoreEqualsLive, EveryEffectAfterRateChanges)
{
    constexpr int silentBlocks = 600, comparedBlocks = 40;
    for (int type = 1; type < EffectCatalogue::numTypes; ++type)
    {
        if (type == randomPanType)
            continue;

        ProcessorHarness travelled (44100.0, 512, false);
        setLive (travelled, type);
        travelThroughRates (travelled);

        ProcessorHarness fresh (48000.0, 512, false);
        setLive (fresh, type);
        fresh.processor->prepareToPlay (48000.0, 512);

        std::vector<float> outputs[2];
        int index = 0;
        for (auto* harness : { &travelled, &fresh })
        {
            processSilence (*harness, silentBlocks);
            harness->position = 0;
            outputs[index++] = render (*harness, comparedBlocks);
        }
        EXPECT_LT (maxDifference (outputs[0], outputs[1]), 1.0e-5f) << "type " << type;
    }
}

} // namespace RestoreEqualsLiveTestFile
