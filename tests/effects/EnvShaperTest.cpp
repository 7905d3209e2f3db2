/*
 * Tests effect type 19 through a DynamicsRig rig by setting controls, running it over fixed
 * sources and checking the output. With attack and sustain at 0 the output must be the input
 * clipped to ±1, for every combination of the two cut buttons. A note with a loud onset and a
 * quiet tail is measured over two windows to check that each knob boosts or cuts only its own
 * part. Reset and a random-knob sweep are delegated to shared helpers.
 */
#include "support/EffectSweep.h"
#include "effects/DynamicsRig.h"

namespace EnvShaperTestFile
{
using namespace DynamicsRig;

namespace
{
constexpr int envShaperType = 19;
enum Control { attack, sustain, gain, mix, cutAttack = 6, cutSustain = 7 };

// Averages signal[from] through signal[from + count - 1], summing in double; the caller keeps that
// range inside the signal and count above zero.
float meanOf (const std::vector<float>& signal, size_t from, size_t count)
{
    double sum = 0.0;
    for (size_t i = from; i < from + count; ++i)
        sum += signal[i];
    return (float) (sum / (double) count);
}
} // namespace

TEST (EnvShaperTest, NeutralKnobsGiveTheInputClippedToFullScale)
{
    for (const float attackCut : { 0.0f, 1.0f })
        for (const float sustainCut : { 0.0f, 1.0f })
        {
            Rig rig (envShaperType);
            rig.set ({ { attack, 0.0f }, { sustain, 0.0f }, { cutAttack, attackCut }, { cutSustain, sustainCut } });
            // Scaling by 4 pushes the bursts past full scale, so the clip to ±1 is actually
            // exercised.
            const Source loudBursts = [] (int channel, long long t) { return 4.0f * noiseBursts() (channel, t); };
            rig.settle (loudBursts);
            const auto out = rig.run (12000, loudBursts);
            for (int channel = 0; channel < 2; ++channel)
                for (size_t i = 0; i < out[(size_t) channel].size(); ++i)
                {
                    // Subtracting the 12000 samples just run from the rig's position recovers each
                    // output sample's own time, so the expected value comes from the same source
                    // sample.
                    const float input = loudBursts (channel, rig.position - 12000 + (long long) i);
                    ASSERT_NEAR (out[(size_t) channel][i], juce::jlimit (-1.0f, 1.0f, input), 1.0e-6f)
                        << "Button2 " << attackCut << ", Button3 " << sustainCut << ", sample " << i;
                }
        }
}

TEST (EnvShaperTest, AttackAndSustainBoostOrCutTheirPartOfANote)
{
    // A note: silence, 20000 samples at 0.25, then a tail at 0.05.
    const Source note = [] (int, long long t) { return t < 1000 ? 0.0f : t < 21000 ? 0.25f : 0.05f; };
    const struct
    {
        const char* what;
        Controls controls;
        size_t from, count;
        float level, lowest, highest;
    } cases[] = {
        { "Attack 1 boosts the onset",      { { attack, 1.0f } },                          1000,  300,  0.25f, 1.26f, 2.0f },
        { "Button2 cuts the onset",         { { attack, 1.0f }, { cutAttack, 1.0f } },     1000,  300,  0.25f, 0.4f,  0.79f },
        { "Sustain 1 lifts the tail",       { { sustain, 1.0f } },                         23000, 4000, 0.05f, 1.12f, 2.0f },
        { "Button3 lowers the tail",        { { sustain, 1.0f }, { cutSustain, 1.0f } },   23000, 4000, 0.05f, 0.4f,  0.89f },
        { "Attack leaves the tail alone",   { { attack, 1.0f } },                          23000, 4000, 0.05f, 0.97f, 1.03f },
        { "Sustain leaves the onset alone", { { sustain, 1.0f } },                         1000,  300,  0.25f, 0.99f, 1.01f },
    };
    for (const auto& c : cases)
    {
        Rig rig (envShaperType);
        rig.set (c.controls);
        const auto out = rig.run (30000, note);
        // For example, an onset mean of 0.4 over samples 1000..1299 gives 0.4 / 0.25 = 1.6, inside
        // the attack boost's 1.26..2.0 band.
        const float ratio = meanOf (out[0], c.from, c.count) / c.level;
        EXPECT_GT (ratio, c.lowest) << c.what;
        EXPECT_LT (ratio, c.highest) << c.what;
        // The note ignores its channel, so any difference between the sides would come from the
        // effect itself.
        EXPECT_EQ (out[0], out[1]) << c.what;
    }
}

TEST (EnvShaperTest, ResetRestoresDefaults)
{
    // Full shaping on both afterwards shows whether Button2 and Button3 went back to off.
    expectResetRestoresDefaults (envShaperType, {}, { { attack, 1.0f }, { sustain, 1.0f } });
}

TEST (EnvShaperTest, CleanUnderRandomKnobs)
{
    EffectSweep::expectCleanUnderRandomKnobs (envShaperType);
}

} // namespace EnvShaperTestFile
