#pragma once

#include "editor/KnobValueText.h"
#include "editor/StereoLevelMeter.h"
#include "editor/ZuTRIAX_GuiCommon.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <memory>

// A band's own controls: input, width, pan and output knobs, mute, solo,
// bypass and limit switches, and the band's level meter lying on its side
// below the knobs.
class ZuTRIAX_BandPanel_Main : public ZuTRIAX_GuiCommon
{
public:
    // editorButtons also hears the M, S and B buttons, for the editor's
    // mute/solo coupling.
    ZuTRIAX_BandPanel_Main (juce::AudioProcessorValueTreeState& tree, juce::Button::Listener* editorButtons, int bandIndex);
    ~ZuTRIAX_BandPanel_Main() override;

    void setMeterLevels (float left, float right);

    // Follows the panel's width, for anyone who scales with it.
    juce::Value widthValue;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    const int band;

    std::array<ZuValueKnob, 4> knobs;             // Input, Width, Pan, Output
    std::array<juce::TextButton, 4> switches;     // M, S, B, Limit
    StereoLevelMeter meter;

    // Declared after the controls: they go first on destruction.
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, 4> knobAttachments;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>, 4> switchAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuTRIAX_BandPanel_Main)
};
