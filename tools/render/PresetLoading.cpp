#include "PresetLoading.h"
#include "plugin/PluginProcessor.h"

namespace PresetLoading
{
RenderStatus checkReadable (const juce::File& presetFile)
{
    const auto name = presetFile.getFullPathName();
    if (! presetFile.existsAsFile())
        return RenderStatus::fileProblem ("preset file not found: " + name);
    if (! juce::FileInputStream (presetFile).openedOk())
        return RenderStatus::fileProblem ("cannot read preset file: " + name);
    return RenderStatus::ok();
}

RenderStatus apply (Zutriax_freeAudioProcessor& processor, const juce::File& presetFile)
{
    // The plug-in cannot read its preset format yet; failing keeps a render
    // from silently ignoring the preset the user asked for.
    juce::ignoreUnused (processor, presetFile);
    return RenderStatus::fileProblem ("preset files are not supported yet");
}
} // namespace PresetLoading
