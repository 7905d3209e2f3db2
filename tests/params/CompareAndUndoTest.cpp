/*
 * Tests A/B compare and undo grouping on the processor. The first test checks that compareSwitch
 * keeps a separate value per side and that copyActiveSnapshot makes both sides hold the live
 * values. The second checks that parameter changes close together in time form one undo step,
 * while a long pause starts a new one; pumpMessages lets that timing run.
 */
#include "support/MessagePump.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace CompareAndUndoTestFile
{
TEST (Compare, SwitchStoresAndRecallsEachSide)
{
    Zutriax_freeAudioProcessor processor;
    const int knob = ParamTable::indexOf ("midband_fx1knob3");

    processor.compareSwitch (true);
    processor.setParameterNormalised (knob, 0.7f);
    processor.compareSwitch (false);
    // Side A never saw the 0.7 change, so it still holds the value the knob had before, which the
    // test expects to be 0.
    EXPECT_EQ (processor.getParameterValue (knob), 0.0f);
    processor.compareSwitch (true);
    EXPECT_FLOAT_EQ (processor.getParameterValue (knob), 0.7f);
    // Switching with true leaves snapshot index 1 selected.
    EXPECT_EQ ((int) processor.snapshotIndex.getValue(), 1);

    // Copy: both sides hold the live sound, so switching changes nothing.
    processor.copyActiveSnapshot();
    processor.compareSwitch (false);
    EXPECT_FLOAT_EQ (processor.getParameterValue (knob), 0.7f);
}

TEST (Undo, ADragIsOneStepAndTwoDragsAreTwo)
{
    Zutriax_freeAudioProcessor processor;
    pumpMessages (120); // let construction's own grouping settle
    processor.getUndoManager().clearUndoHistory();
    const int output = ParamTable::masterOutput;

    auto drag = [&] (float from, float to)
    {
        for (int step = 0; step <= 10; ++step)
        {
            // Eleven evenly spaced values from the start to the end; drag (0.5f, 0.8f) sets 0.5,
            // 0.53, 0.56 and so on up to 0.8.
            processor.setParameterNormalised (output, from + (to - from) * (float) step / 10.0f);
            pumpMessages (5); // well under the 50 ms that ends an undo step
        }
    };

    drag (0.5f, 0.8f);
    // This long pause closes the first drag's undo step, so the second drag becomes a step of its
    // own and the undos below go back 0.2 to 0.8 to 0.5.
    pumpMessages (1000);
    drag (0.8f, 0.2f);
    pumpMessages (1000);
    EXPECT_FLOAT_EQ (processor.getNormalisedValue (output), 0.2f);

    auto& undo = processor.getUndoManager();
    ASSERT_TRUE (undo.undo());
    pumpMessages (50);
    EXPECT_NEAR (processor.getNormalisedValue (output), 0.8f, 1e-6f);
    ASSERT_TRUE (undo.undo());
    pumpMessages (50);
    EXPECT_NEAR (processor.getNormalisedValue (output), 0.5f, 1e-6f);
    ASSERT_TRUE (undo.redo());
    pumpMessages (50);
    EXPECT_NEAR (processor.getNormalisedValue (output), 0.8f, 1e-6f);
}

} // namespace CompareAndUndoTestFile
