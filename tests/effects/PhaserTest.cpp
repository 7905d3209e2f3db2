#include "dsp/SineFit.h"
#include "effects/ModulationTestRig.h"
#include "support/EffectSweep.h"

#include <complex>

namespace PhaserTestFile
{
using namespace ModulationRig;

// Knob order: Rate, Mod, FB, Gain, D/W.
namespace
{
constexpr double rate = 48000.0;
using Complex = std::complex<double>;

// Response of three first-order allpasses at the given corners in a loop
// with the feedback gain through a 100 Hz one-pole high-pass and one sample
// of delay, times the voice's fixed level of 1.1.
Complex phaserResponse (double hz, std::array<double, 3> cornersHz, double feedback)
{
    const Complex zInv = std::polar (1.0, -sineFitTwoPi * hz / rate);
    Complex allpasses = 1.0;
    for (double corner : cornersHz)
    {
        const double g = std::tan (juce::MathConstants<double>::pi * corner / rate);
        const double k = (g - 1.0) / (g + 1.0);
        allpasses *= (k + zInv) / (1.0 + k * zInv);
    }
    const double g = std::tan (juce::MathConstants<double>::pi * 100.0 / rate);
    const double G = g / (1.0 + g);
    const Complex highpass = 1.0 - G * (1.0 + zInv) / (1.0 - (1.0 - 2.0 * G) * zInv);
    return 1.1 * allpasses / (1.0 - feedback * zInv * highpass * allpasses);
}
} // namespace

TEST (Phaser, ModZeroHoldsTheStagesAt33And48And98Hz)
{
    for (const double hz : { 40.0, 100.0, 400.0, 3000.0 })
    {
        SCOPED_TRACE (hz);
        // Fastest LFO: any sweep left would smear the fit.
        auto effect = makeSettled (phaser, { 1.0f, 0.0f, 0.0f, 0.0f, 1.0f }, true, rate);
        const auto out = run (*effect, both (makeSine (3 * (int) rate, hz / rate, 0.5f)));

        const Complex expected = phaserResponse (hz, { 33.0, 48.0, 98.0 }, 0.1);
        // Two windows half a second apart, each of whole periods.
        const int window = (int) std::round (std::floor (0.5 * hz) * rate / hz);
        for (const int start : { (int) rate, (int) (1.5 * rate) })
        {
            const SineFit fit = fitSine (out.left, start, window, hz / rate);
            EXPECT_NEAR (fit.amplitude / 0.5, std::abs (expected), 0.01 * std::abs (expected));
            const double measuredPhase = -sineFitTwoPi * hz / rate * fit.delaySamples;
            EXPECT_NEAR (std::remainder (measuredPhase - std::arg (expected), sineFitTwoPi), 0.0, 0.01);
        }
    }
}

TEST (Phaser, FullFeedbackStaysStable)
{
    auto effect = makeSettled (phaser, { 0.5f, 1.0f, 1.0f, 0.0f, 1.0f }, true, rate);
    auto input = noise (2 * (int) rate, 11);
    input.resize ((size_t) (4 * rate), 0.0f);
    const auto out = run (*effect, both (input));
    const double during = rms (out.left, 0, 2 * (int) rate);
    EXPECT_LT (peak (out.left), 0.5f * 1.1f / (1.0f - 0.97f));
    EXPECT_LT (rms (out.left, (int) (3.5 * rate), 4 * (int) rate), 1.0e-4 * during);

    // The high-pass in the loop: a steady offset passes once, it does not pile up.
    auto offset = makeSettled (phaser, { 0.5f, 1.0f, 1.0f, 0.0f, 1.0f }, false, rate);
    const auto held = run (*offset, both (constant (2 * (int) rate, 0.25f)));
    EXPECT_LT (peak (held.left, (int) rate, 2 * (int) rate), 0.25f * 1.1f * 1.05f);
}

TEST (Phaser, ResetRestoresDefaults)
{
    // A reset keeps the stages' one-sample memories and retune count, so the
    // first few milliseconds still differ from a fresh phaser.
    expectResetRestoresDefaults (phaser, { 0.3f, 0.5f, 0.5f, 0.0f, 0.5f }, false, 1.0e-4f, 4410);
}

TEST (Phaser, CleanUnderRandomKnobs)
{
    EffectSweep::expectCleanUnderRandomKnobs (phaser);
}

} // namespace PhaserTestFile
