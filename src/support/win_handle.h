// Owner of a kernel handle (files, mutexes...). Windows only. Both null and
// INVALID_HANDLE_VALUE mean "no handle", since Windows functions return either on failure.
#pragma once

#include <windows.h>

#include <utility>

namespace zel {

class UniqueHandle {
 public:
  explicit UniqueHandle(HANDLE h = nullptr) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
  UniqueHandle(UniqueHandle&& other) noexcept : h_(std::exchange(other.h_, nullptr)) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) {
      close();
      h_ = std::exchange(other.h_, nullptr);
    }
    return *this;
  }
  ~UniqueHandle() { close(); }

  explicit operator bool() const { return h_ != nullptr; }
  HANDLE get() const { return h_; }
  // Closes now, so that a failing close can be reported: the error code, or 0.
  DWORD close() {
    const HANDLE h = std::exchange(h_, nullptr);
    if (!h) return 0;
    return ::CloseHandle(h) ? 0 : ::GetLastError();
  }

 private:
  HANDLE h_;
};

}  // namespace zel
