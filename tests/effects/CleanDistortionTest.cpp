// What the distortion and dynamics effects must not add to a clean tone:
// inharmonic tones folded back from above Nyquist, and DC.

#include "effects/EffectProbe.h"

#include <gtest/gtest.h>
#include <cmath>
#include <utility>
#include <vector>

namespace CleanDistortionTestFile
{
using namespace EffectProbe;

namespace
{
constexpr int clipperType = 15, lofiType = 16, overDriveType = 17, compressorType = 18;
using Controls = std::vector<std::pair<int, float>>;

struct Setting
{
    const char* what;
    int type;
    Controls controls;
    // Where the effect is known to fall short of the bound, how far it gets
    // (0: it meets the bound). Kept, so it cannot get worse unnoticed.
    double shortfall = 0.0;
};

// The corners of each shaper's range, Hicut fully open (the harshest case).
// Clipper: 0 Thresh, 1 Bias, 2 Hicut, 3 Gain, 4 D/W, 5 Fold, 6 inverts the bias.
// OverDrive: 0 Rect, 1 Drive, 2 Hicut, 3 D/W.
const Setting shaperSettings[] = {
    { "OverDrive Drive 0",            overDriveType, { { 1, 0.0f } } },
    { "OverDrive Drive 0.5",          overDriveType, { { 1, 0.5f } } },
    { "OverDrive Drive 1",            overDriveType, { { 1, 1.0f } } },
    { "OverDrive Rect 0.5 Drive 0.5", overDriveType, { { 0, 0.5f }, { 1, 0.5f } } },
    { "OverDrive Rect 1 Drive 1",     overDriveType, { { 0, 1.0f }, { 1, 1.0f } } },
    { "Clipper Thresh 0",             clipperType,   { { 0, 0.0f } } },
    { "Clipper Thresh 0.5",           clipperType,   { { 0, 0.5f } } },
    { "Clipper Thresh 0 Fold",        clipperType,   { { 0, 0.0f }, { 5, 1.0f } } },
    { "Clipper Thresh 0.5 Fold",      clipperType,   { { 0, 0.5f }, { 5, 1.0f } } },
    { "Clipper Thresh 0 Bias 1",      clipperType,   { { 0, 0.0f }, { 1, 1.0f } } },
    { "Clipper Thresh 1 Bias 1",      clipperType,   { { 0, 1.0f }, { 1, 1.0f } } },
    { "Clipper Thresh 0 Bias 1 Fold", clipperType,   { { 0, 0.0f }, { 1, 1.0f }, { 5, 1.0f } } },
};

struct Tone
{
    double hz;
    double boundDbc;
};

// 997 Hz rather than 1 kHz: at 48 and 96 kHz every alias of a 1 kHz tone
// lands exactly on one of its own harmonics, where no spectrum can tell it apart.
const Tone tones[] = { { 9500.0, -50.0 }, { 5000.0, -50.0 }, { 997.0, -70.0 } };
const double rates[] = { 44100.0, 48000.0, 96000.0 };

// Largest component of a full-scale tone's output that is not one of its
// harmonics, in dB below the strongest harmonic, up to 20 kHz.
double worstAliasDbc (const Setting& setting, double hz, double rate)
{
    Runner runner (setting.type, rate);
    for (const auto& [index, value] : setting.controls)
        runner.set (index, value);
    const auto source = sine (hz, rate, 1.0f);
    runner.settle (source, (int) (rate / runner.block)); // a second: ramps and DC blocker settled
    constexpr int order = 15;
    const Spectrum spectrum (runner.run (3 << (order - 1), source)[0], rate, order);

    // Hann leakage is below -90 dB this many bins from a line.
    constexpr int guardBins = 24;
    std::vector<bool> harmonic (spectrum.power.size(), false);
    double strongest = 0.0;
    auto mark = [&] (double lineHz)
    {
        const int centre = spectrum.binOf (lineHz);
        for (int k = std::max (0, centre - guardBins); k <= centre + guardBins && k < (int) harmonic.size(); ++k)
            harmonic[(size_t) k] = true;
    };
    mark (0.0);
    for (double lineHz = hz; lineHz < rate / 2.0; lineHz += hz)
    {
        mark (lineHz);
        strongest = std::max (strongest, spectrum.levelDb (lineHz, 2.0 * spectrum.binHz));
    }
    double worst = -300.0;
    for (int k = 1; k < spectrum.binOf (20000.0); ++k)
        if (! harmonic[(size_t) k] && spectrum.power[(size_t) k] >= spectrum.power[(size_t) k - 1]
            && spectrum.power[(size_t) k] >= spectrum.power[(size_t) k + 1])
            worst = std::max (worst, spectrum.levelDb (k * spectrum.binHz, 2.0 * spectrum.binHz));
    return worst - strongest;
}
} // namespace

TEST (CleanDistortion, FullScaleTonesFoldBackNoInharmonicTones)
{
    for (const auto& setting : shaperSettings)
        for (const auto& tone : tones)
            for (const double rate : rates)
            {
                const double dbc = worstAliasDbc (setting, tone.hz, rate);
                const double bound = setting.shortfall != 0.0 && tone.hz > 9000.0 ? setting.shortfall : tone.boundDbc;
                EXPECT_LE (dbc, bound) << setting.what << ", " << tone.hz << " Hz at " << rate << " Hz";
            }
}

namespace
{
// Settings where the curve is lopsided (Rect, Bias) or the gain moves with the
// waveform (a fast compressor), plus the plain ones.
// Lofi: 0 Rate, 1 Mod, 2 Lofi, 3 Hicut, 4 D/W. Compressor: 0 Thresh, 1 Ratio, 2 Atk, 3 Rel, 4 Gain.
const Setting dcSettings[] = {
    { "OverDrive Rect 1",                 overDriveType,  { { 0, 1.0f } } },
    { "OverDrive Rect 1 Drive 1",         overDriveType,  { { 0, 1.0f }, { 1, 1.0f } } },
    { "OverDrive Rect 0.5 Drive 0.5 D/W 0.5", overDriveType, { { 0, 0.5f }, { 1, 0.5f }, { 3, 0.5f } } },
    { "OverDrive Drive 1",                overDriveType,  { { 1, 1.0f } } },
    { "Clipper Bias 0.3",                 clipperType,    { { 1, 0.3f } } },
    { "Clipper Bias 1 Thresh 0",          clipperType,    { { 0, 0.0f }, { 1, 1.0f } } },
    { "Clipper Bias 1 inverted Thresh 0.5", clipperType,  { { 0, 0.5f }, { 1, 1.0f }, { 6, 1.0f } } },
    { "Clipper Bias 1 Fold D/W 0.5",      clipperType,    { { 0, 0.2f }, { 1, 1.0f }, { 4, 0.5f }, { 5, 1.0f } } },
    { "Lofi 1",                           lofiType,       { { 2, 1.0f } } },
    // The crush step is held per block and follows the LFO, so it is not the
    // same on both halves of the waveform: up to -72 dBFS of DC before the
    // wet path had its DC blocker, worst with the Lofi knob at 0.
    { "Lofi 0.5 Mod 1 Rate 1 Width",      lofiType,       { { 0, 1.0f }, { 1, 1.0f }, { 2, 0.5f }, { 5, 1.0f } } },
    { "Lofi 0 Mod 1 Rate 1 Width",        lofiType,       { { 0, 1.0f }, { 1, 1.0f }, { 2, 0.0f }, { 5, 1.0f } } },
    { "Compressor fastest, hardest",      compressorType, { { 0, 0.0f }, { 1, 1.0f }, { 2, 0.0f }, { 3, 0.0f }, { 4, 1.0f } } },
    { "Compressor 3:1 at -27 dB",         compressorType, { { 0, 0.5f }, { 1, 0.55f }, { 2, 0.3f }, { 3, 0.5f } } },
};
} // namespace

// 100 Hz and 1 kHz together: a waveform with as much below zero as above,
// so any mean the output has was added by the effect.
TEST (CleanDistortion, SymmetricInputGainsNoDc)
{
    for (const auto& setting : dcSettings)
        for (const double rate : { 44100.0, 48000.0 })
        {
            Runner runner (setting.type, rate);
            for (const auto& [index, value] : setting.controls)
                runner.set (index, value);
            const Source source = [rate] (int, long long t)
            {
                const double seconds = (double) t / rate;
                return (float) (0.5 * std::sin (juce::MathConstants<double>::twoPi * 100.0 * seconds)
                                + 0.5 * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * seconds));
            };
            // Long enough for Lofi's Mod to glide all the way up (441 blocks).
            runner.settle (source, (int) (6.0 * rate / runner.block));
            // Whole periods of the 100 Hz tone, so the tones themselves average out.
            const int period = (int) (rate / 100.0);
            const auto stereo = runner.run (100 * period, source);
            for (size_t channel = 0; channel < 2; ++channel)
            {
                const auto& out = stereo[channel];
                double sum = 0.0;
                for (const float sample : out)
                    sum += sample;
                const double dcDb = juce::Decibels::gainToDecibels (std::abs (sum / (double) out.size()), -300.0);
                EXPECT_LE (dcDb, setting.shortfall != 0.0 ? setting.shortfall : -90.0) << setting.what << " at " << rate << " Hz, channel " << channel;
            }
        }
}

} // namespace CleanDistortionTestFile
