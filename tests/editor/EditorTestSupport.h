#pragma once

#include "editor/NamedComponentBounds.h"
#include "editor/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>
#include <memory>

// A processor whose settings live in a scratch folder, and its editor. The
// editor is never put on the desktop: there is no display in CI.
struct EditorFixture
{
    EditorFixture()
    {
        settingsFolder.createDirectory();
        processor->setSettingsFolderForTesting (settingsFolder);
        loadSettings();   // no file yet: written with the defaults
    }

    ~EditorFixture()
    {
        editor.reset();
        processor.reset();
        settingsFolder.deleteRecursively();
    }

    // Reads the (scratch) settings file as a freshly created processor would.
    void loadSettings() { processor->load(); }

    void writeSettings (int width, int height)
    {
        processor->getSettingsFile().replaceWithText (
            "<ZUTRIAXFREE presetLocation=\"" + settingsFolder.getFullPathName() + "\" window_width=\""
            + juce::String (width) + "\" window_height=\"" + juce::String (height) + "\"/>");
        loadSettings();
    }

    Zutriax_freeAudioProcessorEditor& openEditor()
    {
        editor.reset();
        editor = std::make_unique<Zutriax_freeAudioProcessorEditor> (*processor);
        return *editor;
    }

    std::unique_ptr<juce::XmlElement> settingsFile() const
    {
        return juce::XmlDocument::parse (processor->getSettingsFile());
    }

    juce::File settingsFolder = juce::File::createTempFile ("editor-settings");
    std::unique_ptr<Zutriax_freeAudioProcessor> processor = std::make_unique<Zutriax_freeAudioProcessor>();
    std::unique_ptr<Zutriax_freeAudioProcessorEditor> editor;
};

struct ExpectedBounds
{
    const char* key;
    int x, y, width, height;
};

inline void expectBounds (const juce::Component& root, std::initializer_list<ExpectedBounds> table, int width)
{
    const auto entries = NamedComponentBounds::collect (root);
    for (const auto& expected : table)
    {
        const auto found = NamedComponentBounds::find (entries, expected.key);
        ASSERT_TRUE (found.has_value()) << expected.key << " at width " << width;
        EXPECT_EQ (*found, juce::Rectangle<int> (expected.x, expected.y, expected.width, expected.height))
            << expected.key << " at width " << width;
    }
}
