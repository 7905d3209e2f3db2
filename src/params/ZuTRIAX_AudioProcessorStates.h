#pragma once

#include "params/PluginSettingState.h"
#include "params/PresetFiles.h"

#include <juce_events/juce_events.h>
#include <atomic>

// The processor's session-side state: the preset name the editor shows, the
// preset file last loaded or saved, and whether a state is being written or
// has just been restored (the editor ignores A/B clicks meanwhile).
class ZuTRIAX_AudioProcessorStates : public PluginSettingState,
                                     public juce::MultiTimer
{
public:
    juce::Value presetName { juce::var ("Preset") };
    juce::String currentPresetPath;
    juce::String currentPresetFolder;
    std::atomic<bool> stateBusy { false };

protected:
    PresetFiles::Stepper presetStepper;
};
