#include "bands/ZuTRIAX_FxSlotProcessor.h"
#include "params/ParamTable.h"

#include <cmath>
#include <limits>

namespace
{
// Effects that read the host tempo from the play head.
constexpr int firstTempoSyncedType = 1;
constexpr int lastTempoSyncedType = 3;
constexpr int initialScratchSize = 4096;
} // namespace

ZuTRIAX_FxSlotProcessor::ZuTRIAX_FxSlotProcessor (int bandIndex, const EffectFactory& createEffect)
    : band (bandIndex)
{
    stageSampleRate = rateOrDefault();
    setPlayConfigDetails (2, 2, defaultSampleRate, 2048);

    for (int type = 0; type < EffectCatalogue::numTypes; ++type)
        effects[(size_t) type] = createEffect (type);

    // NaN: never set, so a new effect keeps its own start value.
    for (auto& value : controlValues)
        value.store (std::numeric_limits<float>::quiet_NaN());

    typeFade.jumpTo (true);
    onOffFade.jumpTo (true);
    typeFade.prepare (stageSampleRate);
    onOffFade.prepare (stageSampleRate);
    resizeScratch (initialScratchSize);
}

void ZuTRIAX_FxSlotProcessor::resizeScratch (int numSamples)
{
    // Keeps the allocation when shrinking: only a block larger than any seen
    // before allocates.
    dryScratch.setSize (2, numSamples, false, false, true);
    outgoingScratch.setSize (2, numSamples, false, false, true);
}

int ZuTRIAX_FxSlotProcessor::typeFromValue (float value) noexcept
{
    if (! (value > 0.0f))
        return 0;
    return (int) (value + 1.0e-3f);
}

void ZuTRIAX_FxSlotProcessor::setParameterById (const juce::String& parameterId, float value)
{
    using namespace ParamTable;
    const int index = indexOf (parameterId);
    if (index < 0 || index >= masterInput || index / paramsPerBand != band)
        return;

    const int control = index % paramsPerBand;
    if (control >= bandKnob1 && control <= bandButton4)
    {
        controlValues[(size_t) (control - bandKnob1)].store (value);
        const int type = selectedType.load();
        if (type < EffectCatalogue::numTypes)
            effects[(size_t) type]->setParameter (control - bandKnob1, value);
    }
    else if (control == bandFxType)
    {
        const int type = typeFromValue (value);
        selectedType.store (type);
        // The new effect gets its knobs now, not only when it first runs: set
        // before prepareToPlay, they then start where they are set instead of
        // gliding there from the effect's own start values, so a restored
        // type sounds the same as one chosen live.
        handOverControls (EffectCatalogue::selectableType (type));
    }
    else if (control == bandSlotOnOff)
    {
        slotOff.store (! (value > 0.0f));
    }
}

bool ZuTRIAX_FxSlotProcessor::isGliding() const noexcept
{
    if (typeFade.isMoving() || onOffFade.isMoving() || slotOff.load() == onOffFade.getTarget())
        return true;
    // An effect that is switched off does not run, so it cannot move either.
    if (slotOff.load())
        return false;
    return EffectCatalogue::selectableType (selectedType.load()) != runningType
        || effects[(size_t) runningType]->isGliding();
}

void ZuTRIAX_FxSlotProcessor::handOverControls (int type)
{
    if (type == 0)
        return;   // "None" has no controls

    for (int control = 0; control < numControls; ++control)
    {
        const float value = controlValues[(size_t) control].load();
        if (! std::isnan (value))
            effects[(size_t) type]->setParameter (control, value);
    }
}

void ZuTRIAX_FxSlotProcessor::forgetSampleRate() noexcept
{
    ZuFxProcessorBase::forgetSampleRate();
    for (auto& effect : effects)
        effect->forgetSampleRate();
}

void ZuTRIAX_FxSlotProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    const bool newRate = sampleRate > 0.0 && (float) sampleRate != stageSampleRate;
    if (sampleRate > 0.0)
        stageSampleRate = (float) sampleRate;
    setPlayConfigDetails (2, 2, sampleRate, maximumBlockSize);

    // Nothing that was fading is heard at a new rate: the chosen type and
    // the on/off switch take their places at once.
    if (newRate)
    {
        const int type = EffectCatalogue::selectableType (selectedType.load());
        if (type != runningType)
        {
            effects[(size_t) runningType]->reset();
            runningType = type;
            handOverControls (type);
        }
        dropOutgoing();
        onOffFade.jumpTo (! slotOff.load());
    }

    for (auto& effect : effects)
        effect->prepareToPlay (sampleRate, maximumBlockSize);

    typeFade.prepare (stageSampleRate);
    onOffFade.prepare (stageSampleRate);
    if (maximumBlockSize > dryScratch.getNumSamples())
        resizeScratch (maximumBlockSize);
}

void ZuTRIAX_FxSlotProcessor::dropOutgoing() noexcept
{
    if (outgoingType >= 0)
        effects[(size_t) outgoingType]->reset();
    outgoingType = -1;
    typeFade.jumpTo (true);
}

void ZuTRIAX_FxSlotProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    stageBlockSize = buffer.getNumSamples();

    if (! firstBlockDone)
    {
        for (int type = firstTempoSyncedType; type <= lastTempoSyncedType; ++type)
            effects[(size_t) type]->setPlayHead (getPlayHead());
        firstBlockDone = true;
    }

    const int numSamples = buffer.getNumSamples();
    if (numSamples > dryScratch.getNumSamples())
        resizeScratch (numSamples);

    // A type chosen since the last block fades in over the one that ran.
    // Tracking what actually ran (rather than the previous choice) also
    // covers several changes between two blocks.
    const int type = EffectCatalogue::selectableType (selectedType.load());
    if (type != runningType)
    {
        if (outgoingType >= 0 && typeFade.isWaiting())
        {
            // The one chosen before is still unheard while its memories
            // fill: it alone is replaced, and the one playing plays on.
            effects[(size_t) runningType]->reset();
            if (type == outgoingType)
            {
                outgoingType = -1;
                typeFade.jumpTo (true);
            }
            else
            {
                typeFade.jumpTo (false);
                typeFade.setTarget (true, typeFade.getResumeLength());
            }
        }
        else
        {
            // A change during the fade itself cuts the oldest of the three,
            // which has faded part of the way already.
            dropOutgoing();
            outgoingType = runningType;
            typeFade.jumpTo (false);
            typeFade.setTarget (true, typeFade.getResumeLength());
        }
        runningType = type;
        handOverControls (type);
    }

    const bool on = ! slotOff.load();
    onOffFade.setTarget (on, on ? onOffFade.getResumeLength() : 0);
    if (onOffFade.isFullyOff())
    {
        // Nothing of the effect is heard: the one left goes back to its
        // defaults at once, and the running one keeps its memories frozen.
        dropOutgoing();
        return;
    }

    float* const* channels = buffer.getArrayOfWritePointers();
    const bool dryNeeded = onOffFade.isMoving();
    if (dryNeeded)
        for (int channel = 0; channel < 2; ++channel)
            dryScratch.copyFrom (channel, 0, buffer, channel, 0, numSamples);

    if (outgoingType >= 0)
    {
        for (int channel = 0; channel < 2; ++channel)
            outgoingScratch.copyFrom (channel, 0, buffer, channel, 0, numSamples);
        juce::AudioBuffer<float> outgoing (outgoingScratch.getArrayOfWritePointers(), 2, numSamples);
        effects[(size_t) outgoingType]->processBlock (outgoing, midi);
        effects[(size_t) runningType]->processBlock (buffer, midi);
        typeFade.mixIntoOnSide (outgoingScratch.getArrayOfReadPointers(), channels, 2, numSamples);
        // The effect left goes back to its defaults, so it starts clean
        // when it is chosen again.
        if (typeFade.isFullyOn())
            dropOutgoing();
    }
    else
    {
        effects[(size_t) runningType]->processBlock (buffer, midi);
    }

    if (dryNeeded)
        onOffFade.mixIntoOnSide (dryScratch.getArrayOfReadPointers(), channels, 2, numSamples);
}
