// The count inside every counted object and string, and the allocator of counted objects.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

namespace Kiv {

class VFPtrInterface {
 public:
  // Makes every count change atomically. Set it before a second thread touches a counted object.
  static bool enableThreadSafePointers;

  static void* operator new(std::size_t size) { return ::operator new(size); }
  static void operator delete(void* memory, std::size_t /*size*/) { ::operator delete(memory); }

  VFPtrInterface(VFPtrInterface const&) = delete;
  VFPtrInterface& operator=(VFPtrInterface const&) = delete;

 protected:
  VFPtrInterface() = default;
  virtual ~VFPtrInterface() = default;
};

// Starts at one: the reference of whoever is creating the object.
class RefCount {
 public:
  std::uint32_t value() const { return count_.load(std::memory_order_relaxed); }

  void increment() {
    if (VFPtrInterface::enableThreadSafePointers) [[unlikely]] {
      count_.fetch_add(1, std::memory_order_relaxed);
    } else {
      count_.store(value() + 1, std::memory_order_relaxed);
    }
  }

  // True when that was the last reference.
  [[nodiscard]] bool decrement() {
    if (VFPtrInterface::enableThreadSafePointers) [[unlikely]] {
      return count_.fetch_sub(1, std::memory_order_acq_rel) == 1;
    }
    std::uint32_t const left = value() - 1;
    count_.store(left, std::memory_order_relaxed);
    return left == 0;
  }

 private:
  std::atomic<std::uint32_t> count_{1};
};

}  // namespace Kiv
