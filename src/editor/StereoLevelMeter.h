#pragma once

#include "editor/ZuTRIAX_GuiCommon.h"

// Two segmented meters, left and right, fed with the engine's levels.
class StereoLevelMeter : public ZuTRIAX_GuiCommon
{
public:
    StereoLevelMeter();
    ~StereoLevelMeter() override;

    void setLevels (float left, float right);
};
