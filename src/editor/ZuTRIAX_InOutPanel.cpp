#include "editor/ZuTRIAX_InOutPanel.h"

ZuTRIAX_InOutPanel::ZuTRIAX_InOutPanel (juce::AudioProcessorValueTreeState&) {}
ZuTRIAX_InOutPanel::~ZuTRIAX_InOutPanel() = default;

void ZuTRIAX_InOutPanel::setMeterLevels (float, float) {}
