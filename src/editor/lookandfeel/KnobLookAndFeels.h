#pragma once

#include "editor/lookandfeel/ZuCLAF_Base.h"

// Band and master knobs: ring with a centre gap, caption and end marks.
class ZuTRIAX_CLAF_BipolarKnob : public ZuCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;
    int getSliderPopupPlacement (juce::Slider&) override;
};

// Effect slot knobs: one ring, caption, no end marks.
class ZuTRIAX_CLAF_FxPanel_UnipolarKnob : public ZuCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;
};

// Crossover knobs: a half-circle ring and a pointer only.
class ZuCLAF_CrossFreqKnob : public ZuCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;
};
