/*
 * Runs the plug-in window: it builds the content panel over the processor's parameter tree, keeps
 * resizing within fixed limits and dispatches header clicks by component ID. Preset loads from the
 * browser, the menu and the step arrows all pass through requestPresetLoad or stepPreset. These
 * only record the request and defer it to handleAsyncUpdate, which closes presetLoadReady until a
 * 250 ms one-shot timer reopens it. Three timers share timerCallback. Solo and mute clicks write
 * each other's parameters, and writingCoupling guards against their echoes.
 */
#include "editor/PluginEditor.h"
#include "editor/EditorGeometry.h"
#include "plugin/PluginProcessor.h"

namespace
{
// Indexed by band: prefix plus "_solo" or "_mute" is both a button ID and a parameter ID, and the
// bare prefix is the band's order label name.
const char* const bandPrefixes[] = { "lowband", "midband", "highband" };

// The band a band panel's ID or order label belongs to, or -1.
int bandOf (const juce::String& idOrName, const juce::String& suffix)
{
    for (int band = 0; band < ZuTRIAX_GuiMain::numBands; ++band)
        if (idOrName == juce::String (bandPrefixes[band]) + suffix)
            return band;
    return -1;
}
} // namespace

Zutriax_freeAudioProcessorEditor::Zutriax_freeAudioProcessorEditor (Zutriax_freeAudioProcessor& p)
    : juce::AudioProcessorEditor (p), pluginProcessor (&p)
{
    tooltipWindow.setLookAndFeel (&mainLaf);
    mainLaf.setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0xFF000000));
    mainLaf.setColour (juce::TooltipWindow::outlineColourId, juce::Colour (0xFFAAAAAA));
    mainLaf.setColour (juce::TooltipWindow::textColourId, juce::Colour (0xFFDDDDDD));

    // Menus and alert windows are not our children; they find the style here.
    mainLaf.makeDesktopDefault();
    // These colours still reach menus and alerts because the desktop default is this same object.
    mainLaf.setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0xFF222222));
    mainLaf.setColour (juce::AlertWindow::textColourId, juce::Colour (0xCCCCCCCC));
    mainLaf.setColour (juce::AlertWindow::outlineColourId, juce::Colour (0xFF707070));
    mainLaf.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF303030));
    mainLaf.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFFCCCCCC));
    mainLaf.setColour (juce::TextButton::textColourOffId, juce::Colour (0xFF9F9F9F));
    mainLaf.setColour (juce::TextButton::textColourOnId, juce::Colour (0xFF121212));

    // Copying a juce::Value refers to the same underlying value, so the panels and the processor
    // share each band's slot order.
    const std::array<juce::Value, ZuTRIAX_GuiMain::numBands> slotOrders { p.slotOrder[0], p.slotOrder[1], p.slotOrder[2] };
    content = std::make_unique<ZuTRIAX_GuiMain> (p.ZuParamBase::getParameterTree(), this, this, slotOrders,
                                                 p.presetName, p.snapshotIndex);
    addAndMakeVisible (*content);

    // The settings bring a remembered size within these same limits.
    static_assert ((int) (designWidth * 0.4f) == PluginSettingState::minimumWindowWidth
                   && (int) (designWidth * 8.0f) == PluginSettingState::maximumWindowWidth
                   && (int) designWidth == PluginSettingState::designWindowWidth
                   && (int) designHeight == PluginSettingState::designWindowHeight);
    // From the 1179 by 340 design size: width 471 to 9432, height 136 to 2720.
    constrainer.setSizeLimits ((int) (designWidth * 0.4f), (int) (designHeight * 0.4f),
                               (int) (designWidth * 8.0f), (int) (designHeight * 8.0f));
    // A ratio of 1179/340, about 3.47, ties the height to the width.
    constrainer.setFixedAspectRatio ((double) designWidth / (double) designHeight);
    resizer = std::make_unique<juce::ResizableCornerComponent> (this, &constrainer);
    addAndMakeVisible (*resizer);
    // Hosts that resize the window themselves get the same limits.
    setResizable (true, false);
    setConstrainer (&constrainer);

    setWebAddresses (p.getWebSiteUrl(), p.getManualUrl(), p.getContactUrl());

    // The meters refresh every 80 ms; the slot-order timer fires once, because timerCallback stops
    // it.
    startTimer (meterTimer, meterIntervalMs);
    startTimer (slotOrderTimer, slotOrderDelayMs);

    // Opens at the size the processor stored, which resized() keeps up to date.
    setSize (p.getWindowWidth(), p.getWindowHeight());
}

Zutriax_freeAudioProcessorEditor::~Zutriax_freeAudioProcessorEditor()
{
    // Menus, timers and pending async work are ended first, so none of them calls back into
    // members being destroyed.
    juce::PopupMenu::dismissAllActiveMenus();
    for (int id : { meterTimer, slotOrderTimer, presetLoadGuardTimer })
        stopTimer (id);
    cancelPendingUpdate();

    // Children are destroyed here, while mainLaf and the tooltip window still exist.
    resizer.reset();
    content.reset();
    tooltipWindow.setLookAndFeel (nullptr);
    // Another instance's editor may have made its own style the default since.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &mainLaf)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

void Zutriax_freeAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFFFFFFFF));
}

void Zutriax_freeAudioProcessorEditor::resized()
{
    content->setBounds (getLocalBounds());
    // The grip is 2 % of the width: 23.58 at the design width, before EditorGeometry::nearest.
    const int corner = EditorGeometry::nearest (0.02f * (float) getWidth());
    resizer->setBounds (getWidth() - corner, getHeight() - corner, corner, corner);

    // The height follows the width through the fixed ratio, so the width
    // alone says whether the size changed.
    if (getWidth() > 0 && getWidth() != pluginProcessor->getWindowWidth())
        pluginProcessor->setWindowSize (getWidth(), getHeight());
}

void Zutriax_freeAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    // Header buttons are told apart by their exact ID; band buttons are matched through bandOf by
    // prefix and suffix.
    const auto id = button->getComponentID();

    if (id == "menu")
    {
        // The callback holds SafePointers because the menu may finish after the editor or the
        // button is gone; the button is reset even when nothing was chosen (result 0).
        showMainMenu (*button, getWidth(), getHeight(), pluginProcessor->getPresetFolderLocation().isNotEmpty(),
                      [safeThis = SafePointer (this), safeButton = SafePointer (button)] (int result)
                      {
                          if (safeThis != nullptr && result > 0)
                              safeThis->executeMenuResult (result);
                          if (safeButton != nullptr)
                              safeButton->setState (juce::Button::buttonNormal);
                      });
    }
    else if (id == "preset")
    {
        // Without a preset folder there is nothing to browse, so the click is ignored.
        if (pluginProcessor->getPresetFolderLocation().isNotEmpty())
            browsePresets();
    }
    else if (id == "preset_left" || id == "preset_right")
    {
        stepPreset (id == "preset_right");
    }
    else if (id == "undo")
    {
        if (pluginProcessor->getUndoManager().canUndo())
            pluginProcessor->getUndoManager().undo();
    }
    else if (id == "redo")
    {
        if (pluginProcessor->getUndoManager().canRedo())
            pluginProcessor->getUndoManager().redo();
    }
    else if (id == "comparebutton")
    {
        compareClicked();
    }
    else if (id == "snapshot_copypaste")
    {
        pluginProcessor->copyActiveSnapshot();
    }
    else if (const int band = bandOf (id, "_solo"); band >= 0)
    {
        soloClicked (band, button->getToggleState());
    }
    else if (const int mutedBand = bandOf (id, "_mute"); mutedBand >= 0)
    {
        muteClicked (mutedBand, button->getToggleState());
    }
}

void Zutriax_freeAudioProcessorEditor::compareClicked()
{
    auto& compare = content->getCompareButton();
    // The toggle has already changed, so its state names the target: on means switch to B.
    const bool toB = compare.getToggleState();

    // A state is being written or was just restored: switching now would mix
    // the two, so the click is taken back.
    if (pluginProcessor->stateBusy.load())
    {
        // dontSendNotification keeps the revert from arriving here again as a click.
        compare.setToggleState (! toB, juce::dontSendNotification);
        return;
    }

    pluginProcessor->compareSwitch (toB);
    // Index 0 is A and 1 is B; the copy button's text is refreshed after the index is set.
    pluginProcessor->snapshotIndex = toB ? 1 : 0;
    content->updateCopyButtonText();
    pluginProcessor->startSlotResend (Zutriax_freeAudioProcessor::compareResendMs);
}

// A soloed band silences the others through their mutes; the band's own solo
// parameter follows its button. The band buttons follow these writes through
// their attachments and report them back as clicks; those echoes are ignored,
// or switching the solo from one band to another would unmute everything.
void Zutriax_freeAudioProcessorEditor::soloClicked (int band, bool turnedOn)
{
    // An echo of a coupling write returns here while writingCoupling is set.
    if (writingCoupling)
        return;
    // ScopedValueSetter clears the flag on every return path.
    const juce::ScopedValueSetter<bool> writing (writingCoupling, true);

    juce::StringArray others;
    for (int other = 0; other < ZuTRIAX_GuiMain::numBands; ++other)
        if (other != band)
            others.add (bandPrefixes[other]);

    if (turnedOn)
    {
        // Soloing the mid band: midband_mute goes to 0, lowband_solo and highband_solo go to 0,
        // then lowband_mute and highband_mute go to 1.
        setParameterNormalised (juce::String (bandPrefixes[band]) + "_mute", 0.0f);
        for (const auto& other : others)
            setParameterNormalised (other + "_solo", 0.0f);
        for (const auto& other : others)
            setParameterNormalised (other + "_mute", 1.0f);
    }
    else
    {
        // Turning a solo off unmutes the other bands, including any that were muted by hand before
        // the solo.
        for (const auto& other : others)
            setParameterNormalised (other + "_mute", 0.0f);
    }
}

void Zutriax_freeAudioProcessorEditor::muteClicked (int band, bool turnedOn)
{
    // Only turning a mute on acts, by clearing that band's solo; unmuting writes nothing.
    if (writingCoupling || ! turnedOn)
        return;
    const juce::ScopedValueSetter<bool> writing (writingCoupling, true);
    setParameterNormalised (juce::String (bandPrefixes[band]) + "_solo", 0.0f);
}

void Zutriax_freeAudioProcessorEditor::setParameterNormalised (const juce::String& id, float value)
{
    // Unknown IDs are skipped. The gesture calls wrap the write so the host records it as one user
    // change.
    if (auto* parameter = pluginProcessor->ZuParamBase::getParameterTree().getParameter (id))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (value);
        parameter->endChangeGesture();
    }
}

void Zutriax_freeAudioProcessorEditor::labelTextChanged (juce::Label* label)
{
    // Only labels named with a bare band prefix carry a slot order; non-numeric text gives code 0.
    const int band = bandOf (label->getName(), {});
    if (band < 0)
        return;
    pluginProcessor->slotOrder[band] = label->getText().getIntValue();
    pluginProcessor->applySlotOrder (band);
}

void Zutriax_freeAudioProcessorEditor::timerCallback (int timerId)
{
    switch (timerId)
    {
        case meterTimer:
        {
            // Eight levels: two per band at indices 0 to 5, then two for the master at 6 and 7.
            float levels[8] {};
            pluginProcessor->getMeterLevels (levels);
            for (int band = 0; band < ZuTRIAX_GuiMain::numBands; ++band)
                content->getBandPanel (band).setMeterLevels (levels[2 * band], levels[2 * band + 1]);
            content->getMasterPanel().setMeterLevels (levels[6], levels[7]);
            break;
        }
        case slotOrderTimer:
            // Stopping first makes this a one-shot, run 100 ms after the editor opened.
            stopTimer (slotOrderTimer);
            sendSlotOrderCodesToBandPanels();
            break;
        case presetLoadGuardTimer:
            // Ends the guard begun in handleAsyncUpdate, so loads and steps are accepted again.
            stopTimer (presetLoadGuardTimer);
            presetLoadReady = true;
            break;
        default:
            break;
    }
}

void Zutriax_freeAudioProcessorEditor::sendSlotOrderCodesToBandPanels()
{
    for (int band = 0; band < ZuTRIAX_GuiMain::numBands; ++band)
        content->getBandPanel (band).setSlotOrderCode ((int) pluginProcessor->slotOrder[band].getValue());
}

void Zutriax_freeAudioProcessorEditor::browsePresets()
{
    showPresetBrowser (content->getPresetButton(), getWidth(), getHeight(),
                       juce::File (pluginProcessor->getPresetFolderLocation()),
                       [safeThis = SafePointer (this)] (int result)
                       {
                           // The browser can return after the editor has closed.
                           if (safeThis == nullptr)
                               return;
                           if (result > 0)
                               safeThis->requestPresetLoad (result);
                           juce::Component::unfocusAllComponents();
                       });
}

// The step is made when the load is, so that a file that does not load is
// passed over rather than retried on every click.
void Zutriax_freeAudioProcessorEditor::stepPreset (bool next)
{
    // A step needs a current preset to step from, and is ignored during the guard.
    if (! presetLoadReady || pluginProcessor->currentPresetPath.isEmpty())
        return;
    // A step replaces a pending numbered load, because handleAsyncUpdate prefers the number.
    pendingPresetNumber = -1;
    pendingStep = next ? 1 : -1;
    triggerAsyncUpdate();
}

void Zutriax_freeAudioProcessorEditor::requestPresetLoad (int presetNumber)
{
    if (! presetLoadReady)
        return;
    // Likewise, a numbered load cancels a pending step.
    pendingStep = 0;
    pendingPresetNumber = presetNumber;
    triggerAsyncUpdate();
}

void Zutriax_freeAudioProcessorEditor::handleAsyncUpdate()
{
    // The guard closes before the load, so requests arriving during the load are refused. Example:
    // clicks at 0, 100 and 300 ms load at 0 and 300 ms, while the 100 ms click falls inside the
    // 250 ms guard.
    presetLoadReady = false;
    if (pendingPresetNumber != -1)
        loadPresetNumber (pendingPresetNumber);
    else if (pendingStep != 0)
        stepToPreset (pendingStep > 0, pluginProcessor->currentPresetPath,
                      juce::File (pluginProcessor->getPresetFolderLocation()),
                      [processor = pluginProcessor] (const juce::File& file) { return processor->loadPreset (file); });
    pendingPresetNumber = -1;
    pendingStep = 0;
    startTimer (presetLoadGuardTimer, presetLoadGuardMs);
}

// A file that does not parse leaves the sound and the current path as they were.
void Zutriax_freeAudioProcessorEditor::loadPresetNumber (int presetNumber)
{
    const auto file = presetFileFor (presetNumber);
    // Nothing is loaded when presetFileFor returns a default File.
    if (file != juce::File())
        pluginProcessor->loadPreset (file);
}

void Zutriax_freeAudioProcessorEditor::executeMenuResult (int result)
{
    switch (result)
    {
        case saveResult:
            // A failed plain save falls back to the Save As dialog.
            if (! pluginProcessor->savePreset())
                openSaveAsDialog();
            break;
        case saveAsResult:            openSaveAsDialog(); break;
        case initializeResult:
            pluginProcessor->initPreset();
            // The slot-order timer runs only once, so the codes are resent to the band panels
            // here.
            sendSlotOrderCodesToBandPanels();
            break;
        case setPresetFolderResult:   openPresetFolderChooser(); break;
        case openPresetFolderResult:
        {
            const juce::File folder (pluginProcessor->getPresetFolderLocation());
            // The folder opens in the system's file browser only when a path is set and is still a
            // directory.
            if (pluginProcessor->getPresetFolderLocation().isNotEmpty() && folder.isDirectory())
                folder.startAsProcess();
            break;
        }
        case resetWindowSizeResult:   resetWindowSize(); break;
        case visitWebSiteResult:      openWebSite(); break;
        case manualPageResult:        openManualPage(); break;
        case bugReportResult:         openContactPage(); break;
        case aboutResult:             showAboutBox(); break;
        default:
            // Numbers above the named results are presets from the menu's list; 0 or less loads
            // nothing.
            if (result > 0)
                requestPresetLoad (result);
            break;
    }
}

void Zutriax_freeAudioProcessorEditor::resetWindowSize()
{
    // resized() stores it, so the next editor opens at this size too.
    setSize (PluginSettingState::defaultWindowWidth, PluginSettingState::defaultWindowHeight);
}

void Zutriax_freeAudioProcessorEditor::openSaveAsDialog()
{
    // The member keeps the chooser alive while its async dialog is open, and a new dialog replaces
    // the old one.
    fileChooser = std::make_unique<juce::FileChooser> ("save preset as...", pluginProcessor->getSaveAsStartFolder(),
                                                       "*" + PresetFiles::extension);
    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              [safeThis = SafePointer (this)] (const juce::FileChooser& chooser)
                              {
                                  const auto chosen = chooser.getResult();
                                  // A default File means the dialog was cancelled.
                                  if (safeThis != nullptr && chosen != juce::File())
                                      safeThis->pluginProcessor->savePresetAs (chosen);
                              });
}

void Zutriax_freeAudioProcessorEditor::openPresetFolderChooser()
{
    // Starts in the parent of the current preset folder.
    fileChooser = std::make_unique<juce::FileChooser> ("Select Preset Folder of ZU-TRIAX_free",
                                                       juce::File (pluginProcessor->getPresetFolderLocation()).getParentDirectory(),
                                                       juce::String());
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                              [safeThis = SafePointer (this)] (const juce::FileChooser& chooser)
                              {
                                  const auto chosen = chooser.getResult();
                                  if (safeThis != nullptr && chosen != juce::File())
                                      safeThis->pluginProcessor->setPresetFolderLocation (chosen.getFullPathName());
                              });
}

void Zutriax_freeAudioProcessorEditor::showAboutBox()
{
    const juce::String message = "ZU-TRIAX_free " JucePlugin_VersionString " by Zuvane\n"
                                 "\n"
                                 "VST is a registered trademark of Steinberg Media Technologies GmbH.\n"
                                 "Audio Units is a trademark of Apple Inc.";
    // Asynchronous, with the editor as the associated component.
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, {}, message, "OK", this);
}
