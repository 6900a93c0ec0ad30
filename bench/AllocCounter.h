#pragma once

// Allocations made through operator new while counting is on, for the
// benchmarks' per-frame figures. Sanitized builds (tests compile the bench
// files too) keep their own allocator and count nothing.
namespace siege::bench {

void SetCountingAllocations(bool on);
long long CountedAllocations();
void ResetCountedAllocations();

}  // namespace siege::bench
