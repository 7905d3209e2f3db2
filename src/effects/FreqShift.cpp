#include "effects/FreqShift.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int freqShiftInitialScratchSize = 4096;
constexpr float defaultShiftKnob = 0.3f;
constexpr double freqShiftRampSeconds = 0.0004;
constexpr double switchSeconds = 0.01;
// The in-phase product twice over (the sum and difference sidebands of a
// quadrature pair add up to it), then the voice's fixed level of 1.2.
constexpr float freqShiftWetLevel = 2.0f * 1.2f;
// The carrier is re-read every fifth sample and smoothed, which keeps its
// steps inaudible; at 200 Hz this also leaves it at about a third of full level.
// The smoothing was voiced at 44.1 kHz and keeps its time at other rates.
constexpr int carrierHoldSamples = 4;
constexpr float freqShiftVoicedRate = 44100.0f;

// Allpass sections (c + d z^-1 + z^-2) / (1 + d z^-1 + c z^-2), given as {c, d}.
constexpr float firstSection[2] = { 0.9465699791908264f, -1.9463200569152832f };
constexpr float secondSection[2] = { 0.06338000297546387f, -0.8377400040626526f };

void setAllpass (BiquadTdf2& section, const float (&cd)[2]) noexcept
{
    section.setCoefficients (cd[0], cd[1], 1.0f, cd[1], cd[0]);
}

} // namespace

FreqShiftCore::FreqShiftCore()
{
    setAllpass (firstAllpass, firstSection);
    setAllpass (secondAllpass, secondSection);
    carrierShape.setBipolar (true);
    carrierShape.setShape (0);
    prepareBlockLength (freqShiftInitialScratchSize);
}

void FreqShiftCore::setSampleRate (float sampleRate) noexcept
{
    carrierShape.setSmoothingTimeScale (freqShiftVoicedRate / sampleRate);
}

void FreqShiftCore::prepareBlockLength (int numSamples)
{
    const size_t size = (size_t) std::max (numSamples, 1);
    if (size > feedbackSignal.size())
    {
        feedbackSignal.resize (size);
        carrierSignal.resize (size);
    }
    std::fill (feedbackSignal.begin(), feedbackSignal.end(), 0.0f);
}

void FreqShiftCore::processPair (FreqShiftCore& left, FreqShiftCore& right, float* leftSamples, float* rightSamples,
                                 const float* leftPhases, const float* rightPhases, int numSamples, float feedback,
                                 const SpectralMix::Fade& gains) noexcept
{
    const Pair pair { left, right, leftSamples, rightSamples, leftPhases, rightPhases };
    if (feedback > 0.0f)
        renderPair<true> (pair, numSamples, feedback, gains);
    else
        renderPair<false> (pair, numSamples, feedback, gains);
}

// The carrier is re-read every few samples from the core's own shape, for
// the whole block ahead of the filters.
void FreqShiftCore::fillCarriers (const float* phases, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;
    // Read at sample carrierHold, then every interval: all the block's reads
    // in one call, into the front of out, then each spread over its samples
    // (from the last, so no read is overwritten before it is spread).
    constexpr int interval = carrierHoldSamples + 1;
    float* out = carrierSignal.data();
    const int first = carrierHold;
    if (first >= numSamples)
    {
        std::fill (out, out + numSamples, carrier);
        carrierHold -= numSamples;
        return;
    }
    const int reads = (numSamples - 1 - first) / interval + 1;
    carrierShape.values (phases + first, reads, interval, out);
    for (int k = reads - 1; k >= 0; --k)
    {
        // The carrier starts on the falling half of its cycle: the sine shape, inverted.
        const float now = -out[k];
        const int from = first + k * interval;
        std::fill (out + from, out + std::min (numSamples, from + interval), now);
    }
    std::fill (out, out + first, carrier);
    carrier = out[numSamples - 1];
    carrierHold = carrierHoldSamples - (numSamples - 1 - (first + (reads - 1) * interval));
}

// The block's wet signal, held in the feedback memory, becomes what the
// next block feeds back: four samples at a time, as the loop needs no order.
void FreqShiftCore::clipFeedback (int numSamples, float feedback) noexcept
{
    float* fed = feedbackSignal.data();
    const auto clip = [feedback] (auto wet) noexcept
    {
        const auto u = wet * feedback;
        return u / (0.28f * u * u + 1.0f);
    };
    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
        storeFloat4 (fed + i, clip (loadFloat4 (fed + i)));
    for (; i < numSamples; ++i)
        fed[i] = clip (fed[i]);
}

template <bool withFeedback>
void FreqShiftCore::renderPair (const Pair& pair, int numSamples, float feedback,
                                const SpectralMix::Fade& gains) noexcept
{
    if (numSamples <= 0)
        return;

    auto& left = pair.left;
    auto& right = pair.right;
    left.fillCarriers (pair.leftPhases, numSamples);
    right.fillCarriers (pair.rightPhases, numSamples);
    const float* leftCarrier = left.carrierSignal.data();
    const float* rightCarrier = right.carrierSignal.data();
    float* leftFed = left.feedbackSignal.data();
    float* rightFed = right.feedbackSignal.data();
    float dry = gains.dry.start;
    float wetGain = gains.wet.start;

    // All four sections in one vector: the first ones of both sides in the
    // lower lanes, the second ones in the upper lanes a sample behind, fed
    // with what the first ones gave one step before. Each lane keeps its own
    // section's arithmetic and order, so the bits are those of the sections
    // run one after the other.
    const BiquadTdf2Lanes::Sections sections { &left.firstAllpass, &right.firstAllpass, &left.secondAllpass,
                                               &right.secondAllpass };
    BiquadTdf2Lanes chain (sections);
    const auto inputAt = [&] (int i) noexcept
    {
        return withFeedback ? Float4 { pair.leftSamples[i] + leftFed[i], pair.rightSamples[i] + rightFed[i], 0.0f, 0.0f }
                            : Float4 { pair.leftSamples[i], pair.rightSamples[i], 0.0f, 0.0f };
    };
    // Sample `at` through the second sections, now in the upper lanes.
    const auto emit = [&] (int at, Float4 stepped) noexcept
    {
        const float leftWet = stepped[2] * leftCarrier[at] * freqShiftWetLevel;
        const float rightWet = stepped[3] * rightCarrier[at] * freqShiftWetLevel;
        if (withFeedback)
        {
            leftFed[at] = leftWet;
            rightFed[at] = rightWet;
        }
        pair.leftSamples[at] = pair.leftSamples[at] * dry + leftWet * wetGain;
        pair.rightSamples[at] = pair.rightSamples[at] * dry + rightWet * wetGain;
        dry = gains.dry.after (dry, at);
        wetGain = gains.wet.after (wetGain, at);
    };

    // The first step moves only the first sections, the last only the second.
    Float4 stepped = chain.processLanes (inputAt (0), { true, true, false, false });
    for (int i = 1; i < numSamples; ++i)
    {
        Float4 in = inputAt (i);
        in[2] = stepped[0];
        in[3] = stepped[1];
        stepped = chain.process (in);
        emit (i - 1, stepped);
    }
    Float4 last {};
    last[2] = stepped[0];
    last[3] = stepped[1];
    emit (numSamples - 1, chain.processLanes (last, { false, false, true, true }));

    chain.storeStates (sections);
    if (withFeedback)
    {
        left.clipFeedback (numSamples, feedback);
        right.clipFeedback (numSamples, feedback);
    }
}

ZuFreqShifterProcessor::ZuFreqShifterProcessor()
{
    initialise();
}

void ZuFreqShifterProcessor::initialise()
{
    startShell (minCarrierHz, maxCarrierHz, defaultShiftKnob);

    // New cores are in place before the old ones go.
    left = std::make_unique<FreqShiftCore>();
    right = std::make_unique<FreqShiftCore>();
    left->setSampleRate (stageSampleRate);
    right->setSampleRate (stageSampleRate);
    enabled.store (false, std::memory_order_relaxed);
    feedbackAmount.reset (stageSampleRate, freqShiftRampSeconds);
    carrierOffset.store (0.0f, std::memory_order_relaxed);
    shifterShare.setValue (0.0f);
    shifterShare.reset (stageSampleRate, switchSeconds);
    untouched.setSize (2, freqShiftInitialScratchSize);
}

void ZuFreqShifterProcessor::sampleRateChanged()
{
    feedbackAmount.reset (stageSampleRate, freqShiftRampSeconds);
    shifterShare.reset (stageSampleRate, switchSeconds);
    left->setSampleRate (stageSampleRate);
    right->setSampleRate (stageSampleRate);
}

void ZuFreqShifterProcessor::blockLengthChanged (int numSamples)
{
    if (numSamples > untouched.getNumSamples())
        untouched.setSize (2, numSamples);
    left->prepareBlockLength (numSamples);
    right->prepareBlockLength (numSamples);
}

void ZuFreqShifterProcessor::setParameter (int index, float value)
{
    switch (index)
    {
        case 0:
            phasor.setRateKnob (value);
            enabled.store (value > 0.0f, std::memory_order_relaxed);
            break;
        case 1:
            carrierOffset.store (0.5f * value, std::memory_order_relaxed);
            stereoPhases.store (value > 0.0f, std::memory_order_relaxed);
            break;
        case 2: feedbackAmount.setValue (fastSqrt (value) * 0.5f); break;
        case 3: mix.setGainKnob (value); break;
        case 4: mix.setMixKnob (value); break;
        default: break;
    }
}

void ZuFreqShifterProcessor::reset()
{
    // Filter, carrier and feedback memories stay; the controls go home, with
    // Shift at 0 so the effect is off. FB lands on fastSqrt (0) * 0.5, a
    // vanishing but positive amount, as the knob at 0 would give.
    enabled.store (false, std::memory_order_relaxed);
    mix.setGainLevel (1.0f);
    restartUnheard();
    mix.setLastWetGain (1.0f);
    mix.setMixKnob (1.0f);
    feedbackAmount.setValue (fastSqrt (0.0f) * 0.5f);
    phasor.setRateKnob (0.0f);
    stereoPhases.store (false, std::memory_order_relaxed);
    carrierOffset.store (0.0f, std::memory_order_relaxed);
}

void ZuFreqShifterProcessor::renderBlock (float* leftSamples, float* rightSamples, const Phases& phases, int numSamples)
{
    const float feedback = feedbackAmount.getNextValue();
    shifterShare.setValue (enabled.load (std::memory_order_relaxed) ? 1.0f : 0.0f);
    if (isFirstBlock())
        shifterShare.jumpToTarget();
    const auto share = shifterShare.nextBlock (numSamples);
    if (share.rests() && share.start == 0.0f)
        return;

    const auto gains = mix.nextFade (numSamples);
    if (share.rests())
    {
        FreqShiftCore::processPair (*left, *right, leftSamples, rightSamples, phases.left, phases.right, numSamples,
                                    feedback, gains);
        return;
    }

    // Switching on or off: the shifter runs, and the output crossfades
    // between the input it had and what it gives.
    float* const samples[] = { leftSamples, rightSamples };
    for (int channel = 0; channel < 2; ++channel)
        untouched.copyFrom (channel, 0, samples[channel], numSamples);
    FreqShiftCore::processPair (*left, *right, leftSamples, rightSamples, phases.left, phases.right, numSamples,
                                feedback, gains);
    for (int channel = 0; channel < 2; ++channel)
    {
        float* input = untouched.getWritePointer (channel);
        SampleRamp::crossfade (input, samples[channel], numSamples, share);
        juce::FloatVectorOperations::copy (samples[channel], input, numSamples);
    }
}
