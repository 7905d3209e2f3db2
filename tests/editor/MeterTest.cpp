/*
 * Drives the meters by hand instead of through threads and timers. setValue or copySamples fill a
 * sample buffer, useTimeSlice runs the processing step that process() sees, and tick advances the
 * display as the 30 ms timer would. BufferProbe captures exactly what process() is handed and
 * counts the calls, so channel combining and the rule of processing only new samples can be
 * checked directly. Paint tests snapshot a sized meter and probe pixels, and only the stereo test
 * waits on a real meter thread.
 */
#include "editor/EditorGeometry.h"
#include "editor/GraphicalComponent.h"
#include "editor/SegmentedMeter.h"
#include "editor/StereoLevelMeter.h"

#include <gtest/gtest.h>
#include <vector>

namespace MeterTestFile
{
namespace
{
// Feeds one level and runs one processing step and one display tick, as the
// meter thread and the 30 ms timer would.
void showLevel (SegmentedMeter& meter, float level)
{
    meter.setValue (level);
    meter.useTimeSlice();
    meter.tick();
}

// Records what the time-slice step hands to process().
struct BufferProbe : GraphicalComponent
{
    void process() override
    {
        // Only the first numBufferedSamples entries are valid for this step, so the copy stops
        // there.
        seen.assign (buffer.begin(), buffer.begin() + numBufferedSamples);
        ++processCalls;
    }
    // An empty timer callback keeps the probe from doing any display work of its own.
    void timerCallback() override {}

    std::vector<float> seen;
    int processCalls = 0;
};
}

TEST (SegmentedMeter, LitSegmentsFollowTheLevelInThreeDecibelSteps)
{
    // One segment per 3 dB with 0 dB at 14: 0.5 (-6 dB) lights 12, 2.0 (+6 dB) lights 16, 0.01
    // (-40 dB) rounds up to 1, and 0.005 (-46 dB) falls below the first segment.
    const struct { float level; int lit; } cases[] = {
        { 0.0f, 0 }, { 0.5f, 12 }, { 1.0f, 14 }, { 2.0f, 16 }, { 0.01f, 1 }, { 0.005f, 0 },
    };
    for (auto c : cases)
    {
        SegmentedMeter meter;
        showLevel (meter, c.level);
        EXPECT_EQ (meter.getLitSegments(), c.lit) << "level " << c.level;
    }
}

TEST (SegmentedMeter, FallsFromFullScaleToDarkInFortyFiveTicks)
{
    SegmentedMeter meter;
    showLevel (meter, 1.0f);
    ASSERT_EQ (meter.getLitSegments(), 14);

    // Quieter input in between must not pull the held level down.
    meter.setValue (0.1f);
    meter.useTimeSlice();

    // After 44 ticks one segment is still lit and the 45th darkens it, which pins down the fall
    // rate from full scale.
    for (int i = 0; i < 44; ++i)
        meter.tick();
    EXPECT_EQ (meter.getLitSegments(), 1);
    meter.tick();
    EXPECT_EQ (meter.getLitSegments(), 0);
}

TEST (SegmentedMeter, HoldsThePeakOfEverySixtyFourSamples)
{
    SegmentedMeter meter;
    std::vector<float> loud (32, 0.8f), quiet (32, 0.1f);

    meter.copySamples (loud.data(), (int) loud.size());
    meter.useTimeSlice();
    EXPECT_EQ (meter.getHeldLevel(), 0.0f) << "half a hold block must not show yet";

    // The two halves make one 64-sample block, and the held level is that block's peak, 0.8, not
    // its last value, 0.1.
    meter.copySamples (quiet.data(), (int) quiet.size());
    meter.useTimeSlice();
    EXPECT_FLOAT_EQ (meter.getHeldLevel(), 0.8f);
}

TEST (GraphicalComponent, CombinesChannelsPerSample)
{
    const float left[] = { 0.9f, -0.2f, 0.1f, -0.7f };
    const float right[] = { -0.95f, 0.5f, 0.0f, 0.3f };
    const float third[] = { 0.0f, -0.6f, 0.2f, 0.0f };

    const struct { int channels; std::vector<float> expected; } cases[] = {
        { 1, { 0.9f, -0.2f, 0.1f, -0.7f } },
        { 2, { -0.95f, 0.5f, 0.1f, -0.7f } },   // signed sample of larger magnitude
        { 3, { 0.95f, 0.6f, 0.2f, 0.7f } },     // largest magnitude
    };
    // copySamples reads only the first c.channels of these arrays, four samples each.
    const float* channels[] = { left, right, third };

    for (const auto& c : cases)
    {
        BufferProbe probe;
        probe.copySamples (channels, 4, c.channels);
        probe.useTimeSlice();
        EXPECT_EQ (probe.seen, c.expected) << c.channels << " channels";
    }
}

TEST (GraphicalComponent, ProcessesOnlyWhenNewSamplesArrived)
{
    BufferProbe probe;
    EXPECT_EQ (probe.useTimeSlice(), 5);
    EXPECT_EQ (probe.processCalls, 0);

    probe.setValue (0.25f);
    probe.useTimeSlice();
    // The second time slice finds no new samples, so process() still runs only once.
    probe.useTimeSlice();
    EXPECT_EQ (probe.processCalls, 1);
    // setValue fills one whole 64-sample block with that single value.
    EXPECT_EQ (probe.seen, std::vector<float> (64, 0.25f));
}

TEST (SegmentedMeter, PaintsLitSegmentsFromTheBottom)
{
    // 161 pixels high: sixteen segments of exactly 10 rows above the last row.
    SegmentedMeter meter;
    meter.setSize (10, 161);
    showLevel (meter, 0.5f);
    ASSERT_EQ (meter.getLitSegments(), 12);

    const auto image = meter.createComponentSnapshot (meter.getLocalBounds());
    const auto orange = EditorGeometry::brightened (juce::Colour (0xFFFFA500), 0.4f);
    const auto green = EditorGeometry::brightened (juce::Colour (0xFF008000), 0.8f);

    // Segment n from the bottom covers rows 160 - 10n to 169 - 10n, so row 155 lies in segment 1,
    // row 45 in 12, row 35 in 13 and row 5 in 16.
    EXPECT_EQ (image.getPixelAt (5, 155), green);                    // segment 1
    EXPECT_EQ (image.getPixelAt (5, 45), orange);                    // segment 12, the top lit one
    EXPECT_EQ (image.getPixelAt (5, 35), juce::Colour (0xFF656565)); // segment 13
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colour (0xFF656565));  // segment 16
    // Column 0 is the black frame beside the segments, even at a lit segment's row.
    EXPECT_EQ (image.getPixelAt (0, 45), juce::Colours::black);      // frame
}

TEST (StereoLevelMeter, LevelsReachBothMetersThroughTheMeterThread)
{
    StereoLevelMeter stereo;
    stereo.setSize (31, 246);
    EXPECT_EQ (stereo.getLeftMeter().getBounds(), juce::Rectangle<int> (0, 0, 16, 246));
    EXPECT_EQ (stereo.getRightMeter().getBounds(), juce::Rectangle<int> (16, 0, 16, 246));

    stereo.setLevels (0.5f, 1.0f);
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
    // The levels are processed on the meter thread, so the loop polls every 2 ms until both held
    // levels leave zero, giving up after 5 s.
    while (stereo.getRightMeter().getHeldLevel() == 0.0f || stereo.getLeftMeter().getHeldLevel() == 0.0f)
    {
        ASSERT_LT (juce::Time::getMillisecondCounter(), deadline) << "the meter thread never processed";
        juce::Thread::sleep (2);
    }
    EXPECT_FLOAT_EQ (stereo.getLeftMeter().getHeldLevel(), 0.5f);
    EXPECT_FLOAT_EQ (stereo.getRightMeter().getHeldLevel(), 1.0f);
}

} // namespace MeterTestFile
