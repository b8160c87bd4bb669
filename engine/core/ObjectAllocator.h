// Where scene objects and components live in memory: slabs per size, so that objects made
// one after another (a level's tiles, their transforms) sit side by side instead of between
// everything else the build allocates. The per-frame passes walk them in creation order, and
// with thousands of tiles that walk is bound by memory, not by the work.
#pragma once

#include <cstddef>

namespace engine::detail {

/// Memory for one object of `size` bytes, 16-byte aligned. Never fails quietly (throws
/// std::bad_alloc like operator new).
void* AllocateObject(std::size_t size);
/// Gives back what AllocateObject(size) returned; the slot is reused by the next object of
/// that size. Slabs stay for the whole process.
void FreeObject(void* p, std::size_t size) noexcept;

}  // namespace engine::detail
