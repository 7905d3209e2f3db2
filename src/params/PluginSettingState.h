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

    // The editor's limits: 40 % to 800 % of its design size, at the design
    // ratio. A remembered size is brought within them when it is read: the
    // file is shared by every instance and may have been edited by hand, and
    // a window far beyond them is too large to draw.
    static constexpr int designWindowWidth = 1179;
    static constexpr int designWindowHeight = 340;
    static constexpr int minimumWindowWidth = 471;
    static constexpr int maximumWindowWidth = 9432;

    // The height the editor's fixed ratio gives a width.
    static int windowHeightFor (int width);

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

    // The maker's pages the main menu opens. Kept in the file so they can be
    // pointed elsewhere without a new build; missing entries fall back to these.
    static constexpr const char* defaultWebSiteUrl = "https://www.zuvane.example/";
    static constexpr const char* defaultManualUrl = "https://www.zuvane.example/manual";
    static constexpr const char* defaultContactUrl = "https://www.zuvane.example/contact";

    juce::String getWebSiteUrl() const { return webSiteUrl; }
    juce::String getManualUrl() const { return manualUrl; }
    juce::String getContactUrl() const { return contactUrl; }

    // Where the file and the default preset folder live; a different folder
    // can be given for tests.
    juce::File getSettingsFolder() const;
    juce::File getSettingsFile() const { return getSettingsFolder().getChildFile ("ZU-TRIAX_free.settings"); }
    static juce::File getDefaultPresetFolder();
    void setSettingsFolderForTesting (const juce::File& folder) { settingsFolderOverride = folder; }

private:
    std::unique_ptr<juce::XmlElement> readSettingsElement();
    void writeNewSettingsFile();
    void readWebAddresses (const juce::XmlElement& element);
    void writeWebAddresses (juce::XmlElement& element) const;

    int windowWidth = defaultWindowWidth;
    int windowHeight = defaultWindowHeight;
    juce::File settingsFolderOverride;
    juce::String webSiteUrl { defaultWebSiteUrl };
    juce::String manualUrl { defaultManualUrl };
    juce::String contactUrl { defaultContactUrl };
};
