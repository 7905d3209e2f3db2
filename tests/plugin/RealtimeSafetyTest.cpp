#include "effects/EffectCatalogue.h"
#include "support/AllocationCounter.h"
#include "support/LockCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <thread>

namespace RealtimeSafetyTestFile
{
namespace
{
// What the audio thread did during the blocks it was measured over.
struct AudioThreadCost
{
    long allocations = 0;
    long locks = 0;

    void measure (Zutriax_freeAudioProcessor& processor, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        const long allocationsBefore = AllocationCounter::allocationsOnThisThread();
        const long locksBefore = LockCounter::locksOnThisThread();
        processor.processBlock (buffer, midi);
        locks += LockCounter::locksOnThisThread() - locksBefore;
        allocations += AllocationCounter::allocationsOnThisThread() - allocationsBefore;
    }
};
} // namespace

// The audio thread must never allocate or wait for a lock at announced block
// sizes, whatever the other threads do to the parameters meanwhile.
TEST (RealtimeSafety, ProcessingAllocatesAndLocksNothingWhileParametersChange)
{
    ProcessorHarness host (48000.0, 512);
    host.set ("master_limit", 1.0f);
    host.set ("lowband_limit", 1.0f);
    host.settle (4);

    std::atomic<bool> running { true };
    std::thread automation ([&]
    {
        juce::Random random (3);
        while (running.load())
        {
            const int index = random.nextInt (ParamTable::numParams);
            host.processor->setParameterNormalised (index, random.nextFloat());
            host.processor->setParameterNormalised (ParamTable::bandIndex (random.nextInt (3), ParamTable::bandFxType),
                                                    (float) random.nextInt (29) / 28.0f);
        }
    });

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (4);
    AudioThreadCost cost;
    for (int block = 0; block < 400; ++block)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (channel, i, random.nextFloat() - 0.5f);
        cost.measure (*host.processor, buffer, midi);
    }
    running.store (false);
    automation.join();

    EXPECT_EQ (cost.allocations, 0);
    EXPECT_EQ (cost.locks, 0);

    // The one allowed exception: a block larger than any announced.
    juce::AudioBuffer<float> larger (2, 5000);
    larger.clear();
    const long before = AllocationCounter::allocationsOnThisThread();
    host.processor->processBlock (larger, midi);
    EXPECT_GT (AllocationCounter::allocationsOnThisThread() - before, 0);
}

// The counters themselves must see allocations and locks, or the tests
// here prove nothing.
TEST (RealtimeSafety, CounterSeesAllocations)
{
    const long before = AllocationCounter::allocationsOnThisThread();
    juce::AudioBuffer<float> buffer (2, 100);
    EXPECT_GE (AllocationCounter::allocationsOnThisThread() - before, 1);
    buffer.setSize (2, 4000, false, false, true);
    EXPECT_GE (AllocationCounter::allocationsOnThisThread() - before, 2);
}

TEST (RealtimeSafety, CounterSeesLocksOfThisThreadOnly)
{
    long before = LockCounter::locksOnThisThread();
    juce::CriticalSection section;
    {
        const juce::ScopedLock lock (section);
    }
    EXPECT_EQ (LockCounter::locksOnThisThread() - before, 1);

    before = LockCounter::locksOnThisThread();
    std::mutex mutex;
    {
        const std::lock_guard<std::mutex> lock (mutex);
    }
    EXPECT_EQ (LockCounter::locksOnThisThread() - before, 1);

    // A timed wait locks, then waits on a condition.
    before = LockCounter::locksOnThisThread();
    juce::WaitableEvent event;
    event.wait (1);
    EXPECT_GE (LockCounter::locksOnThisThread() - before, 2);

    // Another thread's locks are its own.
    before = LockCounter::locksOnThisThread();
    std::thread other ([&] { const std::lock_guard<std::mutex> lock (mutex); });
    other.join();
    EXPECT_EQ (LockCounter::locksOnThisThread() - before, 0);
}

// Every effect type, in all three bands at once, allocates and locks nothing
// while another thread restores whole states (switching types, snapshots
// and knobs as it goes).
TEST (RealtimeSafety, EveryEffectTypeAndStateRestoresAllocateAndLockNothing)
{
    for (int type = 1; type < EffectCatalogue::numTypes; ++type)
    {
        ProcessorHarness host (48000.0, 256);
        for (int band = 0; band < ParamTable::numBands; ++band)
        {
            host.processor->setParameterNormalised (ParamTable::bandIndex (band, ParamTable::bandFxType), (float) type / 28.0f);
            for (int control = ParamTable::bandKnob1; control <= ParamTable::bandButton4; ++control)
                host.processor->setParameterNormalised (ParamTable::bandIndex (band, control), 0.6f);
        }
        host.settle (2);

        // A second state with other types and knobs to flip to and fro.
        juce::MemoryBlock first, second;
        host.processor->getStateInformation (first);
        host.processor->setParameterNormalised (ParamTable::bandIndex (1, ParamTable::bandFxType), (float) (21 - type) / 28.0f);
        host.processor->setParameterNormalised (ParamTable::bandIndex (1, ParamTable::bandKnob1), 0.1f);
        host.processor->getStateInformation (second);

        std::atomic<bool> running { true };
        std::thread restorer ([&]
        {
            for (int round = 0; running.load(); ++round)
            {
                const auto& state = round % 2 == 0 ? second : first;
                host.processor->setStateInformation (state.getData(), (int) state.getSize());
            }
        });

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random random (type);
        AudioThreadCost cost;
        for (int block = 0; block < 60; ++block)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (channel, i, random.nextFloat() - 0.5f);
            cost.measure (*host.processor, buffer, midi);
        }
        running.store (false);
        restorer.join();

        EXPECT_EQ (cost.allocations, 0) << EffectCatalogue::menuText (type);
        EXPECT_EQ (cost.locks, 0) << EffectCatalogue::menuText (type);
    }
}

} // namespace RealtimeSafetyTestFile
