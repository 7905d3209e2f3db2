#pragma once

#include "editor/ZuTRIAX_GuiCommon.h"
#include <juce_audio_processors/juce_audio_processors.h>

// The master stage: input, width, pan and output knobs, Limit, Bypass and
// the output meter.
class ZuTRIAX_InOutPanel : public ZuTRIAX_GuiCommon
{
public:
    explicit ZuTRIAX_InOutPanel (juce::AudioProcessorValueTreeState& tree);
    ~ZuTRIAX_InOutPanel() override;

    void setMeterLevels (float left, float right);
};
