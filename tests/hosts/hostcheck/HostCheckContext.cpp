/*
 * Makes instances of the plug-in under test for the checks and matches the host's parameters to
 * the renderer's table.
 */
#include "HostChecks.h"

std::unique_ptr<juce::AudioPluginInstance> HostCheckContext::createInstance (double sampleRate, int blockSize)
{
    juce::String error;
    auto instance = plugin.create (sampleRate, blockSize, error);
    if (! log.expect (instance != nullptr, "cannot create an instance at " + juce::String (sampleRate) + " Hz: " + error))
        return nullptr;

    // A wrong channel count is logged as a failure, but the instance is still returned and the
    // calling check goes on.
    log.expect (instance->getTotalNumInputChannels() == 2 && instance->getTotalNumOutputChannels() == 2,
                "instance is " + juce::String (instance->getTotalNumInputChannels()) + " in / "
                    + juce::String (instance->getTotalNumOutputChannels()) + " out, expected 2 / 2");
    return instance;
}

std::vector<juce::AudioProcessorParameter*> HostCheckContext::tableParameters (juce::AudioPluginInstance& instance) const
{
    const auto& parameters = instance.getParameters();
    // One slot per table row, so the result is indexed like reference and like indexOf's answer.
    std::vector<juce::AudioProcessorParameter*> found (reference.size(), nullptr);
    for (size_t i = 0; i < reference.size(); ++i)
    {
        if (plugin.getFormat() == PluginUnderTest::Format::vst3)
        {
            found[i] = i < (size_t) parameters.size() ? parameters[(int) i] : nullptr;
            continue;
        }
        // Matching the colon too keeps an ID from matching a longer ID that ends with it; if
        // several URIs still match, the last wins.
        const auto uriEnd = ":" + juce::String (reference[i].id);
        for (auto* parameter : parameters)
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
                if (hosted->getParameterID().endsWith (uriEnd))
                    found[i] = parameter;
    }
    return found;
}
