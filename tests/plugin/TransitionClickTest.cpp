/*
 * Plays a steady 220 Hz tone at -12 dBFS into both channels and lets it settle for 1.2 s. It then
 * makes one parameter change at a block boundary, or switches to the host's bypass call, and
 * measures with ClickMeter what the change adds to each output channel. Each Transition in the
 * table gives its setup settings, the change, an optional second change and a bound in dB. play
 * renders one transition and keeps the worst figure over the two channels. The parameterised test
 * runs the whole table at nine rate and block-size pairs and checks each result against its bound
 * and a limit on runs of zeros.
 */
#include "support/ClickMeter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Every switch, jump and type change while a steady low tone plays: what the
// change adds above 5 kHz (where the tone has nothing) is its click.
namespace TransitionClickTestFile
{
namespace
{
constexpr double toneHz = 220.0;
// 10^(-12/20) = 0.2511886, so the tone peaks at -12 dBFS; ClickMeter also gets this level as its
// reference.
constexpr float toneLevel = 0.2511886f; // -12 dBFS
// This sentinel id is never passed to host.set: play compares the change id against it and, on a
// match, routes the remaining blocks through processBlockBypassed instead.
constexpr const char* hostBypass = "(host bypass)";

struct Setting
{
    const char* id;
    float value;
};

struct Transition
{
    const char* name;
    std::vector<Setting> setup; // applied before the tone starts
    Setting change;             // applied at a block boundary inside the tone
    double boundDb;
    // The null id is the default, so entries with only four fields make one change; play tests for
    // nullptr before applying a second one.
    Setting then { nullptr, 0.0f }; // where given, a second change 15 ms later
};

struct Heard
{
    // Both dB figures start far below any bound, so the max over the two channels takes whatever
    // ClickMeter reports.
    double clickDb = -300.0;
    double beforeDb = -300.0; // the same measure just before the change
    // The test requires this to stay under 4 samples, counted from the change to the end of the
    // render.
    size_t longestSilence = 0;
};

Heard play (const Transition& transition, double rate, int block)
{
    ProcessorHarness host (rate, block);
    for (const auto& setting : transition.setup)
        host.set (setting.id, setting.value);

    // Holds one vector per output channel, appended block after block, so an index counts samples
    // from the start of the render and changeAt can point into it directly.
    std::vector<float> outputs[2];
    bool hostBypassed = false;
    const auto run = [&] (double seconds)
    {
        // The duration is rounded up to whole blocks. At 48 kHz with 4096-sample blocks, 0.015 s
        // is 720 samples and becomes one 4096-sample block, so a second change lands about 85 ms
        // after the first, not 15 ms.
        const int blocks = (int) std::ceil (seconds * rate / block);
        for (int b = 0; b < blocks; ++b)
        {
            juce::AudioBuffer<float> out (2, block);
            // The tone is generated from host.position, so its phase runs on unbroken across
            // blocks and across calls to run. The position has to be advanced by hand because
            // processBlock is called directly here.
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < block; ++i)
                    out.setSample (channel, i, sine (toneHz, rate, host.position + i, toneLevel));
            host.position += block;
            juce::MidiBuffer midi;
            // The host's own bypass, as VST2 and LV2 hosts call it.
            if (hostBypassed)
                host.processor->processBlockBypassed (out, midi);
            else
                host.processor->processBlock (out, midi);
            for (int channel = 0; channel < 2; ++channel)
                outputs[channel].insert (outputs[channel].end(), out.getReadPointer (channel),
                                         out.getReadPointer (channel) + block);
        }
    };

    // Long enough for every start-up ramp and the filters to settle, even at
    // 4096-sample blocks.
    run (1.2);
    // This is taken after the settling run and before the change, so the change always falls
    // exactly on this block boundary.
    const size_t changeAt = outputs[0].size();
    // Once set, the flag stays set, so every later block in this render, including any after a
    // second change, goes through the host bypass path.
    if (juce::String (transition.change.id) == hostBypass)
        hostBypassed = true;
    else
        host.set (transition.change.id, transition.change.value);
    if (transition.then.id != nullptr)
    {
        run (0.015);
        host.set (transition.then.id, transition.then.value);
    }
    run (0.25);

    Heard heard;
    for (const auto& output : outputs)
    {
        heard.clickDb = std::max (heard.clickDb, ClickMeter::clickDb (output, changeAt, rate, toneLevel));
        // The same measure taken 50 ms earlier (2400 samples at 48 kHz) shows what the steady tone
        // alone scores; it appears only in the failure message.
        heard.beforeDb = std::max (heard.beforeDb, ClickMeter::clickDb (output, changeAt - (size_t) (0.05 * rate), rate,
                                                                        toneLevel));
        heard.longestSilence = std::max (heard.longestSilence,
                                         ClickMeter::longestZeroRun (output, changeAt, output.size()));
    }
    return heard;
}

const std::vector<Transition>& transitions()
{
    // These settings are reused as setup or change entries in many rows, and they keep each row's
    // intent readable.
    const Setting chorus { "lowband_fxslot1", 5.0f };
    const Setting louder { "master_output", 0.625f }; // +3 dB
    // The fifth knob is D/W or Lev for most types: all the way up, each type
    // sounds unlike the others, so a cut between two would show.
    const Setting fifthKnobUp { "lowband_fx1knob5", 1.0f }, secondKnobHalf { "lowband_fx1knob2", 0.5f };
    // The table is static, so it is built once and shared by every parameter instance. Setup
    // settings are applied in order, so a later entry for the same id wins.
    static const std::vector<Transition> table {
        { "MasterBypassOn", {}, { "master_bypass", 1.0f }, -60.0 },
        { "MasterBypassOff", { { "master_bypass", 1.0f } }, { "master_bypass", 0.0f }, -60.0 },
        { "MasterBypassOnWithChorus", { chorus, louder }, { "master_bypass", 1.0f }, -60.0 },
        { "MasterBypassOffWithChorus", { chorus, louder, { "master_bypass", 1.0f } }, { "master_bypass", 0.0f }, -60.0 },
        { "HostBypassOn", {}, { hostBypass, 1.0f }, -60.0 },
        { "HostBypassOnWithChorus", { chorus, louder }, { hostBypass, 1.0f }, -60.0 },
        { "MasterBypassOnWithLimiters", { { "master_limit", 1.0f }, { "lowband_limit", 1.0f } },
          { "master_bypass", 1.0f }, -60.0 },
        { "BandBypassOn", { chorus }, { "lowband_bypass", 1.0f }, -50.0 },
        { "BandBypassOff", { chorus, { "lowband_bypass", 1.0f } }, { "lowband_bypass", 0.0f }, -50.0 },
        { "BandMuteOn", {}, { "lowband_mute", 1.0f }, -50.0 },
        { "BandMuteOff", { { "lowband_mute", 1.0f } }, { "lowband_mute", 0.0f }, -50.0 },
        { "SlotOff", { chorus }, { "lowband_slotonoff1", 0.0f }, -50.0 },
        { "SlotOn", { chorus, { "lowband_slotonoff1", 0.0f } }, { "lowband_slotonoff1", 1.0f }, -50.0 },
        { "TypeNoneToChorus", { fifthKnobUp, secondKnobHalf }, chorus, -50.0 },
        { "TypeChorusToDelay", { chorus, fifthKnobUp, secondKnobHalf }, { "lowband_fxslot1", 1.0f }, -50.0 },
        { "TypeDelayToCompressor", { { "lowband_fxslot1", 1.0f }, fifthKnobUp, secondKnobHalf },
          { "lowband_fxslot1", 18.0f }, -50.0 },
        // A second choice before the first is heard (stepping through the
        // menu, stepped automation): the effect playing still fades out.
        { "TypeChorusToDelayToCompressor", { chorus, fifthKnobUp, secondKnobHalf }, { "lowband_fxslot1", 1.0f }, -50.0,
          { "lowband_fxslot1", 18.0f } },
        { "TypeChorusToDelayAndBack", { chorus, fifthKnobUp, secondKnobHalf }, { "lowband_fxslot1", 1.0f }, -50.0, chorus },
        { "MasterLimiterOn", {}, { "master_limit", 1.0f }, -50.0 },
        { "MasterLimiterOff", { { "master_limit", 1.0f } }, { "master_limit", 0.0f }, -50.0 },
        { "BandLimiterOn", {}, { "lowband_limit", 1.0f }, -50.0 },
        { "BandLimiterOff", { { "lowband_limit", 1.0f } }, { "lowband_limit", 0.0f }, -50.0 },
        { "SecondBandLimiterOn", { { "midband_limit", 1.0f } }, { "lowband_limit", 1.0f }, -50.0 },
        { "MasterOutputUp", { { "master_output", 0.0f } }, { "master_output", 1.0f }, -50.0 },
        { "MasterOutputDown", { { "master_output", 1.0f } }, { "master_output", 0.0f }, -50.0 },
        { "MasterInputUp", { { "master_input", 0.0f } }, { "master_input", 1.0f }, -50.0 },
        { "MasterPanLeft", {}, { "master_pan", 0.0f }, -50.0 },
        { "MasterWidthMono", {}, { "master_width", 0.0f }, -50.0 },
        { "BandOutputUp", { { "lowband_output", 0.0f } }, { "lowband_output", 1.0f }, -50.0 },
        { "BandInputUpWithLimiter", { { "master_limit", 1.0f }, { "lowband_input", 0.0f } },
          { "lowband_input", 1.0f }, -50.0 },
        { "BandPanRight", {}, { "lowband_pan", 1.0f }, -50.0 },
        { "BandWidthWide", {}, { "lowband_width", 1.0f }, -50.0 },
        { "LowMidCrossoverUp", { { "lowmid_freq", 0.0f } }, { "lowmid_freq", 1.0f }, -50.0 },
        { "LowMidCrossoverDown", { { "lowmid_freq", 1.0f } }, { "lowmid_freq", 0.0f }, -50.0 },
        { "MidHighCrossoverUp", { { "midhigh_freq", 0.0f } }, { "midhigh_freq", 1.0f }, -50.0 },
    };
    return table;
}

struct Format
{
    double rate;
    int block;
};

// The fixture is empty and only carries the rate and block-size pair to each test instance.
class TransitionClicks : public ::testing::TestWithParam<Format>
{
};
} // namespace

TEST_P (TransitionClicks, EverySwitchAndJumpStaysBelowItsBound)
{
    const auto format = GetParam();
    for (const auto& transition : transitions())
    {
        const auto heard = play (transition, format.rate, format.block);
        // The figures, for reports: --gtest_output=xml lists them.
        RecordProperty (transition.name, juce::String (heard.clickDb, 1).toStdString());
        EXPECT_LE (heard.clickDb, transition.boundDb) << transition.name << " (before the change: " << heard.beforeDb
                                                      << " dB)";
        // The tone never stops, so neither may the output.
        EXPECT_LT (heard.longestSilence, 4u) << transition.name;
    }
}

// Each instance is named by its rate and block size, e.g. 48000Hz_512, so a failing pair can be
// run alone with a gtest filter.
INSTANTIATE_TEST_SUITE_P (RatesAndBlocks, TransitionClicks,
                          ::testing::Values (Format { 44100.0, 64 }, Format { 44100.0, 512 }, Format { 44100.0, 4096 },
                                             Format { 48000.0, 64 }, Format { 48000.0, 512 }, Format { 48000.0, 4096 },
                                             Format { 96000.0, 64 }, Format { 96000.0, 512 }, Format { 96000.0, 4096 }),
                          [] (const ::testing::TestParamInfo<Format>& format)
                          { return std::to_string ((int) format.param.rate) + "Hz_" + std::to_string (format.param.block); });
} // namespace TransitionClickTestFile
