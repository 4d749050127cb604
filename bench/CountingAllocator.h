#pragma once
// Counts the program's heap allocations: linking CountingAllocator.cpp
// replaces the C allocator (malloc, calloc, realloc and the aligned forms,
// which the libraries call directly: Bullet, Detour, SQLite) and the global
// operator new and delete with versions that count each allocation and hand
// the memory on to the C library's own allocator, so nothing else changes.
//
// While a watch is open (WatchAllocations(true)), every allocation also
// calls AllocationWatched(), a function that does nothing: a debugger's
// breakpoint on it shows where each allocation of the watched stretch comes
// from (bench/README.md says how).
#include <cstdint>

namespace bench {
// Allocations made by the program so far: operator new and the C allocator
// (an operator new counts once, not again for the memory under it).
uint64_t HeapAllocations();
// Of them, those made through operator new.
uint64_t OperatorNewAllocations();
// Opens or closes the watch (any thread's allocations are watched).
void WatchAllocations(bool on);
// Called for each allocation while the watch is open; does nothing.
void AllocationWatched();
}  // namespace bench
