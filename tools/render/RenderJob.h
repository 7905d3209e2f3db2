#pragma once

#include "ConsoleReport.h"
#include "RenderOptions.h"
#include "RenderStatus.h"

#include <vector>

// One audio file through the plug-in into another.
struct RenderJob
{
    juce::File input, output;
    juce::File preset;     // none when it is juce::File()
    juce::File savePreset; // written after the settings apply, when given
    std::vector<RenderOptions::ParameterSetting> settings;
    std::vector<RenderOptions::TimedSetting> timedSettings; // applied while rendering
    int blockSize = 512;
    double tailSeconds = 0.0;
    double bpm = 0.0; // 0: no play head, as in a host without a transport
    RenderOptions::SampleFormat format = RenderOptions::SampleFormat::int24;
    bool keepLatency = false; // write the limiters' delay instead of taking it off

    static RenderJob fromOptions (const RenderOptions::Options& options);
};

// Checks every file first, then renders on the calling thread, which plays
// the audio thread's part (see MessageThread).
RenderStatus renderFile (const RenderJob& job, ConsoleReport& report);

// Applies the job's preset and settings and writes them as a preset file, without rendering.
RenderStatus savePresetOnly (const RenderJob& job);
