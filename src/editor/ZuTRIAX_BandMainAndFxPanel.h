#pragma once

#include "editor/ZuTRIAX_GuiCommon.h"
#include <juce_audio_processors/juce_audio_processors.h>

// One band's column: the band controls above its effect slot panel. Carries
// the band's slot order code between the processor and the editor.
class ZuTRIAX_BandMainAndFxPanel : public ZuTRIAX_GuiCommon
{
public:
    ZuTRIAX_BandMainAndFxPanel (juce::AudioProcessorValueTreeState& tree,
                                juce::Button::Listener* editorButtons,
                                juce::Label::Listener* editorLabels,
                                int bandIndex,
                                const juce::Value& slotOrderValue);
    ~ZuTRIAX_BandMainAndFxPanel() override;

    void setSlotOrderCode (int code);
    void setMeterLevels (float left, float right);

private:
    const int band;
};
