#include "MessageThread.h"

#include <juce_events/juce_events.h>
#include <thread>

namespace MessageThread
{
int runWhileServingMessages (std::function<int()> job)
{
    auto* messageManager = juce::MessageManager::getInstance();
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
    if (messageManager->isThisTheMessageThread())
    {
        fn();
        return;
    }

    messageManager->callFunctionOnMessageThread ([] (void* function) -> void*
    {
        (*static_cast<std::function<void()>*> (function))();
        return nullptr;
    }, &fn);
}

void settle (int milliseconds)
{
    juce::Thread::sleep (milliseconds);

    // Messages are served in order, so this returns once everything posted
    // while sleeping (timer callbacks, async updates) has been handled.
    call ([] {});
}
} // namespace MessageThread
