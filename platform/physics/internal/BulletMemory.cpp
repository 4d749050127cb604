#include "platform/physics/internal/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace platform::physics::internal {

namespace {

// Each block starts with a header of kHeader bytes, then the caller's
// memory (aligned to kHeader). The header holds a mark telling the block
// from one Bullet made itself, and the block's size class.
constexpr std::size_t kHeader = 16;
constexpr uint64_t kMark = 0x6b42756c6c657421ull;
constexpr std::size_t kSmallStep = 16;  // classes 16, 32, ... 1024 bytes
constexpr std::size_t kSmallLimit = 1024;
constexpr std::size_t kLargestPooled = 64 * 1024;  // then powers of two to this
constexpr uint32_t kUnpooled = 0xFFFFFFFFu;
constexpr std::size_t kSmallClasses = kSmallLimit / kSmallStep;  // 64
constexpr std::size_t kClasses = kSmallClasses + 6;              // 2, 4, 8, 16, 32, 64 KiB

struct Header {
  uint64_t mark;
  uint32_t sizeClass;
  uint32_t unused;
};
static_assert(sizeof(Header) == kHeader);

struct FreeBlock {
  FreeBlock* next;
};

std::size_t ClassBytes(std::size_t c) {
  return c < kSmallClasses ? (c + 1) * kSmallStep : kSmallLimit << (c - kSmallClasses + 1);
}

uint32_t ClassOf(std::size_t size) {
  if (size <= kSmallLimit) return static_cast<uint32_t>(size == 0 ? 0 : (size - 1) / kSmallStep);
  std::size_t c = kSmallClasses, bytes = kSmallLimit * 2;
  while (bytes < size) {
    bytes *= 2;
    ++c;
  }
  return bytes <= kLargestPooled ? static_cast<uint32_t>(c) : kUnpooled;
}

struct FreeLists {
  std::mutex lock;
  std::array<FreeBlock*, kClasses> heads{};
};

FreeLists& Lists() {
  static FreeLists* lists = new FreeLists();  // never destroyed: Bullet may free after exit handlers
  return *lists;
}

void* Allocate(std::size_t size, int alignment) {
  if (alignment > static_cast<int>(kHeader)) {
    // Wider than the header keeps: Bullet's own way (the real start kept just before the block).
    const std::size_t a = static_cast<std::size_t>(alignment);
    auto* real = static_cast<char*>(std::malloc(size + sizeof(void*) + a - 1));
    if (!real) return nullptr;
    auto address = (reinterpret_cast<std::uintptr_t>(real) + sizeof(void*) + a - 1) & ~(a - 1);
    auto* block = reinterpret_cast<void*>(address);
    static_cast<void**>(block)[-1] = real;
    return block;
  }
  const uint32_t c = ClassOf(size);
  char* raw = nullptr;
  if (c != kUnpooled) {
    FreeLists& lists = Lists();
    std::lock_guard<std::mutex> hold(lists.lock);
    if (FreeBlock* b = lists.heads[c]) {
      lists.heads[c] = b->next;
      raw = reinterpret_cast<char*>(b);
    }
  }
  if (!raw) raw = static_cast<char*>(std::malloc(kHeader + (c != kUnpooled ? ClassBytes(c) : size)));
  if (!raw) return nullptr;
  auto* h = reinterpret_cast<Header*>(raw);
  h->mark = kMark;
  h->sizeClass = c;
  return raw + kHeader;
}

void Free(void* block) {
  if (!block) return;
  auto* raw = static_cast<char*>(block) - kHeader;
  auto* h = reinterpret_cast<Header*>(raw);
  if (h->mark != kMark) {
    std::free(static_cast<void**>(block)[-1]);  // made the default way (wide alignment, or before the installation)
    return;
  }
  const uint32_t c = h->sizeClass;
  h->mark = 0;
  if (c == kUnpooled) {
    std::free(raw);
    return;
  }
  FreeLists& lists = Lists();
  std::lock_guard<std::mutex> hold(lists.lock);
  auto* f = reinterpret_cast<FreeBlock*>(raw);
  f->next = lists.heads[c];
  lists.heads[c] = f;
}

// Installed while the program starts, before any world or shape is made.
const bool installedAtStart = [] {
  InstallBulletMemory();
  return true;
}();

}  // namespace

void InstallBulletMemory() {
  static const bool once = [] {
    btAlignedAllocSetCustomAligned(&Allocate, &Free);
    return true;
  }();
  (void)once;
  (void)installedAtStart;
}

}  // namespace platform::physics::internal
