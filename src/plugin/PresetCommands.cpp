#include "params/FactoryPresets.h"
#include "params/FactoryPrograms.h"
#include "params/StateElement.h"
#include "plugin/PluginProcessor.h"

void Zutriax_freeAudioProcessor::writeState (juce::XmlElement& element)
{
    // A save inside a restore's busy window (hosts often read the state back
    // straight after setting it) must not end that window early.
    const bool busyBefore = stateBusy.exchange (true);
    StateElement::write (element, *this, presetName.toString());
    stateBusy.store (busyBefore);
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

int Zutriax_freeAudioProcessor::getNumPrograms()
{
    return 1 + (int) FactoryPrograms::all().size();
}

const juce::String Zutriax_freeAudioProcessor::getProgramName (int index)
{
    if (index == 0)
        return "Init";
    const auto& bank = FactoryPrograms::all();
    if (index < 0 || index > (int) bank.size())
        return {};
    const auto& program = bank[(size_t) index - 1];
    // VST2 hosts keep 24 characters of a program's name, which would cut
    // many a "Category: Name" mid-word; there the names stand alone, still
    // listed in category order.
    if (wrapperType == wrapperType_VST)
        return program.name;
    return FactoryPrograms::displayName (program);
}

// Hosts re-select the current program after loading a session, and some
// select program 0 when they create the plug-in; neither may replace the
// sound, so choosing the program that is current, or any program while a
// state is being restored, only records the choice. Hosts may choose from
// the audio thread, where nothing is loaded: the poll timer does it.
void Zutriax_freeAudioProcessor::setCurrentProgram (int index)
{
    if (index < 0 || index >= getNumPrograms() || index == currentProgram.load())
        return;
    if (stateBusy.load())
    {
        currentProgram.store (index);
        return;
    }
    if (juce::MessageManager::existsAndIsCurrentThread())
        loadProgram (index);
    else
        requestedProgram.store (index);
}

bool Zutriax_freeAudioProcessor::loadProgram (int index)
{
    if (index == 0)
    {
        initPreset();
    }
    else
    {
        const auto& bank = FactoryPrograms::all();
        if (index < 0 || index > (int) bank.size())
            return false;
        const auto& program = bank[(size_t) index - 1];
        const auto element = FactoryPrograms::parse (program);
        if (element == nullptr || ! element->hasTagName (StateElement::tag))
            return false;

        // Its own undo step: what came before is recorded and closed first
        // (the tree records changes on a timer of its own).
        treeState->copyState();
        undoManager.beginNewTransaction();
        restoreState (*element);
        // The installed copy, when there is one, so "<" and ">" step on from it.
        const auto installed = juce::File (getPresetFolderLocation()).getChildFile (FactoryPresets::folderName)
                                    .getChildFile (program.relativePath);
        currentPresetPath = installed.existsAsFile() ? installed.getFullPathName() : juce::String();
    }
    currentProgram.store (index);
    updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true));
    return true;
}
