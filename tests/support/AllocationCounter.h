#pragma once

// Counts heap allocations made by the calling thread (the test binary
// replaces malloc and its relatives).
namespace AllocationCounter
{
long allocationsOnThisThread() noexcept;
}
