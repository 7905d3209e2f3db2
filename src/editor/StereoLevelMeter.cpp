/*
 * Lays two SegmentedMeters side by side and runs one background thread that serves both of them.
 */
#include "editor/StereoLevelMeter.h"

#include "editor/EditorGeometry.h"

StereoLevelMeter::StereoLevelMeter()
{
    setOpaque (true);
    addAndMakeVisible (leftMeter);
    addAndMakeVisible (rightMeter);

    // Both meters are registered before the thread starts, so its first pass already visits each
    // of them.
    meterThread.addTimeSliceClient (&leftMeter);
    meterThread.addTimeSliceClient (&rightMeter);
    // The middle of the old 0..10 priority scale, which is today's normal.
    meterThread.startThread (juce::Thread::Priority::normal);
}

StereoLevelMeter::~StereoLevelMeter()
{
    // Asks the thread to stop and waits up to 100 ms for it, before the meters, which are declared
    // after it, are destroyed.
    meterThread.stopThread (100);
}

void StereoLevelMeter::setLevels (float left, float right)
{
    leftMeter.setValue (left);
    rightMeter.setValue (right);
}

void StereoLevelMeter::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (Palette::titleStrip));
}

void StereoLevelMeter::resized()
{
    using EditorGeometry::nearest;
    const int half = nearest (0.5f * (float) getWidth());
    leftMeter.setBounds (0, 0, half, getHeight());
    rightMeter.setBounds (half, 0, half, getHeight());
}
