#pragma once

#include "editor/ZuTRIAX_BandPanel_Main.h"
#include "editor/ZuTRIAX_EffectPanelMain.h"
#include "editor/ZuTRIAX_GuiCommon.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>

// One band's column: the band controls above its effect slot panel. Carries
// the band's slot order code between the processor and the editor.
class ZuTRIAX_BandMainAndFxPanel : public ZuTRIAX_GuiCommon,
                                   private juce::Button::Listener
{
public:
    ZuTRIAX_BandMainAndFxPanel (juce::AudioProcessorValueTreeState& tree,
                                juce::Button::Listener* editorButtons,
                                juce::Label::Listener* editorLabels,
                                int bandIndex,
                                const juce::Value& slotOrderValue);
    ~ZuTRIAX_BandMainAndFxPanel() override;

    static constexpr int numStages = 5;
    using SlotOrder = std::array<int, numStages>;

    // Digit k of the code (ten-thousands first) minus one is the stage at
    // chain position k; 12345 is the identity order.
    void setSlotOrderCode (int code);
    void setMeterLevels (float left, float right);

    // Swaps a stage with its neighbour in the chain (wrapping at the ends)
    // and sends the new code to the editor through the order label.
    void moveStage (int stage, bool up);

    const SlotOrder& getSlotOrder() const noexcept { return order; }
    static SlotOrder decode (int code);
    static int encode (const SlotOrder& order);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;

    const int band;
    SlotOrder order { 0, 1, 2, 3, 4 };

    // Never shown: its text is the order code the editor stores in the
    // processor when it changes.
    juce::Label orderLabel;

    ZuTRIAX_BandPanel_Main bandControls;
    ZuTRIAX_EffectPanelMain effectPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuTRIAX_BandMainAndFxPanel)
};
