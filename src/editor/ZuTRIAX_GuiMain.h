#pragma once

#include "editor/CrossBandPanel.h"
#include "editor/ZuTRIAX_BandMainAndFxPanel.h"
#include "editor/ZuTRIAX_GuiCommon.h"
#include "editor/ZuTRIAX_InOutPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <memory>

// Everything inside the editor window: the header bar with its buttons and
// the preset name, the three band panels, the master panel and the crossover
// panel. Positions are proportions of the current size, so the window scales
// as a whole. The header buttons report to the editor, which acts on them.
class ZuTRIAX_GuiMain : public ZuTRIAX_GuiCommon
{
public:
    static constexpr int numBands = 3;

    ZuTRIAX_GuiMain (juce::AudioProcessorValueTreeState& tree,
                     juce::Button::Listener* editorButtons,
                     juce::Label::Listener* editorLabels,
                     const std::array<juce::Value, numBands>& slotOrderValues,
                     const juce::Value& presetNameValue,
                     const juce::Value& snapshotIndexValue);
    ~ZuTRIAX_GuiMain() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    ZuTRIAX_BandMainAndFxPanel& getBandPanel (int band) { return *bandPanels[(size_t) band]; }
    ZuTRIAX_InOutPanel& getMasterPanel() { return *masterPanel; }
    CrossBandPanel& getCrossoverPanel() { return *crossoverPanel; }

    juce::TextButton& getCompareButton() { return *compareButton; }
    juce::TextButton& getCopyButton() { return copyButton; }
    juce::TextButton& getMenuButton() { return menuButton; }
    juce::TextButton& getPresetButton() { return presetButton; }
    juce::Label& getPresetNameLabel() { return presetNameLabel; }

    // "A > B" while A is live, "B > A" while B is.
    void updateCopyButtonText();

    // The width after the last resize, for anything that scales with it.
    juce::Value currentWidth { juce::var (0) };

    static constexpr float sideFactor = 0.01f;      // s: the frame's line width per width
    static constexpr float verticalFactor = 2.16f;  // k: header and panel heights per height

private:
    void addHeaderButton (juce::TextButton& button, const juce::String& id, juce::LookAndFeel& laf,
                          juce::Button::Listener* listener);
    void layOutHeader();
    void layOutPanels();

    std::array<std::unique_ptr<ZuTRIAX_BandMainAndFxPanel>, numBands> bandPanels;
    std::unique_ptr<CrossBandPanel> crossoverPanel;
    std::unique_ptr<ZuTRIAX_InOutPanel> masterPanel;

    std::unique_ptr<juce::TextButton> compareButton;
    juce::TextButton copyButton;

    juce::TextButton versionButton, menuButton, presetButton, previousPresetButton, nextPresetButton;
    juce::TextButton undoButton, redoButton;
    juce::Label presetNameLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuTRIAX_GuiMain)
};
