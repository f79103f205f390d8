// The memory of one interpreter's small objects, laid out close together.
//
// A script step calls a thousand interpreters one after another, each with
// its memory cold: what a call costs is mostly how many cache lines and
// pages it touches. Blocks from the C library's heap lie among everything
// else the program allocates, on ordinary pages; here an interpreter's
// blocks are carved in the order it makes them from a few chunks of its
// own, without block headers, and the chunks come from one region of the
// address space that the kernel may back with huge pages, so that the
// interpreters of a whole level need few page-table entries.
//
// Lua always says the old size of a block it resizes or frees, so the
// arena needs no header: a freed block goes to the list of its size class
// and is handed out again for that class. What the arena does not serve
// (large blocks, or anything once the interpreter has taken its share of
// chunks, so that a script cannot grow it by freeing one size and asking
// for another) the caller takes from the C library; Owns tells the two
// apart. The memory limit counts requested bytes either way.
//
// Used by one thread at a time, as its interpreter; the shared region has
// a lock of its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Platform::Lua::detail {

class InterpreterArena {
public:
  InterpreterArena() = default;
  ~InterpreterArena();
  InterpreterArena(const InterpreterArena&) = delete;
  InterpreterArena& operator=(const InterpreterArena&) = delete;

  // A block of at least size bytes, 16-byte aligned; nullptr when the arena
  // does not serve this size or has no room left.
  void* Allocate(std::size_t size);
  // Takes back a block that Allocate gave, with the size it was asked for.
  void Free(void* block, std::size_t size);
  // Whether the block (any block of this interpreter) came from an arena.
  static bool Owns(const void* block);
  // Whether a block of oldSize may stay where it is at newSize.
  static bool SameClass(std::size_t oldSize, std::size_t newSize) {
    return oldSize <= kLargest && newSize <= kLargest && ClassOf(oldSize) == ClassOf(newSize);
  }

  static constexpr std::size_t kLargest = 4096;

private:
  static constexpr std::size_t kFine = 1024;       // 16-byte steps up to here
  static constexpr std::size_t kCoarseStep = 256;  // then 256-byte steps
  static constexpr std::size_t kClasses = kFine / 16 + (kLargest - kFine) / kCoarseStep;
  // An interpreter with its libraries and a small script fits in two or
  // three chunks; past its share, blocks come from the C library.
  static constexpr std::size_t kMaxChunks = 16;

  static std::size_t ClassOf(std::size_t size) {
    return size <= kFine ? (size + 15) / 16 - 1 : kFine / 16 + (size - kFine + kCoarseStep - 1) / kCoarseStep - 1;
  }
  static std::size_t ClassBytes(std::size_t sizeClass) {
    return sizeClass < kFine / 16 ? (sizeClass + 1) * 16 : kFine + (sizeClass + 1 - kFine / 16) * kCoarseStep;
  }

  // The largest class whose blocks fit into that many bytes (at least 16).
  static std::size_t LargestClassWithin(std::size_t bytes) {
    if (bytes >= kLargest) return kClasses - 1;
    return bytes >= kFine ? kFine / 16 + (bytes - kFine) / kCoarseStep - 1 : bytes / 16 - 1;
  }

  struct FreeBlock {
    FreeBlock* next;
  };

  std::array<FreeBlock*, kClasses> freeLists{};
  char* next = nullptr;
  char* end = nullptr;
  std::array<void*, kMaxChunks> chunks{};
  std::size_t chunkCount = 0;
};

}  // namespace Platform::Lua::detail
