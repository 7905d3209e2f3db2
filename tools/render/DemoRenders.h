#pragma once

#include "ConsoleReport.h"
#include "RenderOptions.h"
#include "RenderStatus.h"

#include <vector>

// --demo: the synthesised material and a few contrasting renders of it.
namespace DemoRenders
{
struct Row
{
    juce::String fileName;
    juce::String description;
    juce::StringArray settings; // "ID=VALUE", as after --set
};

// One row per setting worth hearing; a new effect adds a row here.
const std::vector<Row>& table();

constexpr const char* inputFileName = "demo-input.wav";

// Writes demo-input.wav and one file per row into folder (created if missing),
// with the block size, tail and sample format of the options.
RenderStatus run (const juce::File& folder, const RenderOptions::Options& options, ConsoleReport& report);
} // namespace DemoRenders
