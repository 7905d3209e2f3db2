#include "editor/CrossBandPanel.h"

CrossBandPanel::CrossBandPanel (juce::AudioProcessorValueTreeState&) {}
CrossBandPanel::~CrossBandPanel() = default;
