#pragma once

#include "params/HostParameter.h"
#include "params/ParamTable.h"
#include "params/ZuAB_CompareHandler.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

// Owns the 65 host parameters and is the only path by which their values
// reach the signal engine: every change arrives at parameterChanged with the
// value in the parameter's own range.
class ZuParamBase : public juce::AudioProcessorValueTreeState::Listener,
                    public ZuAB_CompareHandler
{
public:
    ZuParamBase();
    ~ZuParamBase() override;

    juce::AudioProcessorValueTreeState& getParameterTree() noexcept { return *treeState; }
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }

    // Sets a parameter from a 0..1 value through the tree, so listeners and the
    // engine follow.
    void setParameterNormalised (int index, float normalisedValue);

    // Every parameter back to its default; effect types first, so that each
    // slot is at "None" before its controls change.
    void resetToDefaults();

    // Current value of a parameter in its own range, and normalised to 0..1.
    float getParameterValue (int index) const;
    float getNormalisedValue (int index) const;

    void compareSwitch (bool toB) override;
    void copyActiveSnapshot() override;
    void storeSnapshotDefaults() override;

    // The effect type and buttons a band's slot has now, for the texts of its knobs.
    ParamText::SlotContext slotContextOf (int band) const;

    // A snapshot tree read from a saved state, if it has the expected shape.
    static bool isValidSnapshotTree (const juce::ValueTree& tree);

    // Per-band slot order codes (12345 is the identity order).
    juce::Value slotOrder[ParamTable::numBands];

protected:
    // Creates the tree on the given processor, adds the 65 parameters, listens
    // to them and sends every default through parameterChanged.
    void createParameterTree (juce::AudioProcessor& processor);

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    juce::ValueTree snapshot (bool b) { return snapshotTree.getChildWithName (b ? snapB : snapA); }
    void storeLiveValuesInto (juce::ValueTree destination);

    juce::UndoManager undoManager;
    std::unique_ptr<juce::AudioProcessorValueTreeState> treeState;
};
