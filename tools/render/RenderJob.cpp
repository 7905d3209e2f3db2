#include "RenderJob.h"
#include "AtomicAudioWriter.h"
#include "AudioInput.h"
#include "FilePaths.h"
#include "HostedProcessor.h"
#include "PresetLoading.h"

#include <algorithm>

namespace
{
constexpr int outputChannels = AtomicAudioWriter::numChannels;

RenderStatus checkFiles (const RenderJob& job, const AudioInput& input)
{
    if (input.status.failed())
        return input.status;

    const auto status = AtomicAudioWriter::checkTarget (job.output, job.input, job.format);
    if (status.failed() || job.preset == juce::File())
        return status;
    return PresetLoading::checkReadable (job.preset);
}

// Plays the input, then the tail of silence, through the processor block by
// block, the last block shorter, and writes every block as it comes out.
// The file is read and written a run of blocks at a time: a read or write
// per block costs more than a small effect does, and the blocks the
// processor sees are the same either way. With a latency to compensate, the
// first that many samples that come out are dropped and as many more of
// silence are played at the end, so the file lines up with the input and
// keeps its length.
RenderStatus renderBlocks (const RenderJob& job, juce::AudioFormatReader& reader, int inputChannels,
                           juce::int64 tailSamples, int latency, HostedProcessor& host, AtomicAudioWriter& writer,
                           ConsoleReport& report)
{
    const int blockSize = job.blockSize;
    const int blocksPerRun = std::max (1, 65536 / blockSize);
    const int runLength = blockSize * blocksPerRun;
    const juce::int64 inputLength = reader.lengthInSamples;
    const juce::int64 totalLength = inputLength + tailSamples + latency;
    juce::int64 toDrop = latency;
    juce::AudioBuffer<float> storage (outputChannels, runLength);

    for (juce::int64 position = 0; position < totalLength;)
    {
        const int runSamples = (int) std::min<juce::int64> (runLength, totalLength - position);
        const int fromInput = (int) juce::jlimit<juce::int64> (0, runSamples, inputLength - position);

        auto* const* channels = storage.getArrayOfWritePointers();
        for (int channel = 0; channel < outputChannels; ++channel)
            juce::FloatVectorOperations::clear (channels[channel], runSamples);

        if (fromInput > 0 && ! reader.read (channels, inputChannels, position, fromInput))
            return RenderStatus::fileProblem ("reading the input failed: " + job.input.getFullPathName());

        for (int start = 0; start < runSamples; start += blockSize)
        {
            float* blockChannels[outputChannels];
            for (int channel = 0; channel < outputChannels; ++channel)
                blockChannels[channel] = channels[channel] + start;
            // Made after the samples are in place: a buffer that was cleared
            // through its own API would flag itself silent and skip them.
            const int numSamples = std::min (blockSize, runSamples - start);
            const auto blockNumber = (position + start) / blockSize;
            for (const auto& timed : job.timedSettings)
                if (timed.block == blockNumber)
                    host.automate (timed.setting.index, timed.setting.value);
            juce::AudioBuffer<float> block (blockChannels, outputChannels, numSamples);
            host.process (block);
            report.progress ((double) (position + start + numSamples) / (double) totalLength);
        }

        const int dropped = (int) std::min<juce::int64> (toDrop, runSamples);
        toDrop -= dropped;
        if (dropped < runSamples)
        {
            float* kept[outputChannels];
            for (int channel = 0; channel < outputChannels; ++channel)
                kept[channel] = channels[channel] + dropped;
            juce::AudioBuffer<float> run (kept, outputChannels, runSamples - dropped);
            const auto status = writer.write (run, runSamples - dropped);
            if (status.failed())
                return status;
        }

        position += runSamples;
    }
    return RenderStatus::ok();
}
} // namespace

RenderJob RenderJob::fromOptions (const RenderOptions::Options& options)
{
    RenderJob job;
    job.input = FilePaths::resolve (options.inputPath);
    job.output = FilePaths::resolve (options.outputPath);
    if (options.presetPath.isNotEmpty())
        job.preset = FilePaths::resolve (options.presetPath);
    if (options.savePresetPath.isNotEmpty())
        job.savePreset = FilePaths::resolve (options.savePresetPath);
    job.settings = options.settings;
    job.timedSettings = options.timedSettings;
    job.blockSize = options.blockSize;
    job.tailSeconds = options.tailSeconds;
    job.bpm = options.bpm;
    job.format = options.format;
    job.keepLatency = options.keepLatency;
    return job;
}

RenderStatus renderFile (const RenderJob& job, ConsoleReport& report)
{
    const auto input = AudioInput::open (job.input);
    auto status = checkFiles (job, input);
    if (status.failed())
        return status;

    auto& reader = *input.reader;
    const double sampleRate = reader.sampleRate;
    const int fileChannels = (int) reader.numChannels;
    const int inputChannels = std::min (fileChannels, 2);
    if (fileChannels > 2)
        report.warning (job.input.getFileName() + " has " + juce::String (fileChannels)
                        + " channels; using the first two");

    HostedProcessor host;
    status = host.configure (inputChannels, job.preset, job.settings);
    if (status.failed())
        return status;
    if (job.savePreset != juce::File())
    {
        status = host.savePreset (job.savePreset);
        if (status.failed())
            return status;
    }
    host.setTempo (job.bpm);
    host.prepare (sampleRate, job.blockSize);

    AtomicAudioWriter writer;
    status = writer.open (job.output, sampleRate, job.format);
    if (status.failed())
        return status;

    // Reported as a note, so that a host replaying a render can run the same silence first.
    const auto preRoll = host.settle (job.blockSize);
    report.note ("pre-roll: " + juce::String (preRoll.blocks) + " blocks of silence ("
                 + juce::String ((double) preRoll.blocks * job.blockSize / sampleRate, 3)
                 + " s) before " + job.input.getFileName() + ", until the start-up glides were over");
    if (preRoll.gaveUp)
        report.warning ("the plug-in was still gliding after " + juce::String (preRoll.blocks)
                        + " blocks of silence; rendering anyway");

    // The limiters' look-ahead as the plug-in reports it after the pre-roll,
    // which is what a host that compensates delay would take off.
    const int latency = job.keepLatency ? 0 : host.reportedLatency();
    if (latency > 0)
        report.note ("latency: " + juce::String (latency) + " samples compensated (--keep-latency writes them)");

    const auto tailSamples = (juce::int64) std::llround (job.tailSeconds * sampleRate);
    report.startProgress ("rendering " + job.output.getFileName(),
                          (double) (reader.lengthInSamples + tailSamples + latency) / sampleRate);
    status = renderBlocks (job, reader, inputChannels, tailSamples, latency, host, writer, report);
    report.finishProgress();

    return status.failed() ? status : writer.commit();
}

RenderStatus savePresetOnly (const RenderJob& job)
{
    if (job.preset != juce::File())
    {
        const auto status = PresetLoading::checkReadable (job.preset);
        if (status.failed())
            return status;
    }

    HostedProcessor host;
    const auto status = host.configure (2, job.preset, job.settings);
    return status.failed() ? status : host.savePreset (job.savePreset);
}
