#pragma once

#include "editor/SegmentedMeter.h"
#include "editor/ZuTRIAX_GuiCommon.h"

// Two segmented meters, left and right, fed with the engine's levels. Each
// stereo meter runs its own thread that digests the samples of both meters.
class StereoLevelMeter : public ZuTRIAX_GuiCommon
{
public:
    StereoLevelMeter();
    ~StereoLevelMeter() override;

    void setLevels (float left, float right);

    SegmentedMeter& getLeftMeter() noexcept { return leftMeter; }
    SegmentedMeter& getRightMeter() noexcept { return rightMeter; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    // Declared before the meters: the thread must outlive its clients.
    juce::TimeSliceThread meterThread { "Meter Thread" };
    SegmentedMeter leftMeter, rightMeter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StereoLevelMeter)
};
