#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Processors, parameter trees and timers need JUCE's message manager; it runs
// headless, so no display is required.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
