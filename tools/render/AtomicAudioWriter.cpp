/*
 * Writes a stereo audio file into a temporary file beside the target and moves it over the target
 * only after reading it back. checkTarget judges a target without writing anything. A render calls
 * open, then write as often as needed, then commit; each returns a status, and writeAudioFile
 * chains the three for a buffer already in memory. The writer owns the file stream; the raw stream
 * pointer is kept only to read its status and is cleared once the writer is gone.
 */
#include "AtomicAudioWriter.h"
#include "FilePaths.h"

namespace
{
// Registers the basic formats on the caller's manager, which owns the returned format, so the
// manager must outlive the pointer.
juce::AudioFormat* formatFor (juce::AudioFormatManager& formats, const juce::File& file)
{
    formats.registerBasicFormats();
    return formats.findFormatForFileExtension (file.getFileExtension());
}

// Reads the finished file back with a fresh reader; a file that cannot be read, is short, or has
// the wrong channel count counts as incomplete.
bool isComplete (const juce::File& file, juce::int64 expectedLength)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    return reader != nullptr && reader->lengthInSamples == expectedLength
        && reader->numChannels == (unsigned int) AtomicAudioWriter::numChannels;
}
} // namespace

RenderStatus AtomicAudioWriter::checkTarget (const juce::File& target, const juce::File& input,
                                             RenderOptions::SampleFormat format)
{
    const auto name = target.getFullPathName();
    // Checked first, because writing here would replace the file the render still reads.
    if (FilePaths::sameFile (target, input))
        return RenderStatus::usageProblem ("output is the same file as the input: " + name);

    juce::AudioFormatManager formats;
    auto* audioFormat = formatFor (formats, target);
    if (audioFormat == nullptr)
        return RenderStatus::usageProblem ("cannot tell the output format from '" + target.getFileName()
                                           + "': use a .wav, .aif or .aiff name");
    // The bit depth must be one the chosen format offers, so a mismatch between sample format and
    // extension is reported before any audio is rendered.
    if (! audioFormat->getPossibleBitDepths().contains (RenderOptions::bitsPerSample (format)))
        return RenderStatus::usageProblem ("this sample format cannot be written as " + audioFormat->getFormatName()
                                           + " (32-bit float needs a .wav output)");

    if (target.isDirectory())
        return RenderStatus::fileProblem ("output is a folder: " + name);

    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory())
        return RenderStatus::fileProblem ("output folder does not exist: " + folder.getFullPathName());
    // An existing target must itself be writable, since commit replaces it.
    if (! folder.hasWriteAccess() || (target.exists() && ! target.hasWriteAccess()))
        return RenderStatus::fileProblem ("output is not writable: " + name);

    return RenderStatus::ok();
}

RenderStatus AtomicAudioWriter::open (const juce::File& newTarget, double sampleRate,
                                      RenderOptions::SampleFormat format)
{
    target = newTarget;
    juce::AudioFormatManager formats;
    auto* audioFormat = formatFor (formats, target);
    if (audioFormat == nullptr)
        return RenderStatus::usageProblem ("unsupported output format: " + target.getFullPathName());

    // The temporary file sits in the target's folder, so the final move stays within one folder.
    temporary = std::make_unique<juce::TemporaryFile> (target);
    auto fileStream = std::make_unique<juce::FileOutputStream> (temporary->getFile());
    if (! fileStream->openedOk())
        return RenderStatus::fileProblem ("cannot create a file beside the output: "
                                          + temporary->getFile().getFullPathName());

    // The unique_ptr gives up the stream only once a writer exists.
    auto* rawStream = fileStream.get();
    writer.reset (audioFormat->createWriterFor (rawStream, sampleRate, (unsigned int) numChannels,
                                                RenderOptions::bitsPerSample (format), {}, 0));
    if (writer == nullptr)
        return RenderStatus::fileProblem ("cannot write " + audioFormat->getFormatName() + " at "
                                          + juce::String (sampleRate) + " Hz: " + target.getFullPathName());

    stream = fileStream.release(); // the writer owns it now
    return RenderStatus::ok();
}

RenderStatus AtomicAudioWriter::write (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    jassert (writer != nullptr && buffer.getNumChannels() == numChannels);
    // The stream's status catches failed disk writes that the writer's return value may not show.
    if (! writer->writeFromAudioSampleBuffer (buffer, 0, numSamples) || stream->getStatus().failed())
        return RenderStatus::fileProblem ("writing the output failed (disk full?): " + target.getFullPathName());

    // The running count is what commit compares with the length read back.
    samplesWritten += numSamples;
    return RenderStatus::ok();
}

RenderStatus AtomicAudioWriter::commit()
{
    jassert (writer != nullptr);
    // Flushed and checked while the stream still exists; resetting the writer destroys it.
    stream->flush();
    const bool dataWritten = stream->getStatus().wasOk();

    // The writer puts the final header in place as it closes; reading the file
    // back is the one check that covers that last write too.
    writer.reset();
    // The writer took the stream with it, so the pointer would dangle.
    stream = nullptr;

    // On either failure the target is untouched; the TemporaryFile removes its own file when
    // destroyed.
    if (! dataWritten || ! isComplete (temporary->getFile(), samplesWritten))
        return RenderStatus::fileProblem ("writing the output failed (disk full?): " + target.getFullPathName());

    // Only now is the target replaced, so any earlier failure leaves an existing output as it was.
    if (! temporary->overwriteTargetFileWithTemporary())
        return RenderStatus::fileProblem ("cannot replace the output: " + target.getFullPathName());
    return RenderStatus::ok();
}

RenderStatus writeAudioFile (const juce::File& target, const juce::AudioBuffer<float>& buffer,
                             double sampleRate, RenderOptions::SampleFormat format)
{
    AtomicAudioWriter writer;
    auto status = writer.open (target, sampleRate, format);
    // Each step runs only if the one before succeeded, so the first failure is what is returned.
    if (! status.failed())
        status = writer.write (buffer, buffer.getNumSamples());
    if (! status.failed())
        status = writer.commit();
    return status;
}
