/*
 * Renders the demo set: writes the synthesised input into the folder, renders it once for each
 * table row with that row's settings, then hands over to FactoryDemoRenders. All renders share the
 * caller's block size, tail, tempo and sample format.
 */
#include "DemoRenders.h"
#include "AtomicAudioWriter.h"
#include "DemoMaterial.h"
#include "FactoryDemoRenders.h"
#include "RenderJob.h"

namespace DemoRenders
{
// Built once on first call; each row gives an output file name, a description for the report, and
// settings as id=value text.
const std::vector<Row>& table()
{
    static const std::vector<Row> rows {
        { "demo-default.wav",   "every parameter at its default", {} },
        { "demo-loud-left.wav", "louder and panned left",         { "master_output=0.8", "master_pan=0.15" } },
        { "demo-low-muted.wav", "low band muted",                 { "lowband_mute=1" } },
        { "demo-synced-delay.wav", "eighth-note delay on the mid band",
          { "midband_fxslot1=1", "midband_fx1knob1=0.5", "midband_fx1knob2=0.45", "midband_fx1knob3=0.7",
            "midband_fx1knob4=0.5", "midband_fx1knob5=0.6", "midband_fx1button1=1" } },
        { "demo-plate-highs.wav", "plate reverb on the high band",
          { "highband_fxslot1=4", "highband_fx1knob1=0.2", "highband_fx1knob2=0.7", "highband_fx1knob3=0.4",
            "highband_fx1knob4=0.45" } },
        { "demo-wide-chorus.wav", "stereo chorus on the mid band, compressed lows",
          { "midband_fxslot1=5", "midband_fx1knob1=0.3", "midband_fx1knob2=0.6", "midband_fx1knob5=0.5",
            "midband_fx1button1=1", "lowband_fxslot1=18", "lowband_fx1knob1=0.4", "lowband_fx1knob2=0.6",
            "lowband_fx1knob3=0.2", "lowband_fx1knob4=0.5", "lowband_fx1knob5=0.3" } },
    };
    return rows;
}

RenderStatus run (const juce::File& folder, const RenderOptions::Options& options, ConsoleReport& report)
{
    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
        return RenderStatus::fileProblem ("cannot create the demo folder: " + folder.getFullPathName());

    const auto input = folder.getChildFile (inputFileName);
    // Written in the chosen sample format at the demo's own rate, on every run.
    auto status = writeAudioFile (input, DemoMaterial::synthesise(), DemoMaterial::sampleRate, options.format);
    if (status.failed())
        return status;
    report.note ("demo input:  " + input.getFullPathName());

    for (const auto& row : table())
    {
        RenderJob job;
        job.input = input;
        job.output = folder.getChildFile (row.fileName);
        job.blockSize = options.blockSize;
        job.tailSeconds = options.tailSeconds;
        job.bpm = options.bpm;
        job.format = options.format;

        for (const auto& text : row.settings)
        {
            // Table entries go through RenderOptions::parseSetting, so a bad entry becomes a usage
            // problem naming its row.
            const auto parsed = RenderOptions::parseSetting (text);
            if (! parsed.ok())
                return RenderStatus::usageProblem ("demo row " + row.fileName + ": " + parsed.error);
            job.settings.push_back (parsed.setting);
        }

        // The first failed render stops the run; later rows are not rendered.
        status = renderFile (job, report);
        if (status.failed())
            return status;

        // The row's settings follow its description, or nothing for the row with none.
        const auto how = row.settings.isEmpty() ? juce::String() : " (" + row.settings.joinIntoString (", ") + ")";
        report.note ("demo render: " + job.output.getFullPathName() + ": " + row.description + how);
    }
    // Reached only after every table row has rendered.
    return FactoryDemoRenders::run (input, folder, options, report);
}
} // namespace DemoRenders
