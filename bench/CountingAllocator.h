#pragma once
// Counts the program's heap allocations: linking CountingAllocator.cpp
// replaces the global operator new and delete with versions that count each
// allocation (through malloc and free, so nothing else changes).
#include <cstdint>

namespace bench {
// Allocations made by the program so far.
uint64_t HeapAllocations();
}  // namespace bench
