#include "bands/ZuTRIAX_FxSlotProcessor.h"
#include "params/ParamTable.h"

#include <cmath>
#include <limits>

namespace
{
// Effects that read the host tempo from the play head.
constexpr int firstTempoSyncedType = 1;
constexpr int lastTempoSyncedType = 3;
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
    if (sampleRate > 0.0)
        stageSampleRate = (float) sampleRate;
    setPlayConfigDetails (2, 2, sampleRate, maximumBlockSize);

    for (auto& effect : effects)
        effect->prepareToPlay (sampleRate, maximumBlockSize);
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

    // The effect that was left goes back to its defaults, so it starts clean
    // when it is chosen again. Tracking what actually ran (rather than the
    // previous choice) also covers several changes between two blocks.
    const int type = EffectCatalogue::selectableType (selectedType.load());
    if (type != runningType)
    {
        effects[(size_t) runningType]->reset();
        runningType = type;
        handOverControls (type);
    }

    if (slotOff.load())
        return;

    effects[(size_t) type]->processBlock (buffer, midi);
}
