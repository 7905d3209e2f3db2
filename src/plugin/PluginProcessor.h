#pragma once

#include "params/ZuParamBase.h"
#include "params/ZuTRIAX_AudioProcessorStates.h"
#include "plugin/ZuTRIAX_EngineMain.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>
#include <memory>

// The object the host talks to. It does no signal processing of its own:
// audio and parameter changes go to the engine; it owns the identity, the
// parameter tree and the timers that group undo steps and finish restores.
class Zutriax_freeAudioProcessor : public juce::AudioProcessor,
                                   public ZuParamBase,
                                   public ZuTRIAX_AudioProcessorStates
{
public:
    Zutriax_freeAudioProcessor();
    ~Zutriax_freeAudioProcessor() override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    // The host's own bypass: after a short fade the audio passes as late as
    // the reported latency.
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlockBypassed;

    // VST3 hosts are given "Master Bypass" as their bypass switch, so they see
    // only the table's parameters; elsewhere the host's bypass stays its own.
    juce::AudioProcessorParameter* getBypassParameter() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    const juce::String getName() const override { return "ZU-TRIAX_free"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    // Programs: "Init" (the defaults), then the factory bank by category and
    // name. Choosing one loads it as the editor's browser loads a preset.
    int getNumPrograms() override;
    int getCurrentProgram() override { return currentProgram.load(); }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // Editor calls (message thread).
    void getMeterLevels (float* eightLevels) noexcept;
    // Hands the band's slot order value to its band stage.
    void applySlotOrder (int band);
    void startSlotResend (int delayMs) { startTimer (resendSlotControlsTimer, delayMs); }

    // Runs the restore steps still waiting on their timers (the slot re-send,
    // the end of stateBusy) at once, on the message thread, for tools that
    // have no reason to wait wall-clock time before processing.
    void finishPendingRestore();

    // Message thread: loads program `index` now, whatever is current.
    bool loadProgram (int index);

    // For tests and tools that inspect the signal path.
    ZuTRIAX_EngineMain& getEngine() noexcept { return *engine; }

    // The state element shared by the host chunk and preset files.
    void writeState (juce::XmlElement& element);
    void restoreState (const juce::XmlElement& element);

    // Preset commands (message thread). The save dialog lives in the editor;
    // it hands the chosen file to savePresetAs.
    bool savePreset();                                // false: no current file, ask for one
    bool savePresetAs (juce::File chosen);
    void initPreset();
    bool loadPreset (const juce::File& file);          // false, and nothing changes, unless it is a preset
    juce::File getSaveAsStartFolder() const;
    PresetFiles::PresetList buildPresetList() const;
    // Loads the previous or next preset of the browser's list that loads,
    // passing over files that do not; false when there is none.
    bool stepPreset (bool next);

    // Any thread: called by the tree for every parameter change.
    void parameterChanged (const juce::String& parameterId, float newValue) override;

    enum TimerIds
    {
        resendSlotControlsTimer = 0,
        undoGroupingTimer = 1,
        stateBusyTimer = 2,   // clears stateBusy 300 ms after a restore
        // Picks up undo grouping and program requests from threads that may not touch timers.
        crossThreadPollTimer = 3
    };

    static constexpr int undoGroupingMs = 50;
    static constexpr int restoreResendMs = 80;
    static constexpr int compareResendMs = 40;
    static constexpr int stateBusyMs = 300;

protected:
    // Every value on its way into the signal engine passes here.
    virtual void sendToEngine (const juce::String& parameterId, float value);

private:
    void timerCallback (int timerId) override;
    void resendSlotControls();
    void startRestoredStateAtOnce();
    void requestUndoGrouping();
    // The latency of the limiters now switched on, for hosts that read it
    // before any block.
    void updateLatency();
    // Audio thread: the latency of the block just processed.
    void reportLatencyOfLastBlock();
    // Hosts that only learn values when told (LV2) hear every value once,
    // at the first prepare, when the format wrapper is listening.
    void announceParameterValues();

    std::unique_ptr<ZuTRIAX_EngineMain> engine;
    bool firstBlockDone = false;
    // The last prepareToPlay, and whether a block has been processed since.
    double preparedRate = 0.0;
    int preparedBlockSize = 0;
    std::atomic<bool> blockSincePrepare { false };
    std::atomic<bool> undoGroupingRequested { false };
    std::atomic<int> currentProgram { 0 };
    std::atomic<int> requestedProgram { -1 };
    bool valuesAnnounced = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zutriax_freeAudioProcessor)
};
