#pragma once
// Storage for components: blocks of one size are carved one after another from large chunks,
// so the components a scene creates together lie together in memory and the frame's per-step
// loops walk them without missing the cache on every one. Freed blocks are kept per size for
// the next component of that size (lowest address first once many were freed, else the last
// freed first); chunks are never handed back. Thread-safe.
#include <cstddef>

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

// A block of at least `size` bytes, aligned for any component (16 bytes).
[[nodiscard]] void* AllocateComponent(std::size_t size);
// Gives back a block from AllocateComponent; `size` is the one it was asked for with.
void FreeComponent(void* block, std::size_t size) noexcept;

}  // namespace eng::detail
