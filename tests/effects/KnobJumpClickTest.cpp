#include "editor/EffectTypeTables.h"
#include "effects/EffectProbe.h"
#include "support/ClickMeter.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Every effect control jumped end to end at a block boundary while a low tone
// plays: what the jump adds above 5 kHz is its click (see ClickMeter).
namespace KnobJumpClickTest
{
using EffectProbe::Runner;

constexpr double toneHz = 220.0;
constexpr float toneLevel = 0.25118864f; // -12 dBFS
constexpr double boundDb = -40.0;

struct Row
{
    int type;
    int control; // 0..4 knobs, 5..8 buttons
    float low = 0.0f, high = 1.0f;
    double bound = boundDb;
    bool reportOnly = false; // printed when asked, never held to a bound
};

// The jumps that are not held to the bound, and why.
Row adjusted (Row row)
{
    // A threshold dropped 66 dB or the ratio thrown to a limiter's makes
    // the gain fall as fast as the Atk knob says (1.7 ms at its default),
    // as it would for a note 66 dB louder: the click is the attack.
    if (row.type == 18 && (row.control == 0 || row.control == 1))
        row.bound = -30.0;
    // A gate still in its 0.5 s attack when Atk is jumped to 0.5 ms
    // finishes opening at once, as the new setting asks.
    if (row.type == 20 && row.control == 1)
        row.bound = -30.0;
    // Random Pan's Rate at full speed moves the pan as fast as its own sound
    // does, and each instance draws positions of its own, so no setting held
    // still covers what the moved one plays: printed, not held to a bound.
    if (row.type == 10 && row.control == 0)
        row.reportOnly = true;
    return row;
}

// Every knob with a caption, Button1 where the panel shows it, and the
// buttons further along that an effect reads.
std::vector<Row> rows (bool printing)
{
    std::vector<Row> list;
    for (int type = 1; type < EffectCatalogue::numTypes; ++type)
    {
        const auto& entry = EffectCatalogue::entries()[(size_t) type];
        for (int knob = 0; knob < EffectCatalogue::numKnobs; ++knob)
            if (juce::String (entry.knobLabels[(size_t) knob]) != "---")
                list.push_back (adjusted ({ type, knob }));
        if (juce::String (entry.button1Label) != "---")
            list.push_back ({ type, 5 });
    }
    for (const Row extra : { Row { 2, 6 }, Row { 14, 6 }, Row { 15, 6 }, Row { 19, 6 }, Row { 19, 7 }, Row { 3, 8 } })
        list.push_back (extra);

    // The Delay's Time glide is the sound of the jump: 30 ms to 4 s halves
    // its distance every 80 ms, so the repeats start off bent by some 35
    // times their pitch, far above the meter's corner. A jump whose bend
    // stays below it (0.27 s to 1.2 s) shows that the glide itself is smooth.
    auto& delayTime = *std::find_if (list.begin(), list.end(), [] (const Row& r) { return r.type == 1 && r.control == 0; });
    if (printing)
        list.push_back ({ 1, 0, 0.0f, 1.0f, boundDb, true });
    delayTime.low = 0.45f;
    delayTime.high = 0.75f;
    return list;
}

std::string controlName (const Row& row)
{
    const auto& entry = EffectCatalogue::entries()[(size_t) row.type];
    std::string name = entry.menuText;
    if (row.control < EffectCatalogue::numKnobs)
        return name + " " + entry.knobLabels[(size_t) row.control];
    return name + " Button" + std::to_string (row.control - EffectCatalogue::numKnobs + 1);
}

// A low tone that swells in over 20 ms, so that no repeat of its start can
// click either.
EffectProbe::Source tone (double sampleRate)
{
    return [sampleRate] (int, long long t)
    {
        const double swell = std::min (1.0, (double) t / (0.02 * sampleRate));
        const double fade = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * swell);
        return toneLevel * (float) (fade * std::sin (juce::MathConstants<double>::twoPi * toneHz * (double) t / sampleRate));
    };
}

// Where the other controls sit: the panel defaults, except where those leave
// the control unheard (Freq Shift off at Shift 0, a Compressor whose threshold
// is above the tone, a Lofi that hardly crushes, a Pitch Shift barely shifting).
std::array<float, EffectCatalogue::numControls> baseSettings (int type)
{
    auto settings = EffectTypeTables::defaultsOf (type);
    switch (type)
    {
        case 13: settings[0] = 0.5f; break;
        case 14: settings[0] = 0.5f; break;
        case 16: settings[2] = 0.3f; break;
        case 18: settings[0] = 0.4f; settings[1] = 0.5f; break;
        default: break;
    }
    return settings;
}

// How long the tone plays before the jump, and how long is measured after
// it: long enough for the first repeats of the default delay times, which
// carry whatever a feedback or time move did to the line.
constexpr double leadSeconds = 0.25;
constexpr double measuredSeconds = 0.45;

// With backAfter > 0 the control returns to first that many samples after
// the jump.
EffectProbe::Stereo render (const Row& row, float first, float second, double sampleRate, int blockSize,
                            int backAfter = 0)
{
    Runner runner (row.type, sampleRate, blockSize);
    const auto settings = baseSettings (row.type);
    for (int control = 0; control < EffectCatalogue::numControls; ++control)
        runner.set (control, control == row.control ? first : settings[(size_t) control]);

    const auto source = tone (sampleRate);
    const int change = (int) std::ceil (leadSeconds * sampleRate / blockSize) * blockSize;
    auto output = runner.run (change, source);
    runner.set (row.control, second);
    int left = (int) (measuredSeconds * sampleRate);
    if (backAfter > 0)
    {
        const auto between = runner.run (backAfter, source);
        for (size_t channel = 0; channel < 2; ++channel)
            output[channel].insert (output[channel].end(), between[channel].begin(), between[channel].end());
        runner.set (row.control, first);
        left -= backAfter;
    }
    const auto after = runner.run (left, source);
    for (size_t channel = 0; channel < 2; ++channel)
        output[channel].insert (output[channel].end(), after[channel].begin(), after[channel].end());
    return output;
}

// Peak above 5 kHz of each channel after the change.
std::array<double, 2> peaksAfterChange (const EffectProbe::Stereo& output, double sampleRate, int blockSize)
{
    const auto change = (size_t) (std::ceil (leadSeconds * sampleRate / blockSize) * blockSize);
    std::array<double, 2> peaks {};
    for (size_t channel = 0; channel < 2; ++channel)
    {
        const auto filtered = ClickMeter::highPassed (output[channel], sampleRate);
        for (size_t i = change; i < filtered.size(); ++i)
            peaks[channel] = std::max (peaks[channel], std::abs (filtered[i]));
    }
    return peaks;
}

struct Measure
{
    double upDb, downDb; // the 0 -> 1 and 1 -> 0 jumps' clicks, re the tone
    double steadyDb;     // the louder setting's own content above 5 kHz, re the tone
};

// Some settings sound above 5 kHz in their own right (a sawtooth carrier, a
// crushed tone): the click is what a jump adds over the louder of the two
// settings held still through the same time, channel by channel.
Measure measure (const Row& row, double sampleRate, int blockSize)
{
    const float lo = row.low, hi = row.high;
    const auto still0 = peaksAfterChange (render (row, lo, lo, sampleRate, blockSize), sampleRate, blockSize);
    const auto still1 = peaksAfterChange (render (row, hi, hi, sampleRate, blockSize), sampleRate, blockSize);
    const auto up = peaksAfterChange (render (row, lo, hi, sampleRate, blockSize), sampleRate, blockSize);
    const auto down = peaksAfterChange (render (row, hi, lo, sampleRate, blockSize), sampleRate, blockSize);
    Measure m { -300.0, -300.0, -300.0 };
    for (size_t channel = 0; channel < 2; ++channel)
    {
        const double steady = std::max (still0[channel], still1[channel]);
        m.upDb = std::max (m.upDb, ClickMeter::toDb (std::max (up[channel] - steady, 0.0) / toneLevel));
        m.downDb = std::max (m.downDb, ClickMeter::toDb (std::max (down[channel] - steady, 0.0) / toneLevel));
        m.steadyDb = std::max (m.steadyDb, ClickMeter::toDb (steady / toneLevel));
    }
    return m;
}

TEST (KnobJumpClick, EveryEffectControlJumpsEndToEndWithoutAClick)
{
    // Set to print every row with its figures.
    const bool print = std::getenv ("ZUTRIAX_PRINT_CLICKS") != nullptr;
    struct Setting
    {
        double rate;
        int block;
    };
    for (const Setting setting : { Setting { 48000.0, 512 }, Setting { 44100.0, 64 }, Setting { 96000.0, 4096 } })
    {
        for (const auto& row : rows (print))
        {
            const auto m = measure (row, setting.rate, setting.block);
            auto name = controlName (row);
            if (row.low != 0.0f || row.high != 1.0f)
                name += " " + juce::String (row.low, 2).toStdString() + "<>" + juce::String (row.high, 2).toStdString();
            if (print)
                std::printf ("%6.0f %4d  %-26s up %7.1f  down %7.1f  steady %7.1f dB\n", setting.rate,
                             setting.block, name.c_str(), m.upDb, m.downDb, m.steadyDb);
            if (row.reportOnly)
                continue;
            EXPECT_LE (m.upDb, row.bound) << name << " 0 -> 1 at " << setting.rate << " Hz, blocks of " << setting.block;
            EXPECT_LE (m.downDb, row.bound) << name << " 1 -> 0 at " << setting.rate << " Hz, blocks of " << setting.block;
        }
    }
}
// Switches that hand over with a fade, thrown and thrown back before the
// fade is over (an automation touching a value and leaving it): the fade
// turns round where it stands instead of jumping.
TEST (KnobJumpClick, ASwitchThrownBackMidFadeDoesNotClick)
{
    // Pitch Shift Offset (its right voice hands over to the main one), Freq
    // Shift's Shift to and from 0, the Clipper's Fold.
    const Row switches[] = { { 14, 1 }, { 13, 0 }, { 15, 5 } };
    struct Setting
    {
        double rate;
        int block, backAfter;
    };
    for (const Setting setting : { Setting { 44100.0, 64, 128 }, Setting { 44100.0, 64, 320 }, Setting { 96000.0, 512, 512 } })
        for (const auto& row : switches)
            for (const bool fromLow : { true, false })
            {
                const float first = fromLow ? row.low : row.high, second = fromLow ? row.high : row.low;
                const auto peaks = peaksAfterChange (render (row, first, second, setting.rate, setting.block, setting.backAfter),
                                                     setting.rate, setting.block);
                const auto still0 = peaksAfterChange (render (row, row.low, row.low, setting.rate, setting.block), setting.rate, setting.block);
                const auto still1 = peaksAfterChange (render (row, row.high, row.high, setting.rate, setting.block), setting.rate, setting.block);
                for (size_t channel = 0; channel < 2; ++channel)
                {
                    const double steady = std::max (still0[channel], still1[channel]);
                    EXPECT_LE (ClickMeter::toDb (std::max (peaks[channel] - steady, 0.0) / toneLevel), boundDb)
                        << controlName (row) << (fromLow ? " 0 -> 1 -> 0" : " 1 -> 0 -> 1") << " back after "
                        << setting.backAfter << " at " << setting.rate << " Hz, channel " << channel;
                }
            }
}
} // namespace KnobJumpClickTest
