/*
 * Tests FactoryPresets::installMissing, which copies preset files from a bank folder into a
 * "Factory" folder under the presets folder, keeping the bank's subfolders. Folders gives each
 * test a temporary tree that is removed at the end, and put writes a file after creating its
 * parent folder. The tests check the result's copied, kept and failure counts, that files already
 * present are never overwritten, that non-preset files are skipped, and that
 * PresetFiles::buildPresetList sees the installed tree.
 */
#include "params/FactoryPresets.h"
#include "params/PresetFiles.h"

#include <gtest/gtest.h>

namespace FactoryPresetsTestFile
{
namespace
{
// createTempFile only picks an unused name, so the constructor has to create root as a folder;
// bank and presets are plain paths below it until put creates them.
struct Folders
{
    Folders() { root.createDirectory(); }
    ~Folders() { root.deleteRecursively(); }

    juce::File root = juce::File::createTempFile ("factory");
    juce::File bank = root.getChildFile ("bank");
    juce::File presets = root.getChildFile ("presets");
    juce::File factory = presets.getChildFile ("Factory");
};

void put (const juce::File& file, const juce::String& text)
{
    // A fatal assertion inside this void helper only returns from put, so the calling test keeps
    // running after a failed write.
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (file.replaceWithText (text));
}
} // namespace

TEST (FactoryPresets, InstallCopiesWhatIsMissingAndLeavesTheUsersFilesAlone)
{
    Folders f;
    put (f.bank.getChildFile ("Mixing/Tight Low End.zupreset"), "factory 1");
    put (f.bank.getChildFile ("Mixing/Wide Airy Top.zupreset"), "factory 2");
    put (f.bank.getChildFile ("Creative/Deep/Robot Voice.zupreset"), "factory 3");
    put (f.bank.getChildFile ("Mixing/notes.txt"), "not a preset");

    // The user already has a file where one would go, and one of their own beside it.
    const auto sameName = f.factory.getChildFile ("Mixing/Tight Low End.zupreset");
    const auto ownPreset = f.factory.getChildFile ("Mixing/My Tweak.zupreset");
    put (sameName, "mine");
    put (ownPreset, "mine too");

    auto result = FactoryPresets::installMissing (f.bank, f.presets);
    // The bank holds three presets; Tight Low End is already there and is kept, so two are copied;
    // notes.txt counts as neither.
    EXPECT_EQ (result.copied, 2);
    EXPECT_EQ (result.kept, 1);
    EXPECT_TRUE (result.failures.isEmpty());
    EXPECT_EQ (sameName.loadFileAsString(), "mine");
    EXPECT_EQ (ownPreset.loadFileAsString(), "mine too");
    EXPECT_EQ (f.factory.getChildFile ("Mixing/Wide Airy Top.zupreset").loadFileAsString(), "factory 2");
    EXPECT_EQ (f.factory.getChildFile ("Creative/Deep/Robot Voice.zupreset").loadFileAsString(), "factory 3");
    EXPECT_FALSE (f.factory.getChildFile ("Mixing/notes.txt").exists());

    // The browser shows them under "Factory", nested as in the bank.
    const auto list = PresetFiles::buildPresetList (f.presets);
    // Four paths: the three factory presets plus the user's own My Tweak.
    EXPECT_EQ (list.paths.size(), 4);
    ASSERT_EQ (list.folders.size(), 1u);
    EXPECT_EQ (list.folders[0].name, "Factory");

    // Installing again, after the user edited an installed preset, changes nothing.
    const auto installed = f.factory.getChildFile ("Mixing/Wide Airy Top.zupreset");
    put (installed, "edited");
    result = FactoryPresets::installMissing (f.bank, f.presets);
    EXPECT_EQ (result.copied, 0);
    // All three presets now exist, so all three count as kept, the edited one included.
    EXPECT_EQ (result.kept, 3);
    EXPECT_EQ (installed.loadFileAsString(), "edited");
}

TEST (FactoryPresets, WhatStandsInTheWayIsReportedAndKept)
{
    Folders f;
    put (f.bank.getChildFile ("Mixing/Tight Low End.zupreset"), "factory");
    put (f.bank.getChildFile ("Mastering/Gentle Glue.zupreset"), "factory");

    // A file of the user's where a folder would go, and a link to a file that is not there.
    put (f.factory.getChildFile ("Mixing"), "a file, not a folder");
    ASSERT_TRUE (f.factory.getChildFile ("Mastering").createDirectory().wasOk());
    const auto link = f.factory.getChildFile ("Mastering/Gentle Glue.zupreset");
    const auto pointedAt = f.root.getChildFile ("elsewhere.zupreset");
    ASSERT_TRUE (pointedAt.createSymbolicLink (link, false));

    const auto result = FactoryPresets::installMissing (f.bank, f.presets);
    // The Mixing file blocks Tight Low End, which becomes the one failure; the dangling link
    // counts as kept, and nothing is written through it, so its target still does not exist.
    EXPECT_EQ (result.copied, 0);
    EXPECT_EQ (result.kept, 1);
    ASSERT_EQ (result.failures.size(), 1);
    EXPECT_TRUE (result.failures[0].endsWith ("Tight Low End.zupreset"));
    EXPECT_EQ (f.factory.getChildFile ("Mixing").loadFileAsString(), "a file, not a folder");
    EXPECT_FALSE (pointedAt.exists());
}

} // namespace FactoryPresetsTestFile
