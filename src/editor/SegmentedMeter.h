#pragma once

#include "editor/GraphicalComponent.h"

#include <atomic>

// A vertical bar of 16 segments of 3 dB each: 10 green, 4 orange, 2 red, so
// that 0 dBFS lights 14 and +6 dBFS lights all. The peak of every 64 samples
// raises the held level; the 30 ms tick shows it and lets it fall by 0.9.
class SegmentedMeter : public GraphicalComponent
{
public:
    static constexpr int topSegments = 2;
    static constexpr int middleSegments = 4;
    static constexpr int bottomSegments = 10;
    static constexpr int totalSegments = topSegments + middleSegments + bottomSegments;
    static constexpr float decibelsPerSegment = 3.0f;
    static constexpr int holdBlockLength = 64;
    static constexpr float decayPerTick = 0.9f;

    SegmentedMeter();

    // Meter thread.
    void process() override;

    // The 30 ms display step, public so that it can be driven without a timer.
    void tick();

    int getLitSegments() const noexcept { return litSegments; }
    float getHeldLevel() const noexcept { return heldLevel.load(); }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void timerCallback() override { tick(); }
    void renderSegmentImages();

    // Message thread.
    int litSegments = 0;
    int previousLitSegments = 0;
    bool imagesStale = true;
    juce::Image litImage, unlitImage;

    // Meter thread.
    int sampleCounter = 0;
    float runningPeak = 0.0f;

    // Raised by the meter thread, decayed and read by the message thread.
    std::atomic<float> heldLevel { 0.0f };

    static constexpr juce::uint32 unlitColour = 0xFF656565;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentedMeter)
};
