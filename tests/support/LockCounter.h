#pragma once

// Counts blocking lock and wait calls made by the calling thread: mutex and
// read/write locks, condition waits and semaphore waits (the test binary
// interposes the pthread and semaphore functions). Non-blocking try-locks
// are not counted: they never make the caller wait.
namespace LockCounter
{
long locksOnThisThread() noexcept;
}
