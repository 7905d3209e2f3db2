// The per-user settings file, read when a plug-in instance starts.
#include "FuzzSession.h"
#include "params/PluginSettingState.h"
#include "params/XmlReading.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto folder = FuzzSession::scratchFolder();
    folder.getChildFile ("ZU-TRIAX_free.settings.bad").deleteFile();

    PluginSettingState settings;
    settings.setSettingsFolderForTesting (folder);
    if (! settings.getSettingsFile().replaceWithData (data, size))
        return 0;

    settings.load();

    // Whatever was there, the user is left with a settings file that reads,
    // through the loaders' own check as well as JUCE's reader.
    if (XmlReading::parseFile (settings.getSettingsFile()) == nullptr
        || juce::XmlDocument::parse (settings.getSettingsFile()) == nullptr)
    {
        std::fprintf (stderr, "settings unusable after loading this input\n");
        std::abort();
    }

    // And with a window size the editor can open at.
    const int width = settings.getWindowWidth();
    if (width < PluginSettingState::minimumWindowWidth || width > PluginSettingState::maximumWindowWidth
        || settings.getWindowHeight() != PluginSettingState::windowHeightFor (width))
    {
        std::fprintf (stderr, "window size %d x %d after loading this input\n", width, settings.getWindowHeight());
        std::abort();
    }
    return 0;
}
