/*
 * Gets and frees the storage of ZeroedSampleBuffer. allocate first drops any old array, then on
 * Unix-like systems maps anonymous pages for arrays of 64 KiB and up, or takes calloc memory
 * otherwise, and records in mapped which way it came so that release hands it back to the matching
 * call. Moves hand over pointer, size and flag and leave the source empty, so its own release then
 * does nothing.
 */
#include "dsp/ZeroedSampleBuffer.h"

#include <cstdlib>
#include <new>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
 #include <sys/mman.h>
 #define ZUTRIAX_MAPS_ZEROED_PAGES 1
#else
 #define ZUTRIAX_MAPS_ZEROED_PAGES 0
#endif

namespace
{
// Below this a mapping would waste most of its last page; the heap's calloc
// clears such small arrays quickly enough.
constexpr std::size_t smallestMappedBytes = 64 * 1024;
} // namespace

ZeroedSampleBuffer::ZeroedSampleBuffer (ZeroedSampleBuffer&& other) noexcept
    : samples (std::exchange (other.samples, nullptr)),
      count (std::exchange (other.count, 0)),
      mapped (std::exchange (other.mapped, false))
{
}

ZeroedSampleBuffer& ZeroedSampleBuffer::operator= (ZeroedSampleBuffer&& other) noexcept
{
    // A self-move would otherwise release the very block it is about to take back.
    if (this != &other)
    {
        release();
        samples = std::exchange (other.samples, nullptr);
        count = std::exchange (other.count, 0);
        mapped = std::exchange (other.mapped, false);
    }
    return *this;
}

void ZeroedSampleBuffer::allocate (std::size_t numSamples)
{
    release();
    if (numSamples == 0)
        return;

    const std::size_t bytes = numSamples * sizeof (float);
    void* memory = nullptr;
#if ZUTRIAX_MAPS_ZEROED_PAGES
    // For example, 16384 samples are exactly 65536 bytes and get mapped, while 16383 samples fall
    // back to calloc.
    if (bytes >= smallestMappedBytes)
    {
        memory = mmap (nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::bad_alloc();
        // Set so that release gives these pages to munmap with the same byte length; passing them
        // to free would be undefined.
        mapped = true;
    }
#endif
    if (memory == nullptr)
    {
        memory = std::calloc (numSamples, sizeof (float));
        if (memory == nullptr)
            throw std::bad_alloc();
    }
    samples = static_cast<float*> (memory);
    count = numSamples;
}

void ZeroedSampleBuffer::release() noexcept
{
    if (samples == nullptr)
        return;
#if ZUTRIAX_MAPS_ZEROED_PAGES
    if (mapped)
        munmap (samples, count * sizeof (float));
    else
#endif
        std::free (samples);
    // Cleared so that a second release, or the destructor after a failed allocate, finds nothing
    // to free.
    samples = nullptr;
    count = 0;
    mapped = false;
}
