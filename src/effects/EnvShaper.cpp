#include "effects/EnvShaper.h"
#include "dsp/KnobLaws.h"
#include "effects/EffectScratch.h"

#include <cmath>

namespace
{
float powerOfTen (float exponent) noexcept { return std::pow (10.0f, exponent); }

// Settings fixed at the factory; no knob reaches them.
constexpr float outputSetting = 0.5f;
constexpr float toneSetting = 0.48f;
constexpr float attackFallSetting = 0.35f;
constexpr float sustainRiseSetting = 0.35f;

// 10^(2 * 0.5 - 1) = 1: no level change from the shaper itself.
const float outputScale = powerOfTen (2.0f * outputSetting - 1.0f);
const float attackFall = 1.0f - powerOfTen (-2.0f - 4.0f * attackFallSetting);
const float sustainRise = powerOfTen (-4.0f * sustainRiseSetting);

// The tone filter: a one-pole low-pass with unity gain at DC, so the shaping
// acts on a copy with the very top slightly softened; at this tone setting no
// direct path is mixed in.
constexpr float toneDirect = 0.0f;
constexpr float toneCoef = toneSetting * 1.8f + 0.1f;
constexpr float toneFeedback = 1.0f - toneCoef;

// The followers and the tone filter were voiced as per-sample constants at
// 44.1 kHz; at other rates each is turned into the constant that moves as
// far in the same time, so onsets and tails are shaped alike at every rate.
constexpr double voicedRate = 44100.0;

// A fraction of the distance covered per sample.
float riseAtRate (float rise, double samplesRatio) noexcept
{
    return samplesRatio == 1.0 ? rise : (float) -std::expm1 (samplesRatio * std::log1p (-(double) rise));
}

// A factor applied per sample.
float fallAtRate (float fall, double samplesRatio) noexcept
{
    return samplesRatio == 1.0 ? fall : (float) std::pow ((double) fall, samplesRatio);
}

// An attack follower this low at a block end means the input has been silent
// for long: everything restarts from exact zeros.
constexpr float silentEnvelope = 1.0e-10f;
} // namespace

EnvShaperCore::EnvShaperCore (float rate)
    : sampleRate (rate > 0.0f ? rate : ZuFxProcessorBase::defaultSampleRate),
      scratch (2, EffectScratch::initialSamples),
      mix (sampleRate)
{
    scratch.clear();
    updateFixedCoefficients();
    updateCoefficients();
}

void EnvShaperCore::setGain (float knob) noexcept
{
    gainLevel.store (KnobLaws::decibelsToGain (12.0 * knob), std::memory_order_relaxed);
}

void EnvShaperCore::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    mix.setSampleRate (sampleRate);
    updateFixedCoefficients();
    // Forces the knob-driven constants to be worked out again for this rate.
    appliedAttackKnob = appliedSustainKnob = -1.0f;
}

void EnvShaperCore::updateFixedCoefficients() noexcept
{
    const double ratio = voicedRate / (double) sampleRate;
    attackFallNow = fallAtRate (attackFall, ratio);
    sustainRiseNow = riseAtRate (sustainRise, ratio);
    toneFeedbackNow = fallAtRate (toneFeedback, ratio);
    toneCoefNow = ratio == 1.0 ? toneCoef : 1.0f - toneFeedbackNow;
}

void EnvShaperCore::growScratch (int numSamples) { EffectScratch::grow (scratch, numSamples); }

void EnvShaperCore::updateCoefficients() noexcept
{
    const float attack = attackKnob.load (std::memory_order_relaxed);
    const bool attackBoosts = attackUp.load (std::memory_order_relaxed);
    if (attack != appliedAttackKnob || attackBoosts != appliedAttackUp)
    {
        appliedAttackKnob = attack;
        appliedAttackUp = attackBoosts;
        // 0.5 is neutral: both followers rise at 10^-1.5. Away from it one of
        // them slows down, down to 10^-4 (boost) or 10^-3.975 (cut).
        const float shape = attackBoosts ? 0.5f + 0.5f * attack : 0.5f - 0.495f * attack;
        const double ratio = voicedRate / (double) sampleRate;
        attackRise1 = riseAtRate (shape > 0.5f ? powerOfTen (-1.5f) : powerOfTen (5.0f * shape - 4.0f), ratio);
        attackRise2 = riseAtRate (shape > 0.5f ? powerOfTen (1.0f - 5.0f * shape) : powerOfTen (-1.5f), ratio);
    }

    const float sustain = sustainKnob.load (std::memory_order_relaxed);
    const bool sustainBoosts = sustainUp.load (std::memory_order_relaxed);
    if (sustain != appliedSustainKnob || sustainBoosts != appliedSustainUp)
    {
        appliedSustainKnob = sustain;
        appliedSustainUp = sustainBoosts;
        const float shape = sustainBoosts ? 0.5f + 0.5f * sustain : 0.5f - 0.4f * sustain;
        const double ratio = voicedRate / (double) sampleRate;
        sustainFall1 = fallAtRate (shape > 0.5f ? 1.0f - powerOfTen (-4.5f) : 1.0f - powerOfTen (-3.15f - 2.7f * shape), ratio);
        sustainFall2 = fallAtRate (shape > 0.5f ? 1.0f - powerOfTen (2.7f * shape - 5.85f) : 1.0f - powerOfTen (-4.5f), ratio);
    }
}

void EnvShaperCore::clearMemories() noexcept
{
    attackEnv1 = attackEnv2 = sustainEnv1 = sustainEnv2 = {};
    toneStateLeft = toneStateRight = 0.0f;
}

void EnvShaperCore::reset() noexcept
{
    gainLevel.store (1.0f, std::memory_order_relaxed);
    setAttack (0.0f);
    setSustain (0.0f);
    setAttackCuts (false);
    setSustainCuts (false);
    clearMemories();
    updateCoefficients();
    mix.resetToWet();
}

void EnvShaperCore::process (float* left, float* right, int numSamples) noexcept
{
    updateCoefficients();

    float* shapedLeft = scratch.getWritePointer (0);
    float* shapedRight = scratch.getWritePointer (1);

    Follower a1 = attackEnv1, a2 = attackEnv2, s1 = sustainEnv1, s2 = sustainEnv2;
    float toneL = toneStateLeft, toneR = toneStateRight;
    // Held in locals: the stores below could otherwise alias them.
    const float rise1 = attackRise1, rise2 = attackRise2, attackFalls = attackFallNow;
    const float sustainRises = sustainRiseNow, fall1 = sustainFall1, fall2 = sustainFall2;
    const float toneIn = toneCoefNow, toneBack = toneFeedbackNow;
    for (int i = 0; i < numSamples; ++i)
    {
        const float l = left[i];
        const float r = right[i];
        const float detector = std::abs (l + r);
        a1.step (detector, rise1, attackFalls);
        a2.step (detector, rise2, attackFalls);
        s1.step (detector, sustainRises, fall1);
        s2.step (detector, sustainRises, fall2);
        const float shaping = a1.level - a2.level + s1.level - s2.level;

        toneL = toneIn * l + toneBack * toneL;
        toneR = toneIn * r + toneBack * toneR;
        shapedLeft[i] = (shaping * (toneDirect * l + toneL) + l) * outputScale;
        shapedRight[i] = (shaping * (toneDirect * r + toneR) + r) * outputScale;
    }
    attackEnv1 = a1;
    attackEnv2 = a2;
    sustainEnv1 = s1;
    sustainEnv2 = s2;
    toneStateLeft = toneL;
    toneStateRight = toneR;

    if (attackEnv1.level < silentEnvelope)
        clearMemories();

    juce::FloatVectorOperations::clip (shapedLeft, shapedLeft, -1.0f, 1.0f, numSamples);
    juce::FloatVectorOperations::clip (shapedRight, shapedRight, -1.0f, 1.0f, numSamples);

    float* outputs[] = { left, right };
    float* shaped[] = { shapedLeft, shapedRight };
    mix.blendSmoothly (outputs, shaped, 2, numSamples, gainLevel.load (std::memory_order_relaxed));
}

void ZuEnvShaperProcessor::setParameter (int index, float value)
{
    if (core == nullptr)
        return;
    switch (index)
    {
        case 0: core->setAttack (value); break;
        case 1: core->setSustain (value); break;
        case 2: core->setGain (value); break;
        case 3: core->setMix (value); break;
        case 6: core->setAttackCuts (value > 0.0f); break;
        case 7: core->setSustainCuts (value > 0.0f); break;
        default: break;
    }
}

void ZuEnvShaperProcessor::reset() { core->reset(); }
