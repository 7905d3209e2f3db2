/*
 * Renders the demo material through a fixed list of factory-bank presets, one output file per row.
 * bankFolder comes from a path fixed when the renderer is built, and run checks it before anything
 * is rendered. Each row becomes its own RenderJob that shares the block size, tail and sample
 * format of the options, and goes through renderFile.
 */
#include "FactoryDemoRenders.h"
#include "RenderJob.h"
#include "params/PresetFiles.h"

namespace FactoryDemoRenders
{
// Built once, on first call; each row's second string is the preset's path inside the bank.
const std::vector<Row>& table()
{
    // One per folder of the bank, and the ones that change the demo most audibly.
    static const std::vector<Row> rows {
        { "factory-punchy-drums.wav",      "Mixing/Punchy Drums" },
        { "factory-telephone-mid.wav",     "Mixing/Telephone Mid" },
        { "factory-loud-and-limited.wav",  "Mastering/Loud and Limited" },
        { "factory-dub-echo-chamber.wav",  "Creative/Dub Echo Chamber" },
        { "factory-underwater.wav",        "Creative/Underwater" },
        { "factory-spectral-trio.wav",     "Effects Tour/Spectral Trio" },
    };
    return rows;
}

juce::File bankFolder()
{
    return juce::File (ZUTRIAX_FACTORY_BANK);
}

RenderStatus run (const juce::File& input, const juce::File& folder, const RenderOptions::Options& options,
                  ConsoleReport& report)
{
    if (! bankFolder().isDirectory())
    {
        report.warning ("no factory presets at " + bankFolder().getFullPathName() + "; their demo renders are skipped");
        // A missing bank is not an error, so the demo still succeeds with only its other renders.
        return RenderStatus::ok();
    }

    for (const auto& row : table())
    {
        RenderJob job;
        job.input = input;
        job.output = folder.getChildFile (row.fileName);
        // The row names the preset without its extension, so PresetFiles::extension is appended
        // here.
        job.preset = bankFolder().getChildFile (row.preset + PresetFiles::extension);
        job.blockSize = options.blockSize;
        job.tailSeconds = options.tailSeconds;
        job.format = options.format;

        // The first failing render stops the loop; files already written by earlier rows stay in
        // place.
        const auto status = renderFile (job, report);
        if (status.failed())
            return status;
        report.note ("demo render: " + job.output.getFullPathName() + ": factory preset \"" + row.preset + "\"");
    }
    return RenderStatus::ok();
}
} // namespace FactoryDemoRenders
