#include "engine/core/ObjectAllocator.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

namespace engine::detail {

namespace {

// Under a sanitizer every object gets its own block, so use-after-free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kAlign = 16;
constexpr std::size_t kLargest = 2048;  // bigger objects are rare: plain operator new
constexpr std::size_t kClasses = kLargest / kAlign;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeSlot {
  FreeSlot* next;
};

struct SizeClass {
  FreeSlot* free = nullptr;
  char* cursor = nullptr;  // the unused rest of the newest slab
  char* end = nullptr;
};

struct Pools {
  std::mutex lock;  // the engine is single-threaded; tools and tests may not be
  std::array<SizeClass, kClasses> classes;
};

Pools& ThePools() {
  static Pools* pools = new Pools();  // never destroyed: objects may be freed at exit
  return *pools;
}

std::size_t ClassOf(std::size_t size) { return (size + kAlign - 1) / kAlign - 1; }

}  // namespace

void* AllocateObject(std::size_t size) {
  if (!kPooled || size == 0 || size > kLargest) return ::operator new(size, std::align_val_t(kAlign));
  Pools& pools = ThePools();
  const std::size_t rounded = (ClassOf(size) + 1) * kAlign;
  std::lock_guard<std::mutex> guard(pools.lock);
  SizeClass& c = pools.classes[ClassOf(size)];
  if (c.free) {
    FreeSlot* slot = c.free;
    c.free = slot->next;
    return slot;
  }
  if (c.cursor + rounded > c.end || !c.cursor) {
    const std::size_t bytes = rounded > kSlabBytes / 4 ? rounded * 4 : kSlabBytes;
    c.cursor = static_cast<char*>(::operator new(bytes, std::align_val_t(kAlign)));
    c.end = c.cursor + bytes;
  }
  void* p = c.cursor;
  c.cursor += rounded;
  return p;
}

void FreeObject(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (!kPooled || size == 0 || size > kLargest) {
    ::operator delete(p, std::align_val_t(kAlign));
    return;
  }
  Pools& pools = ThePools();
  std::lock_guard<std::mutex> guard(pools.lock);
  SizeClass& c = pools.classes[ClassOf(size)];
  auto* slot = static_cast<FreeSlot*>(p);
  slot->next = c.free;
  c.free = slot;
}

}  // namespace engine::detail
