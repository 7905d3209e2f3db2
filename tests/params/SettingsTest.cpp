/*
 * Checks the plugin's settings file. The cases are: defaults written on first start; window sizes
 * read back, or replaced when missing or zero; unknown attributes kept; changes written as they
 * are made; an unreadable file set aside as .bad; and a fuzz run of damaged files that must still
 * leave a parseable file and a non-zero width. Each case points a PluginSettingState at its own
 * temporary folder before the first load.
 */
#include "params/PluginSettingState.h"

#include <gtest/gtest.h>

namespace SettingsTestFile
{
namespace
{
// Members initialise in declaration order, so folder has its path before the constructor body
// hands it to settings. The directory itself is made by the first load, or by tests that write a
// file first.
struct SettingsFixture
{
    SettingsFixture() { settings.setSettingsFolderForTesting (folder); }
    ~SettingsFixture() { folder.deleteRecursively(); }

    // Parses whatever is on disk now, so checks see what the settings code actually wrote rather
    // than its in-memory values; nullptr means the file is missing or not XML.
    std::unique_ptr<juce::XmlElement> file() const { return juce::XmlDocument::parse (settings.getSettingsFile()); }

    juce::File folder = juce::File::createTempFile ("settings");
    PluginSettingState settings;
};
} // namespace

TEST (Settings, FirstStartWritesTheDefaults)
{
    SettingsFixture f;
    f.settings.load();

    auto element = f.file();
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getTagName(), "ZUTRIAXFREE");
    EXPECT_EQ (element->getStringAttribute ("presetLocation"), PluginSettingState::getDefaultPresetFolder().getFullPathName());
    // A first start writes the default window size of 943 by 272.
    EXPECT_EQ (element->getIntAttribute ("window_width"), 943);
    EXPECT_EQ (element->getIntAttribute ("window_height"), 272);
    EXPECT_EQ (f.settings.getPresetFolderLocation(), PluginSettingState::getDefaultPresetFolder().getFullPathName());
}

TEST (Settings, RememberedSizeMissingSizeAndUnknownAttributes)
{
    struct Case { const char* xml; int width, height; };
    // The second case shows width and height fall back together: a zero width sends the height 10
    // back to 272 as well. The third case shows missing sizes take the defaults, and in all three
    // the unknown extra attribute and presetLocation survive.
    const Case cases[] = {
        { R"(<ZUTRIAXFREE presetLocation="/p" window_width="1179" window_height="340" extra="kept"/>)", 1179, 340 },
        { R"(<ZUTRIAXFREE presetLocation="/p" window_width="0" window_height="10" extra="kept"/>)", 943, 272 },
        { R"(<ZUTRIAXFREE presetLocation="/p" extra="kept"/>)", 943, 272 },
    };
    for (const auto& c : cases)
    {
        SettingsFixture f;
        f.folder.createDirectory();
        f.settings.getSettingsFile().replaceWithText (c.xml);
        f.settings.load();

        EXPECT_EQ (f.settings.getWindowWidth(), c.width) << c.xml;
        EXPECT_EQ (f.settings.getWindowHeight(), c.height) << c.xml;
        auto element = f.file();
        // Load rewrites the file, so a corrected width is on disk as well as in memory.
        EXPECT_EQ (element->getIntAttribute ("window_width"), c.width) << c.xml;
        EXPECT_EQ (element->getStringAttribute ("extra"), "kept") << c.xml;
        EXPECT_EQ (element->getStringAttribute ("presetLocation"), "/p") << c.xml;
    }
}

TEST (Settings, ChangesAreWrittenAndOthersKept)
{
    SettingsFixture f;
    f.settings.load();
    f.settings.setPresetFolderLocation ("/somewhere/else");
    // Setters write the file at once; nothing calls save before the file is read back.
    f.settings.setWindowSize (1000, 288);

    auto element = f.file();
    EXPECT_EQ (element->getStringAttribute ("presetLocation"), "/somewhere/else");
    EXPECT_EQ (element->getIntAttribute ("window_width"), 1000);
    EXPECT_EQ (element->getIntAttribute ("window_height"), 288);

    // A deleted file comes back with the defaults at the next save.
    f.settings.getSettingsFile().deleteFile();
    f.settings.save();
    // After the file is deleted, save resets the in-memory location too, not just the file, so
    // "/somewhere/else" is lost.
    EXPECT_EQ (f.settings.getPresetFolderLocation(), PluginSettingState::getDefaultPresetFolder().getFullPathName());
}

// An unreadable file is kept beside the new one, not silently lost.
TEST (Settings, UnreadableFileIsKeptAsBad)
{
    SettingsFixture f;
    f.folder.createDirectory();
    f.settings.getSettingsFile().replaceWithText ("\x01\x02 not xml <<<");
    f.settings.load();

    EXPECT_EQ (f.settings.getWindowWidth(), 943);
    ASSERT_NE (f.file(), nullptr);
    // The set-aside copy sits in the same folder under the settings name with .bad added, and
    // holds the original bytes unchanged.
    const auto bad = f.folder.getChildFile ("ZU-TRIAX_free.settings.bad");
    ASSERT_TRUE (bad.existsAsFile());
    EXPECT_EQ (bad.loadFileAsString(), "\x01\x02 not xml <<<");
}

TEST (Settings, MutatedFilesNeverCrashAndAlwaysGiveAUsableSize)
{
    const juce::String valid = R"(<?xml version="1.0" encoding="UTF-8"?>)"
                               R"(<ZUTRIAXFREE presetLocation="/p" window_width="1179" window_height="340"/>)";
    // The fixed seed 17 makes every run apply the same 1000 mutations, so a failure can be
    // reproduced from the text it prints.
    juce::Random random (17);
    for (int round = 0; round < 1000; ++round)
    {
        auto text = valid;
        // Each round makes one to six edits; each edit inserts a junk token at a random position
        // and drops zero to two characters after it, for example a stray quote, a bracket, or a
        // negative or oversized number.
        for (int edits = random.nextInt (6) + 1; --edits >= 0;)
        {
            const int at = random.nextInt (text.length() + 1);
            const char* junk[] = { "\"", "<", ">", "-5", "99999999999", "&", "=", "\xc3", " " };
            text = text.substring (0, at) + junk[random.nextInt (9)] + text.substring (at + random.nextInt (3));
        }

        SettingsFixture f;
        f.folder.createDirectory();
        f.settings.getSettingsFile().replaceWithText (text);
        f.settings.load();
        // Whatever the damage, load must leave a file that parses and a width other than zero.
        ASSERT_NE (f.file(), nullptr) << text;
        ASSERT_NE (f.settings.getWindowWidth(), 0) << text;
    }
}

} // namespace SettingsTestFile
