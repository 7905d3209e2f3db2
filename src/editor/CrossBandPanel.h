#pragma once

#include "editor/ZuTRIAX_GuiCommon.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <memory>

// The two crossover frequency knobs with their read-outs, over a sketch of
// the three bands with an X at each split.
class CrossBandPanel : public ZuTRIAX_GuiCommon
{
public:
    explicit CrossBandPanel (juce::AudioProcessorValueTreeState& tree);
    ~CrossBandPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::array<juce::Slider, 2> knobs;    // low/mid, mid/high
    // Each holds its knob's normalised value; their look-and-feel shows it in hertz.
    std::array<juce::Label, 2> readouts;

    // Declared after the knobs: they go first on destruction.
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, 2> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CrossBandPanel)
};
