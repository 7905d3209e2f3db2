#pragma once

#include <juce_core/juce_core.h>
#include <vector>

// What the command line asked for. Parsing is pure: it checks the syntax,
// the parameter IDs and their ranges, but touches no files, so every file
// check happens in one place, just before rendering.
namespace RenderOptions
{
enum class Mode
{
    render,
    listParams,
    demo,
    savePresetOnly, // --save-preset without INPUT and OUTPUT
    help
};

enum class SampleFormat
{
    int16,
    int24,
    float32
};

int bitsPerSample (SampleFormat) noexcept;

// One "--set ID=VALUE": the value is in the parameter's own range.
struct ParameterSetting
{
    int index = -1;
    float value = 0.0f;
};

// One "--at BLOCK:ID=VALUE": a setting applied at the start of that block of the input.
struct TimedSetting
{
    int block = 0;
    ParameterSetting setting;
};

struct Options
{
    Mode mode = Mode::render;
    juce::String inputPath, outputPath, presetPath, savePresetPath, demoFolder;
    std::vector<ParameterSetting> settings;
    std::vector<TimedSetting> timedSettings;
    int blockSize = 512;
    double tailSeconds = 0.0;
    double bpm = 0.0; // the tempo the play head reports; 0: no play head
    SampleFormat format = SampleFormat::int24;
    bool quiet = false;
    bool keepLatency = false;
};

constexpr int minBlockSize = 1;
constexpr int maxBlockSize = 65536;
constexpr double maxTailSeconds = 600.0;
constexpr double minBpm = 20.0;
constexpr double maxBpm = 999.0;

// Either the options or a one-line message saying what is wrong with the arguments.
struct ParseResult
{
    Options options;
    juce::String error;

    bool ok() const noexcept { return error.isEmpty(); }
};

ParseResult parse (const juce::StringArray& arguments);

// "ID=VALUE", shared by --set and the demo's table of settings.
struct SettingResult
{
    ParameterSetting setting;
    juce::String error;

    bool ok() const noexcept { return error.isEmpty(); }
};

SettingResult parseSetting (const juce::String& text);

juce::String usageText();

// 0.5 as "0.5" and 28 as "28", as ranges and defaults are written on the command line.
juce::String formatNumber (double value);
} // namespace RenderOptions
