#include "support/AllocationCounter.h"

#include <cstddef>

namespace
{
thread_local long allocations = 0;
}

long AllocationCounter::allocationsOnThisThread() noexcept { return allocations; }

// GCC names AddressSanitizer with a macro, clang with a feature test.
#if defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define ZUTRIAX_UNDER_ASAN 1
 #endif
#endif
#if defined(__SANITIZE_ADDRESS__)
 #define ZUTRIAX_UNDER_ASAN 1
#endif

#if ZUTRIAX_UNDER_ASAN

// Under AddressSanitizer the sanitizer owns malloc; it reports every
// allocation to a hook instead (declared here: GCC ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, std::size_t),
                                                          void (*) (const volatile void*));

namespace
{
void countAllocation (const volatile void*, std::size_t) { ++allocations; }
void ignoreFree (const volatile void*) {}
const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (countAllocation, ignoreFree);
}

#else

// The test binary's own malloc family: counts, then hands over to glibc.
// Everything allocates through here in the end, operator new as well as
// JUCE's HeapBlock.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void __libc_free (void*);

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

#endif
