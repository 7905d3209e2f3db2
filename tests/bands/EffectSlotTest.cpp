#include "bands/ZuTRIAX_FxSlotProcessor.h"
#include "params/ParamTable.h"

#include <gtest/gtest.h>
#include <array>

namespace EffectSlotTestFile
{
namespace
{
// Stands in for a real effect: scales the audio by (type + 1) and records
// what reaches it.
struct RecordingEffect final : public ZuFxProcessorBase
{
    explicit RecordingEffect (int effectType) : type (effectType) {}

    using ZuFxProcessorBase::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        ++blocks;
        buffer.applyGain ((float) (type + 1));
    }
    void reset() override { ++resets; }
    void setParameter (int index, float value) override { received.push_back ({ index, value }); }

    int type;
    int blocks = 0, resets = 0;
    std::vector<std::pair<int, float>> received;
};

struct SlotFixture
{
    SlotFixture()
        : slot (1, [this] (int type)
                {
                    auto effect = std::make_unique<RecordingEffect> (type);
                    effects[(size_t) type] = effect.get();
                    return effect;
                })
    {
        slot.prepareToPlay (44100.0, blockSize);
    }

    // Longer than a type or on/off fade with the new effect's run-in before
    // it, so a block ends where it settles.
    static constexpr int blockSize = 2048;

    float runBlock()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 1.0f, blockSize);
        juce::MidiBuffer midi;
        slot.processBlock (buffer, midi);
        return buffer.getSample (1, blockSize - 1);
    }

    void set (const char* id, float value) { slot.setParameterById (id, value); }

    std::array<RecordingEffect*, EffectCatalogue::numTypes> effects {};
    ZuTRIAX_FxSlotProcessor slot;
};
} // namespace

TEST (EffectSlot, RunsOnlyTheSelectedTypeAndTreatsTwentyOneUpAsNone)
{
    SlotFixture f;
    EXPECT_EQ (f.runBlock(), 1.0f); // "None" (type 0) scales by 1

    f.set ("midband_fxslot1", 4.0f);
    EXPECT_EQ (f.runBlock(), 5.0f);
    f.set ("midband_fxslot1", 20.9f);
    EXPECT_EQ (f.runBlock(), 21.0f);

    for (const float type : { 21.0f, 25.0f, 28.0f })
    {
        f.set ("midband_fxslot1", type);
        EXPECT_EQ (f.runBlock(), 1.0f) << type;
        f.set ("midband_fx1knob2", 0.3f);
    }
    for (auto* effect : f.effects)
        EXPECT_TRUE (effect->received.empty()) << effect->type;

    // Other bands' types are not ours.
    f.set ("lowband_fxslot1", 7.0f);
    EXPECT_EQ (f.runBlock(), 1.0f);
}

TEST (EffectSlot, TypeValuesSurviveTheTripThroughZeroToOne)
{
    for (int type = 0; type <= 28; ++type)
    {
        const float normalised = (float) type / 28.0f;
        const float roundTripped = juce::NormalisableRange<float> (0.0f, 28.0f).convertFrom0to1 (normalised);
        EXPECT_EQ (ZuTRIAX_FxSlotProcessor::typeFromValue (roundTripped), type);
    }
    EXPECT_EQ (ZuTRIAX_FxSlotProcessor::typeFromValue (3.7f), 3);
    EXPECT_EQ (ZuTRIAX_FxSlotProcessor::typeFromValue (-1.0f), 0);
}

TEST (EffectSlot, KnobsAndButtonsReachTheRunningEffectByIndex)
{
    SlotFixture f;
    f.set ("midband_fxslot1", 1.0f);
    f.set ("midband_fx1knob1", 0.1f);
    f.set ("midband_fx1knob5", 0.5f);
    f.set ("midband_fx1button1", 1.0f);
    f.set ("midband_fx1button4", 1.0f);
    f.set ("lowband_fx1knob1", 0.9f);    // another band's
    f.set ("midband_fx1knob6", 0.9f);    // no such control
    f.set ("midband_width", 0.9f);       // the band stage's

    const std::vector<std::pair<int, float>> expected { { 0, 0.1f }, { 4, 0.5f }, { 5, 1.0f }, { 8, 1.0f } };
    EXPECT_EQ (f.effects[1]->received, expected);
    EXPECT_TRUE (f.effects[0]->received.empty());
}

// The effect left fades out over the new one in the next block, both
// running, and is reset once it is silent.
TEST (EffectSlot, TheEffectLeftIsResetAtTheNextBlock)
{
    SlotFixture f;
    f.set ("midband_fxslot1", 1.0f);
    f.runBlock();
    f.set ("midband_fxslot1", 4.0f);
    EXPECT_EQ (f.effects[1]->resets, 0); // not before the audio thread gets there
    f.runBlock();
    EXPECT_EQ (f.effects[1]->resets, 1);
    EXPECT_EQ (f.effects[4]->resets, 0);

    // Leaving for "None" (or a filler type) resets too.
    f.set ("midband_fxslot1", 26.0f);
    f.runBlock();
    EXPECT_EQ (f.effects[4]->resets, 1);

    // Several changes between two blocks: the effect that ran is the one reset.
    f.set ("midband_fxslot1", 2.0f);
    f.runBlock();
    f.set ("midband_fxslot1", 3.0f);
    f.set ("midband_fxslot1", 5.0f);
    f.runBlock();
    EXPECT_EQ (f.effects[2]->resets, 1);
    EXPECT_EQ (f.effects[3]->resets, 0);
}

// A host sweeping the type value within one integer keeps the same effect
// running with its settings; resetting it would leave the knobs out of step
// with the sound.
TEST (EffectSlot, SameTypeWithAnotherValueKeepsTheEffect)
{
    SlotFixture f;
    f.set ("midband_fxslot1", 3.2f);
    f.runBlock();
    f.set ("midband_fxslot1", 3.7f);
    f.runBlock();
    EXPECT_EQ (f.effects[3]->resets, 0);
    EXPECT_EQ (f.effects[3]->blocks, 2);
}

TEST (EffectSlot, SlotOffFreezesTheEffectAndPassesAudio)
{
    SlotFixture f;
    f.set ("midband_fxslot1", 6.0f);
    f.runBlock();
    f.set ("midband_slotonoff1", 0.0f);
    EXPECT_EQ (f.runBlock(), 1.0f);
    EXPECT_EQ (f.effects[6]->blocks, 2); // it runs while it fades out
    EXPECT_EQ (f.runBlock(), 1.0f);
    EXPECT_EQ (f.effects[6]->blocks, 2);
    f.set ("midband_slotonoff1", 1.0f);
    EXPECT_EQ (f.runBlock(), 7.0f);
    EXPECT_EQ (f.effects[6]->blocks, 3);
    EXPECT_EQ (f.effects[6]->resets, 0);
}

// Hosts may send an effect's knobs before its type (LV2 orders parameters by
// URI, automation lanes by whatever); the new effect must still run with the
// values the host shows, also values that arrived under another type.
TEST (EffectSlot, AnEffectTakingOverStartsFromTheBandsLatestControls)
{
    SlotFixture f;
    f.set ("midband_fxslot1", 25.0f);      // a filler type: nothing takes the values now
    f.set ("midband_fx1knob3", 0.7f);
    f.set ("midband_fx1button2", 1.0f);
    f.runBlock();
    EXPECT_TRUE (f.effects[0]->received.empty());

    // At once, so values in place before prepareToPlay are in place for the
    // new effect too; and again when it first runs, after the reset of the
    // effect it replaces.
    f.set ("midband_fxslot1", 5.0f);
    const std::vector<std::pair<int, float>> expected { { 2, 0.7f }, { 6, 1.0f } };
    EXPECT_EQ (f.effects[5]->received, expected);
    f.runBlock();
    const std::vector<std::pair<int, float>> twice { { 2, 0.7f }, { 6, 1.0f }, { 2, 0.7f }, { 6, 1.0f } };
    EXPECT_EQ (f.effects[5]->received, twice);

    // Staying on the type hands nothing over again.
    f.runBlock();
    EXPECT_EQ (f.effects[5]->received, twice);
}

} // namespace EffectSlotTestFile
