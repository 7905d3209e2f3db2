#include "effects/FreqShift.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int freqShiftInitialScratchSize = 4096;
constexpr float defaultShiftKnob = 0.3f;
constexpr double freqShiftRampSeconds = 0.0004;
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

// Bounded at about ±0.94, so the block-long feedback loop can never run away.
inline float softClip (float u) noexcept { return u / (0.28f * u * u + 1.0f); }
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
        feedbackSignal.resize (size);
    std::fill (feedbackSignal.begin(), feedbackSignal.end(), 0.0f);
}

void FreqShiftCore::processPair (FreqShiftCore& left, FreqShiftCore& right, float* leftSamples, float* rightSamples,
                                 const float* leftPhases, const float* rightPhases, int numSamples, float feedback,
                                 const SpectralMix::BlockGains& gains) noexcept
{
    const Pair pair { left, right, leftSamples, rightSamples, leftPhases, rightPhases };
    if (feedback > 0.0f)
        renderPair<true> (pair, numSamples, feedback, gains);
    else
        renderPair<false> (pair, numSamples, feedback, gains);
}

// The carrier is re-read every few samples from the core's own shape.
inline float FreqShiftCore::nextCarrier (int& hold, float carrierNow, float phase) noexcept
{
    if (--hold >= 0)
        return carrierNow;
    hold = carrierHoldSamples;
    // The carrier starts on the falling half of its cycle: the sine shape, inverted.
    return -carrierShape.value (phase);
}

template <bool withFeedback>
void FreqShiftCore::renderPair (const Pair& pair, int numSamples, float feedback,
                                const SpectralMix::BlockGains& gains) noexcept
{
    auto& left = pair.left;
    auto& right = pair.right;
    float* leftFed = left.feedbackSignal.data();
    float* rightFed = right.feedbackSignal.data();
    const float dry = gains.dry;
    float wetGain = gains.wetStart;

    // Both sides' allpass chains side by side in vector lanes (the upper two
    // idle), and the carriers in locals for the block.
    const BiquadTdf2Lanes::Sections firstSections { &left.firstAllpass, &right.firstAllpass, nullptr, nullptr };
    const BiquadTdf2Lanes::Sections secondSections { &left.secondAllpass, &right.secondAllpass, nullptr, nullptr };
    BiquadTdf2Lanes first (firstSections), second (secondSections);
    int leftHold = left.carrierHold, rightHold = right.carrierHold;
    float leftCarrier = left.carrier, rightCarrier = right.carrier;

    for (int i = 0; i < numSamples; ++i)
    {
        leftCarrier = left.nextCarrier (leftHold, leftCarrier, pair.leftPhases[i]);
        rightCarrier = right.nextCarrier (rightHold, rightCarrier, pair.rightPhases[i]);

        const float leftIn = pair.leftSamples[i];
        const float rightIn = pair.rightSamples[i];
        const float leftV = withFeedback ? leftIn + leftFed[i] : leftIn;
        const float rightV = withFeedback ? rightIn + rightFed[i] : rightIn;
        const Float4 shifted = second.process (first.process (Float4 { leftV, rightV, 0.0f, 0.0f }));
        const float leftWet = shifted[0] * leftCarrier * freqShiftWetLevel;
        const float rightWet = shifted[1] * rightCarrier * freqShiftWetLevel;
        if (withFeedback)
        {
            leftFed[i] = softClip (leftWet * feedback);
            rightFed[i] = softClip (rightWet * feedback);
        }

        pair.leftSamples[i] = leftIn * dry + leftWet * wetGain;
        pair.rightSamples[i] = rightIn * dry + rightWet * wetGain;
        wetGain += gains.wetStep;
    }

    first.storeStates (firstSections);
    second.storeStates (secondSections);
    left.carrierHold = leftHold;
    right.carrierHold = rightHold;
    left.carrier = leftCarrier;
    right.carrier = rightCarrier;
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
}

void ZuFreqShifterProcessor::sampleRateChanged()
{
    feedbackAmount.reset (stageSampleRate, freqShiftRampSeconds);
    left->setSampleRate (stageSampleRate);
    right->setSampleRate (stageSampleRate);
}

void ZuFreqShifterProcessor::blockLengthChanged (int numSamples)
{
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
    mix.setLastWetGain (1.0f);
    mix.setMixKnob (1.0f);
    feedbackAmount.setValue (fastSqrt (0.0f) * 0.5f);
    phasor.setRateKnob (0.0f);
    stereoPhases.store (false, std::memory_order_relaxed);
    carrierOffset.store (0.0f, std::memory_order_relaxed);
}

void ZuFreqShifterProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    // A new block length also restarts the cores' one-block feedback loop.
    if (! startBlock (buffer))
        return;

    const int numSamples = buffer.getNumSamples();
    const auto phases = fillPhases (numSamples, carrierOffset.load (std::memory_order_relaxed));
    const float feedback = feedbackAmount.getNextValue();
    if (! enabled.load (std::memory_order_relaxed))
        return;

    const auto gains = mix.nextBlock (numSamples);
    FreqShiftCore::processPair (*left, *right, buffer.getWritePointer (0), buffer.getWritePointer (1), phases.left,
                                phases.right, numSamples, feedback, gains);
}
