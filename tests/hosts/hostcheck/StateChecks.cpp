/*
 * Checks that saved state survives a round trip. One instance gets every parameter set at random,
 * plays briefly and saves; a fresh instance loads that state, plays and saves again. The two saved
 * blocks must be byte-identical, and every restored parameter must read within 1e-6 of the
 * original. Brief processing and message pumping after each change let the formats hand values
 * over before the state is read.
 */
#include "HostChecks.h"
#include "HostedProcessing.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int settleMilliseconds = 300;

// Reports both sizes and the first differing byte within their common length. If one block is a
// prefix of the other, only the sizes are given.
juce::String firstDifference (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    const auto common = std::min (a.getSize(), b.getSize());
    for (size_t i = 0; i < common; ++i)
        if (a[i] != b[i])
            return "sizes " + juce::String ((int) a.getSize()) + " and " + juce::String ((int) b.getSize())
                 + ", first difference at byte " + juce::String ((int) i);
    return "sizes " + juce::String ((int) a.getSize()) + " and " + juce::String ((int) b.getSize());
}

// A few blocks of audio: VST3 and LV2 hand parameter changes over with the next block.
void playBriefly (juce::AudioPluginInstance& instance)
{
    // 0.05 s at 48 kHz is 2400 samples, so about five blocks of 512.
    auto io = HostedProcessing::toBuffer (makeTestSignal (sampleRate, 0.05));
    HostedProcessing::processInBlocks (instance, io, blockSize);
}
} // namespace

void checkStateRoundTrip (HostCheckContext& context)
{
    auto original = context.createInstance (sampleRate, blockSize);
    // Both instances are made up front, so a failure of either returns before any work is done.
    auto restored = context.createInstance (sampleRate, blockSize);
    if (original == nullptr || restored == nullptr)
        return;

    // Away from the defaults, with an effect in every slot, so the state has something to carry.
    const auto parameters = context.tableParameters (*original);
    // The comparison below reads this list and `parameters` at the same index.
    const auto restoredParameters = context.tableParameters (*restored);
    const int numParams = (int) parameters.size();
    if (! context.log.expect (std::find (parameters.begin(), parameters.end(), nullptr) == parameters.end(),
                              "state: the host does not show every parameter"))
        return;
    // A fixed seed gives the same moved values on every run.
    juce::Random random (0x5a7e);
    for (auto* parameter : parameters)
        parameter->setValue (random.nextFloat());

    original->prepareToPlay (sampleRate, blockSize);
    playBriefly (*original);
    // Lets any timer-driven handover finish before the state is read.
    HostedProcessing::pumpMessages (settleMilliseconds);
    juce::MemoryBlock saved;
    original->getStateInformation (saved);
    context.log.expect (saved.getSize() > 0, "the saved state is empty");

    restored->prepareToPlay (sampleRate, blockSize);
    // The state is loaded after prepareToPlay, and then played and pumped as the original was.
    restored->setStateInformation (saved.getData(), (int) saved.getSize());
    playBriefly (*restored);
    HostedProcessing::pumpMessages (settleMilliseconds);
    juce::MemoryBlock savedAgain;
    restored->getStateInformation (savedAgain);

    // MemoryBlock equality compares both size and content.
    context.log.expect (saved == savedAgain, "state saved, loaded into a fresh instance and saved again differs: "
                                                 + firstDifference (saved, savedAgain));

    int valueMismatches = 0;
    // The values compared are the restored instance's against the original's after its own save,
    // not the random values that were set.
    for (size_t i = 0; i < parameters.size(); ++i)
        if (! context.log.expect (std::abs (restoredParameters[i]->getValue() - parameters[i]->getValue()) <= 1.0e-6f,
                                  "after loading the state, parameter " + juce::String ((int) i) + " reads "
                                      + juce::String (restoredParameters[i]->getValue(), 7) + " instead of "
                                      + juce::String (parameters[i]->getValue(), 7)))
            ++valueMismatches;

    context.log.summary ("state: " + juce::String ((int) saved.getSize()) + " bytes with all "
                         + juce::String (numParams) + " parameters moved, loaded into a fresh instance and saved again: "
                         + (saved == savedAgain ? "identical" : "DIFFERENT") + "; "
                         + juce::String (valueMismatches) + " parameter values differ after loading");
    original->releaseResources();
    restored->releaseResources();
}
