#include "effects/EffectCatalogue.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace CornerSweepTestFile
{
// Every effect at every corner of its five knobs (each at 0 or 1), with its
// buttons all off and all on, at 44.1 and 192 kHz: full-scale noise, then
// silence. The output must stay finite, stay within 12 dB of what the effect
// itself is built to add, and die away once the input stops.
constexpr int blockSize = 512;
constexpr double noiseSeconds = 0.5, windowSeconds = 0.1;
constexpr double floorDecibels = -60.0; // a tail this quiet counts as gone

struct Limits
{
    // The loudest the effect is built to be: its own gains at their top and,
    // for feedback loops, the loop's gain at a resonance, 1 / (1 - feedback).
    double ownGainDecibels;
    // A knob at which the specified feedback sustains or rings on for many
    // seconds (-1: none); with it at 1 the tail is only checked not to grow.
    int sustainingKnob;
    bool sustainsForever; // then the level is not checked either
};

// Indexed by type.
const Limits limitsFor[] = {
    { 0.0, -1, false },  //  0 None
    { 6.0, 1, true },    //  1 Delay: repeats at up to unity over the dry signal; FB 1 is a loop gain of 1
    { 6.0, 2, true },    //  2 EnvDelay: likewise, FB is Knob3
    { 7.7, 2, true },    //  3 PingPong: repeats at up to 1.44 over the dry signal; FB 1 (Knob3) is a loop gain of 1
    { 6.0, -1, false },  //  4 Reverb: the reverb at up to unity over the dry signal
    { 20.3, -1, false }, //  5 Chorus: Gain +12, voice 1.3, feedback 0.5
    { 44.0, -1, false }, //  6 Flanger: Gain +12, voice 1.2, feedback 0.97
    { 43.3, -1, false }, //  7 Phaser: Gain +12, voice 1.1, feedback 0.97
    { 47.6, 3, false },  //  8 Comb: voice 1.2, feedback 0.995, which rings for a long time
    { 14.3, -1, false }, //  9 Tremolo/Pan: Gain +12, voice 1.3
    { 12.0, -1, false }, // 10 Random Pan: Gain +12
    { 12.0, -1, false }, // 11 Ring Mod: Gain +12
    { 12.0, -1, false }, // 12 Formant: Gain +12
    { 25.6, -1, false }, // 13 Freq Shift: Gain +12, wet 2.4, feedback 0.5
    { 12.0, -1, false }, // 14 Pitch Shift: Gain +12
    { 12.0, -1, false }, // 15 Clipper: Gain +12
    { 0.0, -1, false },  // 16 Lofi
    { 26.0, -1, false }, // 17 OverDrive: at Drive 1 the shaper's once-wrapped argument reaches 2 pi, where it gives 8;
                         //    oversampled, it also hears full-scale noise's peaks between samples (1.3 gives 20)
    { 12.0, -1, false }, // 18 Compressor: Gain +12
    { 12.0, -1, false }, // 19 EnvShaper: Gain +12
    { 12.0, -1, false }, // 20 Gate: Gain +12
};

struct Played
{
    bool finite = true;
    float inputPeak = 0.0f, outputPeak = 0.0f;
    std::vector<double> tailDecibels; // energy per window after the input stops
};

Played play (int type, int corner, bool buttonsOn, double rate, double silenceSeconds)
{
    auto effect = EffectCatalogue::createEffect (type);
    for (int knob = 0; knob < EffectCatalogue::numKnobs; ++knob)
        effect->setParameter (knob, (corner >> knob) & 1 ? 1.0f : 0.0f);
    for (int button = EffectCatalogue::numKnobs; button < EffectCatalogue::numControls; ++button)
        effect->setParameter (button, buttonsOn ? 1.0f : 0.0f);
    // A rate change makes the control ramps jump: the corner is heard from the start.
    effect->prepareToPlay (48000.0, blockSize);
    effect->prepareToPlay (rate, blockSize);

    Played played;
    const int noiseSamples = (int) (noiseSeconds * rate);
    const int total = noiseSamples + (int) (silenceSeconds * rate);
    const int window = (int) (windowSeconds * rate);
    juce::Random random (type * 1000 + corner);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    double energy = 0.0;
    int inWindow = 0;
    for (int start = 0; start < total; start += blockSize)
    {
        const int n = std::min (blockSize, total - start);
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, n);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < n; ++i)
                block.setSample (channel, i, start + i < noiseSamples ? 2.0f * random.nextFloat() - 1.0f : 0.0f);
        played.inputPeak = std::max (played.inputPeak, block.getMagnitude (0, n));
        effect->processBlock (block, midi);

        for (int i = 0; i < n; ++i)
        {
            const float left = block.getSample (0, i), right = block.getSample (1, i);
            if (! std::isfinite (left) || ! std::isfinite (right))
            {
                played.finite = false;
                return played;
            }
            played.outputPeak = std::max ({ played.outputPeak, std::abs (left), std::abs (right) });
            if (start + i < noiseSamples)
                continue;
            energy += (double) left * left + (double) right * right;
            if (++inWindow == window)
            {
                played.tailDecibels.push_back (10.0 * std::log10 (energy / (2.0 * window) + 1.0e-30));
                energy = 0.0;
                inWindow = 0;
            }
        }
    }
    return played;
}

class CornerSweep : public ::testing::TestWithParam<int>
{
};

TEST_P (CornerSweep, FiniteBoundedAndDyingAway)
{
    const int type = GetParam();
    const auto& limits = limitsFor[type];
    for (const double rate : { 44100.0, 192000.0 })
    {
        // Shorter at 192 kHz, where every second costs four times as much;
        // not for the Reverb, whose tail lasts as long at every rate.
        const bool longTail = type == 4;
        const double silenceSeconds = rate > 100000.0 && ! longTail ? 1.5 : 2.5;
        for (int corner = 0; corner < 32; ++corner)
        {
            for (const bool buttonsOn : { false, true })
            {
                SCOPED_TRACE (testing::Message() << EffectCatalogue::menuText (type) << " at " << rate << " Hz, knobs "
                                                 << (corner & 1) << ((corner >> 1) & 1) << ((corner >> 2) & 1)
                                                 << ((corner >> 3) & 1) << ((corner >> 4) & 1) << ", buttons "
                                                 << (buttonsOn ? "on" : "off"));
                const auto played = play (type, corner, buttonsOn, rate, silenceSeconds);
                ASSERT_TRUE (played.finite);

                const bool sustaining = limits.sustainingKnob >= 0 && ((corner >> limits.sustainingKnob) & 1) != 0;
                if (sustaining && limits.sustainsForever)
                    continue;

                const double overDecibels = 20.0 * std::log10 (played.outputPeak / played.inputPeak);
                EXPECT_LE (overDecibels, limits.ownGainDecibels + 12.0);

                // Never louder later in the tail than early in it, and never
                // rising (by more than noise does) for more than a few windows
                // in a row: echoes arrive and reverbs build up, but briefly.
                const auto& tail = played.tailDecibels;
                const auto middle = tail.begin() + (std::ptrdiff_t) (tail.size() / 2);
                const double early = *std::max_element (tail.begin(), middle);
                const double late = *std::max_element (middle, tail.end());
                EXPECT_TRUE (late <= std::max (early + 0.5, floorDecibels)) << "early " << early << " dB, late " << late << " dB";
                int rising = 0;
                for (size_t w = 1; w < tail.size(); ++w)
                {
                    rising = tail[w] > tail[w - 1] + 1.0 && tail[w] > floorDecibels ? rising + 1 : 0;
                    EXPECT_LE (rising, 5) << "window " << w;
                    if (rising > 5)
                        break;
                }
                // Gone, or well on its way, by the end; the long ring is
                // checked over 30 s by the effect's own tests.
                if (! sustaining)
                    EXPECT_TRUE (tail.back() < std::max (floorDecibels, early - 6.0)) << "early " << early << " dB, last " << tail.back() << " dB";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P (EveryEffect, CornerSweep, ::testing::Range (1, EffectCatalogue::numTypes),
                          [] (const ::testing::TestParamInfo<int>& info) {
                              return EffectCatalogue::menuText (info.param).retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz").toStdString();
                          });

} // namespace CornerSweepTestFile
