/*
 * Runs the render tool on a table of bad command lines and checks that each one fails the expected
 * way. checkErrors first builds every fixture the table names with '@': a short sine input, a text
 * file, a fake preset, a folder with a .wav name, and a link to the input. It then takes one
 * listing of the folder. For every case it turns the '@' names into paths, renders, and checks
 * four things: the exit code, a single-line message that contains the expected text, and an
 * unchanged listing.
 */
#include "CheckContext.h"
#include "TestAudio.h"

namespace
{
// One row of the table: a label used in failure messages, the arguments, the expected exit code
// and a piece of text the printed message must contain.
struct ErrorCase
{
    const char* what;
    std::vector<juce::String> arguments; // names starting with '@' are files in the check folder
    int exitCode;
    // Matched as a substring, so "--block must be" covers both the 0 and the 65537 case without
    // fixing the rest of the wording.
    const char* message;
};

// Usage errors end with 2, files that cannot be read or written with 1.
const std::vector<ErrorCase> errorCases {
    { "unknown ID suggests the closest", { "@in.wav", "@out.wav", "--set", "master_outptu=1" }, 2,
      "unknown parameter 'master_outptu' (did you mean 'master_output'?)" },
    { "value above the range", { "@in.wav", "@out.wav", "--set", "master_output=1.5" }, 2,
      "outside the range of master_output (0 to 1)" },
    { "value below the range", { "@in.wav", "@out.wav", "--set", "lowband_fxslot1=-1" }, 2,
      "outside the range of lowband_fxslot1 (0 to 28)" },
    { "--set without '='", { "@in.wav", "@out.wav", "--set", "master_output" }, 2, "--set needs ID=VALUE" },
    { "--set with a word for a value", { "@in.wav", "@out.wav", "--set", "master_output=loud" }, 2, "is not a number" },
    { "block size 0", { "@in.wav", "@out.wav", "--block", "0" }, 2, "--block must be" },
    { "block size too large", { "@in.wav", "@out.wav", "--block", "65537" }, 2, "--block must be" },
    { "bits 20", { "@in.wav", "@out.wav", "--bits", "20" }, 2, "--bits must be 16, 24 or 32f" },
    { "negative tail", { "@in.wav", "@out.wav", "--tail", "-1" }, 2, "--tail must be" },
    { "tail too long", { "@in.wav", "@out.wav", "--tail", "601" }, 2, "--tail must be" },
    { "tempo too fast", { "@in.wav", "@out.wav", "--bpm", "1000" }, 2, "--bpm must be a tempo from 20 to 999" },
    { "unknown option", { "@in.wav", "@out.wav", "--loud" }, 2, "unknown option '--loud'" },
    { "no output named", { "@in.wav" }, 2, "missing OUTPUT" },
    { "demo with --set", { "--demo", "@demo", "--set", "master_output=1" }, 2, "cannot be combined" },
    { "missing input", { "@missing.wav", "@out.wav" }, 1, "input file not found" },
    { "input is a text file", { "@notes.txt", "@out.wav" }, 1, "not an audio file" },
    { "input is a folder", { "@folder.wav", "@out.wav" }, 1, "input is a folder" },
    { "output is the input", { "@in.wav", "@in.wav" }, 2, "output is the same file as the input" },
    { "output is the input through a link", { "@in.wav", "@link.wav" }, 2, "output is the same file as the input" },
    { "output folder missing", { "@in.wav", "@nowhere/out.wav" }, 1, "output folder does not exist" },
    { "output is a folder", { "@in.wav", "@folder.wav" }, 1, "output is a folder" },
    { "output format unknown", { "@in.wav", "@out.mp3" }, 2, "use a .wav, .aif or .aiff name" },
    { "float output as AIFF", { "@in.wav", "@out.aiff", "--bits", "32f" }, 2, "32-bit float needs a .wav output" },
    { "preset missing", { "@in.wav", "@out.wav", "--preset", "@missing.zupreset" }, 1, "preset file not found" },
    { "not a preset", { "@in.wav", "@out.wav", "--preset", "@sound.zupreset" }, 1, "not a ZU-TRIAX_free preset file" },
    { "--save-preset without a name", { "@in.wav", "@out.wav", "--save-preset" }, 2, "--save-preset needs a value" },
    { "demo with --save-preset", { "--demo", "@demo", "--save-preset", "@p.zupreset" }, 2, "cannot be combined" },
};
} // namespace

void checkErrors (CheckContext& context)
{
    // Stereo, 4800 samples of 1 kHz at 48 kHz (0.1 s), 24-bit: a valid input, so each case fails
    // only because of the option it tests.
    TestAudio::write (context.file ("in.wav"), TestAudio::sine (2, 4800, 1000.0, 0.1f, 48000.0), 48000.0, 24);
    context.file ("notes.txt").replaceWithText ("not audio");
    // Well-formed XML that is still not a preset, so the "not a ZU-TRIAX_free preset file" case
    // fails on content rather than on parsing.
    context.file ("sound.zupreset").replaceWithText ("<preset/>");
    // A directory with an audio extension, so the tool cannot tell it from a file by name alone.
    context.file ("folder.wav").createDirectory();
    // Creates link.wav pointing at in.wav; the "through a link" case passes only if the tool
    // resolves links before comparing input and output.
    context.file ("in.wav").createSymbolicLink (context.file ("link.wav"), true);
    // Taken after every fixture exists, so it is the state each case must leave behind;
    // missing.wav and the nowhere folder are never created.
    const auto before = context.listing();

    for (const auto& errorCase : errorCases)
    {
        juce::StringArray arguments;
        for (const auto& argument : errorCase.arguments)
            arguments.add (argument.startsWith ("@") ? context.path (argument.substring (1)) : argument);

        const auto run = context.render (arguments);
        // Trailing newlines are trimmed first, so the one-line check counts only line breaks
        // inside the message.
        const auto printed = run.printed.trimEnd();
        const juce::String what (errorCase.what);
        context.expect (run.exitCode == errorCase.exitCode,
                        what + ": exit code " + juce::String (run.exitCode) + ", expected " + juce::String (errorCase.exitCode));
        context.expect (printed.contains (errorCase.message), what + ": message was '" + printed + "'");
        context.expect (! printed.containsChar ('\n'), what + ": the message takes more than one line");
        // An output or temporary file left by a failing render changes the listing, so it fails
        // here and is named in the message.
        context.expect (context.listing() == before, what + ": files were left behind: "
                                                     + context.listing().joinIntoString (" "));
    }
}
