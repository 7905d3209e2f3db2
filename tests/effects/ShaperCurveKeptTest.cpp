// Oversampling and anti-aliasing must leave the distortion curves as they
// were: a 100 Hz sine comes out with the harmonics the plain curve gives it.
// The reference is the curve, written here from its laws, applied to the
// sine at 64 times the rate (where nothing folds back onto the first hundred
// harmonics), then the hicut's own response.

#include "dsp/KnobLaws.h"
#include "dsp/OnePoleTpt.h"
#include "effects/EffectProbe.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <vector>

namespace ShaperCurveKeptTestFile
{
using namespace EffectProbe;

namespace
{
constexpr int clipperType = 15, overDriveType = 17;
constexpr double fundamentalHz = 100.0;
constexpr int numHarmonics = 99; // all below 10 kHz
constexpr double pi = juce::MathConstants<double>::pi;

// OverDrive: a rectifier blend (x above zero, (1 - 2 r) x below), then two
// parabolas approximating sin on -pi..pi after one step of wrapping, scaled
// so a full-scale input comes back at full scale at low drive.
double parabolicSine (double v) { return v >= 0.0 ? 1.2732395 * v - 0.40528473 * v * v : 0.40528473 * v * v + 1.2732395 * v; }
double wrapOnce (double v) { return v < -pi ? v + 2.0 * pi : v > pi ? v - 2.0 * pi : v; }

std::function<double (double)> overDriveCurve (float rectKnob, float driveKnob)
{
    const double r = KnobLaws::skewed (rectKnob);
    const double angle = (KnobLaws::skewed (driveKnob) * 39.0 + 1.0) * pi * 0.1;
    const double normalise = 1.0 / parabolicSine (angle < 0.01 ? 0.01 : wrapOnce (std::min (pi / 2.0, angle)));
    return [=] (double x) { return parabolicSine (wrapOnce (angle * (x >= 0.0 ? x : (1.0 - 2.0 * r) * x))) * normalise; };
}

// Clipper: a bias added to everything louder than -40 dB, then a clip or a
// triangular fold at the threshold.
std::function<double (double)> clipperCurve (float threshKnob, float biasKnob, bool fold)
{
    const double t = 0.9 * threshKnob + 0.1, b = KnobLaws::skewed (biasKnob) * 0.33;
    return [=] (double x)
    {
        if (b != 0.0 && std::abs (x) <= 0.01)
            return 0.0;
        const double w = x + b;
        if (! fold)
            return std::clamp (w, -t, t);
        const double u = (w + t) - 4.0 * t * std::floor ((w + t) / (4.0 * t));
        return u <= 2.0 * t ? u - t : 3.0 * t - u;
    };
}

// Amplitude of harmonic k of one period, exactly on its bin.
double harmonicAmplitude (const std::vector<double>& period, int k)
{
    double re = 0.0, im = 0.0;
    const double n = (double) period.size();
    for (size_t i = 0; i < period.size(); ++i)
    {
        re += period[i] * std::cos (2.0 * pi * k * (double) i / n);
        im += period[i] * std::sin (2.0 * pi * k * (double) i / n);
    }
    return 2.0 * std::hypot (re, im) / n;
}

// Mean over whole periods of the output: the steady state, with what little
// noise there is averaged away.
std::vector<double> foldedPeriod (const std::vector<float>& signal, size_t start, int periodLength)
{
    std::vector<double> period ((size_t) periodLength, 0.0);
    const size_t periods = (signal.size() - start) / (size_t) periodLength;
    for (size_t p = 0; p < periods; ++p)
        for (int i = 0; i < periodLength; ++i)
            period[(size_t) i] += signal[start + p * (size_t) periodLength + (size_t) i] / (double) periods;
    return period;
}

// The hicut is a trapezoidal one-pole low-pass, its cutoff warped by the
// short tan series every filter here uses (which puts 18 kHz near 16.6 at 44.1 kHz).
double hicutGain (double hz, double cutoffHz, double rate)
{
    const double ratio = std::tan (pi * hz / rate) / (double) tanApprox ((float) (pi * cutoffHz / rate));
    return 1.0 / std::sqrt (1.0 + ratio * ratio);
}

struct Setting
{
    const char* what;
    int type;
    std::vector<std::pair<int, float>> controls;
    std::function<double (double)> curve;
};
} // namespace

TEST (ShaperCurveKept, HundredHertzHarmonicsMatchThePlainCurve)
{
    // Hicut fully open (knob 0), D/W fully wet; the Clipper's Gain at 0 dB.
    const Setting settings[] = {
        { "OverDrive Drive 0",            overDriveType, { { 1, 0.0f } },                         overDriveCurve (0.0f, 0.0f) },
        { "OverDrive Drive 0.5",          overDriveType, { { 1, 0.5f } },                         overDriveCurve (0.0f, 0.5f) },
        { "OverDrive Drive 1",            overDriveType, { { 1, 1.0f } },                         overDriveCurve (0.0f, 1.0f) },
        { "OverDrive Rect 1 Drive 0.5",   overDriveType, { { 0, 1.0f }, { 1, 0.5f } },           overDriveCurve (1.0f, 0.5f) },
        { "Clipper Thresh 0",             clipperType,   { { 0, 0.0f } },                         clipperCurve (0.0f, 0.0f, false) },
        { "Clipper Thresh 0.5 Bias 1",    clipperType,   { { 0, 0.5f }, { 1, 1.0f } },           clipperCurve (0.5f, 1.0f, false) },
        { "Clipper Thresh 0 Fold",        clipperType,   { { 0, 0.0f }, { 5, 1.0f } },           clipperCurve (0.0f, 0.0f, true) },
        { "Clipper Thresh 0.3 Bias 1 Fold", clipperType, { { 0, 0.3f }, { 1, 1.0f }, { 5, 1.0f } }, clipperCurve (0.3f, 1.0f, true) },
    };
    const int hicutKnob = 2, mixKnob = 3;

    for (const double rate : { 44100.0, 48000.0 })
        for (const float amplitude : { 1.0f, 0.5f })
            for (const auto& setting : settings)
            {
                Runner runner (setting.type, rate);
                runner.set (hicutKnob, 0.0f);
                runner.set (setting.type == clipperType ? 4 : mixKnob, 1.0f);
                if (setting.type == clipperType)
                    runner.set (3, 0.0f);
                for (const auto& [index, value] : setting.controls)
                    runner.set (index, value);
                const auto source = sine (fundamentalHz, rate, amplitude);
                runner.settle (source, (int) (2.0 * rate / runner.block)); // two seconds: ramps and DC blocker settled
                const int periodLength = (int) std::lround (rate / fundamentalHz);
                const auto out = runner.run (periodLength * 100, source)[0];
                const auto measured = foldedPeriod (out, 0, periodLength);

                // Each fine step averages the curve over its own span, so the
                // bias gate's narrow pulses keep their true width.
                constexpr int fineSteps = 64, pointsPerStep = 16;
                std::vector<double> reference ((size_t) (periodLength * fineSteps));
                for (size_t i = 0; i < reference.size(); ++i)
                {
                    double sum = 0.0;
                    for (int j = 0; j < pointsPerStep; ++j)
                    {
                        const double along = ((double) i + (j + 0.5) / pointsPerStep) / (double) reference.size();
                        sum += setting.curve (amplitude * std::sin (2.0 * pi * along));
                    }
                    reference[i] = sum / pointsPerStep;
                }

                std::vector<double> expectedDb (numHarmonics + 1), measuredDb (numHarmonics + 1);
                double strongestDb = -300.0;
                for (int k = 1; k <= numHarmonics; ++k)
                {
                    const double hz = k * fundamentalHz;
                    expectedDb[(size_t) k] = 20.0 * std::log10 (harmonicAmplitude (reference, k) * hicutGain (hz, KnobLaws::hicutHz (0.0f), rate) + 1e-30);
                    measuredDb[(size_t) k] = 20.0 * std::log10 (harmonicAmplitude (measured, k) + 1e-30);
                    strongestDb = std::max (strongestDb, expectedDb[(size_t) k]);
                }
                // Harmonics within 60 dB of the strongest; further down, the
                // last of the folded-back residue is of their order.
                for (int k = 1; k <= numHarmonics; ++k)
                {
                    if (expectedDb[(size_t) k] <= strongestDb - 60.0)
                        continue;
                    EXPECT_NEAR (measuredDb[(size_t) k], expectedDb[(size_t) k], 0.1)
                        << setting.what << ", amplitude " << amplitude << ", harmonic " << k << " at " << rate << " Hz";
                }
            }
}
} // namespace ShaperCurveKeptTestFile
