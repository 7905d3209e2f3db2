#include "bands/Limiter2.h"
#include "bands/LimiterEnvelope.h"
#include "dsp/Float4.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

void Limiter2::setAttack (float milliseconds)
{
    attackMs = milliseconds;
    attackEnvelope.setTime (milliseconds);
    updateLookAhead();
}

void Limiter2::updateLookAhead()
{
    // The same time at every rate, so the gain comes down as early before a
    // peak, and the peak is held as long, whatever the host runs at.
    const float samples = attackEnvelope.getSampleRate() * attackMs / 1000.0f;
    lookAhead = samples > 0.0f ? (int) samples : 0;

    // Writing before reading lets a delay of 0 mean "no delay", and a ring of
    // n can then hold a delay of at most n - 1: at n the read would land on
    // the sample just written.
    int length = minimumDelayLength;
    while (length <= lookAhead)
        length *= 2;
    if (length != delayMask + 1)
    {
        for (auto& channel : delayLine)
            channel.assign ((size_t) length, 0.0f);
        delayMask = length - 1;
        writeIndex = 0;
    }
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

void Limiter2::setSampleRate (float newSampleRate)
{
    const float oldSampleRate = attackEnvelope.getSampleRate();
    attackEnvelope.setSampleRate (newSampleRate);
    releaseEnvelope.setSampleRate (newSampleRate);
    updateLookAhead();
    // After a real change even the master variant starts empty: what its line
    // and envelope held belongs to the old rate.
    if (attackEnvelope.getSampleRate() != oldSampleRate)
        active = true;
    clear();
}

void Limiter2::prepareForBlockSize (int maximumBlockSize)
{
    const auto size = (size_t) std::max (0, maximumBlockSize);
    if (size > peaks.size())
    {
        peaks.resize (size);
        for (auto& side : delayedSides)
            side.resize (size);
    }
}

void Limiter2::clear() noexcept
{
    if (! active)
        return;

    restartEnvelope();
    writeIndex = 0;
    for (auto& channel : delayLine)
        std::fill (channel.begin(), channel.end(), 0.0f);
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

    const float loudest = findPeaks (left, right, numSamples);
    if (loudest == 0.0f)
    {
        ++silentBlocks;
        silentSamples = std::min (silentSamples + numSamples, 1 << 30);
    }
    else
    {
        silentBlocks = 0;
        silentSamples = 0;
    }

    // Small blocks must not cut off what the line still holds.
    if (silentBlocks > silentBlocksBeforeClear && silentSamples > lookAhead)
    {
        clear();
        return;
    }

    active = true;
    limit (left, right, numSamples, loudest);
}

void Limiter2::process (float* left, float* right, int numSamples)
{
    if (numSamples <= 0)
        return;

    limit (left, right, numSamples, findPeaks (left, right, numSamples));
}

void Limiter2::process (float* left, float* right, int numSamples, const float* engage)
{
    if (numSamples <= 0)
        return;

    active = true;
    silentBlocks = 0;
    silentSamples = 0;
    limit (left, right, numSamples, findPeaks (left, right, numSamples), engage);
}

void Limiter2::delayOnly (float* left, float* right, int numSamples)
{
    if (numSamples <= 0)
        return;

    prepareForBlockSize (numSamples);
    active = true;
    passThroughLine (left, right, numSamples);
}

void Limiter2::passThroughLine (float* left, float* right, int numSamples) noexcept
{
    float* delayed = peaks.data();
    delayThroughLine (0, left, delayed, numSamples);
    std::memcpy (left, delayed, (size_t) numSamples * sizeof (float));
    delayThroughLine (1, right, delayed, numSamples);
    std::memcpy (right, delayed, (size_t) numSamples * sizeof (float));
    writeIndex = (writeIndex + numSamples) & delayMask;
}

float Limiter2::findPeaks (const float* left, const float* right, int numSamples)
{
    prepareForBlockSize (numSamples);
    float* peak = peaks.data();
    // One pass instead of separate ones for the two sides, their larger, the
    // largest of all (the silence and at-rest checks, before the clamp) and
    // the clamp to the ceiling, which keeps the serial loop short. A NaN
    // peak counts as the ceiling.
    const auto louder = [] (auto a, auto b) noexcept { return a > b ? a : b; };
    const float ceilingLevel = ceiling;
    const Float4 ceiling4 { ceilingLevel, ceilingLevel, ceilingLevel, ceilingLevel };
    Float4 loudest4 {};
    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
    {
        const Float4 p = louder (absFloat4 (loadFloat4 (left + i)), absFloat4 (loadFloat4 (right + i)));
        storeFloat4 (peak + i, louder (p, ceiling4));
        loudest4 = louder (p, loudest4);
    }
    float loudest = louder (louder (loudest4[0], loudest4[1]), louder (loudest4[2], loudest4[3]));
    for (; i < numSamples; ++i)
    {
        const float p = louder (std::abs (left[i]), std::abs (right[i]));
        peak[i] = louder (p, ceilingLevel);
        loudest = louder (p, loudest);
    }
    return loudest;
}

// The hold count after a run in which no peak beats the held one: each
// sample counts up, and reaching the look-ahead starts the count again.
int Limiter2::holdCountAfter (int hold, int delay, int numSamples) noexcept
{
    if (numSamples <= 0)
        return hold;
    if (delay <= 1)
        return 0;
    if (hold >= delay)
        return (numSamples - 1) % delay;
    return (hold + numSamples) % delay;
}

void Limiter2::limit (float* left, float* right, int numSamples, float loudest, const float* engage) noexcept
{
    const float ceilingLevel = ceiling;
    const int delay = lookAhead;

    // At rest: the envelope sits exactly on the ceiling and nothing in the
    // block reaches it, so every gain would be ceiling / ceiling, exactly 1.
    // The block only passes through the delay, and only the hold count moves.
    if (envelope == ceilingLevel && heldPeak == ceilingLevel && loudest <= ceilingLevel)
    {
        holdCounter = holdCountAfter (holdCounter, delay, numSamples);
        passThroughLine (left, right, numSamples);
        return;
    }

    // The block as it leaves the delay, both sides, before the output
    // overwrites the input.
    float* const __restrict delayedLeft = delayedSides[0].data();
    float* const __restrict delayedRight = delayedSides[1].data();
    delayThroughLine (0, left, delayedLeft, numSamples);
    delayThroughLine (1, right, delayedRight, numSamples);
    writeIndex = (writeIndex + numSamples) & delayMask;

    // Each peak is spent once the envelope has read it, so the envelope goes
    // over the peaks.
    float* const envelopes = peaks.data();
    float* const __restrict leftOut = left;
    float* const __restrict rightOut = right;

    LimiterEnvelope::State state { holdCounter, heldPeak, envelope };
    const LimiterEnvelope::Settings settings { delay, attackEnvelope.getCoefficient(),
                                               releaseEnvelope.getCoefficient() };

    // Only the envelope is serial, and it sets the pace. The gains and the
    // output of one run do not wait on the next run's envelope, so the CPU
    // works them out beside it; over a whole block they would be too far
    // behind for that.
    constexpr int runLength = 64;
    for (int start = 0; start < numSamples; start += runLength)
    {
        const int end = std::min (start + runLength, numSamples);
        LimiterEnvelope::follow (state, settings, envelopes + start, envelopes + start, end - start);
        if (engage == nullptr)
        {
            for (int i = start; i < end; ++i)
            {
                const float gain = ceilingLevel / envelopes[i];
                leftOut[i] = delayedLeft[i] * gain;
                rightOut[i] = delayedRight[i] * gain;
            }
        }
        else
        {
            for (int i = start; i < end; ++i)
            {
                const float gain = 1.0f + engage[i] * (ceilingLevel / envelopes[i] - 1.0f);
                leftOut[i] = delayedLeft[i] * gain;
                rightOut[i] = delayedRight[i] * gain;
            }
        }
    }

    // An inf or NaN that got in would otherwise stick in the envelope for
    // good (the master limiter is never cleared); let it cost one block only.
    if (! (std::isfinite (state.envelope) && std::isfinite (state.held)))
        state = { 0, ceilingLevel, ceilingLevel };

    holdCounter = state.hold;
    heldPeak = state.held;
    envelope = state.envelope;
}

// The block as the look-ahead delay gives it out, and the block written into
// the ring, in whole runs. The first `lookAhead` samples come from the ring,
// the rest from the block itself; a slot the block writes is never one it
// still has to read, since the ring is longer than the delay.
void Limiter2::delayThroughLine (int channel, const float* input, float* delayed, int numSamples) noexcept
{
    float* ring = delayLine[(size_t) channel].data();
    const int length = delayMask + 1;
    const auto copyOut = [&] (int from, float* destination, int count)
    {
        const int first = std::min (count, length - from);
        std::memcpy (destination, ring + from, (size_t) first * sizeof (float));
        std::memcpy (destination + first, ring, (size_t) (count - first) * sizeof (float));
    };
    const auto copyIn = [&] (const float* source, int to, int count)
    {
        const int first = std::min (count, length - to);
        std::memcpy (ring + to, source, (size_t) first * sizeof (float));
        std::memcpy (ring, source + first, (size_t) (count - first) * sizeof (float));
    };

    const int fromRing = std::min (lookAhead, numSamples);
    copyOut ((writeIndex - lookAhead) & delayMask, delayed, fromRing);
    std::memcpy (delayed + fromRing, input, (size_t) (numSamples - fromRing) * sizeof (float));

    // Only the last ring-length of a long block survives in the ring.
    const int kept = std::min (numSamples, length);
    copyIn (input + numSamples - kept, (writeIndex + numSamples - kept) & delayMask, kept);
}
