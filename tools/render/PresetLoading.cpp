#include "PresetLoading.h"
#include "params/PresetFiles.h"
#include "params/StateElement.h"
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
    // The plug-in itself ignores files that are not its presets; here the
    // user asked for this one, so say so instead of rendering without it.
    const auto element = PresetFiles::read (presetFile);
    if (element == nullptr || ! element->hasTagName (StateElement::tag))
        return RenderStatus::fileProblem ("not a ZU-TRIAX_free preset file: " + presetFile.getFullPathName());

    processor.loadPreset (presetFile);
    return RenderStatus::ok();
}

RenderStatus save (Zutriax_freeAudioProcessor& processor, const juce::File& presetFile)
{
    if (! processor.savePresetAs (presetFile))
        return RenderStatus::fileProblem ("cannot write preset file: " + presetFile.getFullPathName());
    return RenderStatus::ok();
}
} // namespace PresetLoading
