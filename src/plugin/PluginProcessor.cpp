#include "plugin/PluginProcessor.h"
#include "editor/PluginEditor.h"
#include "params/FactoryPrograms.h"
#include "params/StateElement.h"
#include "params/XmlReading.h"

Zutriax_freeAudioProcessor::Zutriax_freeAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      engine (std::make_unique<ZuTRIAX_EngineMain>())
{
    // The engine exists before the tree, so the defaults pushed while the
    // parameters are added reach it and it starts from the default sound.
    createParameterTree (*this);

    load();
    // Built here, not on first use: hosts may ask for the program count from
    // the audio thread, where the list must not be allocated.
    FactoryPrograms::all();

    stopTimer (resendSlotControlsTimer);
    stopTimer (undoGroupingTimer);
    stopTimer (stateBusyTimer);
    firstBlockDone = false;
    startTimer (crossThreadPollTimer, 20);
}

Zutriax_freeAudioProcessor::~Zutriax_freeAudioProcessor()
{
    for (int id : { resendSlotControlsTimer, undoGroupingTimer, stateBusyTimer, crossThreadPollTimer })
        stopTimer (id);

    // The tree's listeners reach the engine, so the tree goes first.
    if (treeState != nullptr)
        for (int i = 0; i < ParamTable::numParams; ++i)
            treeState->removeParameterListener (ParamTable::idOf (i), this);
    engine.reset();
}

bool Zutriax_freeAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo()
        && (input == juce::AudioChannelSet::stereo() || input == juce::AudioChannelSet::mono());
}

namespace
{
// Set while this thread tells the host values the engine already has.
thread_local bool announcingValues = false;
} // namespace

void Zutriax_freeAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // Before any audio has played (a new plug-in, or prepared again without
    // a block since) nothing can be heard gliding, so every ramp starts at its
    // target, as it does at a new rate: values set or a session restored
    // before this start as they will stay, at every rate alike.
    const bool newRate = sampleRate > 0.0 && (float) sampleRate != engine->getStageSampleRate();
    if (! newRate && ! blockSincePrepare.load())
        engine->forgetSampleRate();
    preparedRate = sampleRate;
    preparedBlockSize = samplesPerBlock;
    blockSincePrepare.store (false);
    engine->prepareToPlay (sampleRate, samplesPerBlock);
    // Hosts read the latency here, before the first block; the look-ahead
    // may follow the rate. From then on each block reports its own.
    updateLatency();

    // A VST3 edit controller reads every value from the processor when it
    // connects and after each state load; announcing there would only queue
    // values that a following state load makes stale.
    if (! valuesAnnounced && wrapperType != wrapperType_VST3)
    {
        valuesAnnounced = true;
        announceParameterValues();
    }
}

void Zutriax_freeAudioProcessor::announceParameterValues()
{
    // The host wrappers listen to the same notification as the tree; the
    // values are unchanged, so nothing is re-sent to the engine, the tree
    // records nothing for undo, and no gesture is begun.
    const juce::ScopedValueSetter<bool> announcing (announcingValues, true);
    for (auto* parameter : getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
}

void Zutriax_freeAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The engine fades to and from the host's bypass as it does for Master
    // Bypass, so it has to run for the fade.
    engine->setHostBypassed (true);
    processBlock (buffer, midi);
    engine->setHostBypassed (false);
}

juce::AudioProcessorParameter* Zutriax_freeAudioProcessor::getBypassParameter() const
{
    // JUCE's VST3 wrapper adds a "Bypass" of its own unless it is given one.
    // The LV2 wrapper would instead write its enable port into the given
    // parameter every block, overriding the user's Master Bypass.
    if (wrapperType != wrapperType_VST3 || treeState == nullptr)
        return nullptr;
    return treeState->getParameter (ParamTable::idOf (ParamTable::masterBypass));
}

// VST3 and LV2 hosts restore a session after prepareToPlay but before the
// first block. Nothing has sounded yet, so the engine is prepared again as
// for a new rate: every ramp starts at the restored value, and the session
// sounds as it does when restored before prepareToPlay, with no glide from
// the values the plug-in held before. A restore during playback keeps its
// smoothing.
void Zutriax_freeAudioProcessor::startRestoredStateAtOnce()
{
    if (preparedRate <= 0.0 || blockSincePrepare.load())
        return;

    const bool wasSuspended = isSuspended();
    if (! wasSuspended)
        suspendProcessing (true);
    engine->forgetSampleRate();
    engine->prepareToPlay (preparedRate, preparedBlockSize);
    if (! wasSuspended)
        suspendProcessing (false);
    // As after prepareToPlay: the host may read the latency before the first
    // block, and the restored limiters are what that block will run.
    updateLatency();
}

void Zutriax_freeAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    blockSincePrepare.store (true, std::memory_order_relaxed);

    if (buffer.getNumChannels() < 2)
        return;

    // One input channel (1 in / 2 out): the engine always sees a stereo pair.
    if (getTotalNumInputChannels() == 1)
        buffer.copyFrom (1, 0, buffer, 0, 0, buffer.getNumSamples());

    if (! firstBlockDone)
    {
        engine->setHostPlayHead (getPlayHead());
        firstBlockDone = true;
    }

    engine->processBlock (buffer, midi);
    reportLatencyOfLastBlock();
}

// The latency hosts read is that of the block just processed: LV2 hosts read
// it from the latency port right after this block, so it must come from the
// limiter switches the block itself used, not from switches changed since.
// The wrappers pass the change on to VST2 and VST3 hosts from the message
// thread; it is set here only on the rare block where it changed.
void Zutriax_freeAudioProcessor::reportLatencyOfLastBlock()
{
    const int latency = engine->latencyOfLastBlock();
    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

juce::AudioProcessorEditor* Zutriax_freeAudioProcessor::createEditor()
{
    return new Zutriax_freeAudioProcessorEditor (*this);
}

void Zutriax_freeAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement element (StateElement::tag);
    writeState (element);
    copyXmlToBinary (element, destData);
}

void Zutriax_freeAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0
        || ! XmlReading::isSafeChunkToParse (data, (size_t) sizeInBytes))
        return;
    if (auto element = getXmlFromBinary (data, sizeInBytes))
        restoreState (*element);
}

void Zutriax_freeAudioProcessor::parameterChanged (const juce::String& parameterId, float newValue)
{
    if (announcingValues)
        return;
    sendToEngine (parameterId, newValue);
}

void Zutriax_freeAudioProcessor::updateLatency()
{
    setLatencySamples (engine->getLatencySamples());
}

void Zutriax_freeAudioProcessor::sendToEngine (const juce::String& parameterId, float value)
{
    engine->setParameterById (parameterId, value);
    requestUndoGrouping();
}

void Zutriax_freeAudioProcessor::requestUndoGrouping()
{
    // Timers may only be touched on the message thread; automation from the
    // audio thread just raises a flag that the poll timer turns into a restart.
    if (juce::MessageManager::existsAndIsCurrentThread())
        startTimer (undoGroupingTimer, undoGroupingMs);
    else
        undoGroupingRequested.store (true);
}

void Zutriax_freeAudioProcessor::getMeterLevels (float* eightLevels) noexcept
{
    engine->copyMeterLevels (eightLevels);
}

void Zutriax_freeAudioProcessor::applySlotOrder (int band)
{
    if (band >= 0 && band < ParamTable::numBands)
        engine->getBandStage (band).setSlotOrder ((int) slotOrder[band].getValue());
}

void Zutriax_freeAudioProcessor::resendSlotControls()
{
    using namespace ParamTable;
    for (int band = 0; band < numBands; ++band)
    {
        if (getParameterValue (bandIndex (band, bandFxType)) == 0.0f)
            continue;

        for (int control = bandSlotOnOff; control <= bandButton4; ++control)
        {
            const int index = bandIndex (band, control);
            sendToEngine (idOf (index), getParameterValue (index));
        }
    }
}

void Zutriax_freeAudioProcessor::timerCallback (int timerId)
{
    if (timerId == crossThreadPollTimer)
    {
        if (undoGroupingRequested.exchange (false))
            startTimer (undoGroupingTimer, undoGroupingMs);
        if (const int program = requestedProgram.exchange (-1); program >= 0)
            loadProgram (program);
        return;
    }

    stopTimer (timerId);
    switch (timerId)
    {
        case resendSlotControlsTimer: resendSlotControls(); break;
        case undoGroupingTimer:
            // The tree records parameter changes for undo on a timer of its
            // own that slows down when idle; copying its state makes it record
            // the gesture that just ended, so the step closes where the pause is.
            treeState->copyState();
            undoManager.beginNewTransaction();
            break;
        case stateBusyTimer:          stateBusy.store (false); break;
        default: break;
    }
}

void Zutriax_freeAudioProcessor::finishPendingRestore()
{
    for (const int timerId : { resendSlotControlsTimer, stateBusyTimer })
        if (isTimerRunning (timerId))
            timerCallback (timerId);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Zutriax_freeAudioProcessor();
}
