#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Per-user settings shared by every instance: the preset folder and the
// editor's window size, kept in a small XML file in the user's
// application-data folder ("Zuvane/ZU-TRIAX_free.settings"; ~/.config on
// Linux). Message thread only.
class PluginSettingState
{
public:
    static constexpr int defaultWindowWidth = 943;   // 80 % of the 1179 x 340 design size
    static constexpr int defaultWindowHeight = 272;

    PluginSettingState();
    virtual ~PluginSettingState() = default;

    void load();
    void save();

    void setWindowSize (int width, int height);
    int getWindowWidth() const noexcept { return windowWidth; }
    int getWindowHeight() const noexcept { return windowHeight; }

    juce::String getPresetFolderLocation() const { return presetFolderLocation.toString(); }
    void setPresetFolderLocation (const juce::String& fullPath);

    juce::Value presetFolderLocation { juce::var (juce::String()) };

    // Where the file and the default preset folder live; a different folder
    // can be given for tests.
    juce::File getSettingsFolder() const;
    juce::File getSettingsFile() const { return getSettingsFolder().getChildFile ("ZU-TRIAX_free.settings"); }
    static juce::File getDefaultPresetFolder();
    void setSettingsFolderForTesting (const juce::File& folder) { settingsFolderOverride = folder; }

private:
    std::unique_ptr<juce::XmlElement> readSettingsElement();
    void writeNewSettingsFile();

    int windowWidth = defaultWindowWidth;
    int windowHeight = defaultWindowHeight;
    juce::File settingsFolderOverride;
};
