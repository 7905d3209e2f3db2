#include "params/StateElement.h"
#include "plugin/PluginProcessor.h"

void Zutriax_freeAudioProcessor::writeState (juce::XmlElement& element)
{
    stateBusy.store (true);
    StateElement::write (element, *this, presetName.toString());
    stateBusy.store (false);
}

void Zutriax_freeAudioProcessor::restoreState (const juce::XmlElement& element)
{
    stateBusy.store (true);

    juce::String restoredName;
    if (StateElement::restore (element, *this, restoredName))
    {
        presetName = restoredName;
        for (int band = 0; band < ParamTable::numBands; ++band)
            applySlotOrder (band);
        // The effects the restore selected only hear their knobs once re-sent.
        startTimer (resendSlotControlsTimer, restoreResendMs);
        startRestoredStateAtOnce();
    }

    startTimer (stateBusyTimer, stateBusyMs);
}

bool Zutriax_freeAudioProcessor::savePreset()
{
    if (currentPresetPath.isEmpty())
        return false;

    const juce::File file (currentPresetPath);
    presetName = file.getFileNameWithoutExtension();
    juce::XmlElement element (StateElement::tag);
    writeState (element);
    PresetFiles::write (file, element);
    return true;
}

bool Zutriax_freeAudioProcessor::savePresetAs (juce::File chosen)
{
    if (chosen == juce::File())
        return false;
    if (! chosen.hasFileExtension (PresetFiles::extension))
        chosen = juce::File (chosen.getFullPathName() + PresetFiles::extension);

    currentPresetPath = chosen.getFullPathName();
    currentPresetFolder = chosen.getParentDirectory().getFullPathName();
    presetName = chosen.getFileNameWithoutExtension();

    juce::XmlElement element (StateElement::tag);
    writeState (element);
    return PresetFiles::write (chosen, element);
}

juce::File Zutriax_freeAudioProcessor::getSaveAsStartFolder() const
{
    return juce::File (currentPresetFolder.isNotEmpty() ? currentPresetFolder : getPresetFolderLocation());
}

void Zutriax_freeAudioProcessor::initPreset()
{
    resetToDefaults();
    presetName = "init*";
    storeSnapshotDefaults();
    snapshotIndex = 0;
    for (int band = 0; band < ParamTable::numBands; ++band)
        applySlotOrder (band);
    currentPresetPath = {};
}

bool Zutriax_freeAudioProcessor::loadPreset (const juce::File& file)
{
    // A document of another kind is no preset: the sound, its name and the
    // current path stay, and stepping passes over it.
    auto element = PresetFiles::read (file);
    if (element == nullptr || ! element->hasTagName (StateElement::tag))
        return false;

    restoreState (*element);
    currentPresetPath = file.getFullPathName();
    return true;
}

PresetFiles::PresetList Zutriax_freeAudioProcessor::buildPresetList() const
{
    return PresetFiles::buildPresetList (juce::File (getPresetFolderLocation()));
}

bool Zutriax_freeAudioProcessor::stepPreset (bool next)
{
    return presetStepper.step (next, currentPresetPath, juce::File (getPresetFolderLocation()),
                               [this] (const juce::File& file) { return loadPreset (file); }) > 0;
}
