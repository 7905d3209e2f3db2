#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <vector>

// A component that is fed samples on the message thread, digests them on a
// time-slice thread and refreshes its display from its own 30 ms timer.
class GraphicalComponent : public juce::Component,
                           public juce::TimeSliceClient,
                           public juce::Timer
{
public:
    static constexpr int defaultBufferSize = 64;
    static constexpr int timeSliceIntervalMs = 5;
    static constexpr int displayTimerMs = 30;

    explicit GraphicalComponent (int bufferSize = defaultBufferSize);
    ~GraphicalComponent() override;

    // Digests the sample buffer. Called with the buffer lock held.
    virtual void process() = 0;

    // One channel is copied; for two the sample of larger magnitude is kept;
    // for more, the largest magnitude over all of them.
    virtual void copySamples (const float* const* channels, int numSamples, int numChannels);
    virtual void copySamples (const float* samples, int numSamples);
    // Fills the whole buffer with one level.
    virtual void setValue (float value);

    // Runs on the time-slice thread: processes only when samples arrived.
    int useTimeSlice() override;

protected:
    juce::CriticalSection bufferLock;
    std::vector<float> buffer;   // guarded by bufferLock
    int numBufferedSamples;      // guarded by bufferLock

private:
    void ensureCapacity (int numSamples);

    bool newData = false;        // guarded by bufferLock

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphicalComponent)
};
