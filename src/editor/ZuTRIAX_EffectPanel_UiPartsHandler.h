#pragma once

#include "editor/EffectTypeTables.h"
#include "editor/ZuTRIAX_GuiCommon.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <memory>

// Builds and owns the controls of a band's effect slot and binds them to the
// slot's parameters: five knobs, the on/off switch, the type menu with its
// arrows, four type-dependent buttons and the (hidden) stage move buttons.
// The colours that never change with the type are set here.
class ZuTRIAX_EffectPanel_UiPartsHandler : public ZuTRIAX_GuiCommon
{
public:
    // stageMoves hears the Up and Down buttons (component IDs "Up0", "Down0").
    ZuTRIAX_EffectPanel_UiPartsHandler (juce::AudioProcessorValueTreeState& tree, int bandIndex,
                                        juce::Button::Listener* stageMoves);
    ~ZuTRIAX_EffectPanel_UiPartsHandler() override;

    static constexpr int numKnobs = EffectTypeTables::numKnobs;
    static constexpr int numButtons = EffectTypeTables::numButtons;

protected:
    juce::AudioProcessorValueTreeState& parameters;
    const int band;

    std::array<juce::Slider, numKnobs> knobs;
    juce::TextButton onOffButton { "On/Off Button" };
    juce::ComboBox fxMenu { "FX Select Menu" };
    juce::TextButton leftArrow { "<" }, rightArrow { ">" };
    std::array<juce::TextButton, numButtons> fxButtons;
    juce::TextButton upButton { "Up" }, downButton { "Down" };

private:
    void setUpControls();
    void attachToParameters();

    // Declared after the controls: they go first on destruction.
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, numKnobs> knobAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> onOffAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> typeAttachment;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>, numButtons> buttonAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuTRIAX_EffectPanel_UiPartsHandler)
};
