#pragma once

#include "dsp/DelaySyncTable.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <atomic>

// The host's tempo as its play head reports it, or 0 when it reports none.
inline float hostTempoBpm (juce::AudioPlayHead* playHead)
{
    if (playHead != nullptr)
        if (const auto position = playHead->getPosition())
            if (const auto bpm = position->getBpm())
                return (float) *bpm;
    return 0.0f;
}

// A delay's Time knob, Sync button and host tempo, as a delay time in seconds.
// Knob and button arrive on a parameter thread; the audio thread asks once per
// block whether anything moved and only then recomputes, so a new time and the
// feedback dip that goes with it are always worked out on one thread.
class DelayTimeSetting
{
public:
    DelayTimeSetting (float longestFreeSeconds, float initialKnob) noexcept
        : maxSeconds (longestFreeSeconds), knob (initialKnob)
    {
    }

    // Any thread.
    void setKnob (float newKnob) noexcept
    {
        knob.store (newKnob, std::memory_order_relaxed);
        changed.store (true, std::memory_order_release);
    }

    void setSync (bool shouldSync) noexcept
    {
        synced.store (shouldSync, std::memory_order_relaxed);
        changed.store (true, std::memory_order_release);
    }

    // Audio thread. Reports of 0 bpm or below mean "no tempo" and are ignored.
    void setTempo (float bpm) noexcept
    {
        if (bpm > 0.0f && bpm != tempo)
        {
            tempo = bpm;
            changed.store (true, std::memory_order_release);
        }
    }

    // Audio thread: true once after any change since the last call.
    bool takeChange() noexcept { return changed.exchange (false, std::memory_order_acquire); }

    float seconds() const noexcept
    {
        return delaySeconds (knob.load (std::memory_order_relaxed), synced.load (std::memory_order_relaxed),
                             maxSeconds, tempo);
    }

    // Audio thread: free time at the given knob, nothing pending. The tempo
    // stays, it belongs to the host.
    void resetTo (float newKnob) noexcept
    {
        knob.store (newKnob, std::memory_order_relaxed);
        synced.store (false, std::memory_order_relaxed);
        changed.store (false, std::memory_order_relaxed);
    }

private:
    const float maxSeconds;
    std::atomic<float> knob;
    std::atomic<bool> synced { false };
    std::atomic<bool> changed { false };
    float tempo = 120.0f; // until the host reports one
};
