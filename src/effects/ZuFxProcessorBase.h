#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>

// Common base of every processing stage: effects, the effect slot, the band
// stages and the crossover. It fixes one calling convention for all of them:
// knob input by index, parameter routing by ID, and the host tempo.
class ZuFxProcessorBase : public juce::AudioProcessor
{
public:
    ZuFxProcessorBase();

    const juce::String getName() const override { return "ZU-TRIAX_free"; }

    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }

    // Stages are never shown on their own.
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    // Knob input: 0 to 4 are Knob1 to Knob5, 5 to 8 are Button1 to Button4.
    // Knobs arrive in 0..1; a button is on when its value is above 0.
    void setParameter (int index, float value) override { juce::ignoreUnused (index, value); }

    // Builds the kernels for the current rate; effects call it at the end of their constructor.
    virtual void initialise() {}

    void setTempo (float bpm) noexcept { tempo.store (bpm, std::memory_order_relaxed); }
    float getTempo() const noexcept { return tempo.load (std::memory_order_relaxed); }

    // Audio thread: true while a gain, pan or time is still on its way to the
    // value last set. A fresh instance glides in from its start values; a host
    // has long finished that before playback, and the offline renderer runs
    // silence until it is over.
    virtual bool isGliding() const noexcept { return false; }

    // Routing by parameter ID; stages ignore IDs they do not own.
    virtual void setParameterById (const juce::String& parameterId, float value) { juce::ignoreUnused (parameterId, value); }

    float getStageSampleRate() const noexcept { return stageSampleRate; }

    // Message thread, with processing suspended: the next prepareToPlay takes
    // its rate as new and rebuilds the stage as for a rate change (ramps jump
    // to their targets, memories clear).
    virtual void forgetSampleRate() noexcept { stageSampleRate = 0.0f; }
    int getStageBlockSize() const noexcept { return stageBlockSize; }

    static constexpr float defaultSampleRate = 44100.0f;

protected:
    // The framework's rate, or 44100 while the host has not told us yet.
    float rateOrDefault() const noexcept;

    float stageSampleRate = defaultSampleRate;
    std::atomic<float> tempo { 0.0f };
    int stageBlockSize = 0;
    int playheadFlag = 0;
};
