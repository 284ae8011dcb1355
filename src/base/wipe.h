// Overwriting memory that held a secret (a password, a key, a request that carried either)
// before it is given back, so that no copy stays behind in the heap. The one way of wiping.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace ohmbrook::base {

// Zeroes the bytes in a way the optimiser may not drop.
void wipeBytes(void* data, std::size_t size);

// Zeroes the text and empties it.
void wipe(std::string& secret);

// For containers that may hold secrets: memory is zeroed before it is freed, so a buffer that
// grows or goes away leaves no copy behind.
template <class T>
struct WipingAllocator {
  using value_type = T;

  WipingAllocator() = default;
  template <class U>
  WipingAllocator(const WipingAllocator<U>&) noexcept {}  // NOLINT: rebinding is implicit

  T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
  void deallocate(T* p, std::size_t n) noexcept {
    wipeBytes(p, n * sizeof(T));
    std::allocator<T>().deallocate(p, n);
  }

  template <class U>
  bool operator==(const WipingAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace ohmbrook::base
