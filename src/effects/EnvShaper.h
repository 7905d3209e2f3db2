#pragma once

#include "dsp/WetDryBlend.h"
#include "effects/CoreEffectShell.h"

#include <atomic>

// The transient shaper for both channels. Two pairs of envelope followers
// run on the mono sum; within a pair the followers differ only in speed, so
// their difference is positive just after an onset (attack pair) or during a
// tail (sustain pair). That difference scales a lightly low-passed copy of
// the signal that is added back.
class EnvShaperCore
{
public:
    explicit EnvShaperCore (float sampleRate);

    // Any thread.
    void setAttack (float knob) noexcept { attackKnob.store (knob, std::memory_order_relaxed); }
    void setSustain (float knob) noexcept { sustainKnob.store (knob, std::memory_order_relaxed); }
    void setAttackCuts (bool cuts) noexcept { attackUp.store (! cuts, std::memory_order_relaxed); }
    void setSustainCuts (bool cuts) noexcept { sustainUp.store (! cuts, std::memory_order_relaxed); }
    void setGain (float knob) noexcept;
    void setMix (float knob) noexcept { mix.setMix (knob); }

    // Prepare time.
    void setSampleRate (float newSampleRate) noexcept;
    void growScratch (int numSamples);

    // Audio thread.
    void reset() noexcept;
    void process (float* left, float* right, int numSamples) noexcept;

private:
    struct Follower
    {
        float level = 0.0f;

        // Rises by a fraction of the distance to the detector, falls by a
        // fixed ratio per sample.
        void step (float detector, float rise, float fall) noexcept
        {
            level = level < detector ? level + (detector - level) * rise : level * fall;
        }
    };

    void updateCoefficients() noexcept;
    void updateFixedCoefficients() noexcept;
    void clearMemories() noexcept;

    float sampleRate;

    // Knobs and buttons as set; the coefficients derived from them are
    // recomputed on the audio thread, so each pair always changes together.
    std::atomic<float> attackKnob { 0.0f };
    std::atomic<float> sustainKnob { 0.0f };
    std::atomic<bool> attackUp { true };
    std::atomic<bool> sustainUp { true };
    std::atomic<float> gainLevel { 1.0f };

    float appliedAttackKnob = -1.0f, appliedSustainKnob = -1.0f;
    bool appliedAttackUp = true, appliedSustainUp = true;
    float attackRise1 = 0.0f, attackRise2 = 0.0f;
    float sustainFall1 = 0.0f, sustainFall2 = 0.0f;
    // The factory settings' per-sample constants at the current rate.
    float attackFallNow = 0.0f, sustainRiseNow = 0.0f;
    float toneCoefNow = 0.0f, toneFeedbackNow = 0.0f;

    Follower attackEnv1, attackEnv2, sustainEnv1, sustainEnv2;
    float toneStateLeft = 0.0f, toneStateRight = 0.0f;

    juce::AudioBuffer<float> scratch;
    WetDryBlend mix;
};

// Type 19, "EnvShaper": Attack, Sustain, Gain, D/W. Button2 and Button3 turn
// the attack and sustain shaping from boosting into cutting.
class ZuEnvShaperProcessor final : public StereoCoreEffect<EnvShaperCore>
{
public:
    ZuEnvShaperProcessor() { initialise(); }

    void setParameter (int index, float value) override;
    void reset() override;
};
