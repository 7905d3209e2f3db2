#include "editor/EffectTypeTables.h"
#include "effects/ModulationTestRig.h"
#include "support/ClickMeter.h"

#include <cstdio>

// The swept effects must sound the same whatever the host's block size, also
// while a control glides, and a knob thrown from one end to the other must
// not click. A low tone has nothing above 5 kHz, so whatever a steep 5 kHz
// high-pass finds in the output is a tick or a click.
namespace ModulationSmoothnessTestFile
{
using namespace ModulationRig;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr float toneLevel = 0.25f; // -12 dBFS

std::vector<float> tone (int numSamples)
{
    std::vector<float> signal ((size_t) numSamples);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = toneLevel * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * (double) i / sampleRate);
    return signal;
}

struct Setting
{
    int type;
    const char* name;
    Knobs knobs; // as the editor sets them when the type is chosen
    bool width;
};

Setting editorDefaultsOf (int type, const char* name)
{
    const auto& controls = EffectTypeTables::defaultsOf (type);
    Knobs knobs {};
    std::copy (controls.begin(), controls.begin() + (int) knobs.size(), knobs.begin());
    return { type, name, knobs, controls[(size_t) widthButton] > 0.0f };
}

const Setting editorDefaults[] {
    editorDefaultsOf (chorus, "Chorus"),
    editorDefaultsOf (flanger, "Flanger"),
    editorDefaultsOf (phaser, "Phaser"),
    editorDefaultsOf (comb, "Comb"),
    editorDefaultsOf (tremoloPan, "Tremolo/Pan"),
};

constexpr int dryWetKnob = 4;

// A fresh effect prepared by the host, then given its editor defaults, so
// every control that differs from the constructor's glides in while the tone
// plays. All but D/W: the dry gain is stepped once per block by the shared
// blend (WetDryBlend), not by these effects, so it is settled beforehand.
Stereo renderFromChoice (const Setting& s, int blockSize, int numSamples)
{
    auto effect = EffectCatalogue::createEffect (s.type);
    effect->setParameter (dryWetKnob, s.knobs[(size_t) dryWetKnob]);
    effect->prepareToPlay (sampleRate, blockSize);
    for (int knob = 0; knob < dryWetKnob; ++knob)
        effect->setParameter (knob, s.knobs[(size_t) knob]);
    effect->setParameter (widthButton, s.width ? 1.0f : 0.0f);
    return run (*effect, both (tone (numSamples)), { blockSize });
}

double peakDb (const std::vector<double>& signal, size_t from = 0)
{
    double result = 0.0;
    for (size_t i = from; i < signal.size(); ++i)
        result = std::max (result, std::abs (signal[i]));
    return ClickMeter::toDb (result / toneLevel);
}
} // namespace

// The tick a listener would hear at every block start is the difference from
// the same render in blocks of one sample. Measured once the shared blend has
// faded the voice in from its start-up gain, which it does over the first
// block, however long that is.
TEST (ModulationSmoothness, BlockSizeLeavesNoTickOnASteadyTone)
{
    constexpr int length = (int) sampleRate * 3 / 2;
    constexpr size_t afterFirstBlocks = 2 * 4096;
    for (const auto& s : editorDefaults)
    {
        const auto reference = renderFromChoice (s, 1, length);
        for (int blockSize : { 64, 512, 4096 })
        {
            const auto blocked = renderFromChoice (s, blockSize, length);
            for (auto side : { &Stereo::left, &Stereo::right })
            {
                std::vector<float> difference (length);
                for (size_t i = 0; i < difference.size(); ++i)
                    difference[i] = (blocked.*side)[i] - (reference.*side)[i];
                const double tickDb = peakDb (ClickMeter::highPassed (difference, sampleRate), afterFirstBlocks);
                std::printf ("[block tick] %-12s block %4d %s: %7.1f dB\n", s.name, blockSize,
                             side == &Stereo::left ? "left " : "right", tickDb);
                EXPECT_LE (tickDb, -80.0) << s.name << ", block size " << blockSize;
            }
        }
    }
}

// Every knob of the swept effects but D/W thrown from 0 to 1 and from 1 to 0
// while a 220 Hz tone plays, from the editor defaults. D/W is left out: its
// dry gain is stepped once per block by the shared blend, not by these effects.
// A fast sweep is heard above 5 kHz by itself (the Flanger at full Rate,
// around -31 dB), so the bound is the louder of -40 dB and what either
// setting gives on its own.
TEST (ModulationSmoothness, KnobJumpsDoNotClick)
{
    constexpr int blockSize = 512;
    constexpr int before = (int) sampleRate, after = (int) sampleRate / 2;
    const auto input = both (tone (before + after));
    const Stereo head { { input.left.begin(), input.left.begin() + before },
                        { input.right.begin(), input.right.begin() + before } };
    const Stereo tail { { input.left.begin() + before, input.left.end() },
                        { input.right.begin() + before, input.right.end() } };
    const auto steadyDb = [&] (const Setting& s, const Knobs& knobs, auto side)
    {
        auto effect = makeSettled (s.type, knobs, s.width, sampleRate, blockSize);
        const auto out = run (*effect, head, { blockSize });
        return ClickMeter::clickDb (out.*side, (size_t) before / 2, sampleRate, toneLevel, 0.4);
    };

    for (const auto& s : editorDefaults)
    {
        if (s.type == tremoloPan)
            continue; // an almost square gate is meant to be heard edging in
        for (int knob = 0; knob < dryWetKnob; ++knob)
            for (float from : { 0.0f, 1.0f })
            {
                auto knobs = s.knobs;
                knobs[(size_t) knob] = from;
                auto effect = makeSettled (s.type, knobs, s.width, sampleRate, blockSize);
                const auto headOut = run (*effect, head, { blockSize });
                effect->setParameter (knob, 1.0f - from);
                const auto tailOut = run (*effect, tail, { blockSize });
                auto endKnobs = knobs;
                endKnobs[(size_t) knob] = 1.0f - from;
                for (auto side : { &Stereo::left, &Stereo::right })
                {
                    std::vector<float> whole (headOut.*side);
                    whole.insert (whole.end(), (tailOut.*side).begin(), (tailOut.*side).end());
                    const double clickDb = ClickMeter::clickDb (whole, (size_t) before, sampleRate, toneLevel);
                    const double ownDb = std::max (steadyDb (s, knobs, side), steadyDb (s, endKnobs, side));
                    std::printf ("[knob jump] %-8s knob %d %.0f->%.0f %s: %7.1f dB (settings alone %7.1f dB)\n",
                                 s.name, knob + 1, from, 1.0f - from, side == &Stereo::left ? "left " : "right",
                                 clickDb, ownDb);
                    EXPECT_LE (clickDb, std::max (-40.0, ownDb)) << s.name << ", knob " << knob + 1 << " from " << from;
                }
            }
    }
}
} // namespace ModulationSmoothnessTestFile
