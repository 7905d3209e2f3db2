#include "editor/ZuTRIAX_BandMainAndFxPanel.h"

ZuTRIAX_BandMainAndFxPanel::ZuTRIAX_BandMainAndFxPanel (juce::AudioProcessorValueTreeState&,
                                                        juce::Button::Listener*,
                                                        juce::Label::Listener*,
                                                        int bandIndex,
                                                        const juce::Value&)
    : band (bandIndex)
{
}

ZuTRIAX_BandMainAndFxPanel::~ZuTRIAX_BandMainAndFxPanel() = default;

void ZuTRIAX_BandMainAndFxPanel::setSlotOrderCode (int) {}
void ZuTRIAX_BandMainAndFxPanel::setMeterLevels (float, float) {}
