#include "support/LockCounter.h"

#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>

namespace
{
thread_local long locks = 0;

// The next definition after ours (glibc's, or a sanitizer's interceptor in
// front of it), looked up on first use. Two threads racing here store the
// same pointer.
template <typename Function>
Function next (Function& cached, const char* name) noexcept
{
    if (cached == nullptr)
        cached = reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
    return cached;
}

int (*realMutexLock) (pthread_mutex_t*) = nullptr;
int (*realMutexTimedLock) (pthread_mutex_t*, const timespec*) = nullptr;
int (*realReadLock) (pthread_rwlock_t*) = nullptr;
int (*realWriteLock) (pthread_rwlock_t*) = nullptr;
int (*realConditionWait) (pthread_cond_t*, pthread_mutex_t*) = nullptr;
int (*realConditionTimedWait) (pthread_cond_t*, pthread_mutex_t*, const timespec*) = nullptr;
int (*realConditionClockWait) (pthread_cond_t*, pthread_mutex_t*, clockid_t, const timespec*) = nullptr;
int (*realSemaphoreWait) (sem_t*) = nullptr;
int (*realSemaphoreTimedWait) (sem_t*, const timespec*) = nullptr;
} // namespace

long LockCounter::locksOnThisThread() noexcept { return locks; }

// std::mutex, juce::CriticalSection, juce::WaitableEvent and friends all end
// up in these. Calls glibc makes internally (malloc's arena locks, for one)
// bypass them, so only locks the code asks for are counted.
extern "C"
{
int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    ++locks;
    return next (realMutexLock, "pthread_mutex_lock") (mutex);
}

int pthread_mutex_timedlock (pthread_mutex_t* mutex, const timespec* timeout)
{
    ++locks;
    return next (realMutexTimedLock, "pthread_mutex_timedlock") (mutex, timeout);
}

int pthread_rwlock_rdlock (pthread_rwlock_t* lock)
{
    ++locks;
    return next (realReadLock, "pthread_rwlock_rdlock") (lock);
}

int pthread_rwlock_wrlock (pthread_rwlock_t* lock)
{
    ++locks;
    return next (realWriteLock, "pthread_rwlock_wrlock") (lock);
}

int pthread_cond_wait (pthread_cond_t* condition, pthread_mutex_t* mutex)
{
    ++locks;
    return next (realConditionWait, "pthread_cond_wait") (condition, mutex);
}

int pthread_cond_timedwait (pthread_cond_t* condition, pthread_mutex_t* mutex, const timespec* timeout)
{
    ++locks;
    return next (realConditionTimedWait, "pthread_cond_timedwait") (condition, mutex, timeout);
}

// What std::condition_variable's timed waits call.
int pthread_cond_clockwait (pthread_cond_t* condition, pthread_mutex_t* mutex, clockid_t clock, const timespec* timeout)
{
    ++locks;
    return next (realConditionClockWait, "pthread_cond_clockwait") (condition, mutex, clock, timeout);
}

int sem_wait (sem_t* semaphore)
{
    ++locks;
    return next (realSemaphoreWait, "sem_wait") (semaphore);
}

int sem_timedwait (sem_t* semaphore, const timespec* timeout)
{
    ++locks;
    return next (realSemaphoreTimedWait, "sem_timedwait") (semaphore, timeout);
}
}
