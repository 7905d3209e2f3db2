/*
 * Checks preset files end to end: saving a processor's state to a .zupreset file and loading it
 * into another processor, overwriting the current file, refusing a write that cannot complete,
 * building the sorted preset list with its folder menu, stepping through that list, and resetting
 * to the initial preset. Each test works in its own temporary folder. Processors are compared
 * through normalised parameter values, slot orders, the snapshot tree, and the preset name and
 * path they report after each call.
 */
#include "params/PresetFiles.h"
#include "params/StateElement.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace PresetFilesTestFile
{
namespace
{
// Gives a test a fresh folder. createTempFile only yields an unused path, the constructor turns it
// into a directory, and the destructor removes it with everything written inside, even when an
// assertion ends the test early.
struct TempFolder
{
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
    juce::File folder = juce::File::createTempFile ("presets");
};

// Saves a preset whose only change from a fresh processor is the master output, so the list test
// can tell the files apart by that value. A failed ASSERT_TRUE here leaves only this helper; the
// calling test goes on and reports its own failures.
void writePreset (const juce::File& file, float masterOutput)
{
    Zutriax_freeAudioProcessor processor;
    processor.setParameterNormalised (ParamTable::masterOutput, masterOutput);
    ASSERT_TRUE (processor.savePresetAs (file));
}
} // namespace

TEST (PresetFiles, SaveAndLoadReproduceTheSound)
{
    TempFolder temp;
    Zutriax_freeAudioProcessor source;
    // Makes snapshot B live, which the load is expected to report as snapshotIndex 1.
    source.compareSwitch (true);
    // Spreads the parameters across the range so a load that mixes up indices shows; for example,
    // i = 2 gives 262 % 97 = 68, and 68 / 97 ≈ 0.701.
    for (int i = 0; i < ParamTable::numParams; ++i)
        source.setParameterNormalised (i, (float) ((i * 131) % 97) / 97.0f);
    source.slotOrder[1] = 32145;

    // Typed without the extension: it is added, and the file name becomes the preset name.
    ASSERT_TRUE (source.savePresetAs (temp.folder.getChildFile ("Warm Bass")));
    const auto file = temp.folder.getChildFile ("Warm Bass.zupreset");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (source.presetName.toString(), "Warm Bass");
    EXPECT_EQ (source.currentPresetPath, file.getFullPathName());
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    // A separate processor means every value checked must come from the file, and each parameter
    // must match exactly rather than within a tolerance.
    Zutriax_freeAudioProcessor loaded;
    ASSERT_TRUE (loaded.loadPreset (file));
    for (int i = 0; i < ParamTable::numParams; ++i)
        EXPECT_EQ (loaded.getNormalisedValue (i), source.getNormalisedValue (i)) << ParamTable::idOf (i);
    EXPECT_EQ ((int) loaded.slotOrder[1].getValue(), 32145);
    EXPECT_EQ ((int) loaded.snapshotIndex.getValue(), 1);
    EXPECT_TRUE (loaded.snapshotTree.isEquivalentTo (source.snapshotTree));

    // The name inside wins over a renamed file.
    ASSERT_TRUE (file.moveFileTo (temp.folder.getChildFile ("renamed.zupreset")));
    Zutriax_freeAudioProcessor again;
    ASSERT_TRUE (again.loadPreset (temp.folder.getChildFile ("renamed.zupreset")));
    EXPECT_EQ (again.presetName.toString(), "Warm Bass");
}

TEST (PresetFiles, SaveReplacesTheFileWithoutLosingItOnFailure)
{
    TempFolder temp;
    const auto file = temp.folder.getChildFile ("a.zupreset");
    Zutriax_freeAudioProcessor processor;
    // Once savePresetAs has set the current path, savePreset writes to that same file without
    // asking, and reading the raw XML shows the new pan.
    ASSERT_TRUE (processor.savePresetAs (file));
    processor.setParameterNormalised (ParamTable::masterPan, 0.1f);
    ASSERT_TRUE (processor.savePreset());
    EXPECT_NEAR (PresetFiles::read (file)->getDoubleAttribute ("master_pan"), 0.1, 1e-6);
    // The folder holds a single entry afterwards, so the overwrite left no temporary or backup
    // file beside the preset.
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    // A write that cannot complete (the target is a folder with content)
    // reports failure and keeps what was there.
    const auto blocked = temp.folder.getChildFile ("b.zupreset");
    blocked.createDirectory();
    blocked.getChildFile ("keep.txt").replaceWithText ("precious");
    // An empty state element is enough here, because the target path is a directory and the write
    // must fail whatever it holds.
    EXPECT_FALSE (PresetFiles::write (blocked, juce::XmlElement (StateElement::tag)));
    EXPECT_EQ (blocked.getChildFile ("keep.txt").loadFileAsString(), "precious");
    // findFiles counts only files directly in the folder, so the directory b.zupreset and the
    // keep.txt inside it are not counted; the one file is a.zupreset.
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 1); // no temporary left behind

    // Without a current file, Save asks for one instead.
    Zutriax_freeAudioProcessor fresh;
    EXPECT_FALSE (fresh.savePreset());
}

TEST (PresetFiles, ListAndStepping)
{
    TempFolder temp;
    const auto first = temp.folder.getChildFile ("A");
    const auto second = temp.folder.getChildFile ("B");
    // Written out of order: the list is sorted by name, numbers by their value.
    writePreset (second.getChildFile ("nested/3.zupreset"), 0.3f);
    // Folder A is never created by the test, so these saves succeeding show that savePresetAs
    // creates missing parent folders.
    writePreset (first.getChildFile ("10.zupreset"), 0.1f);
    writePreset (first.getChildFile ("2.zupreset"), 0.2f);
    // A preset lying directly in the top folder and a .txt file are written so the list can be
    // seen to leave both out: five files yield three entries.
    writePreset (temp.folder.getChildFile ("root.zupreset"), 0.9f);
    first.getChildFile ("notes.txt").replaceWithText ("not a preset");

    const auto list = PresetFiles::buildPresetList (temp.folder);
    ASSERT_EQ (list.paths.size(), 3);
    // Numbers sort by value, so "2" comes before "10" in folder A, and A's entries come before the
    // one in B's nested folder.
    EXPECT_EQ (list.paths[0], first.getChildFile ("2.zupreset").getFullPathName());
    EXPECT_EQ (list.paths[1], first.getChildFile ("10.zupreset").getFullPathName());
    EXPECT_EQ (list.paths[2], second.getChildFile ("nested/3.zupreset").getFullPathName());

    // Steps follow the list and wrap around.
    Zutriax_freeAudioProcessor processor;
    processor.setPresetFolderLocation (temp.folder.getFullPathName());
    EXPECT_FALSE (processor.stepPreset (true)); // nothing loaded yet

    // Starting on the last entry, a forward step wraps to the first; a backward step from the
    // first wraps back to the last, and the next one reaches the middle entry.
    ASSERT_TRUE (processor.loadPreset (juce::File (list.paths[2])));
    ASSERT_TRUE (processor.stepPreset (true));
    EXPECT_EQ (processor.currentPresetPath, list.paths[0]);
    ASSERT_TRUE (processor.stepPreset (false));
    EXPECT_EQ (processor.currentPresetPath, list.paths[2]);
    ASSERT_TRUE (processor.stepPreset (false));
    EXPECT_EQ (processor.currentPresetPath, list.paths[1]);
    // Stepping loads the file, not just its path: the master output now equals the value stored in
    // A/10.zupreset, which was written as 0.1.
    EXPECT_NEAR (processor.getNormalisedValue (ParamTable::masterOutput),
                 PresetFiles::read (juce::File (list.paths[1]))->getDoubleAttribute ("master_output"), 1e-6);

    // The menu structure: two top folders, one holding a nested folder.
    ASSERT_EQ (list.folders.size(), 2u);
    // Counts presets through the menu tree, one nested level deep; the files give two in A and one
    // in B's nested folder, 2 + 1 = 3, matching the flat list.
    int presetsInMenus = 0;
    for (const auto& folder : list.folders)
    {
        presetsInMenus += folder.presetNumbers.size();
        for (const auto& nested : folder.subFolders)
            presetsInMenus += nested.presetNumbers.size();
    }
    EXPECT_EQ (presetsInMenus, 3);

    // A folder that does not exist yields an empty list rather than an error.
    EXPECT_TRUE (PresetFiles::buildPresetList (temp.folder.getChildFile ("missing")).paths.isEmpty());
}

TEST (PresetFiles, InitializeResetsSoundSnapshotsAndPath)
{
    TempFolder temp;
    Zutriax_freeAudioProcessor processor;
    // Moves the processor away from the initial state on every front: B live, a changed master
    // output, a reordered slot order, and a current file path set by the save.
    processor.compareSwitch (true);
    processor.setParameterNormalised (ParamTable::masterOutput, 0.9f);
    processor.slotOrder[0] = 54321;
    ASSERT_TRUE (processor.savePresetAs (temp.folder.getChildFile ("x.zupreset")));

    processor.initPreset();

    // Each parameter returns to its table default.
    for (int i = 0; i < ParamTable::numParams; ++i)
        EXPECT_FLOAT_EQ (processor.getParameterValue (i), ParamTable::defaultOf (i));
    EXPECT_EQ ((int) processor.snapshotIndex.getValue(), 0);
    // Both snapshots are reset with master output at 0.5, so the 0.9 stored while B was live is
    // gone too.
    for (const char* snapshot : { "snap_a", "snap_b" })
        EXPECT_FLOAT_EQ ((float) processor.snapshotTree.getChildWithName (snapshot).getProperty ("master_output"), 0.5f);
    EXPECT_EQ (processor.presetName.toString(), "init*");
    EXPECT_TRUE (processor.currentPresetPath.isEmpty());
    // The engine sees the reset slot order as well: slot 0 is back at position 0.
    EXPECT_EQ (processor.getEngine().getBandStage (0).getSlotPosition (0), 0);
    // With the path cleared there is nothing to step from, so stepping fails just as on a fresh
    // processor.
    EXPECT_FALSE (processor.stepPreset (true));
}

} // namespace PresetFilesTestFile
