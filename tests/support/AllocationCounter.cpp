#include "support/AllocationCounter.h"

#include <cstddef>

// The test binary's own malloc family: counts, then hands over to glibc.
// Everything allocates through here in the end, operator new as well as
// JUCE's HeapBlock.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void __libc_free (void*);
}

namespace
{
thread_local long allocations = 0;
}

long AllocationCounter::allocationsOnThisThread() noexcept { return allocations; }

extern "C"
{
void* malloc (std::size_t size)
{
    ++allocations;
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    ++allocations;
    return __libc_calloc (count, size);
}

void* realloc (void* memory, std::size_t size)
{
    ++allocations;
    return __libc_realloc (memory, size);
}

void free (void* memory)
{
    __libc_free (memory);
}
}
