/*
 * Keeps two power-of-two rings, writes each sample before reading the one delay samples back, and
 * treats a delay of 0 as pass-through.
 */
#include "bands/AlignmentDelay.h"

#include <algorithm>

void AlignmentDelay::prepare (int maximumDelay)
{
    // For maximumDelay 480: nextPowerOfTwo (481) = 512, giving a mask of 511. The rings only grow;
    // a smaller request keeps what is there.
    const int length = juce::nextPowerOfTwo (std::max (1, maximumDelay) + 1);
    if (length - 1 <= mask)
        return;

    for (auto& line : lines)
        line.assign ((size_t) length, 0.0f);
    mask = length - 1;
    writeIndex = 0;
    holdsHistory = false;
}

void AlignmentDelay::clear() noexcept
{
    for (auto& line : lines)
        std::fill (line.begin(), line.end(), 0.0f);
    writeIndex = 0;
    holdsHistory = false;
}

void AlignmentDelay::reset() noexcept
{
    if (holdsHistory)
        clear();
}

void AlignmentDelay::process (juce::AudioBuffer<float>& buffer, int numSamples, int delay) noexcept
{
    if (buffer.getNumChannels() >= 2)
        process (buffer.getWritePointer (0), buffer.getWritePointer (1), std::min (numSamples, buffer.getNumSamples()), delay);
}

void AlignmentDelay::process (float* left, float* right, int numSamples, int delay) noexcept
{
    // The ring holds mask samples of history; reading mask + 1 back would land on the sample just
    // written.
    delay = std::min (delay, mask);
    if (delay <= 0)
    {
        reset();
        return;
    }

    // Marks the rings as written, so reset clears them only after something was stored.
    holdsHistory = true;
    float* delayLeft = lines[0].data();
    float* delayRight = lines[1].data();
    int write = writeIndex;
    for (int i = 0; i < numSamples; ++i)
    {
        delayLeft[write] = left[i];
        delayRight[write] = right[i];
        const int read = (write - delay) & mask;
        left[i] = delayLeft[read];
        right[i] = delayRight[read];
        write = (write + 1) & mask;
    }
    writeIndex = write;
}
