#pragma once

#include "../common/RendererReference.h"
#include "CheckLog.h"
#include "PluginUnderTest.h"

#include <vector>

// Everything one format's checks share.
struct HostCheckContext
{
    PluginUnderTest& plugin;
    const std::vector<RendererReference::Parameter>& reference;
    std::string renderer;
    juce::File workFolder;
    CheckLog& log;

    // VST3 makes the prepared block size a hard limit (JUCE's VST3 wrapper
    // copies each block into buffers of that size), so only the other
    // formats are handed a block larger than announced.
    bool mayExceedPreparedBlockSize = true;

    // JUCE's LV2 wrapper prepares the plug-in as it makes the instance,
    // before any state or parameter reaches it; only at the engine's initial
    // rate does that leave its ramps as zutriax-render has them (which sets
    // everything first), so LV2 is compared at 44.1 kHz and the others at 48.
    int renderComparisonRate = 48000;

    // A fresh instance, or nullptr after logging why not.
    std::unique_ptr<juce::AudioPluginInstance> createInstance (double sampleRate, int blockSize);

    // The host's parameter for each table entry, nullptr where it has none.
    // VST3 keeps the plug-in's order; an LV2 host orders parameters by URI,
    // so there they are found by the ID at the end of their URI.
    std::vector<juce::AudioProcessorParameter*> tableParameters (juce::AudioPluginInstance& instance) const;
};

// Each check logs its failures and one summary line with what it exercised.

// Instances at 44.1, 48 and 96 kHz, prepared for 64, 512 and 1024 samples,
// each also given one block larger than announced where the format allows it.
void checkRatesAndBlockSizes (HostCheckContext& context);

// The host's view of the parameters against the table: names, defaults.
void checkParameters (HostCheckContext& context);

// Random parameters set every 32 samples while noise and sines play.
void checkAutomation (HostCheckContext& context);

// Saved state loaded into a fresh instance saves back to the same bytes.
void checkStateRoundTrip (HostCheckContext& context);

// Each limiter setting's reported latency is what the output is delayed by,
// with the three bands still aligned.
void checkLatencyAndAlignment (HostCheckContext& context);

// Renders of a few settings match zutriax-render's within 1e-6.
void checkAgainstRenderer (HostCheckContext& context);

// What a host shows: every parameter's text and typed value, the effect
// types' named steps, the switches as toggles, the groups and the factory
// programs.
void checkTextsStepsGroupsAndPrograms (HostCheckContext& context);
