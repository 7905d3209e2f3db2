#include "params/PluginSettingState.h"
#include "params/StateElement.h"
#include "params/XmlReading.h"

PluginSettingState::PluginSettingState() = default;

juce::File PluginSettingState::getSettingsFolder() const
{
    if (settingsFolderOverride != juce::File())
        return settingsFolderOverride;
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Zuvane");
}

juce::File PluginSettingState::getDefaultPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Zuvane/ZU-TRIAX_free");
}

// A file that exists but does not parse is kept beside the new one as
// ".bad", so that whatever was in it is not lost, and the defaults apply.
std::unique_ptr<juce::XmlElement> PluginSettingState::readSettingsElement()
{
    const auto file = getSettingsFile();
    if (! file.existsAsFile())
        return nullptr;

    auto element = XmlReading::parseFile (file);
    if (element == nullptr)
        file.moveFileTo (file.withFileExtension ("settings.bad"));
    return element;
}

void PluginSettingState::writeNewSettingsFile()
{
    juce::XmlElement element (StateElement::tag);
    element.setAttribute ("presetLocation", getDefaultPresetFolder().getFullPathName());
    element.setAttribute ("window_width", defaultWindowWidth);
    element.setAttribute ("window_height", defaultWindowHeight);
    writeWebAddresses (element);
    element.writeTo (getSettingsFile());
    presetFolderLocation = getDefaultPresetFolder().getFullPathName();
}

void PluginSettingState::load()
{
    const auto folder = getSettingsFolder();
    if (folder.getFullPathName().isNotEmpty() && ! folder.isDirectory())
        folder.createDirectory();

    auto element = readSettingsElement();
    if (element == nullptr)
    {
        // A size read from another file before must not outlive it.
        writeNewSettingsFile();
        windowWidth = defaultWindowWidth;
        windowHeight = defaultWindowHeight;
        return;
    }

    presetFolderLocation = element->getStringAttribute ("presetLocation");
    readWebAddresses (*element);

    // Read as a number, so that text too long for an int cannot wrap into a
    // size; anything but a positive width is no remembered size.
    const double rememberedWidth = XmlReading::readNumber (element->getStringAttribute ("window_width"));
    int width = 0, height = 0;
    if (rememberedWidth > 0.0)
    {
        width = (int) juce::jlimit ((double) minimumWindowWidth, (double) maximumWindowWidth, rememberedWidth);
        height = windowHeightFor (width);
    }
    else
    {
        width = defaultWindowWidth;
        height = defaultWindowHeight;
        element->setAttribute ("window_width", width);
        element->setAttribute ("window_height", height);
        element->writeTo (getSettingsFile());
    }

    if (width != windowWidth)
    {
        windowWidth = width;
        windowHeight = height;
        save();
    }
}

int PluginSettingState::windowHeightFor (int width)
{
    return juce::roundToInt ((double) width * designWindowHeight / designWindowWidth);
}

void PluginSettingState::save()
{
    const auto folder = getSettingsFolder();
    if (! folder.isDirectory())
        folder.createDirectory();

    auto element = readSettingsElement();
    if (element == nullptr)
    {
        writeNewSettingsFile();
        return;
    }

    // Updated in place, so attributes we do not know survive.
    element->setAttribute ("presetLocation", getPresetFolderLocation());
    element->setAttribute ("window_width", windowWidth);
    element->setAttribute ("window_height", windowHeight);
    writeWebAddresses (*element);
    element->writeTo (getSettingsFile());
}

void PluginSettingState::setWindowSize (int width, int height)
{
    if (width == windowWidth)
        return;
    windowWidth = width;
    windowHeight = height;
    save();
}

void PluginSettingState::setPresetFolderLocation (const juce::String& fullPath)
{
    presetFolderLocation = fullPath;
    save();
}

void PluginSettingState::readWebAddresses (const juce::XmlElement& element)
{
    webSiteUrl = element.getStringAttribute ("webSiteUrl", defaultWebSiteUrl);
    manualUrl = element.getStringAttribute ("manualUrl", defaultManualUrl);
    contactUrl = element.getStringAttribute ("contactUrl", defaultContactUrl);
}

// Addresses already in the file win: someone may have edited them by hand.
void PluginSettingState::writeWebAddresses (juce::XmlElement& element) const
{
    const std::pair<const char*, const juce::String*> entries[] = {
        { "webSiteUrl", &webSiteUrl }, { "manualUrl", &manualUrl }, { "contactUrl", &contactUrl }
    };
    for (const auto& [name, value] : entries)
        if (! element.hasAttribute (name))
            element.setAttribute (name, *value);
}
