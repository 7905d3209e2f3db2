// zutriax-hostcheck: loads the built VST3 or LV2 plug-in through JUCE's own
// hosting classes and drives it as a host would. Exits non-zero if any check
// fails; prints one line per check saying what it exercised.

#include "HostChecks.h"

#include <juce_events/juce_events.h>
#include <iostream>

namespace
{
int usage()
{
    std::cerr << "usage: zutriax-hostcheck --format vst3|lv2 --bundle PATH --renderer ZUTRIAX-RENDER"
                 " --work FOLDER [--lv2-uri URI]\n";
    // Exit code 2 marks bad arguments, apart from 1 for failed checks.
    return 2;
}

void timed (CheckLog& log, const char* what, const std::function<void()>& check)
{
    // Each check's time is logged as its own summary line after the check's own lines.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    check();
    log.summary (juce::String ("  (") + what + " took "
                 + juce::String ((juce::Time::getMillisecondCounterHiRes() - start) / 1000.0, 2) + " s)");
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringPairArray options;
    // Arguments are read in pairs as option and value; a single trailing argument is ignored and a
    // repeated option keeps its last value.
    for (int i = 1; i + 1 < argc; i += 2)
        options.set (argv[i], juce::String::fromUTF8 (argv[i + 1]));

    const auto formatName = options["--format"];
    // --lv2-uri is required only when the format is LV2.
    if ((formatName != "vst3" && formatName != "lv2") || options["--bundle"].isEmpty()
        || options["--renderer"].isEmpty() || options["--work"].isEmpty()
        || (formatName == "lv2" && options["--lv2-uri"].isEmpty()))
        return usage();

    // Sets up JUCE's message manager, which plug-in hosting and the message pumping in the checks
    // rely on; it must outlive every check.
    juce::ScopedJuceInitialiser_GUI juce;
    CheckLog log (formatName.toUpperCase());
    const auto start = juce::Time::getMillisecondCounterHiRes();

    std::string error;
    const auto reference = RendererReference::listParameters (options["--renderer"].toStdString(), error);
    // Without a table nothing can be checked, so the run stops with 1 before loading the plug-in.
    if (reference.empty())
    {
        log.expect (false, "no parameter table from the renderer: " + error);
        return 1;
    }

    const juce::File workFolder (options["--work"]);
    workFolder.createDirectory();

    juce::String findError;
    auto plugin = PluginUnderTest::find (formatName == "vst3" ? PluginUnderTest::Format::vst3 : PluginUnderTest::Format::lv2,
                                         juce::File (options["--bundle"]), options["--lv2-uri"], findError);
    if (plugin == nullptr)
    {
        log.expect (false, "the host cannot find the plug-in: " + findError);
        return 1;
    }
    log.summary ("found '" + plugin->getDescription().name + "' by " + plugin->getDescription().manufacturerName
                 + " (" + plugin->getDescription().fileOrIdentifier + ")");

    // The context refers to plugin, reference and log, which stay alive in main's scope through
    // every check.
    HostCheckContext context { *plugin, reference, options["--renderer"].toStdString(), workFolder, log };
    context.mayExceedPreparedBlockSize = formatName != "vst3";
    context.renderComparisonRate = formatName == "lv2" ? 44100 : 48000;
    // Checks run in this fixed order and none stops the run on failure; failures only add up in
    // log.
    timed (log, "parameters", [&] { checkParameters (context); });
    timed (log, "rates and block sizes", [&] { checkRatesAndBlockSizes (context); });
    timed (log, "automation", [&] { checkAutomation (context); });
    timed (log, "state", [&] { checkStateRoundTrip (context); });
    timed (log, "latency", [&] { checkLatencyAndAlignment (context); });
    timed (log, "renderer comparison", [&] { checkAgainstRenderer (context); });
    timed (log, "texts and programs", [&] { checkTextsStepsGroupsAndPrograms (context); });

    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    // Any failure in any check makes the exit code 1, reported once all checks have run.
    if (log.getFailures() > 0)
    {
        std::cerr << log.getFormat() << ": " << log.getFailures() << " check(s) failed" << std::endl;
        return 1;
    }
    log.summary ("all host checks passed in " + juce::String (seconds, 1) + " s");
    return 0;
}
