#pragma once

#include "editor/lookandfeel/ZuCLAF_Base.h"

// Crossover read-out: the label holds its knob's normalised value and is
// drawn as the frequency in hertz.
class ZuCLAF_CrossFreqLabel : public ZuCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;
};

// Header preset name: plain centred text.
class ZuCLAF_PresetNameLabel : public ZuCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;
};
