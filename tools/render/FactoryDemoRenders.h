#pragma once

#include "ConsoleReport.h"
#include "RenderOptions.h"
#include "RenderStatus.h"

#include <vector>

// --demo also plays its material through a few presets of the factory bank,
// so a new user can hear them without a host.
namespace FactoryDemoRenders
{
struct Row
{
    juce::String fileName;
    juce::String preset; // path inside the bank, without the extension
};

const std::vector<Row>& table();

// The bank in the source tree this renderer was built from.
juce::File bankFolder();

// Renders input through each row's preset into folder. A bank that is not
// there (the renderer was moved away from its source tree) is skipped with a warning.
RenderStatus run (const juce::File& input, const juce::File& folder, const RenderOptions::Options& options,
                  ConsoleReport& report);
} // namespace FactoryDemoRenders
