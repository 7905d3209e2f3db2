#include "support/EffectSweep.h"
#include "effects/TimeEffectRig.h"

#include <gtest/gtest.h>

namespace EnvDelayTestFile
{
using namespace TimeEffectRig;

namespace
{
enum Control { timeKnob, envKnob, feedbackKnob, panKnob, levelKnob, syncButton, invertButton };
constexpr int envDelayType = 2;

// Blocks of 441 samples hold exactly one cycle of a 100 Hz sine at 44.1 kHz,
// so every block of a full-scale sine has the RMS 1/sqrt 2.
constexpr int blockSize = 441;

// A full-scale 100 Hz sine on the left drives the envelope; a small click on
// the right, after the time has settled, shows where the right repeat lands.
// Both sides follow one envelope, taken from the louder side.
int rightRepeatPosition (Rig& rig)
{
    Stereo in (rig.samples (4.0));
    for (int i = 0; i < in.size(); ++i)
        in.left[(size_t) i] = (float) std::sin (2.0 * juce::MathConstants<double>::pi * i / blockSize);
    const int click = rig.samples (2.0);
    in.right[(size_t) click] = 0.25f;
    const Stereo out = rig.process (in);
    const auto wet = minus (out.right, in.right);
    return loudestSample (wet, click, (int) wet.size()) - click;
}
} // namespace

TEST (EnvDelayTime, StretchesWithTheLevelOfTheLouderSide)
{
    const double rmsOfFullScaleSine = std::sqrt (0.5);
    const struct { float env; bool inverted; float time; double seconds; } cases[] = {
        { 0.0f, false, 0.5f, std::sqrt (0.03) },               // Env 0: a plain delay ..
        { 0.0f, false, 1.0f, 0.99 },                            // .. of up to 0.99 s
        { 1.0f, false, 0.5f, std::sqrt (0.03) + rmsOfFullScaleSine },
        { 1.0f, false, 1.0f, 0.99 },                            // never longer
        { 1.0f, true, 1.0f, 1.0 - rmsOfFullScaleSine },         // Button2 shortens it
        { 1.0f, true, 0.5f, 0.03 },                             // never shorter
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "Env " << c.env << (c.inverted ? " inverted" : "") << " Time " << c.time);
        Rig rig (envDelayType, 44100.0, blockSize);
        rig.set (timeKnob, c.time);
        rig.set (envKnob, c.env);
        rig.set (invertButton, c.inverted ? 1.0f : 0.0f);
        rig.set (feedbackKnob, 0.0f);
        rig.set (panKnob, 1.0f); // repeats on the right only
        rig.set (levelKnob, 1.0f);
        EXPECT_NEAR (rightRepeatPosition (rig), c.seconds * rig.rate, glideToleranceSamples (c.seconds, rig.rate));
    }
}

TEST (EnvDelayRepeats, FullFeedbackHoldsWithoutGrowing)
{
    expectFullFeedbackHoldsWithoutGrowing (envDelayType, timeKnob, feedbackKnob,
                                           [] (Rig& rig) { rig.set (envKnob, 0.0f); });
}

TEST (EnvDelayReset, ReturnsToTheDefaultSettingsWithAnEmptyLine)
{
    expectResetForgetsThePast (envDelayType);

    // Defaults: Time 0.5 free (0.173 s), Env 0, FB 0.5 (0.707), Pan 0.5, Lev 0.5.
    Rig rig (envDelayType, 44100.0, blockSize);
    rig.set (timeKnob, 1.0f);
    rig.set (syncButton, 1.0f);
    rig.set (envKnob, 1.0f);
    rig.set (invertButton, 1.0f);
    rig.set (feedbackKnob, 0.0f);
    rig.set (panKnob, 0.0f);
    rig.set (levelKnob, 1.0f);
    rig.silence (1.0);
    rig.effect->reset();

    // The loud sine on the left no longer moves the time.
    const int repeat = rightRepeatPosition (rig);
    EXPECT_NEAR (repeat, std::sqrt (0.03) * rig.rate, 1.0);

    const Stereo in = impulse (rig.samples (0.5), 0.0f, 1.0f);
    const auto wet = minus (rig.process (in).right, in.right);
    const int first = loudestSample (wet, 0, (int) wet.size());
    EXPECT_NEAR (first, repeat, 1);
    const double firstEnergy = energy (wet, first - 64, first + 64);
    EXPECT_NEAR (std::sqrt (firstEnergy), 1.2 * 0.5 * 0.75, 0.005);
    EXPECT_NEAR (energy (wet, 2 * first - 64, 2 * first + 64) / firstEnergy, 0.5, 0.01);
}

TEST (EnvDelayRobustness, CleanUnderRandomKnobs)
{
    EffectSweep::expectCleanUnderRandomKnobs (envDelayType);
}

} // namespace EnvDelayTestFile
