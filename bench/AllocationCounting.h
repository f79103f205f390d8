// Counts the allocations of a benchmark program: those of C++ code, by a
// replaced global operator new, and those of C code (the Lua interpreters
// allocate through realloc), by a malloc family that stands in front of the
// C library's. Include it in the one source file of a benchmark program.
// GCC takes the replaced deletes below, inlined, for frees of memory that
// the standard operator new gave.
#pragma once
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <new>

namespace BenchAllocations {

inline std::atomic<long long> cpp{0};
inline std::atomic<long long> c{0};

}  // namespace BenchAllocations

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void __libc_free(void* memory);

void* malloc(std::size_t size) {
  BenchAllocations::c.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  BenchAllocations::c.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
void* realloc(void* memory, std::size_t size) {
  if (size > 0) BenchAllocations::c.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(memory, size);
}
void free(void* memory) { __libc_free(memory); }
}

void* operator new(std::size_t size) {
  BenchAllocations::cpp.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = __libc_malloc(size > 0 ? size : 1)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { __libc_free(memory); }
void operator delete(void* memory, std::size_t) noexcept { __libc_free(memory); }
