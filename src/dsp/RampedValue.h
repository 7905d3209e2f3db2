#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <atomic>
#include <cmath>

// A control that a parameter thread sets and the audio thread ramps.
// The target crosses threads as one atomic float; the framework's linear ramp
// lives on the audio thread only and picks the target up when it is stepped.
// Ramp lengths are seconds truncated to whole steps, and most controls are
// stepped once per block, so a ramp of n steps lasts n blocks.
class RampedValue
{
public:
    explicit RampedValue (float initialValue = 0.0f) noexcept
        : target (initialValue)
    {
        ramp.setCurrentAndTargetValue (initialValue);
    }

    // Any thread.
    void setValue (float newTarget) noexcept { target.store (newTarget, std::memory_order_relaxed); }
    float getTargetValue() const noexcept { return target.load (std::memory_order_relaxed); }

    // Audio/prepare thread: new ramp length; the value jumps to its target.
    void reset (double sampleRate, double rampSeconds) noexcept
    {
        setSteps ((int) std::floor (rampSeconds * sampleRate));
    }

    void setSteps (int steps) noexcept
    {
        ramp.setTargetValue (getTargetValue());
        ramp.reset (steps);
    }

    // Audio thread: one step towards the latest target.
    float getNextValue() noexcept
    {
        ramp.setTargetValue (getTargetValue());
        return ramp.getNextValue();
    }

    float getCurrentValue() const noexcept { return ramp.getCurrentValue(); }
    bool isSmoothing() const noexcept { return ramp.isSmoothing() || ramp.getTargetValue() != getTargetValue(); }

private:
    std::atomic<float> target;
    juce::LinearSmoothedValue<float> ramp;
};
