#include "editor/EditorTestSupport.h"

namespace MainMenuTestFile
{
namespace
{
// Records the save dialog instead of opening one: there is no display here.
struct DialogRecordingEditor : Zutriax_freeAudioProcessorEditor
{
    using Zutriax_freeAudioProcessorEditor::Zutriax_freeAudioProcessorEditor;
    void openSaveAsDialog() override { ++saveDialogs; }
    int saveDialogs = 0;
};

std::vector<std::pair<int, juce::String>> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<std::pair<int, juce::String>> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            items.emplace_back (it.getItem().itemID, it.getItem().text);
    return items;
}

// A preset folder with a bank of two presets that differ in one knob.
struct PresetBank
{
    explicit PresetBank (EditorFixture& f)
    {
        auto& processor = *f.processor;
        processor.setPresetFolderLocation (folder.getFullPathName());
        processor.setParameterNormalised (ParamTable::masterOutput, 0.3f);
        processor.savePresetAs (folder.getChildFile ("Bank/First.zupreset"));
        processor.setParameterNormalised (ParamTable::masterOutput, 0.7f);
        processor.savePresetAs (folder.getChildFile ("Bank/Second.zupreset"));
        processor.initPreset();
    }
    ~PresetBank() { folder.deleteRecursively(); }

    juce::File folder = juce::File::createTempFile ("presets");
};

// Waits for a choice or step to be loaded and for the guard after it to
// pass, however long the load took on a busy machine.
void settle (const Zutriax_freeAudioProcessorEditor& editor)
{
    ASSERT_TRUE (pumpMessagesUntil ([&] { return editor.isPresetLoadSettled(); }));
}
} // namespace

TEST (MainMenu, ItemsAndResultNumbers)
{
    const std::vector<std::pair<int, juce::String>> expected {
        { 100000001, "Save" }, { 100000002, "Save as..." }, { 100000003, "Initialize" },
        { 100000006, "Set Preset Folder Location" }, { 100000007, "Open Preset Folder" },
        { 100000014, "Reset Window Size" }, { 100000008, "Visit Zuvane" }, { 100000009, "Go to Manual Page" },
        { 100000010, "Bug Report" }, { 100000013, "About" }
    };
    EXPECT_EQ (itemsOf (ZuMainMenuHandler::buildMainMenu (true)), expected);

    auto withoutFolder = expected;
    withoutFolder.erase (withoutFolder.begin() + 4);
    EXPECT_EQ (itemsOf (ZuMainMenuHandler::buildMainMenu (false)), withoutFolder);
}

// Initialize names the sound "init*" and forgets the file, so Save asks for one.
TEST (MainMenu, InitializeThenSaveAsksForAFile)
{
    EditorFixture f;
    PresetBank bank (f);
    f.processor->loadPreset (bank.folder.getChildFile ("Bank/First.zupreset"));
    DialogRecordingEditor editor (*f.processor);

    editor.executeMenuResult (ZuMainMenuHandler::saveResult);
    EXPECT_EQ (editor.saveDialogs, 0);

    editor.executeMenuResult (ZuMainMenuHandler::initializeResult);
    pumpMessages (30);
    EXPECT_EQ (editor.getContent().getPresetNameLabel().getText(), "init*");
    EXPECT_TRUE (f.processor->currentPresetPath.isEmpty());

    editor.executeMenuResult (ZuMainMenuHandler::saveResult);
    EXPECT_EQ (editor.saveDialogs, 1);
    editor.executeMenuResult (ZuMainMenuHandler::saveAsResult);
    EXPECT_EQ (editor.saveDialogs, 2);
}

TEST (MainMenu, PresetChoicesWithin250msLoadOnlyTheFirst)
{
    EditorFixture f;
    PresetBank bank (f);
    auto& editor = f.openEditor();
    editor.rebuildPresetList (bank.folder);
    const auto& paths = editor.getPresetList().paths;
    ASSERT_EQ (paths.size(), 2);

    editor.executeMenuResult (1);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return f.processor->currentPresetPath == paths[0]; }));
    editor.executeMenuResult (2);
    pumpMessages (30);
    EXPECT_EQ (f.processor->currentPresetPath, paths[0]);

    settle (editor);
    editor.executeMenuResult (2);
    settle (editor);
    EXPECT_EQ (f.processor->currentPresetPath, paths[1]);
    EXPECT_EQ (f.processor->presetName.toString(), juce::File (paths[1]).getFileNameWithoutExtension());
}

// "<" and ">" walk the list with wrap-around through the same guarded loading.
TEST (MainMenu, StepButtonsLoadNeighbours)
{
    EditorFixture f;
    PresetBank bank (f);
    auto& editor = f.openEditor();
    juce::TextButton next, previous;
    next.setComponentID ("preset_right");
    previous.setComponentID ("preset_left");

    editor.buttonClicked (&next);   // no current preset: nothing to step from
    settle (editor);
    EXPECT_TRUE (f.processor->currentPresetPath.isEmpty());

    editor.rebuildPresetList (bank.folder);
    const auto paths = editor.getPresetList().paths;
    f.processor->loadPreset (juce::File (paths[0]));
    editor.buttonClicked (&next);
    settle (editor);
    EXPECT_EQ (f.processor->currentPresetPath, paths[1]);
    editor.buttonClicked (&next);
    settle (editor);
    EXPECT_EQ (f.processor->currentPresetPath, paths[0]);
    editor.buttonClicked (&previous);
    settle (editor);
    EXPECT_EQ (f.processor->currentPresetPath, paths[1]);
}

// A file in the list that does not load (no XML, or XML of another kind) is
// passed over, in either direction, instead of being retried on every click;
// the header names the preset that is live.
TEST (MainMenu, StepButtonsPassOverFilesThatDoNotLoad)
{
    EditorFixture f;
    PresetBank bank (f);
    bank.folder.getChildFile ("Bank/Broken.zupreset").replaceWithText ("not a preset");
    bank.folder.getChildFile ("Bank/Foreign.zupreset").replaceWithText ("<?xml version=\"1.0\"?><OTHER presetName=\"Foreign\"/>");
    auto& editor = f.openEditor();
    juce::TextButton next, previous;
    next.setComponentID ("preset_right");
    previous.setComponentID ("preset_left");

    // Two presets that load among four files: from either one, both
    // directions lead to the other, whatever order the folder lists them in.
    const auto first = bank.folder.getChildFile ("Bank/First.zupreset"), second = bank.folder.getChildFile ("Bank/Second.zupreset");
    ASSERT_TRUE (f.processor->loadPreset (first));
    for (auto* button : { &next, &next, &previous, &previous, &next })
    {
        const auto expected = f.processor->currentPresetPath == first.getFullPathName() ? second : first;
        editor.buttonClicked (button);
        settle (editor);
        EXPECT_EQ (f.processor->currentPresetPath, expected.getFullPathName()) << button->getComponentID();
        EXPECT_EQ (editor.getContent().getPresetNameLabel().getText(), expected.getFileNameWithoutExtension());
        EXPECT_FLOAT_EQ (f.processor->getNormalisedValue (ParamTable::masterOutput), expected == first ? 0.3f : 0.7f);
    }

    // When nothing in the list loads any more, a step changes nothing.
    first.replaceWithText ("not a preset");
    second.replaceWithText ("not a preset");
    const auto live = f.processor->currentPresetPath;
    const auto liveName = f.processor->presetName.toString();
    const float liveOutput = f.processor->getNormalisedValue (ParamTable::masterOutput);
    for (auto* button : { &next, &previous })
    {
        editor.buttonClicked (button);
        settle (editor);
        EXPECT_EQ (f.processor->currentPresetPath, live);
        EXPECT_EQ (editor.getContent().getPresetNameLabel().getText(), liveName);
        EXPECT_EQ (f.processor->getNormalisedValue (ParamTable::masterOutput), liveOutput);
    }
}

TEST (MainMenu, BrowserListsSubfoldersOnly)
{
    const auto folder = juce::File::createTempFile ("browser");
    folder.getChildFile ("Loose.zupreset").create();
    folder.getChildFile ("Other.zupreset").create();

    ZuMainMenuHandler handler;
    handler.rebuildPresetList (folder);
    EXPECT_EQ (ZuMainMenuHandler::buildPresetMenu (handler.getPresetList()).getNumItems(), 0);
    EXPECT_EQ (handler.presetFileFor (1), juce::File());

    folder.getChildFile ("Bank/Kept.zupreset").create();
    handler.rebuildPresetList (folder);
    const auto menu = ZuMainMenuHandler::buildPresetMenu (handler.getPresetList());
    ASSERT_EQ (menu.getNumItems(), 1);
    juce::PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().text, "Bank");
    ASSERT_NE (it.getItem().subMenu, nullptr);
    EXPECT_EQ (itemsOf (*it.getItem().subMenu), (std::vector<std::pair<int, juce::String>> { { 1, "Kept" } }));
    EXPECT_EQ (handler.presetFileFor (1), folder.getChildFile ("Bank/Kept.zupreset"));
    EXPECT_EQ (handler.presetFileFor (2), juce::File());

    // A listed file that has gone since the browse loads nothing.
    folder.getChildFile ("Bank/Kept.zupreset").deleteFile();
    EXPECT_EQ (handler.presetFileFor (1), juce::File());
    folder.deleteRecursively();
}

TEST (MainMenu, WebAddressesComeFromTheSettingsAndSurviveRewrites)
{
    EditorFixture f;
    EXPECT_EQ (f.openEditor().getWebSiteUrl().toString (false), "https://www.zuvane.example/");

    auto element = f.settingsFile();
    element->setAttribute ("manualUrl", "https://docs.zuvane.example/triax");
    element->writeTo (f.processor->getSettingsFile());
    f.loadSettings();
    f.processor->setWindowSize (1000, 288);   // rewrites the file

    EXPECT_EQ (f.settingsFile()->getStringAttribute ("manualUrl"), "https://docs.zuvane.example/triax");
    EXPECT_EQ (f.settingsFile()->getStringAttribute ("contactUrl"), "https://www.zuvane.example/contact");
    auto& editor = f.openEditor();
    EXPECT_EQ (editor.getManualUrl().toString (false), "https://docs.zuvane.example/triax");
    EXPECT_EQ (editor.getContactUrl().toString (false), "https://www.zuvane.example/contact");
}

} // namespace MainMenuTestFile
