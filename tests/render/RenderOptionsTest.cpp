/*
 * Tests for the render tool's command-line parser: each test turns a line into tokens, runs parse,
 * and checks either the resulting options or a failure with a readable error. The successful cases
 * check the mode, the two paths, the numeric options, the sample format, and two ordered lists.
 * One list holds settings resolved to ParamTable indices, and the other holds settings timed to a
 * block. The failing cases check that the error message names the problem on a single line. The
 * last test calls parseSetting on its own, outside any command line.
 */
#include "RenderOptions.h"
#include "params/ParamTable.h"

#include <gtest/gtest.h>

namespace RenderOptionsTestFile
{
using namespace RenderOptions;

namespace
{
// Splits only on spaces and uses no quote characters, so no argument can hold a space, and an
// empty line gives no tokens at all.
ParseResult parseLine (const juce::String& line)
{
    return parse (juce::StringArray::fromTokens (line, " ", ""));
}
} // namespace

TEST (RenderOptions, RenderWithEveryOption)
{
    // Options are given both as "--block=256" and as "--tail 2.5", so both the '=' form and the
    // next-token form are accepted for a value.
    const auto result = parseLine ("in.wav out.wav --set master_output=1 --block=256 --tail 2.5 --bits 32f --quiet "
                                   "--preset p.zupreset --set lowband_fxslot1=28 --set master_output=0.25 --bpm 87.5");
    ASSERT_TRUE (result.ok()) << result.error;
    const auto& options = result.options;
    // With two paths and no --demo, --help or --list-params, the mode is render.
    EXPECT_EQ (options.mode, Mode::render);
    EXPECT_EQ (options.inputPath, "in.wav");
    EXPECT_EQ (options.outputPath, "out.wav");
    EXPECT_EQ (options.presetPath, "p.zupreset");
    EXPECT_EQ (options.blockSize, 256);
    EXPECT_DOUBLE_EQ (options.tailSeconds, 2.5);
    EXPECT_DOUBLE_EQ (options.bpm, 87.5);
    EXPECT_EQ (options.format, SampleFormat::float32);
    EXPECT_TRUE (options.quiet);

    // In command-line order, so a later value for the same ID wins.
    ASSERT_EQ (options.settings.size(), 3u);
    EXPECT_EQ (options.settings[0].index, ParamTable::masterOutput);
    EXPECT_FLOAT_EQ (options.settings[0].value, 1.0f);
    // "lowband" resolves to band 0 of bandIndex, and "fxslot1" resolves to the band's effect-type
    // control.
    EXPECT_EQ (options.settings[1].index, ParamTable::bandIndex (0, ParamTable::bandFxType));
    EXPECT_FLOAT_EQ (options.settings[1].value, 28.0f);
    // The second master_output=0.25 is kept as its own third entry and does not replace the first,
    // which is why the size is 3 rather than 2.
    EXPECT_FLOAT_EQ (options.settings[2].value, 0.25f);
}

// Settings at a block while rendering, and the raw latency, on top of the rest.
TEST (RenderOptions, TimedSettingsAndKeepLatency)
{
    // Each --at goes to timedSettings and not to settings, so settings ends up with only
    // master_limit. The number before ':' is the block, and "--at=0:" checks the '=' form again.
    const auto result = parseLine ("in.wav out.wav --at 40:lowband_limit=1 --set master_limit=1 --at=0:lowband_fxslot1=5 --keep-latency");
    ASSERT_TRUE (result.ok()) << result.error;
    const auto& timed = result.options.timedSettings;
    ASSERT_EQ (timed.size(), 2u);
    EXPECT_EQ (timed[0].block, 40);
    EXPECT_EQ (timed[0].setting.index, ParamTable::bandIndex (0, ParamTable::bandLimit));
    EXPECT_FLOAT_EQ (timed[0].setting.value, 1.0f);
    EXPECT_EQ (timed[1].block, 0);
    EXPECT_FLOAT_EQ (timed[1].setting.value, 5.0f);
    // Only the single plain --set, master_limit=1, lands here.
    EXPECT_EQ (result.options.settings.size(), 1u);
    EXPECT_TRUE (result.options.keepLatency);
    // keepLatency stays off unless the flag is given.
    EXPECT_FALSE (parseLine ("in.wav out.wav").options.keepLatency);
}

TEST (RenderOptions, DefaultsAndModes)
{
    struct Case
    {
        const char* line;
        Mode mode;
    };
    // Stray paths do not stop --list-params or --help from choosing their mode, and "--demo" takes
    // the one argument after it plus options such as --bits.
    for (const auto& [line, mode] : { Case { "in.wav out.wav", Mode::render },
                                      Case { "--list-params", Mode::listParams },
                                      Case { "--help", Mode::help },
                                      Case { "in.wav --help", Mode::help },         // help needs nothing else
                                      Case { "--list-params in.wav", Mode::listParams },
                                      Case { "--demo out --bits 16", Mode::demo } })
    {
        const auto result = parseLine (line);
        EXPECT_TRUE (result.ok()) << line << ": " << result.error;
        EXPECT_EQ (result.options.mode, mode) << line;
    }

    // These are the values a render gets when no option is given: 512-sample blocks, no tail, no
    // tempo, 24-bit integer output, and normal printing.
    const auto plain = parseLine ("in.wav out.wav").options;
    EXPECT_EQ (plain.blockSize, 512);
    EXPECT_EQ (plain.tailSeconds, 0.0);
    EXPECT_EQ (plain.bpm, 0.0); // no tempo reported
    EXPECT_EQ (plain.format, SampleFormat::int24);
    EXPECT_FALSE (plain.quiet);
    EXPECT_TRUE (plain.settings.empty());
}

TEST (RenderOptions, LimitsAreInclusive)
{
    // Every bound itself is accepted: blocks of 1 and 65536, tails of 0 and 600 seconds, tempos of
    // 20 and 999, and effect type 28 as the top slot value. A value in exponent notation is also
    // accepted, and --bpm may be combined with --demo, unlike --set.
    for (const auto* line : { "a.wav b.wav --block 1", "a.wav b.wav --block 65536", "a.wav b.wav --tail 600",
                              "a.wav b.wav --tail 0", "a.wav b.wav --set master_bypass=0", "a.wav b.wav --set midband_fxslot1=28",
                              "a.wav b.wav --set master_pan=1e-1", "a.wav b.wav --bits 16",
                              "a.wav b.wav --bpm 20", "a.wav b.wav --bpm 999", "--demo out --bpm 140" })
        EXPECT_TRUE (parseLine (line).ok()) << line << ": " << parseLine (line).error;
}

TEST (RenderOptions, RejectsBadArgumentsWithAOneLineReason)
{
    struct Case
    {
        const char* line;
        const char* message;
    };
    // Each expected message needs only to appear somewhere in the error. For example, 1.0001 is
    // just over master_output's top of 1, 0x10 is refused even though 16 is in range, and "nan"
    // and "inf" count as not numbers rather than as out of range.
    for (const auto& [line, message] : {
             Case { "a.wav b.wav --set master_outptu=1", "unknown parameter 'master_outptu' (did you mean 'master_output'?)" },
             Case { "a.wav b.wav --set Master_Output=1", "did you mean 'master_output'?" },
             Case { "a.wav b.wav --set master_output=1.0001", "outside the range of master_output (0 to 1)" },
             Case { "a.wav b.wav --set highband_fxslot1=28.5", "(0 to 28)" },
             Case { "a.wav b.wav --set master_output=-0.1", "outside the range" },
             Case { "a.wav b.wav --set master_output", "--set needs ID=VALUE" },
             Case { "a.wav b.wav --set =1", "--set needs ID=VALUE" },
             Case { "a.wav b.wav --set master_output=", "is not a number" },
             Case { "a.wav b.wav --set master_output=0.5x", "is not a number" },
             Case { "a.wav b.wav --set master_output=nan", "is not a number" },
             Case { "a.wav b.wav --set master_output=inf", "is not a number" },
             Case { "a.wav b.wav --block 0", "--block must be a whole number from 1 to 65536" },
             Case { "a.wav b.wav --block 65537", "--block must be" },
             Case { "a.wav b.wav --block 12.5", "--block must be" },
             Case { "a.wav b.wav --block 0x10", "--block must be" },
             Case { "a.wav b.wav --tail -1", "--tail must be a number of seconds from 0 to 600" },
             Case { "a.wav b.wav --tail 600.5", "--tail must be" },
             Case { "a.wav b.wav --tail soon", "--tail must be" },
             Case { "a.wav b.wav --bpm 19.9", "--bpm must be a tempo from 20 to 999 (got '19.9')" },
             Case { "a.wav b.wav --bpm 999.5", "--bpm must be" },
             Case { "a.wav b.wav --bpm fast", "--bpm must be" },
             Case { "a.wav b.wav --bpm nan", "--bpm must be" },
             Case { "a.wav b.wav --bpm", "--bpm needs a value" },
             Case { "a.wav b.wav --bits 32", "--bits must be 16, 24 or 32f" },
             Case { "a.wav b.wav --bits", "--bits needs a value" },
             Case { "a.wav b.wav --loud", "unknown option '--loud'" },
             Case { "a.wav b.wav -q", "unknown option '-q'" },
             Case { "a.wav b.wav --quiet=yes", "--quiet takes no value" },
             Case { "", "missing INPUT and OUTPUT" },
             Case { "a.wav", "missing OUTPUT" },
             Case { "a.wav b.wav c.wav", "unexpected argument 'c.wav'" },
             Case { "--demo out in.wav", "unexpected argument 'in.wav'" },
             Case { "--demo out --set master_output=1", "cannot be combined with --set, --at, --preset or --save-preset" },
             Case { "--demo out --at 3:master_output=1", "cannot be combined" },
             Case { "a.wav b.wav --at master_output=1", "--at needs BLOCK:ID=VALUE" },
             Case { "a.wav b.wav --at -1:master_output=1", "--at needs BLOCK:ID=VALUE" },
             Case { "a.wav b.wav --at 4:master_outptu=1", "did you mean 'master_output'?" },
             Case { "a.wav b.wav --at 4:master_output=2", "outside the range" },
             Case { "a.wav b.wav --keep-latency=1", "--keep-latency takes no value" },
             Case { "--demo out --preset p.zupreset", "cannot be combined" } })
    {
        // Every line must fail, its error must contain the expected text, and that error must fit
        // on one line.
        const auto result = parseLine (line);
        EXPECT_FALSE (result.ok()) << line;
        EXPECT_TRUE (result.error.contains (message)) << line << ": " << result.error;
        EXPECT_FALSE (result.error.containsChar ('\n')) << line;
    }
}

// The demo's table goes through the same parser as --set.
TEST (RenderOptions, ParsesASettingOnItsOwn)
{
    // The same ID=VALUE form as --set, without the option name; the result carries ok(), error and
    // the resolved setting.
    const auto setting = parseSetting ("lowband_mute=1");
    ASSERT_TRUE (setting.ok()) << setting.error;
    EXPECT_EQ (setting.setting.index, ParamTable::bandIndex (0, ParamTable::bandMute));
    EXPECT_FLOAT_EQ (setting.setting.value, 1.0f);
}

} // namespace RenderOptionsTestFile
