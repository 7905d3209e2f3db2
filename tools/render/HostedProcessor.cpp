#include "HostedProcessor.h"
#include "MessageThread.h"
#include "PresetLoading.h"
#include "plugin/PluginProcessor.h"

HostedProcessor::HostedProcessor()
{
    MessageThread::call ([this] { processor = std::make_unique<Zutriax_freeAudioProcessor>(); });
}

HostedProcessor::~HostedProcessor()
{
    MessageThread::call ([this]
    {
        processor->releaseResources();
        processor.reset();
    });
}

RenderStatus HostedProcessor::configure (int inputChannels, const juce::File& preset,
                                         const std::vector<RenderOptions::ParameterSetting>& settings)
{
    auto status = RenderStatus::ok();
    MessageThread::call ([&]
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (inputChannels == 1 ? juce::AudioChannelSet::mono()
                                                  : juce::AudioChannelSet::stereo());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        if (! processor->setBusesLayout (layout))
        {
            status = RenderStatus::fileProblem ("the plug-in does not accept a "
                                                + juce::String (inputChannels) + "-channel input");
            return;
        }

        if (preset != juce::File())
        {
            status = PresetLoading::apply (*processor, preset);
            if (status.failed())
                return;
        }

        for (const auto& setting : settings)
            processor->setParameterNormalised (setting.index, setting.value / ParamTable::endOf (setting.index));
    });

    if (! status.failed())
        MessageThread::settle (settleMilliseconds);
    return status;
}

RenderStatus HostedProcessor::savePreset (const juce::File& presetFile)
{
    auto status = RenderStatus::ok();
    MessageThread::call ([&] { status = PresetLoading::save (*processor, presetFile); });
    return status;
}

void HostedProcessor::prepare (double sampleRate, int maxBlockSize)
{
    MessageThread::call ([&]
    {
        processor->setRateAndBufferSizeDetails (sampleRate, maxBlockSize);
        processor->prepareToPlay (sampleRate, maxBlockSize);
    });
}

void HostedProcessor::process (juce::AudioBuffer<float>& buffer)
{
    processor->processBlock (buffer, noMidi);
}
