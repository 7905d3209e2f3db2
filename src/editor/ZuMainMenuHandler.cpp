/*
 * Builds the header's popup menus, from fixed items and from the scanned preset list, and shows
 * them asynchronously. Both show methods pass the chosen number to the caller's callback only
 * while the handler's alive token still exists. A menu that outlives the handler therefore reports
 * nothing. The preset browser first rescans the folder into presetList, and presetFileFor later
 * turns a chosen number back into a file through that same list, so a number only means something
 * against the scan it was built from. The web links are hidden hyperlink buttons created from the
 * default addresses.
 */
#include "editor/ZuMainMenuHandler.h"
#include "params/PluginSettingState.h"

ZuMainMenuHandler::ZuMainMenuHandler()
{
    // The popup look-and-feel gets its own colours for the menu and combo-box parts, and both show
    // methods attach it to every menu they open.
    popupMenuLaf.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xFFFFFFFF));
    popupMenuLaf.setColour (juce::PopupMenu::textColourId, juce::Colour (0xFF040404));
    popupMenuLaf.setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xFF121212));
    popupMenuLaf.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xFF141414));
    popupMenuLaf.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xFFEEEEEE));
    popupMenuLaf.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xFF9F9F9F));
    popupMenuLaf.setColour (juce::ComboBox::textColourId, juce::Colour (0xFF363636));
    popupMenuLaf.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xFF454545));
    popupMenuLaf.setColour (juce::ComboBox::buttonColourId, juce::Colour (0xFFCCCCCC));

    setWebAddresses (PluginSettingState::defaultWebSiteUrl,
                     PluginSettingState::defaultManualUrl,
                     PluginSettingState::defaultContactUrl);
}

// Open menus draw with our look-and-feel, so they must close before it goes.
ZuMainMenuHandler::~ZuMainMenuHandler()
{
    juce::PopupMenu::dismissAllActiveMenus();
}

juce::PopupMenu ZuMainMenuHandler::buildMainMenu (bool hasPresetFolder)
{
    juce::PopupMenu menu;
    // Item IDs are the MenuResult values, and the callback receives one of them as its result.
    menu.addItem (saveResult, "Save");
    menu.addItem (saveAsResult, "Save as...");
    menu.addSeparator();
    menu.addItem (initializeResult, "Initialize");
    menu.addSeparator();
    menu.addItem (setPresetFolderResult, "Set Preset Folder Location");
    // Without a folder, openPresetFolderResult never appears, so that ID cannot come back.
    if (hasPresetFolder)
        menu.addItem (openPresetFolderResult, "Open Preset Folder");
    menu.addSeparator();
    menu.addItem (resetWindowSizeResult, "Reset Window Size");
    menu.addSeparator();
    menu.addItem (visitWebSiteResult, "Visit Zuvane");
    menu.addItem (manualPageResult, "Go to Manual Page");
    menu.addItem (bugReportResult, "Bug Report");
    menu.addSeparator();
    menu.addItem (aboutResult, "About");
    return menu;
}

namespace
{
juce::PopupMenu buildFolderMenu (const PresetFiles::Folder& folder, const juce::StringArray& paths)
{
    // Recurses through the folder tree. Each preset number n becomes an item with ID n, labelled
    // with the file name of paths[n - 1] without its extension, so number 3 for a file named
    // Warm.xml shows as Warm. Each sub-folder becomes a nested sub-menu.
    juce::PopupMenu menu;
    for (const int number : folder.presetNumbers)
        menu.addItem (number, juce::File (paths[number - 1]).getFileNameWithoutExtension());
    for (const auto& sub : folder.subFolders)
        menu.addSubMenu (sub.name, buildFolderMenu (sub, paths));
    return menu;
}
} // namespace

juce::PopupMenu ZuMainMenuHandler::buildPresetMenu (const PresetFiles::PresetList& list)
{
    juce::PopupMenu menu;
    // Items come only from folders, and each top-level folder becomes one sub-menu.
    for (const auto& folder : list.folders)
        menu.addSubMenu (folder.name, buildFolderMenu (folder, list.paths));
    return menu;
}

void ZuMainMenuHandler::showMainMenu (juce::Component& menuButton, int editorWidth, int editorHeight,
                                      bool hasPresetFolder, std::function<void (int)> onResult)
{
    auto menu = buildMainMenu (hasPresetFolder);
    menu.setLookAndFeel (&popupMenuLaf);
    // Sizes follow the editor: an 800 by 500 editor gives menus at least 184 pixels wide, with
    // items 40 pixels high.
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withTargetComponent (&menuButton)
                            .withMinimumWidth ((int) (0.23f * (float) editorWidth))
                            .withStandardItemHeight ((int) (0.08f * (float) editorHeight))
                            .withMaximumNumColumns (16),
                        [alive = std::weak_ptr<bool> (aliveToken), onResult = std::move (onResult)] (int result)
                        {
                            // The weak pointer expires when the handler and its aliveToken are
                            // destroyed, so a late result is dropped.
                            if (! alive.expired())
                                onResult (result);
                        });
}

void ZuMainMenuHandler::showPresetBrowser (juce::Component& presetButton, int editorWidth, int editorHeight,
                                           const juce::File& presetFolder, std::function<void (int)> onResult)
{
    // Rescanning before building makes the numbers in this menu match presetList when the result
    // comes back.
    rebuildPresetList (presetFolder);
    auto menu = buildPresetMenu (presetList);
    menu.setLookAndFeel (&popupMenuLaf);
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withTargetComponent (&presetButton)
                            .withParentComponent (presetButton.getTopLevelComponent())
                            .withMinimumWidth ((int) (0.2f * (float) editorWidth))
                            .withStandardItemHeight ((int) (0.08f * (float) editorHeight))
                            .withMaximumNumColumns (8),
                        [this, alive = std::weak_ptr<bool> (aliveToken), onResult = std::move (onResult)] (int result)
                        {
                            // A menu closed by the editor going away reports after we are gone.
                            if (alive.expired())
                                return;
                            // The result is stored before the callback runs, so
                            // getLastBrowseResult already returns this choice inside onResult. A
                            // dismissal stores 0.
                            lastBrowseResult = result;
                            onResult (result);
                        });
}

void ZuMainMenuHandler::rebuildPresetList (const juce::File& presetFolder)
{
    presetList = PresetFiles::buildPresetList (presetFolder);
}

juce::File ZuMainMenuHandler::presetFileFor (int number) const
{
    // Numbers are 1-based positions in the last scan. 0, which a dismissed menu returns, and any
    // number past the end both give an empty File.
    if (number < 1 || number > presetList.paths.size())
        return {};
    const juce::File file (presetList.paths[number - 1]);
    // A file removed since the scan also gives an empty File.
    return file.existsAsFile() ? file : juce::File();
}

int ZuMainMenuHandler::stepToPreset (bool next, const juce::String& currentPresetPath, const juce::File& presetFolder,
                                     const PresetFiles::Stepper::Loader& load)
{
    rebuildPresetList (presetFolder);
    // The rescan also replaces presetList, so browser numbers from before this call may point at
    // different files afterwards.
    return presetStepper.step (next, currentPresetPath, presetFolder, load);
}

void ZuMainMenuHandler::setWebAddresses (const juce::String& webSite, const juce::String& manual, const juce::String& contact)
{
    // Each call replaces all three buttons. The constructor makes this call, so the getters and
    // open methods, which dereference the buttons, always find one.
    webSiteLink = std::make_unique<juce::HyperlinkButton> (juce::String(), juce::URL (webSite));
    manualLink = std::make_unique<juce::HyperlinkButton> (juce::String(), juce::URL (manual));
    contactLink = std::make_unique<juce::HyperlinkButton> (juce::String(), juce::URL (contact));
}
