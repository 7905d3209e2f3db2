#include "bands/Limiter2.h"

#include <algorithm>
#include <cmath>

Limiter2::Limiter2 (float sampleRate)
{
    attackEnvelope.setSampleRate (sampleRate);
    releaseEnvelope.setSampleRate (sampleRate);
    setAttack (1.0f);
    setRelease (30.0f);
    prepareForBlockSize (4096);
    // active starts true so this clear() really resets everything.
    clear();
}

void Limiter2::setAttack (float milliseconds) noexcept
{
    // Writing before reading lets a delay of 0 mean "no delay", and the ring
    // of 1024 can then hold a delay of at most 1023: at 1024 the read would
    // land on the sample just written.
    const float samples = attackEnvelope.getSampleRate() * milliseconds / 1000.0f;
    lookAhead = samples > 0.0f ? (int) std::min (samples, (float) delayMask) : 0;
    attackEnvelope.setTime (milliseconds);
}

void Limiter2::setRelease (float milliseconds) noexcept
{
    releaseEnvelope.setTime (milliseconds);
}

void Limiter2::setCeiling (float decibels) noexcept
{
    ceiling = std::pow (10.0f, decibels / 20.0f);
    heldPeak = ceiling;
    envelope = ceiling;
}

void Limiter2::setSampleRate (float newSampleRate) noexcept
{
    attackEnvelope.setSampleRate (newSampleRate);
    releaseEnvelope.setSampleRate (newSampleRate);
    clear();
}

void Limiter2::prepareForBlockSize (int maximumBlockSize)
{
    const auto size = (size_t) std::max (0, maximumBlockSize);
    if (size > peaks.size())
    {
        peaks.resize (size);
        gains.resize (size);
    }
}

void Limiter2::clear() noexcept
{
    if (! active)
        return;

    holdCounter = 0;
    writeIndex = 0;
    heldPeak = ceiling;
    envelope = ceiling;
    for (auto& channel : delayLine)
        channel.fill (0.0f);
    active = false;
}

void Limiter2::process (juce::AudioBuffer<float>& buffer, int numSamples)
{
    jassert (buffer.getNumChannels() >= 2 && numSamples <= buffer.getNumSamples());
    numSamples = std::min (numSamples, buffer.getNumSamples());
    if (buffer.getNumChannels() < 2 || numSamples <= 0)
        return;

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);

    findPeaks (left, right, numSamples);
    if (juce::FloatVectorOperations::findMaximum (peaks.data(), numSamples) == 0.0f)
        ++silentBlocks;
    else
        silentBlocks = 0;

    if (silentBlocks > silentBlocksBeforeClear)
    {
        clear();
        return;
    }

    active = true;
    limit (left, right, numSamples);
}

void Limiter2::process (float* left, float* right, int numSamples)
{
    if (numSamples <= 0)
        return;

    findPeaks (left, right, numSamples);
    limit (left, right, numSamples);
}

void Limiter2::findPeaks (const float* left, const float* right, int numSamples)
{
    prepareForBlockSize (numSamples);
    juce::FloatVectorOperations::abs (peaks.data(), left, numSamples);
    juce::FloatVectorOperations::abs (gains.data(), right, numSamples);
    juce::FloatVectorOperations::max (peaks.data(), peaks.data(), gains.data(), numSamples);
}

void Limiter2::limit (float* left, float* right, int numSamples) noexcept
{
    using FVO = juce::FloatVectorOperations;

    // Clamping here rather than per sample keeps the serial loop short.
    FVO::max (peaks.data(), peaks.data(), ceiling, numSamples);

    const float attack = attackEnvelope.getCoefficient();
    const float release = releaseEnvelope.getCoefficient();
    const float ceilingLevel = ceiling;
    const int delay = lookAhead;
    const float* peak = peaks.data();
    float* gain = gains.data();
    float* delayLeft = delayLine[0].data();
    float* delayRight = delayLine[1].data();

    int hold = holdCounter;
    float held = heldPeak;
    float env = envelope;
    int write = writeIndex;

    for (int i = 0; i < numSamples; ++i)
    {
        const float x = peak[i];
        if (++hold >= delay || x > held)
        {
            held = x;
            hold = 0;
        }
        const float coefficient = held > env ? attack : release;
        env = (env - held) * coefficient + held;
        gain[i] = ceilingLevel / env;

        delayLeft[write] = left[i];
        delayRight[write] = right[i];
        const int read = (write - delay) & delayMask;
        left[i] = delayLeft[read];
        right[i] = delayRight[read];
        write = (write + 1) & delayMask;
    }

    // An inf or NaN that got in would otherwise stick in the envelope for
    // good (the master limiter is never cleared); let it cost one block only.
    if (! (std::isfinite (env) && std::isfinite (held)))
    {
        env = ceilingLevel;
        held = ceilingLevel;
        hold = 0;
    }

    holdCounter = hold;
    heldPeak = held;
    envelope = env;
    writeIndex = write;

    FVO::multiply (left, gain, numSamples);
    FVO::multiply (right, gain, numSamples);
}
