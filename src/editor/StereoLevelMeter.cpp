#include "editor/StereoLevelMeter.h"

StereoLevelMeter::StereoLevelMeter() = default;
StereoLevelMeter::~StereoLevelMeter() = default;

void StereoLevelMeter::setLevels (float, float) {}
