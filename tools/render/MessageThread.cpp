/*
 * Splits the program into a main thread that dispatches messages and a worker that runs the job,
 * and lets the worker run code on the message thread and wait for it.
 */
#include "MessageThread.h"

#include <juce_events/juce_events.h>
#include <thread>

namespace MessageThread
{
int runWhileServingMessages (std::function<int()> job)
{
    auto* messageManager = juce::MessageManager::getInstance();
    // Overwritten by job's result before the loop can stop.
    int result = 1;
    std::thread worker ([&]
    {
        result = job();
        messageManager->stopDispatchLoop();
    });

    messageManager->runDispatchLoop();
    worker.join();
    return result;
}

void call (std::function<void()> fn)
{
    auto* messageManager = juce::MessageManager::getInstance();
    // Run directly here, since waiting on the message thread from itself would never return.
    if (messageManager->isThisTheMessageThread())
    {
        fn();
        return;
    }

    // The address of fn stays valid because callFunctionOnMessageThread waits until the function
    // has run.
    messageManager->callFunctionOnMessageThread ([] (void* function) -> void*
    {
        (*static_cast<std::function<void()>*> (function))();
        return nullptr;
    }, &fn);
}

} // namespace MessageThread
