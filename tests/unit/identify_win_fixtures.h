// Helpers for the monitor-number window tests under Wine: a worker thread the test can wait
// for, which records the number windows it makes through a CBT hook on its own thread.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gui/identify_win.h"

namespace zel::gui::test {

// Generous: only a broken worker ever reaches it.
inline constexpr std::chrono::seconds kDeadline{15};

template <class Condition>
bool wait_until(Condition condition) {
  const auto until = std::chrono::steady_clock::now() + kDeadline;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

inline std::wstring class_name(HWND window) {
  wchar_t name[64] = {};
  const int n = GetClassNameW(window, name, 64);
  return std::wstring(name, n > 0 ? n : 0);
}

inline std::string label_of(HWND window) {
  return identify_labels().lock().lookup(reinterpret_cast<WindowKey>(window));
}

enum class Labels { Stored, NotNeeded };

class Worker {
 public:
  explicit Worker(std::vector<IdentifyItem> items)
      : thread_([this, items = std::move(items)]() mutable { body(std::move(items)); }) {}
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  ~Worker() {
    if (ended()) {
      thread_.join();
    } else {
      ADD_FAILURE() << "the worker did not end";
      thread_.detach();
    }
  }

  // Waits (up to the deadline) for the end of the worker.
  bool ended() { return done_.wait_for(kDeadline) == std::future_status::ready; }
  bool running() { return done_.wait_for(std::chrono::seconds(0)) != std::future_status::ready; }
  bool hooked() const { return hooked_; }

  std::vector<HWND> created() {
    const std::lock_guard lock(mutex_);
    return created_;
  }
  // Waits until the worker has made `count` windows (and stored their labels).
  std::vector<HWND> wait_for_windows(std::size_t count, Labels labels = Labels::Stored) {
    std::vector<HWND> windows;
    wait_until([&] {
      windows = created();
      if (windows.size() < count) return false;
      if (labels == Labels::Stored)
        for (HWND w : windows)
          if (label_of(w).empty()) return false;
      return true;
    });
    return windows;
  }

 private:
  static inline thread_local Worker* current_ = nullptr;

  static LRESULT CALLBACK on_cbt(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_CREATEWND && current_) {
      HWND window = reinterpret_cast<HWND>(wparam);
      if (class_name(window) == kIdentifyClass) {
        const std::lock_guard lock(current_->mutex_);
        current_->created_.push_back(window);
      }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
  }

  void body(std::vector<IdentifyItem> items) {
    current_ = this;
    HHOOK hook = SetWindowsHookExW(WH_CBT, on_cbt, nullptr, GetCurrentThreadId());
    hooked_ = hook != nullptr;
    identify_thread(std::move(items));
    if (hook) UnhookWindowsHookEx(hook);
    done_promise_.set_value();
  }

  std::mutex mutex_;
  std::vector<HWND> created_;
  std::atomic<bool> hooked_{false};
  std::promise<void> done_promise_;
  std::shared_future<void> done_ = done_promise_.get_future().share();
  std::thread thread_;  // last: it starts with everything above in place
};

struct PixelCounts {
  std::size_t area = 0;
  std::size_t background = 0;
  std::size_t white = 0;
};

// Reads the window's client area back and counts its background and white pixels.
inline PixelCounts count_pixels(HWND window) {
  PixelCounts counts;
  RECT client{};
  if (!GetClientRect(window, &client)) return counts;
  const int width = client.right, height = client.bottom;
  HDC window_dc = GetDC(window);
  if (!window_dc) return counts;
  HDC memory_dc = CreateCompatibleDC(window_dc);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && bits) {
    HGDIOBJ old = SelectObject(memory_dc, bitmap);
    BitBlt(memory_dc, 0, 0, width, height, window_dc, 0, 0, SRCCOPY);
    GdiFlush();
    counts.area = static_cast<std::size_t>(width) * height;
    const auto* px = static_cast<const uint32_t*>(bits);
    for (int i = 0; i < width * height; ++i) {
      const uint32_t rgb = px[i] & 0x00FFFFFF;  // 0x00RRGGBB in a DIB
      if (rgb == 0x00004080) ++counts.background;
      if (rgb == 0x00FFFFFF) ++counts.white;
    }
    SelectObject(memory_dc, old);
  }
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(memory_dc);
  ReleaseDC(window, window_dc);
  return counts;
}

}  // namespace zel::gui::test
