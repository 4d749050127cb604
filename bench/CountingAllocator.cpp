// The program's C allocator and global operator new and delete, replaced to
// count every heap allocation. The replacements take their memory from the
// C library's own allocator under its internal names (`__libc_malloc` and
// the like), so a replaced malloc never calls itself and an operator new is
// counted once. Kept in a file of its own: with the replacements in the same
// file as code that allocates, the compiler inlines them and then reads the
// malloc/free pair as a mismatched new/delete.
#include "bench/CountingAllocator.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <new>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* p);
}

namespace {
std::atomic<uint64_t> cAllocations{0};
std::atomic<uint64_t> newAllocations{0};
std::atomic<bool> watching{false};

void Counted(std::atomic<uint64_t>& counter) {
  counter.fetch_add(1, std::memory_order_relaxed);
  if (watching.load(std::memory_order_relaxed)) bench::AllocationWatched();
}

void* NewMemory(std::size_t size) {
  Counted(newAllocations);
  if (void* p = __libc_malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* NewAlignedMemory(std::size_t size, std::align_val_t align) {
  Counted(newAllocations);
  if (void* p = __libc_memalign(static_cast<std::size_t>(align), size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace bench {
uint64_t HeapAllocations() {
  return cAllocations.load(std::memory_order_relaxed) + newAllocations.load(std::memory_order_relaxed);
}
uint64_t OperatorNewAllocations() {
  return newAllocations.load(std::memory_order_relaxed);
}
void WatchAllocations(bool on) {
  watching.store(on, std::memory_order_relaxed);
}
__attribute__((noinline)) void AllocationWatched() {
  asm volatile("");  // kept as a call so a breakpoint can stop on it
}
}  // namespace bench

// The C allocator, as the libraries (and the C library itself) call it.
extern "C" {
void* malloc(std::size_t size) noexcept {
  Counted(cAllocations);
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  Counted(cAllocations);
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
  if (size != 0) Counted(cAllocations);  // realloc(p, 0) only frees
  return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
  Counted(cAllocations);
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  Counted(cAllocations);
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  Counted(cAllocations);
  void* p = __libc_memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
void* valloc(std::size_t size) noexcept {
  Counted(cAllocations);
  return __libc_valloc(size);
}
void* pvalloc(std::size_t size) noexcept {
  Counted(cAllocations);
  return __libc_pvalloc(size);
}
void free(void* p) noexcept {
  __libc_free(p);
}
}

void* operator new(std::size_t size) {
  return NewMemory(size);
}
void* operator new[](std::size_t size) {
  return NewMemory(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
  return NewAlignedMemory(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return NewAlignedMemory(size, align);
}
void operator delete(void* p) noexcept {
  __libc_free(p);
}
void operator delete[](void* p) noexcept {
  __libc_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  __libc_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  __libc_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  __libc_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  __libc_free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  __libc_free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  __libc_free(p);
}
