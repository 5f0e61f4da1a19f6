#include "engine/scene/detail/ComponentPool.h"

#include <algorithm>
#include <array>
#include <functional>
#include <mutex>
#include <new>
#include <vector>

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
  std::size_t freeCount = 0;
  std::size_t freedSinceOrdered = 0;
  char* cursor = nullptr;
  char* end = nullptr;
};

// Freed blocks are taken again lowest address first, once enough were freed since the list was
// last put in order (a quarter of it, and at least this many: each ordering is paid by the frees
// before it). Components made one after another then lie one after another again, as the frame
// loop walks them, whatever order other objects were destroyed in.
constexpr std::size_t kOrderAfter = 64;

void PutInAddressOrder(SizeClass& c) {
  std::vector<FreeBlock*> blocks;
  try {
    blocks.reserve(c.freeCount);
  } catch (const std::bad_alloc&) {
    return;  // taken as they are
  }
  for (FreeBlock* b = c.free; b; b = b->next) blocks.push_back(b);
  std::sort(blocks.begin(), blocks.end(), std::less<FreeBlock*>());
  FreeBlock* head = nullptr;
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
    (*it)->next = head;
    head = *it;
  }
  c.free = head;
  c.freedSinceOrdered = 0;
}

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
    if (c.freedSinceOrdered >= kOrderAfter && c.freedSinceOrdered * 4 >= c.freeCount) PutInAddressOrder(c);
    FreeBlock* b = c.free;
    c.free = b->next;
    --c.freeCount;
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
  ++c.freeCount;
  ++c.freedSinceOrdered;
}

#else

void* AllocateComponent(std::size_t size) { return ::operator new(size); }
void FreeComponent(void* block, std::size_t) noexcept { ::operator delete(block); }

#endif

}  // namespace eng::detail
