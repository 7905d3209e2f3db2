/*
 * A stereo noise gate. Both channels share one detector, the louder of their magnitudes at each
 * sample, so the two sides open and close together. Each sample steps a four-state machine
 * (closed, attack, open, release) that moves a linear envelope, and that envelope gates a copy of
 * the input. The gated copy is then blended with the dry input at the gain level. The knob setters
 * publish through relaxed atomics, which process reads once per block. Attack and release are
 * stored as steps per sample, so they are rebuilt whenever the sample rate changes.
 */
#include "effects/Gate.h"
#include "dsp/KnobLaws.h"
#include "effects/EffectScratch.h"

#include <cmath>

namespace
{
constexpr float gateDefaultThreshold = 0.5f; // -27 dB
constexpr float gateDefaultAttack = 0.3f;    // 3.97 ms
constexpr float gateDefaultRelease = 0.5f;   // 122.5 ms hold, then 122.5 ms release
} // namespace

GateCore::GateCore (float rate)
    : sampleRate (rate > 0.0f ? rate : ZuFxProcessorBase::defaultSampleRate),
      wet (2, EffectScratch::initialSamples),
      detector (3, EffectScratch::initialSamples),
      mix (sampleRate.load())
{
    wet.clear();
    detector.clear();
    setThreshold (gateDefaultThreshold);
    setAttack (gateDefaultAttack);
    setRelease (gateDefaultRelease);
}

void GateCore::setThreshold (float knob) noexcept
{
    // The knob's 0 to 1 range spans -60 to +6 dB. For example, 0.5 gives 33 - 60 = -27 dB.
    threshold.store (KnobLaws::decibelsToGain (66.0 * knob - 60.0), std::memory_order_relaxed);
}

void GateCore::setAttack (float knob) noexcept
{
    attackKnob.store (knob, std::memory_order_relaxed);
    // The attack time runs from 0.5 to 500 ms and is turned into samples. The envelope climbs by
    // the reciprocal each sample: 3.97 ms at 48 kHz is about 191 samples, a step near 0.0052.
    const float samples = KnobLaws::exponentialKnob (knob, 0.5f, 500.0f) * 0.001f * sampleRate.load (std::memory_order_relaxed);
    attackIncrement.store (1.0f / samples, std::memory_order_relaxed);
}

void GateCore::setRelease (float knob) noexcept
{
    releaseKnob.store (knob, std::memory_order_relaxed);
    // The release time runs from 10 to 1500 ms. The default 122.5 ms is 5880 samples at 48 kHz,
    // and that count serves as both the release length and the hold.
    const float samples = KnobLaws::exponentialKnob (knob, 10.0f, 1500.0f) * 0.001f * sampleRate.load (std::memory_order_relaxed);
    releaseDecrement.store (1.0f / samples, std::memory_order_relaxed);
    // The hold lasts as long as the release: short gates snap, long ones breathe.
    holdSamples.store ((int) std::lrint (samples), std::memory_order_relaxed);
}

void GateCore::setGain (float knob) noexcept
{
    // The gain runs from 0 to +16 dB, and process hands it to the mix on each block.
    gainLevel.store (KnobLaws::decibelsToGain (16.0 * knob), std::memory_order_relaxed);
}

void GateCore::setSampleRate (float newSampleRate) noexcept
{
    // Attack and release are held in samples, so they are rebuilt from the stored knobs. The
    // threshold does not depend on the rate.
    sampleRate.store (newSampleRate, std::memory_order_relaxed);
    mix.setSampleRate (newSampleRate);
    setAttack (attackKnob.load (std::memory_order_relaxed));
    setRelease (releaseKnob.load (std::memory_order_relaxed));
}

void GateCore::growScratch (int numSamples)
{
    EffectScratch::grow (wet, numSamples);
    EffectScratch::grow (detector, numSamples);
}

void GateCore::reset() noexcept
{
    // The gate goes back to closed with a zero envelope, so the next loud sample ramps in through
    // a full attack.
    holdCounter = 0;
    state = State::closed;
    envelope = 0.0f;
    setThreshold (gateDefaultThreshold);
    setAttack (gateDefaultAttack);
    setRelease (gateDefaultRelease);
    gainLevel.store (1.0f, std::memory_order_relaxed);
    mix.resetToWet();
}

void GateCore::process (float* left, float* right, int numSamples) noexcept
{
    using Vector = juce::FloatVectorOperations;
    float* wetLeft = wet.getWritePointer (0);
    float* wetRight = wet.getWritePointer (1);
    Vector::copy (wetLeft, left, numSamples);
    Vector::copy (wetRight, right, numSamples);

    float* levelLeft = detector.getWritePointer (0);
    float* levelRight = detector.getWritePointer (1);
    float* level = detector.getWritePointer (2);
    Vector::abs (levelLeft, left, numSamples);
    Vector::abs (levelRight, right, numSamples);
    // Linked detection: the louder side's magnitude drives the gain of both channels.
    Vector::max (level, levelLeft, levelRight, numSamples);

    const float openLevel = threshold.load (std::memory_order_relaxed);
    const float rise = attackIncrement.load (std::memory_order_relaxed);
    const float fall = releaseDecrement.load (std::memory_order_relaxed);
    const int hold = holdSamples.load (std::memory_order_relaxed);

    for (int i = 0; i < numSamples; ++i)
    {
        const bool loud = level[i] >= openLevel;
        float gain = 1.0f;

        // A loud sample during release turns it round into attack from the envelope's current
        // level, with no jump to zero.
        if ((state == State::closed || state == State::release) && loud)
            state = State::attack;

        if (state == State::open)
        {
            // While open, each loud sample refills the hold. Release begins only after that many
            // quiet samples in a row.
            if (loud)
                holdCounter = hold;
            else if (holdCounter > 0)
                --holdCounter;
            else
                state = State::release;
        }

        // Once opening, the gate finishes its attack whatever the level does.
        if (state == State::attack)
        {
            envelope += rise;
            if (envelope > 1.0f)
            {
                envelope = 1.0f;
                holdCounter = hold;
                state = State::open;
            }
            gain = envelope;
        }
        else if (state == State::release)
        {
            envelope -= fall;
            if (envelope < 0.0f)
            {
                envelope = 0.0f;
                state = State::closed;
            }
            gain = envelope;
        }
        else if (state == State::closed)
        {
            gain = 0.0f;
        }

        // A vanishing envelope is flushed to zero so the gain never lingers at denormal values.
        if (envelope < 1.0e-10f)
            envelope = 0.0f;

        wetLeft[i] *= gain;
        wetRight[i] *= gain;
    }

    float* outputs[] = { left, right };
    float* wets[] = { wetLeft, wetRight };
    mix.blendSmoothly (outputs, wets, 2, numSamples, gainLevel.load (std::memory_order_relaxed));
}

void ZuGateProcessor::setParameter (int index, float value)
{
    // A parameter that arrives before a core exists is dropped.
    if (core == nullptr)
        return;
    switch (index)
    {
        case 0: core->setThreshold (value); break;
        case 1: core->setAttack (value); break;
        case 2: core->setRelease (value); break;
        case 3: core->setGain (value); break;
        case 4: core->setMix (value); break;
        default: break;
    }
}

void ZuGateProcessor::reset() { core->reset(); }
