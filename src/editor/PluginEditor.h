#pragma once

#include "editor/ZuMainMenuHandler.h"
#include "editor/ZuTRIAX_GuiMain.h"
#include "editor/lookandfeel/ZuTRIAX_CLAF_Main.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

class Zutriax_freeAudioProcessor;

// The plug-in window. It holds no sound state: controls are bound to the
// parameter tree by the panels, and the editor itself only handles the header
// bar, the main menu, preset loading, the meters' refresh, the mute/solo
// coupling and the remembered window size.
class Zutriax_freeAudioProcessorEditor : public juce::AudioProcessorEditor,
                                         public ZuMainMenuHandler,
                                         public juce::Slider::Listener,
                                         public juce::Button::Listener,
                                         public juce::ComboBox::Listener,
                                         public juce::Label::Listener,
                                         public juce::MultiTimer,
                                         public juce::AsyncUpdater
{
public:
    explicit Zutriax_freeAudioProcessorEditor (Zutriax_freeAudioProcessor&);
    ~Zutriax_freeAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void buttonClicked (juce::Button*) override;
    void labelTextChanged (juce::Label*) override;
    void sliderValueChanged (juce::Slider*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}

    // Carries out a main menu choice; any other positive number is a preset
    // of the last browse.
    void executeMenuResult (int result);

    // Loads preset n of the browser list, unless one was loaded in the last
    // 250 ms: a burst of clicks loads the first only.
    void requestPresetLoad (int presetNumber);

    // No load is waiting and the 250 ms guard has passed: the next choice or
    // step will be taken.
    bool isPresetLoadSettled() const noexcept { return presetLoadReady && pendingPresetNumber == -1 && pendingStep == 0; }

    ZuTRIAX_GuiMain& getContent() { return *content; }
    juce::ComponentBoundsConstrainer& getSizeConstrainer() { return constrainer; }

    static constexpr float designWidth = 1179.0f;
    static constexpr float designHeight = 340.0f;

    enum TimerIds
    {
        meterTimer = 0,
        slotOrderTimer = 1,
        presetLoadGuardTimer = 2
    };

    static constexpr int meterIntervalMs = 80;
    static constexpr int slotOrderDelayMs = 100;
    static constexpr int presetLoadGuardMs = 250;

protected:
    // The dialogs are asynchronous: nothing blocks the host's message loop.
    virtual void openSaveAsDialog();
    virtual void openPresetFolderChooser();
    virtual void showAboutBox();

private:
    void timerCallback (int timerId) override;
    void handleAsyncUpdate() override;

    void compareClicked();
    void soloClicked (int band, bool turnedOn);
    void muteClicked (int band, bool turnedOn);
    void setParameterNormalised (const juce::String& id, float value);
    void browsePresets();
    void stepPreset (bool next);
    void loadPresetNumber (int presetNumber);
    void sendSlotOrderCodesToBandPanels();
    void resetWindowSize();

    ZuTRIAX_CLAF_Main mainLaf;
    juce::TooltipWindow tooltipWindow { this };
    juce::ComponentBoundsConstrainer constrainer;
    std::unique_ptr<ZuTRIAX_GuiMain> content;
    std::unique_ptr<juce::ResizableCornerComponent> resizer;

    bool writingCoupling = false;
    bool presetLoadReady = true;
    int pendingPresetNumber = -1;
    int pendingStep = 0;   // -1 previous, 1 next

    Zutriax_freeAudioProcessor* pluginProcessor;   // not owned; the base class holds it only as a plain AudioProcessor
    std::unique_ptr<juce::FileChooser> fileChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zutriax_freeAudioProcessorEditor)
};
