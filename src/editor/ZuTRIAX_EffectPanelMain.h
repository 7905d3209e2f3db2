#pragma once

#include "editor/ZuTRIAX_EffectPanel_UiPartsHandler.h"

// A band's effect slot panel: follows the slot's effect type with colours,
// captions and the controls the type uses, and starts a newly chosen type
// from its default control positions.
class ZuTRIAX_EffectPanelMain : public ZuTRIAX_EffectPanel_UiPartsHandler,
                                private juce::ComboBox::Listener,
                                private juce::Button::Listener
{
public:
    ZuTRIAX_EffectPanelMain (juce::AudioProcessorValueTreeState& tree, int bandIndex,
                             juce::Button::Listener* stageMoves);
    ~ZuTRIAX_EffectPanelMain() override;

    int getCurrentType() const noexcept { return currentType; }

    // Follows the panel's width, for anyone who scales with it.
    juce::Value widthValue;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;

    void changeType();
    void recolour();
    void layOutControls();
    void applyTypeDefaults();
    bool restoreInProgress() const;

    int currentType = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuTRIAX_EffectPanelMain)
};
