/*
 * Drives a hosted instance over a whole buffer block by block, converts between StereoSignal and
 * JUCE buffers, and finds samples that are not finite or are subnormal.
 */
#include "HostedProcessing.h"
#include "support/MessagePump.h"

namespace HostedProcessing
{
void pumpMessages (int milliseconds)
{
    ::pumpMessages (milliseconds);
}

void processInBlocks (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& io, int blockSize,
                      const std::function<void (int)>& beforeBlock)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < io.getNumSamples(); start += blockSize)
    {
        // blockSize must be above zero or start never advances; 1000 samples in blocks of 512 give
        // 512 then 488.
        const int length = std::min (blockSize, io.getNumSamples() - start);
        if (beforeBlock)
            beforeBlock (start);
        // This buffer points into io's own channels, so processBlock works in place.
        juce::AudioBuffer<float> block (io.getArrayOfWritePointers(), io.getNumChannels(), start, length);
        instance.processBlock (block, midi);
        // Cleared so MIDI the instance wrote is not fed into the next block.
        midi.clear();
    }
}

juce::String BadSample::describe() const
{
    // Fifty decimals so a subnormal prints as digits instead of 0.
    return "sample " + juce::String (index) + " of channel " + juce::String (channel) + " is "
         + (std::isfinite (value) ? juce::String ("subnormal (") + juce::String (value, 50) + ")"
                                  : juce::String ("not finite"));
}

BadSample findBadSample (const juce::AudioBuffer<float>& buffer)
{
    // Channel by channel, so a bad left sample is reported before an earlier bad right one.
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const float* samples = buffer.getReadPointer (channel);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! isFiniteAndNormal (samples[i]))
                return { channel, i, samples[i] };
    }
    return {};
}

juce::AudioBuffer<float> toBuffer (const StereoSignal& signal)
{
    juce::AudioBuffer<float> buffer (2, signal.size());
    buffer.copyFrom (0, 0, signal.left.data(), signal.size());
    buffer.copyFrom (1, 0, signal.right.data(), signal.size());
    return buffer;
}

StereoSignal toSignal (const juce::AudioBuffer<float>& stereoBuffer)
{
    // Only channels 0 and 1 are read; the buffer needs at least two.
    const auto* left = stereoBuffer.getReadPointer (0);
    const auto* right = stereoBuffer.getReadPointer (1);
    const auto length = (size_t) stereoBuffer.getNumSamples();
    return { std::vector<float> (left, left + length), std::vector<float> (right, right + length) };
}
} // namespace HostedProcessing
