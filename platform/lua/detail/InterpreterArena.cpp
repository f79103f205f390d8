#include "platform/lua/detail/InterpreterArena.h"

#include <sys/mman.h>

#include <mutex>
#include <new>
#include <type_traits>

namespace Platform::Lua::detail {
namespace {

constexpr std::size_t kChunkBytes = 16 * 1024;
constexpr std::size_t kHugePage = 2 * 1024 * 1024;
// Address space only: pages are given memory when first written. Enough
// for tens of thousands of interpreters; past it, the C library serves.
constexpr std::size_t kRegionBytes = std::size_t{4} << 30;

// The one region all arenas carve their chunks from, and the chunks that
// arenas of closed interpreters gave back. Process-wide like the C
// library's heap, which it stands in front of for interpreters. It holds
// nothing that needs destroying (a given-back chunk keeps the link to the
// next one in its first bytes), so an interpreter held by a static object
// may still close after the exit handlers have run.
class ChunkRegion {
public:
  static ChunkRegion& Instance() {
    static ChunkRegion region;
    return region;
  }

  bool Contains(const void* block) const {
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    return address - begin < end - begin;
  }

  void* Take() {
    const std::lock_guard lock(mutex);
    if (returned != nullptr) {
      ReturnedChunk* chunk = returned;
      returned = chunk->next;
      return chunk;
    }
    if (end - next < kChunkBytes) return nullptr;
    void* chunk = reinterpret_cast<void*>(next);
    next += kChunkBytes;
    return chunk;
  }

  void Give(void* chunk) {
    const std::lock_guard lock(mutex);
    returned = new (chunk) ReturnedChunk{returned};
  }

private:
  struct ReturnedChunk {
    ReturnedChunk* next;
  };

  ChunkRegion() {
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer sees into the C library's blocks only.
    return;
#else
    void* mapped = mmap(nullptr, kRegionBytes + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED) return;
    const auto address = reinterpret_cast<std::uintptr_t>(mapped);
    begin = (address + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
    end = begin + kRegionBytes;
    next = begin;
    // A hint: where the kernel gives no huge pages the region still works.
    madvise(reinterpret_cast<void*>(begin), kRegionBytes, MADV_HUGEPAGE);
#endif
  }

  std::uintptr_t begin = 0;
  std::uintptr_t end = 0;
  std::uintptr_t next = 0;
  std::mutex mutex;
  ReturnedChunk* returned = nullptr;
};
static_assert(std::is_trivially_destructible_v<ChunkRegion>);

}  // namespace

InterpreterArena::~InterpreterArena() {
  if (chunkCount == 0) return;
  ChunkRegion& region = ChunkRegion::Instance();
  for (std::size_t i = 0; i < chunkCount; ++i) region.Give(chunks[i]);
}

void* InterpreterArena::Allocate(std::size_t size) {
  if (size == 0 || size > kLargest) return nullptr;
  const std::size_t sizeClass = ClassOf(size);
  if (FreeBlock* block = freeLists[sizeClass]) {
    freeLists[sizeClass] = block->next;
    return block;
  }
  const std::size_t bytes = ClassBytes(sizeClass);
  if (static_cast<std::size_t>(end - next) < bytes) {
    if (chunkCount == kMaxChunks) return nullptr;
    void* chunk = ChunkRegion::Instance().Take();
    if (!chunk) return nullptr;
    // What is left of the old chunk goes to the lists of the sizes it holds.
    while (static_cast<std::size_t>(end - next) >= 16) {
      const std::size_t rest = ClassBytes(LargestClassWithin(static_cast<std::size_t>(end - next)));
      Free(next, rest);
      next += rest;
    }
    chunks[chunkCount++] = chunk;
    next = static_cast<char*>(chunk);
    end = next + kChunkBytes;
  }
  void* block = next;
  next += bytes;
  return block;
}

void InterpreterArena::Free(void* block, std::size_t size) {
  const std::size_t sizeClass = ClassOf(size);
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = freeLists[sizeClass];
  freeLists[sizeClass] = freed;
}

bool InterpreterArena::Owns(const void* block) { return ChunkRegion::Instance().Contains(block); }

}  // namespace Platform::Lua::detail
