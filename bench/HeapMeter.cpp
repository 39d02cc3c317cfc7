#include "HeapMeter.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace {

// Null except during a measurement, so that timed code pays for no counting.
double* growth = nullptr;

// A block is preceded by its size.
double footprintOf(void* block) {
  return static_cast<double>(malloc_usable_size(block) + sizeof(std::size_t));
}

}  // namespace

void* operator new(std::size_t size) {
  void* const block = std::malloc(size == 0 ? 1 : size);
  if (!block) {
    throw std::bad_alloc();
  }
  if (growth) {
    *growth += footprintOf(block);
  }
  return block;
}

void operator delete(void* block) noexcept {
  if (growth && block) {
    *growth -= footprintOf(block);
  }
  std::free(block);
}

void operator delete(void* block, std::size_t /*size*/) noexcept { operator delete(block); }

double heapGrowthOf(std::function<void()> const& work) {
  double bytes = 0;
  growth = &bytes;
  work();
  growth = nullptr;
  return bytes;
}
