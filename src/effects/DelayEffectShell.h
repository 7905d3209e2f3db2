#pragma once

#include "effects/DelayTimeSetting.h"
#include "effects/ZuFxProcessorBase.h"

#include <memory>

// What Delay, EnvDelay and PingPong share: a Time knob and Sync button turned
// into seconds at the host's tempo, and one Lines object holding the effect's
// feedback lines and its other knobs. The shell owns the rate, the scratch
// growth, the time changes and the block's bookkeeping; the effect owns its
// knobs and how its lines run a block.
//
// Lines supplies
//   Lines (float sampleRate, float initialSeconds);
//   void setSampleRate (float);      prepare time: reallocates and clears
//   void ensureScratch (int);        grows only
//   void startAt (float seconds);    prepare time: the lines start at this time
//   void retime (float seconds);     audio thread: glide towards a new time
//   void reset (float seconds);      audio thread: defaults and empty lines
//   bool isGliding() const;
template <typename Lines>
class DelayEffectShell : public ZuFxProcessorBase
{
public:
    struct TimeKnob
    {
        float longestFreeSeconds; // the free time at Knob1 = 1
        float startKnob;          // where a new instance starts
        float resetKnob;          // where reset() puts it
    };

    // channelsNeeded: blocks with fewer channels pass untouched.
    DelayEffectShell (TimeKnob knob, int channelsNeeded)
        : timeSetting (knob.longestFreeSeconds, knob.startKnob), resetKnob (knob.resetKnob),
          minimumChannels (channelsNeeded)
    {
    }

    void initialise() override
    {
        stageSampleRate = rateOrDefault();
        lines = std::make_unique<Lines> (stageSampleRate, timeSetting.seconds());
        lines->ensureScratch (initialScratchSamples);
        scratchSize = initialScratchSamples;
    }

    void prepareToPlay (double sampleRate, int maximumBlockSize) override
    {
        if (sampleRate > 0.0 && (float) sampleRate != stageSampleRate)
        {
            stageSampleRate = (float) sampleRate;
            lines->setSampleRate (stageSampleRate);
        }
        // A session loads its time before the audio starts: begin there
        // rather than gliding from the time held before.
        timeSetting.takeChange();
        lines->startAt (timeSetting.seconds());
        growScratch (maximumBlockSize);
        stageBlockSize = maximumBlockSize;
        setPlayConfigDetails (2, 2, sampleRate, maximumBlockSize);
    }

    using ZuFxProcessorBase::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        juce::ScopedNoDenormals noDenormals;
        const int numSamples = buffer.getNumSamples();
        if (lines == nullptr || numSamples <= 0 || buffer.getNumChannels() < minimumChannels)
            return;

        const float bpm = hostTempoBpm (getPlayHead());
        if (bpm > 0.0f && bpm != getTempo())
        {
            setTempo (bpm);
            timeSetting.setTempo (bpm);
        }

        growScratch (numSamples);
        stageBlockSize = numSamples;

        if (timeSetting.takeChange())
            lines->retime (timeSetting.seconds());

        processLines (buffer, numSamples);
    }

    void reset() override
    {
        if (lines == nullptr)
            return;

        timeSetting.resetTo (resetKnob);
        resetOwnControls();
        lines->reset (timeSetting.seconds());
    }

    bool isGliding() const noexcept override { return lines != nullptr && lines->isGliding(); }

protected:
    // The effect's part of a block: its lines run on the buffer's channels.
    virtual void processLines (juce::AudioBuffer<float>& buffer, int numSamples) noexcept = 0;
    // Controls the effect keeps outside its lines, back to their defaults.
    virtual void resetOwnControls() noexcept {}

    // Knob input shared by every delay: Knob1 is Time, Button1 is Sync.
    void setTimeKnob (float value) noexcept { timeSetting.setKnob (value); }
    void setSync (float value) noexcept { timeSetting.setSync (value > 0.0f); }

    std::unique_ptr<Lines> lines;

private:
    static constexpr int initialScratchSamples = 4096;

    void growScratch (int numSamples)
    {
        if (numSamples > scratchSize)
        {
            scratchSize = (numSamples + 3) & ~3;
            lines->ensureScratch (scratchSize);
        }
    }

    DelayTimeSetting timeSetting;
    const float resetKnob;
    const int minimumChannels;
    int scratchSize = 0;
};

// The Lines of a delay whose two sides are independent channels of one class
// (left on channel 0, right on channel 1): every call goes to both.
template <typename Channel>
class StereoDelayChannels
{
public:
    StereoDelayChannels (float sampleRate, float initialSeconds)
        : left (true, sampleRate, initialSeconds), right (false, sampleRate, initialSeconds)
    {
    }

    void setSampleRate (float sampleRate) { forBoth ([sampleRate] (Channel& c) { c.setSampleRate (sampleRate); }); }
    void ensureScratch (int numSamples) { forBoth ([numSamples] (Channel& c) { c.ensureScratch (numSamples); }); }
    void startAt (float seconds) noexcept { forBoth ([seconds] (Channel& c) { c.startAt (seconds); }); }
    void retime (float seconds) noexcept { forBoth ([seconds] (Channel& c) { c.retime (seconds); }); }
    void reset (float seconds) noexcept { forBoth ([seconds] (Channel& c) { c.reset (seconds); }); }
    bool isGliding() const noexcept { return left.isGliding() || right.isGliding(); }

    template <typename Function>
    void forBoth (Function&& function)
    {
        function (left);
        function (right);
    }

    Channel left, right;
};
