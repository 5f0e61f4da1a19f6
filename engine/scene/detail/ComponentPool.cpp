#include "engine/scene/detail/ComponentPool.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

// Under AddressSanitizer every component keeps its own heap block, so use after destruction
// is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define ENG_COMPONENT_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENG_COMPONENT_POOL 0
#endif
#endif
#ifndef ENG_COMPONENT_POOL
#define ENG_COMPONENT_POOL 1
#endif

namespace eng::detail {

#if ENG_COMPONENT_POOL
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 1024;  // larger components go to the global heap
constexpr std::size_t kChunkBytes = 64 * 1024;
// Blocks start this far into a cache line. The frame loop reads a component's first 16 bytes
// (table pointer and flags) and then, in its step, mostly its class's own fields, which lie at
// the block's end: with a block of whole lines, that end then shares a line with the next
// block's start, so a run of components costs the loop one line each instead of two.
constexpr std::size_t kLine = 64;
constexpr std::size_t kBlockOffset = kLine - 16;

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;
  char* cursor = nullptr;
  char* end = nullptr;
};

struct Pool {
  std::mutex mutex;
  std::array<SizeClass, kLargest / kGrain> classes;
  // Never freed: a component may outlive every world (a static one, a leaked test fixture).
  std::vector<void*>* chunks = new std::vector<void*>();
};

Pool& ThePool() {
  static Pool* pool = new Pool();
  return *pool;
}

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* AllocateComponent(std::size_t size) {
  if (size == 0) size = 1;
  if (size > kLargest) return ::operator new(size);
  Pool& pool = ThePool();
  const std::size_t index = ClassOf(size);
  const std::size_t block = (index + 1) * kGrain;
  std::lock_guard lock(pool.mutex);
  SizeClass& c = pool.classes[index];
  if (c.free) {
    FreeBlock* b = c.free;
    c.free = b->next;
    return b;
  }
  if (c.cursor == nullptr || static_cast<std::size_t>(c.end - c.cursor) < block) {
    char* chunk = static_cast<char*>(::operator new(kChunkBytes, std::align_val_t{kLine}));
    pool.chunks->push_back(chunk);
    c.cursor = chunk + kBlockOffset;
    c.end = chunk + kChunkBytes;
  }
  void* p = c.cursor;
  c.cursor += block;
  return p;
}

void FreeComponent(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size == 0) size = 1;
  if (size > kLargest) {
    ::operator delete(block);
    return;
  }
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  SizeClass& c = pool.classes[ClassOf(size)];
  auto* b = static_cast<FreeBlock*>(block);
  b->next = c.free;
  c.free = b;
}

#else

void* AllocateComponent(std::size_t size) { return ::operator new(size); }
void FreeComponent(void* block, std::size_t) noexcept { ::operator delete(block); }

#endif

}  // namespace eng::detail
