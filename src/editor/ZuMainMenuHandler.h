#pragma once

#include "editor/lookandfeel/MenuLookAndFeels.h"
#include "params/PresetFiles.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <memory>

// Builds and shows the header's two menus: the main menu under "Menu" and
// the preset browser under the preset name. It keeps the list of the last
// browse, so a chosen number can be turned back into a file, and the maker's
// web links. Executing a choice is the editor's job.
class ZuMainMenuHandler
{
public:
    enum MenuResult
    {
        saveResult = 100000001,
        saveAsResult = 100000002,
        initializeResult = 100000003,
        setPresetFolderResult = 100000006,
        openPresetFolderResult = 100000007,
        visitWebSiteResult = 100000008,
        manualPageResult = 100000009,
        bugReportResult = 100000010,
        aboutResult = 100000013,
        resetWindowSizeResult = 100000014
    };

    ZuMainMenuHandler();
    virtual ~ZuMainMenuHandler();

    // "Open Preset Folder" is only offered when a preset folder is set.
    static juce::PopupMenu buildMainMenu (bool hasPresetFolder);

    // Sub-menus per folder, items numbered by their 1-based list position.
    static juce::PopupMenu buildPresetMenu (const PresetFiles::PresetList& list);

    // The result arrives on the message thread, 0 when dismissed.
    void showMainMenu (juce::Component& menuButton, int editorWidth, int editorHeight,
                       bool hasPresetFolder, std::function<void (int)> onResult);

    // Rebuilds the list from the folder first, so new files show up at once.
    // The menu opens inside the plug-in window, not as a desktop window of its
    // own: some hosts hide plug-in popups behind their windows.
    void showPresetBrowser (juce::Component& presetButton, int editorWidth, int editorHeight,
                            const juce::File& presetFolder, std::function<void (int)> onResult);

    void rebuildPresetList (const juce::File& presetFolder);
    const PresetFiles::PresetList& getPresetList() const noexcept { return presetList; }

    // The file of browser number n, or none when n is outside the list or the
    // entry is no longer an existing file.
    juce::File presetFileFor (int number) const;

    // "<" / ">": rebuilds the list and loads the previous or next preset that
    // loads, passing over files that do not. Returns its number; 0 for none.
    int stepToPreset (bool next, const juce::String& currentPresetPath, const juce::File& presetFolder,
                      const PresetFiles::Stepper::Loader& load);

    void setWebAddresses (const juce::String& webSite, const juce::String& manual, const juce::String& contact);
    juce::URL getWebSiteUrl() const { return webSiteLink->getURL(); }
    juce::URL getManualUrl() const { return manualLink->getURL(); }
    juce::URL getContactUrl() const { return contactLink->getURL(); }

    int getLastBrowseResult() const noexcept { return lastBrowseResult; }

protected:
    void openWebSite() { webSiteLink->triggerClick(); }
    void openManualPage() { manualLink->triggerClick(); }
    void openContactPage() { contactLink->triggerClick(); }

    ZuCLAF_PopupMenu popupMenuLaf;

private:
    PresetFiles::PresetList presetList;
    PresetFiles::Stepper presetStepper;
    int lastBrowseResult = 0;
    std::shared_ptr<bool> aliveToken = std::make_shared<bool> (true);

    // Never shown: the menu clicks them, and they open the default browser.
    // Built with their address rather than given one later: JUCE's URL
    // assignment copies an empty block through memcpy with a null pointer.
    std::unique_ptr<juce::HyperlinkButton> webSiteLink, manualLink, contactLink;

    JUCE_DECLARE_NON_COPYABLE (ZuMainMenuHandler)
};
