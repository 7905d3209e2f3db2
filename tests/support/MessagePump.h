#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own dispatch step (not in its public headers); JUCE is built
// without modal loops here, so this is how tests let timers fire.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

// Runs the message loop of the calling (message) thread for a while.
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

// Runs the message loop until done() holds or timeoutMs has passed; tells
// which. For waits on timers whose start depends on how long earlier work
// took, which a fixed pump cannot bound on a loaded machine.
template <typename Condition>
bool pumpMessagesUntil (Condition done, int timeoutMs = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}
