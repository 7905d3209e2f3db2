#include "CheckContext.h"
#include "TestAudio.h"
#include "params/ParamTable.h"

// --list-params has one row per parameter in host order, each with the
// table's ID, range and default; --help shows the usage.
void checkListings (CheckContext& context)
{
    const auto listed = context.render ({ "--list-params" }, ToolRun::Capture::standardOutput);
    context.expect (listed.exitCode == 0, "--list-params failed");

    // The table, then notes after a blank line.
    const auto rows = juce::StringArray::fromLines (listed.printed.upToFirstOccurrenceOf ("\n\n", false, false));
    context.expect (rows.size() == ParamTable::numParams, "--list-params printed " + juce::String (rows.size()) + " rows");

    for (int i = 0; i < std::min (rows.size(), ParamTable::numParams); ++i)
    {
        // Names have spaces, so the fields are taken from both ends.
        auto words = juce::StringArray::fromTokens (rows[i], " ", "");
        words.removeEmptyStrings();
        const auto row = "row " + juce::String (i) + " '" + rows[i] + "'";
        if (words.size() < 5)
        {
            context.expect (false, row + ": too few fields");
            continue;
        }
        const auto range = words[words.size() - 3];
        context.expect (words[0] == juce::String (i), row + ": wrong index");
        context.expect (words[1] == ParamTable::idOf (i), row + ": expected ID " + ParamTable::idOf (i));
        context.expect (rows[i].contains (ParamTable::nameOf (i)), row + ": expected name " + ParamTable::nameOf (i));
        context.expect (range.startsWith ("0..") && range.substring (3).getFloatValue() == ParamTable::endOf (i),
                        row + ": wrong range");
        context.expect (words[words.size() - 2] == "default"
                            && words[words.size() - 1].getFloatValue() == ParamTable::defaultOf (i),
                        row + ": wrong default");
    }

    const auto help = context.render ({ "--help" }, ToolRun::Capture::standardOutput);
    context.expect (help.exitCode == 0 && help.printed.startsWith ("Usage: zutriax-render INPUT OUTPUT [options]"),
                    "--help did not show the usage");
}

// Renders longer than ten seconds report their progress in 5% steps, up to
// 100%, unless asked to be quiet.
void checkProgress (CheckContext& context)
{
    constexpr double rate = 8000.0;
    TestAudio::write (context.file ("long.wav"), TestAudio::sine (1, (int) rate * 12, 100.0, 0.1f, rate), rate, 16);

    const juce::StringArray arguments { context.path ("long.wav"), context.path ("out.wav") };
    const auto run = context.render (arguments);
    const auto lines = juce::StringArray::fromLines (run.printed.trimEnd());
    context.expect (run.exitCode == 0, "render failed: " + run.printed);
    context.expect (lines.size() == 20 && lines[0].endsWith (": 5%") && lines[19].endsWith (": 100%"),
                    "expected 20 progress lines from 5% to 100%, got: " + run.printed);

    auto quietArguments = arguments;
    quietArguments.add ("--quiet");
    const auto quiet = context.render (quietArguments);
    context.expect (quiet.exitCode == 0 && quiet.printed.isEmpty(), "--quiet still printed: " + quiet.printed);

    // A short render shows no progress and no warnings.
    TestAudio::write (context.file ("short.wav"), TestAudio::sine (1, (int) rate, 100.0, 0.1f, rate), rate, 16);
    const auto shortRun = context.render ({ context.path ("short.wav"), context.path ("short-out.wav") });
    context.expect (shortRun.exitCode == 0 && shortRun.printed.isEmpty(), "a short render printed: " + shortRun.printed);
}
