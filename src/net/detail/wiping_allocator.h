// An allocator that zeroes memory before giving it back, for buffers that may hold secrets:
// a buffer that grows or is freed leaves no copy behind in the heap.
#pragma once

#include <cstddef>
#include <memory>

#include <openssl/crypto.h>

namespace ohmbrook::net {

template <class T>
struct WipingAllocator {
  using value_type = T;

  WipingAllocator() = default;
  template <class U>
  WipingAllocator(const WipingAllocator<U>&) noexcept {}  // NOLINT: rebinding is implicit

  T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
  void deallocate(T* p, std::size_t n) noexcept {
    OPENSSL_cleanse(p, n * sizeof(T));
    std::allocator<T>().deallocate(p, n);
  }

  template <class U>
  bool operator==(const WipingAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace ohmbrook::net
