/*
 * Collects samples for a display into one buffer and hands them to the subclass's process() on a
 * time-slice thread. Both writers (copySamples, setValue) and the reader useTimeSlice take
 * bufferLock. newData is set by each write and cleared after process(), so the time slice never
 * digests the same samples twice.
 */
#include "editor/GraphicalComponent.h"

#include <cmath>

GraphicalComponent::GraphicalComponent (int bufferSize)
    : buffer ((size_t) bufferSize, 0.0f), numBufferedSamples (bufferSize)
{
    startTimer (displayTimerMs);
}

GraphicalComponent::~GraphicalComponent()
{
    stopTimer();
}

void GraphicalComponent::ensureCapacity (int numSamples)
{
    // The vector only grows; numBufferedSamples records how much of it the latest write filled.
    if ((int) buffer.size() < numSamples)
        buffer.resize ((size_t) numSamples);
    numBufferedSamples = numSamples;
}

void GraphicalComponent::copySamples (const float* const* channels, int numSamples, int numChannels)
{
    if (numSamples <= 0 || numChannels <= 0)
        return;

    const juce::ScopedLock lock (bufferLock);
    ensureCapacity (numSamples);
    auto* out = buffer.data();

    if (numChannels == 1)
    {
        std::copy (channels[0], channels[0] + numSamples, out);
    }
    else if (numChannels == 2)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float left = channels[0][i], right = channels[1][i];
            // The signed sample is kept: left -0.6 and right 0.4 store -0.6.
            out[i] = std::abs (left) >= std::abs (right) ? left : right;
        }
    }
    else
    {
        // Three or more channels store magnitudes only, so this result is never negative; the zero
        // fill starts the running maximum.
        std::fill (out, out + numSamples, 0.0f);
        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < numSamples; ++i)
                out[i] = std::max (out[i], std::abs (channels[channel][i]));
    }

    newData = true;
}

void GraphicalComponent::copySamples (const float* samples, int numSamples)
{
    copySamples (&samples, numSamples, 1);
}

void GraphicalComponent::setValue (float value)
{
    const juce::ScopedLock lock (bufferLock);
    std::fill (buffer.begin(), buffer.begin() + numBufferedSamples, value);
    newData = true;
}

int GraphicalComponent::useTimeSlice()
{
    const juce::ScopedLock lock (bufferLock);
    if (newData)
    {
        process();
        newData = false;
    }
    return timeSliceIntervalMs;
}
