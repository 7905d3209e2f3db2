#pragma once

#include "editor/KnobValueText.h"
#include "editor/StereoLevelMeter.h"
#include "editor/ZuTRIAX_GuiCommon.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <memory>

// The master stage: input, width, pan and output knobs, Limit, Bypass and
// the output meter lying on its side at the bottom.
class ZuTRIAX_InOutPanel : public ZuTRIAX_GuiCommon
{
public:
    explicit ZuTRIAX_InOutPanel (juce::AudioProcessorValueTreeState& tree);
    ~ZuTRIAX_InOutPanel() override;

    void setMeterLevels (float left, float right);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::array<ZuValueKnob, 4> knobs;   // Input, Width, Pan, Output
    juce::TextButton limitButton, bypassButton;
    StereoLevelMeter meter;

    // Declared after the controls: they go first on destruction.
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, 4> knobAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> limitAttachment, bypassAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuTRIAX_InOutPanel)
};
