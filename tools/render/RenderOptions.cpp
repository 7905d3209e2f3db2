/*
 * Turns the command-line arguments into Options and an error message. It also holds the number
 * formatting, setting parsing and usage text shared with the rest of the renderer. parse walks the
 * arguments once: plain arguments become positionals, flags are OR-ed in, and options with values
 * go through applyOption, which checks each value and stores it. The first error ends the walk.
 * After that, help or the parameter list take priority; otherwise checkPositionals settles the
 * mode, and the input and output paths are filled in. Numbers are read with std::from_chars, which
 * does not depend on the locale.
 */
#include "RenderOptions.h"
#include "params/ParamTable.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>

namespace RenderOptions
{
namespace
{
// Locale-independent and strict: the whole text must be the number.
template <typename Number>
std::optional<Number> parseNumber (const juce::String& text)
{
    // from_chars reads a char range, so the text goes through a std::string first. It accepts no
    // leading spaces and no plus sign.
    const auto utf8 = text.toStdString();
    Number number {};
    const auto* end = utf8.data() + utf8.size();
    const auto [parsedUpTo, error] = std::from_chars (utf8.data(), end, number);
    // Rejects empty text, text that is not a number and any leftover characters. "256" parses as
    // an int, while "256.0" stops at the dot and "12abc" at the letters, so both fail.
    if (utf8.empty() || error != std::errc() || parsedUpTo != end)
        return std::nullopt;

    // from_chars reads "inf" and "nan" as floating-point numbers; they are turned away here.
    if constexpr (std::is_floating_point_v<Number>)
        if (! std::isfinite (number))
            return std::nullopt;

    return number;
}

juce::String quoted (const juce::String& text) { return "'" + text + "'"; }

std::optional<SampleFormat> parseSampleFormat (const juce::String& text)
{
    // Only these exact spellings are accepted; "32" without the f is an error.
    if (text == "16")  return SampleFormat::int16;
    if (text == "24")  return SampleFormat::int24;
    if (text == "32f") return SampleFormat::float32;
    return std::nullopt;
}

bool takesValue (const juce::String& option)
{
    // Every option that needs a value; applyOption handles each of them, with --bits as its final
    // case.
    return option == "--set" || option == "--at" || option == "--preset" || option == "--save-preset" || option == "--block"
        || option == "--tail" || option == "--bits" || option == "--demo" || option == "--bpm";
}

// Applies one option with its value; returns an error message or an empty string.
juce::String applyOption (Options& options, const juce::String& option, const juce::String& value)
{
    if (option == "--set")
    {
        const auto result = parseSetting (value);
        if (! result.ok())
            return result.error;
        options.settings.push_back (result.setting);
        return {};
    }

    if (option == "--at")
    {
        // BLOCK:ID=VALUE, the block counted from 0 at the input's first sample.
        const auto blockText = value.upToFirstOccurrenceOf (":", false, false).trim();
        // upToFirstOccurrenceOf returns the whole text when there is no colon, so the colon is
        // checked on its own. At most nine digits keeps the number within int for getIntValue; for
        // example, "40:ID=3" stores block 40.
        if (! value.containsChar (':') || blockText.isEmpty() || ! blockText.containsOnly ("0123456789")
            || blockText.length() > 9)
            return "--at needs BLOCK:ID=VALUE with a block number from 0 (got " + quoted (value) + ")";
        const auto result = parseSetting (value.fromFirstOccurrenceOf (":", false, false));
        if (! result.ok())
            return result.error;
        // Block numbers are kept as given. renderBlocks matches them against each block it
        // renders, so a block past the end never applies.
        options.timedSettings.push_back ({ blockText.getIntValue(), result.setting });
        return {};
    }

    if (option == "--preset")
    {
        if (value.isEmpty())
            return "--preset needs a file name";
        // A later --preset replaces an earlier one, as with the other single-valued options, while
        // --set and --at accumulate.
        options.presetPath = value;
        return {};
    }

    if (option == "--save-preset")
    {
        if (value.isEmpty())
            return "--save-preset needs a file name";
        options.savePresetPath = value;
        return {};
    }

    if (option == "--demo")
    {
        if (value.isEmpty())
            return "--demo needs an output folder";
        // Demo mode is chosen at once; checkPositionals later refuses what cannot go with it.
        options.mode = Mode::demo;
        options.demoFolder = value;
        return {};
    }

    if (option == "--block")
    {
        const auto blockSize = parseNumber<int> (value);
        // The optional is tested first, so a value that failed to parse is never compared with the
        // bounds.
        if (! blockSize || *blockSize < minBlockSize || *blockSize > maxBlockSize)
            return "--block must be a whole number from " + juce::String (minBlockSize) + " to "
                 + juce::String (maxBlockSize) + " (got " + quoted (value) + ")";
        options.blockSize = *blockSize;
        return {};
    }

    if (option == "--tail")
    {
        const auto seconds = parseNumber<double> (value);
        // A tail of 0 is allowed and renders no silence after the input.
        if (! seconds || *seconds < 0.0 || *seconds > maxTailSeconds)
            return "--tail must be a number of seconds from 0 to " + formatNumber (maxTailSeconds)
                 + " (got " + quoted (value) + ")";
        options.tailSeconds = *seconds;
        return {};
    }

    if (option == "--bpm")
    {
        const auto bpm = parseNumber<double> (value);
        if (! bpm || *bpm < minBpm || *bpm > maxBpm)
            return "--bpm must be a tempo from " + formatNumber (minBpm) + " to " + formatNumber (maxBpm)
                 + " (got " + quoted (value) + ")";
        options.bpm = *bpm;
        return {};
    }

    // takesValue lets through only the options above and --bits, so --bits is the only one left.
    jassert (option == "--bits");
    const auto format = parseSampleFormat (value);
    if (! format)
        return "--bits must be 16, 24 or 32f (got " + quoted (value) + ")";
    options.format = *format;
    return {};
}

juce::String checkPositionals (Options& options, const juce::StringArray& positionals)
{
    if (options.mode == Mode::demo)
    {
        if (! positionals.isEmpty())
            return "--demo writes its own files; unexpected argument " + quoted (positionals[0]);
        // Demo renders come with their own settings, so these four options are refused rather than
        // combined with them.
        if (! options.settings.empty() || ! options.timedSettings.empty() || options.presetPath.isNotEmpty()
            || options.savePresetPath.isNotEmpty())
            return "--demo renders its own settings and cannot be combined with --set, --at, --preset or --save-preset";
        return {};
    }

    // A preset can be made without rendering anything.
    if (positionals.isEmpty() && options.savePresetPath.isNotEmpty())
    {
        options.mode = Mode::savePresetOnly;
        return {};
    }

    // Render mode needs exactly two positionals, the input then the output.
    if (positionals.size() < 2)
        return positionals.isEmpty() ? "missing INPUT and OUTPUT files (see --help)"
                                     : "missing OUTPUT file (see --help)";
    if (positionals.size() > 2)
        return "unexpected argument " + quoted (positionals[2]);
    return {};
}
} // namespace

juce::String formatNumber (double value)
{
    // Six decimals, then trailing zeros, then a trailing dot are trimmed. For example, 0.5 goes
    // from "0.500000" to "0.5". 100 goes from "100.000000" to "100." to "100", since the dot stops
    // the zeros from reaching the integer part.
    return juce::String (value, 6).trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
}

int bitsPerSample (SampleFormat format) noexcept
{
    switch (format)
    {
        case SampleFormat::int16:   return 16;
        case SampleFormat::int24:   return 24;
        case SampleFormat::float32: return 32;
    }
    // Reached only for a value outside the three enumerators, and gives the width of the default
    // format.
    return 24;
}

SettingResult parseSetting (const juce::String& text)
{
    SettingResult result;
    const int equals = text.indexOfChar ('=');
    // indexOfChar gives -1 when there is no '=' and 0 when the ID is empty, and both are refused.
    if (equals <= 0)
    {
        result.error = "--set needs ID=VALUE (got " + quoted (text) + ")";
        return result;
    }

    const auto id = text.substring (0, equals);
    // Everything after the first '=' is the value, so "ID=1=2" fails as a number.
    const auto valueText = text.substring (equals + 1);
    const int index = ParamTable::indexOf (id);
    if (index < 0)
    {
        result.error = "unknown parameter " + quoted (id)
                     + " (did you mean " + quoted (ParamTable::closestId (id)) + "?)";
        return result;
    }

    const auto value = parseNumber<double> (valueText);
    if (! value)
    {
        result.error = "value of " + id + " is not a number (got " + quoted (valueText) + ")";
        return result;
    }

    const double end = ParamTable::endOf (index);
    // Both ends of the range are inclusive; the value is then stored as a float.
    if (*value < 0.0 || *value > end)
    {
        result.error = "value " + valueText + " is outside the range of " + id
                     + " (0 to " + formatNumber (end) + ")";
        return result;
    }

    result.setting = { index, (float) *value };
    return result;
}

ParseResult parse (const juce::StringArray& arguments)
{
    ParseResult result;
    auto& options = result.options;
    bool listParams = false, help = false;
    juce::StringArray positionals;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        // A lone "-" counts as a positional. Anything longer starting with '-' is an option, so a
        // negative number given as a positional fails as an unknown option.
        const bool isOption = argument.startsWith ("-") && argument.length() > 1;
        if (! isOption)
        {
            positionals.add (argument);
            continue;
        }

        // Both "--block 256" and "--block=256".
        const int equals = argument.indexOfChar ('=');
        // "--set=ID=1" splits at its first '=', giving the option "--set" and the value "ID=1".
        const auto option = equals > 0 ? argument.substring (0, equals) : argument;

        // These are flags without values; repeating one changes nothing, since each is OR-ed in.
        if (option == "--help" || option == "--list-params" || option == "--quiet" || option == "--keep-latency")
        {
            if (equals > 0)
            {
                result.error = option + " takes no value";
                return result;
            }
            help = help || option == "--help";
            listParams = listParams || option == "--list-params";
            options.quiet = options.quiet || option == "--quiet";
            options.keepLatency = options.keepLatency || option == "--keep-latency";
            continue;
        }

        if (! takesValue (option))
        {
            result.error = "unknown option " + quoted (option) + " (see --help)";
            return result;
        }

        // When the value is a separate argument, it is taken even if it starts with '-'. "--tail
        // -1" therefore reaches the range check instead of being read as an option.
        juce::String value;
        if (equals > 0)
            value = argument.substring (equals + 1);
        else if (i + 1 < arguments.size())
            value = arguments[++i];
        else
        {
            result.error = option + " needs a value";
            return result;
        }

        // An empty message means success; the first failing option stops the parse.
        result.error = applyOption (options, option, value);
        if (! result.ok())
            return result;
    }

    // Asking for help or the list needs nothing else to be right.
    if (help || listParams)
    {
        // --help wins over --list-params, and neither needs positionals or any other check.
        options.mode = help ? Mode::help : Mode::listParams;
        return result;
    }

    result.error = checkPositionals (options, positionals);
    // Render mode only gets here after checkPositionals has confirmed exactly two positionals.
    if (result.ok() && options.mode == Mode::render)
    {
        options.inputPath = positionals[0];
        options.outputPath = positionals[1];
    }
    return result;
}

juce::String usageText()
{
    // The ranges in this text are written out rather than taken from the constants, so changing a
    // limit also means changing the text.
    return "Usage: zutriax-render INPUT OUTPUT [options]\n"
           "       zutriax-render --save-preset FILE [--preset FILE] [--set ID=VALUE ...]\n"
           "       zutriax-render --demo OUTDIR [--block N] [--tail SECONDS] [--bpm N] [--bits 16|24|32f] [--quiet]\n"
           "       zutriax-render --list-params\n"
           "\n"
           "Renders a WAV or AIFF file through ZU-TRIAX_free block by block, as a host\n"
           "would. A mono file goes through the plug-in's mono-in/stereo-out path; a file\n"
           "with more than two channels uses its first two. The output is always stereo,\n"
           "at the input's sample rate, as WAV or AIFF after OUTPUT's extension.\n"
           "\n"
           "Options:\n"
           "  --set ID=VALUE     set a parameter, in its own range (repeatable; see --list-params);\n"
           "                     a new effect type (<band>_fxslot1) first sets that band's knobs and\n"
           "                     buttons to the type's defaults, then the other --set values apply\n"
           "  --at BLOCK:ID=VALUE set a parameter at the start of that block of the input (counted\n"
           "                     from 0, in --block sizes) while rendering, as host automation does;\n"
           "                     repeatable\n"
           "  --preset FILE      apply a .zupreset file before any --set values\n"
           "  --save-preset FILE write the resulting settings as a .zupreset file\n"
           "  --block N          block size in samples, 1 to 65536 (default 512)\n"
           "  --tail SECONDS     silence rendered after the input, 0 to 600 (default 0)\n"
           "  --bpm N            host tempo, 20 to 999, for the synced delays (default: none, which\n"
           "                     they take as 120)\n"
           "  --bits 16|24|32f   output samples: 16 or 24-bit integer, or 32-bit float (WAV only)\n"
           "                     (default 24)\n"
           "  --list-params      print every parameter: index, ID, name, range, default\n"
           "  --demo OUTDIR      synthesise test material into OUTDIR and render it through a\n"
           "                     few contrasting settings\n"
           "  --keep-latency     write the limiters' delay as it comes out; by default it is\n"
           "                     taken off, so the output lines up with the input\n"
           "  --quiet            no notes, progress or warnings\n"
           "  --help             show this text\n"
           "\n"
           "The plug-in first runs silence until its start-up glides are over, as in a host\n"
           "before playback, so the first sample is processed at the settings' levels.\n"
           "OUTPUT is written to a temporary file beside it and renamed at the end, so a\n"
           "failed render leaves an existing OUTPUT untouched.\n"
           "Exit status: 0 on success, 1 if a file cannot be read or written, 2 for bad arguments.\n";
}
} // namespace RenderOptions
