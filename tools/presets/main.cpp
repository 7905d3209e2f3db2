// zutriax-install-presets BANK: copies the presets under BANK into the
// "Factory" folder of the plug-in's preset folder (the one its settings file
// names, or the default one), skipping every file that is already there.

#include "params/FactoryPresets.h"
#include "params/PluginSettingState.h"

#include <iostream>

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: zutriax-install-presets BANK_FOLDER" << std::endl;
        return 1;
    }

    const auto bank = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    if (! bank.isDirectory())
    {
        std::cerr << "zutriax-install-presets: no such folder: " << bank.getFullPathName() << std::endl;
        return 1;
    }

    // Read exactly as the plug-in reads it, so the presets land where its browser looks;
    // like the plug-in's first start, this writes a settings file when there is none.
    PluginSettingState settings;
    settings.load();
    auto location = settings.getPresetFolderLocation();
    if (location.isEmpty())
    {
        location = PluginSettingState::getDefaultPresetFolder().getFullPathName();
        std::cout << "The settings file names no preset folder; choose " << location
                  << " with \"Set Preset Folder Location\" to see these presets." << std::endl;
    }

    const auto result = FactoryPresets::installMissing (bank, juce::File (location));
    const auto factory = juce::File (location).getChildFile (FactoryPresets::folderName);
    std::cout << "Factory presets in " << factory.getFullPathName() << ": " << result.copied << " copied, "
              << result.kept << " already there and left as they are" << std::endl;
    for (const auto& failure : result.failures)
        std::cerr << "zutriax-install-presets: cannot write " << failure << std::endl;
    return result.failures.isEmpty() ? 0 : 2;
}
