// The Windows shell of the monitor-number windows: the worker thread's body, the popups of
// class ZelIconIdentify and their window procedure. Windows only.
#pragma once

#include <windows.h>

#include <exception>
#include <vector>

#include "gui/identify.h"
#include "gui/identify_labels.h"
#include "gui/identify_layout.h"

namespace zel::gui {

inline constexpr wchar_t kIdentifyClass[] = L"ZelIconIdentify";
inline constexpr DWORD kIdentifyExStyle = 0x08000088;  // NOACTIVATE | TOOLWINDOW | TOPMOST
inline constexpr DWORD kIdentifyStyle = 0x90000000;    // POPUP | VISIBLE
inline constexpr UINT_PTR kIdentifyTimer = 1;
inline constexpr UINT kIdentifyTimeoutMs = 3000;

// The one registry of the process (identify_labels); its lock is lock_identify_labels.
LabelRegistry& identify_labels();

// The worker's body: shows the windows and returns when they are gone. An exception ends only
// this worker; the windows it made are destroyed on the way out.
void identify_thread(std::vector<IdentifyItem> items) noexcept;
void show_identify_windows(std::vector<IdentifyItem> items);

// What enum_monitor_proc fills; an exception in the callback is kept here, not thrown through
// user32, and rethrown once EnumDisplayMonitors has returned.
struct MonitorScan {
  std::vector<IdentifyMonitor> monitors;
  std::exception_ptr failure;
};
BOOL CALLBACK enum_monitor_proc(HMONITOR monitor, HDC dc, LPRECT rect, LPARAM scan);
LRESULT CALLBACK identify_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace zel::gui
