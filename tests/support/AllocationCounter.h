#pragma once

// Counts heap allocations made by the calling thread, through a replaced
// global operator new in the test binary.
namespace AllocationCounter
{
long allocationsOnThisThread() noexcept;
}
