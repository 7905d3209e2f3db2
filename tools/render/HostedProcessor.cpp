/*
 * Wraps the plug-in processor so the renderer drives it as a host would. Creation, bus layout,
 * preset, settings, preparation, preset saving and destruction go to the message thread through
 * MessageThread::call, while settle, process and automate run directly on the calling thread. A
 * caller configures, may set a tempo, prepares, then settles and processes blocks. Values arrive
 * in each parameter's own range and are normalised before they reach the processor. A change of a
 * band's effect type also resets that band's controls to the new type's defaults.
 */
#include "HostedProcessor.h"
#include "MessageThread.h"
#include "PresetLoading.h"
#include "bands/ZuTRIAX_FxSlotProcessor.h"
#include "editor/EffectTypeTables.h"
#include "plugin/PluginProcessor.h"

namespace
{
// True only for an effect-type slot: an index before the master section whose offset within its
// band block equals bandFxType.
bool isEffectType (int index)
{
    return index >= 0 && index < ParamTable::masterInput && index % ParamTable::paramsPerBand == ParamTable::bandFxType;
}

void setValue (Zutriax_freeAudioProcessor& processor, int index, float value)
{
    // Dividing by the parameter's end maps its own range onto 0 to 1, so a value of 5 on a
    // parameter ending at 10 is sent as 0.5.
    processor.setParameterNormalised (index, value / ParamTable::endOf (index));
}

// As the editor does when a type is chosen: the type, then its default knob
// and button positions. The type a band already has keeps its knobs as they are.
void chooseEffectType (Zutriax_freeAudioProcessor& processor, int typeIndex, float value)
{
    // Both the new value and the current one are reduced to a type, so two values that map to the
    // same type count as no change.
    const int type = ZuTRIAX_FxSlotProcessor::typeFromValue (value);
    const bool typeChanges = ZuTRIAX_FxSlotProcessor::typeFromValue (processor.getParameterValue (typeIndex)) != type;
    setValue (processor, typeIndex, value);
    if (! typeChanges)
        return;

    // Parameters are laid out band by band, paramsPerBand each, so the quotient gives the band and
    // bandKnob1 plus control reaches its controls in order.
    const int band = typeIndex / ParamTable::paramsPerBand;
    const auto& defaults = EffectTypeTables::defaultsOf (type);
    for (int control = 0; control < EffectCatalogue::numControls; ++control)
    {
        // Controls past the knobs are buttons, and their default snaps to 0 or 1, with any
        // positive default switching the button on.
        const bool isButton = control >= EffectCatalogue::numKnobs;
        const float position = defaults[(size_t) control];
        setValue (processor, ParamTable::bandIndex (band, ParamTable::bandKnob1 + control),
                  isButton ? (position > 0.0f ? 1.0f : 0.0f) : position);
    }
}
} // namespace

// Reports a fixed tempo, the way a host's transport does; nothing else of
// the position is read by the plug-in.
class HostedProcessor::TempoPlayHead final : public juce::AudioPlayHead
{
public:
    explicit TempoPlayHead (double tempo) : bpm (tempo) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        // Only the tempo is filled in; every other field of the position stays unset.
        PositionInfo position;
        position.setBpm (bpm);
        return position;
    }

private:
    const double bpm;
};

HostedProcessor::HostedProcessor()
{
    // The lambda runs on the message thread, but call waits for it to finish, so processor exists
    // once the constructor returns.
    MessageThread::call ([this] { processor = std::make_unique<Zutriax_freeAudioProcessor>(); });
}

HostedProcessor::~HostedProcessor()
{
    MessageThread::call ([this]
    {
        // Resources are released before the instance is destroyed, and both happen on the message
        // thread.
        processor->releaseResources();
        processor.reset();
    });
}

RenderStatus HostedProcessor::configure (int inputChannels, const juce::File& preset,
                                         const std::vector<RenderOptions::ParameterSetting>& settings)
{
    auto status = RenderStatus::ok();
    // The lambda captures status by reference and call waits for it, so status holds its outcome
    // afterwards. Each early return skips every later step.
    MessageThread::call ([&]
    {
        juce::AudioProcessor::BusesLayout layout;
        // Any channel count other than 1 asks for a stereo input; renderFile never passes more
        // than 2.
        layout.inputBuses.add (inputChannels == 1 ? juce::AudioChannelSet::mono()
                                                  : juce::AudioChannelSet::stereo());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        if (! processor->setBusesLayout (layout))
        {
            status = RenderStatus::fileProblem ("the plug-in does not accept a "
                                                + juce::String (inputChannels) + "-channel input");
            return;
        }

        // A default juce::File stands for no preset.
        if (preset != juce::File())
        {
            status = PresetLoading::apply (*processor, preset);
            if (status.failed())
                return;
        }

        // Types first, so a knob given before its type still lands after the type's defaults.
        for (const auto& setting : settings)
            if (isEffectType (setting.index))
                chooseEffectType (*processor, setting.index, setting.value);
        // This second pass runs after every type change, so explicit knob values override the
        // defaults that a type change has just set.
        for (const auto& setting : settings)
            if (! isEffectType (setting.index))
                setValue (*processor, setting.index, setting.value);

        processor->finishPendingRestore();
    });
    return status;
}

RenderStatus HostedProcessor::savePreset (const juce::File& presetFile)
{
    auto status = RenderStatus::ok();
    MessageThread::call ([&] { status = PresetLoading::save (*processor, presetFile); });
    return status;
}

void HostedProcessor::setTempo (double bpm)
{
    // A tempo of zero or below leaves no play head at all.
    playHead = bpm > 0.0 ? std::make_unique<TempoPlayHead> (bpm) : nullptr;
}

void HostedProcessor::prepare (double newSampleRate, int maxBlockSize)
{
    sampleRate = newSampleRate;
    MessageThread::call ([&]
    {
        // The play head is only handed over here, so a tempo has to be set before prepare to reach
        // the processor.
        processor->setPlayHead (playHead.get());
        processor->setRateAndBufferSizeDetails (newSampleRate, maxBlockSize);
        processor->prepareToPlay (newSampleRate, maxBlockSize);
    });
}

HostedProcessor::PreRoll HostedProcessor::settle (int blockSize)
{
    juce::AudioBuffer<float> silence (2, blockSize);
    // Example: at 48000 Hz the limit is 1,440,000 samples. With 512-sample blocks that is 2813
    // blocks, far beyond 256.
    const auto sampleLimit = (juce::int64) (preRollSecondsLimit * sampleRate);
    PreRoll preRoll;
    while (processor->getEngine().isGliding())
    {
        // Both limits must be passed before giving up, so the larger one wins. With 65536-sample
        // blocks, the 256 blocks already exceed 30 s.
        if (preRoll.blocks >= preRollBlockLimit && (juce::int64) preRoll.blocks * blockSize >= sampleLimit)
        {
            preRoll.gaveUp = true;
            break;
        }
        // Cleared by hand, as a host's buffer is: one cleared through its
        // own API would flag itself silent and read differently.
        for (int channel = 0; channel < silence.getNumChannels(); ++channel)
            juce::FloatVectorOperations::clear (silence.getWritePointer (channel), blockSize);
        // Blocks go through process on the calling thread, exactly like the rendered audio.
        process (silence);
        ++preRoll.blocks;
    }
    return preRoll;
}

void HostedProcessor::process (juce::AudioBuffer<float>& buffer)
{
    // No MIDI is ever sent; the same empty buffer serves every block.
    processor->processBlock (buffer, noMidi);
}

int HostedProcessor::reportedLatency() const
{
    return processor->getLatencySamples();
}

void HostedProcessor::automate (int index, float value)
{
    setValue (*processor, index, value);
}
