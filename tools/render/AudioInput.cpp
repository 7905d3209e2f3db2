/*
 * Opens an input file for reading and reports the first problem found: a folder, a missing file,
 * one that cannot be opened, or one no basic format reader accepts.
 */
#include "AudioInput.h"

AudioInput AudioInput::open (const juce::File& file)
{
    AudioInput input;
    const auto name = file.getFullPathName();

    if (file.isDirectory())
    {
        input.status = RenderStatus::fileProblem ("input is a folder, not an audio file: " + name);
        return input;
    }
    if (! file.existsAsFile())
    {
        input.status = RenderStatus::fileProblem ("input file not found: " + name);
        return input;
    }
    // Opening a stream catches files that cannot be read despite their permissions.
    if (! file.hasReadAccess() || ! juce::FileInputStream (file).openedOk())
    {
        input.status = RenderStatus::fileProblem ("cannot read input file: " + name);
        return input;
    }

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    input.reader.reset (formats.createReaderFor (file));

    // The reader is cleared, so a failed status always comes with a null reader.
    if (input.reader == nullptr || input.reader->numChannels == 0 || input.reader->sampleRate <= 0.0)
    {
        input.reader.reset();
        input.status = RenderStatus::fileProblem ("not an audio file (WAV or AIFF expected): " + name);
    }
    return input;
}
