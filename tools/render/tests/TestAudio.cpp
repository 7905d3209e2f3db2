/*
 * Implements the TestAudio helpers with JUCE's basic formats. write picks the format from the file
 * extension, and read loads a whole file as float samples. readIntegers returns the stored
 * integers of non-float files. sine and noise make reproducible inputs, and peakFrom and
 * sameSamples measure and compare buffers. Each reading or writing function builds its own
 * AudioFormatManager, so no state is shared between calls.
 */
#include "TestAudio.h"

#include <cstring>

namespace TestAudio
{
bool write (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate, int bits)
{
    // JUCE's FileOutputStream writes after the end of an existing file, so without this the new
    // audio would follow the old contents.
    file.deleteFile();
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    auto* format = formats.findFormatForFileExtension (file.getFileExtension());
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    // Fails when the extension has no registered format or the file cannot be opened; the stream
    // is then freed by its unique_ptr.
    if (format == nullptr || ! stream->openedOk())
        return false;

    std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (
        stream.get(), sampleRate, (unsigned int) buffer.getNumChannels(), bits, {}, 0));
    if (writer == nullptr)
        return false;

    // Released only once a writer exists, so the stream is owned by exactly one object on both the
    // failure and the success path.
    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

Loaded read (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    Loaded loaded;
    if (reader == nullptr)
        return loaded;

    // The buffer holds the whole file; the length is cast to int, as the buffer API requires.
    loaded.samples.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    loaded.sampleRate = reader->sampleRate;
    // ok is false when the read fails; without a reader it stays false with an empty buffer.
    loaded.ok = reader->read (&loaded.samples, 0, (int) reader->lengthInSamples, 0, true, true);
    return loaded;
}

std::vector<std::vector<int>> readIntegers (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    // Float files give an empty result, as does a file no format can open.
    if (reader == nullptr || reader->usesFloatingPointData)
        return {};

    // The vectors start zeroed, one per channel, each as long as the file.
    std::vector<std::vector<int>> channels (reader->numChannels, std::vector<int> ((size_t) reader->lengthInSamples));
    std::vector<int*> pointers;
    for (auto& channel : channels)
        pointers.push_back (channel.data());
    // The read result is not checked, so samples it fails to fill stay 0.
    reader->read (pointers.data(), (int) pointers.size(), 0, (int) reader->lengthInSamples, false);
    return channels;
}

juce::AudioBuffer<float> sine (int numChannels, int length, double frequency, float amplitude, double sampleRate)
{
    juce::AudioBuffer<float> buffer (numChannels, length);
    for (int i = 0; i < length; ++i)
    {
        // The phase comes from i in double precision, so there is no drift over long buffers; at
        // 1000 Hz and 48 kHz one period is 48 samples. Every channel gets the same value.
        const auto value = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate);
        for (int channel = 0; channel < numChannels; ++channel)
            buffer.setSample (channel, i, value);
    }
    return buffer;
}

juce::AudioBuffer<float> noise (int numChannels, int length, float amplitude, juce::int64 seed)
{
    // The same seed gives the same sequence, so inputs repeat from run to run. Channels are filled
    // one after another, so they differ from each other.
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (numChannels, length);
    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < length; ++i)
            buffer.setSample (channel, i, amplitude * (random.nextFloat() * 2.0f - 1.0f));
    return buffer;
}

float peakFrom (const juce::AudioBuffer<float>& buffer, int channel, int startSample)
{
    // startSample must not exceed the buffer's length.
    return buffer.getMagnitude (channel, startSample, buffer.getNumSamples() - startSample);
}

bool sameSamples (const juce::AudioBuffer<float>& a, int channelA,
                  const juce::AudioBuffer<float>& b, int channelB, int length)
{
    // The length checks keep memcmp within both buffers. Bitwise equality treats 0.0 and -0.0 as
    // different.
    return a.getNumSamples() >= length && b.getNumSamples() >= length
        && std::memcmp (a.getReadPointer (channelA), b.getReadPointer (channelB), sizeof (float) * (size_t) length) == 0;
}
} // namespace TestAudio
