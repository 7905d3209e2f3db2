#pragma once

#include "editor/ZuTRIAX_GuiCommon.h"
#include <juce_audio_processors/juce_audio_processors.h>

// The two crossover frequency knobs and their read-outs.
class CrossBandPanel : public ZuTRIAX_GuiCommon
{
public:
    explicit CrossBandPanel (juce::AudioProcessorValueTreeState& tree);
    ~CrossBandPanel() override;
};
