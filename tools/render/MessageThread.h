#pragma once

#include <functional>

// The renderer works like a host: the main thread runs JUCE's message loop
// (so the processor's timers are served throughout) while the render runs on
// a worker thread that plays the audio thread's part.
namespace MessageThread
{
// Runs the message loop until job returns on its worker thread; returns job's result.
int runWhileServingMessages (std::function<int()> job);

// From the worker: runs fn on the message thread and waits for it, the way
// a host creates, configures and destroys a plug-in on its UI thread.
void call (std::function<void()> fn);
} // namespace MessageThread
