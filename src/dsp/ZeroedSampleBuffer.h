#pragma once

#include <cstddef>

// A float array that starts out silent without being written. Every band
// holds every effect's lines (several seconds each), and most of them never
// run; filling them with zeros up front costs time and memory for nothing.
// Large arrays are mapped fresh from the system, whose pages read as zero
// and take memory only once written; small ones come zeroed from the heap.
class ZeroedSampleBuffer
{
public:
    ZeroedSampleBuffer() noexcept = default;
    ~ZeroedSampleBuffer() { release(); }

    ZeroedSampleBuffer (const ZeroedSampleBuffer&) = delete;
    ZeroedSampleBuffer& operator= (const ZeroedSampleBuffer&) = delete;
    ZeroedSampleBuffer (ZeroedSampleBuffer&& other) noexcept;
    ZeroedSampleBuffer& operator= (ZeroedSampleBuffer&& other) noexcept;

    // Prepare time only: drops the old contents, then numSamples zeros.
    // Throws std::bad_alloc when the system has no memory to give.
    void allocate (std::size_t numSamples);

    float* data() noexcept { return samples; }
    const float* data() const noexcept { return samples; }
    std::size_t size() const noexcept { return count; }
    float& operator[] (std::size_t i) noexcept { return samples[i]; }
    float operator[] (std::size_t i) const noexcept { return samples[i]; }

private:
    void release() noexcept;

    float* samples = nullptr;
    std::size_t count = 0;
    bool mapped = false;
};
