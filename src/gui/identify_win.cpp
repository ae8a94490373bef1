// The monitor-number windows on Windows.
//
// [SECTION] Small owners of GDI state
// [SECTION] Window procedure
// [SECTION] Monitor list
// [SECTION] The worker
#include "gui/identify_win.h"

#include <string>
#include <thread>
#include <utility>

#include "support/text.h"
#include "support/win_text.h"

namespace zel::gui {

namespace {

static_assert(sizeof(MONITORINFOEXW) == 104);
static_assert(sizeof(wchar_t) == sizeof(char16_t));

constexpr COLORREF kBackground = 0x00804000;  // RGB(0, 64, 128)
constexpr COLORREF kTextColour = 0x00FFFFFF;
constexpr UINT kTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
static_assert(kTextFormat == 0x25);

WindowKey key_of(HWND window) { return reinterpret_cast<WindowKey>(window); }
WorkerId this_worker() { return GetCurrentThreadId(); }

// [SECTION] Small owners of GDI state

class PaintScope {
 public:
  explicit PaintScope(HWND window) : window_(window) { dc_ = BeginPaint(window_, &paint_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  ~PaintScope() { EndPaint(window_, &paint_); }
  HDC dc() const { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_ = nullptr;
};

template <class Handle>
class GdiObject {
 public:
  explicit GdiObject(Handle object) : object_(object) {}
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  ~GdiObject() {
    if (object_) DeleteObject(object_);
  }
  Handle get() const { return object_; }

 private:
  Handle object_;
};

// Puts the device context's previous object back before the new one is deleted.
class SelectScope {
 public:
  SelectScope(HDC dc, HGDIOBJ object) : dc_(dc), previous_(object ? SelectObject(dc, object) : nullptr) {}
  SelectScope(const SelectScope&) = delete;
  SelectScope& operator=(const SelectScope&) = delete;
  ~SelectScope() {
    if (previous_) SelectObject(dc_, previous_);
  }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// [SECTION] Window procedure

void paint(HWND window) {
  const PaintScope paint(window);
  RECT client{};
  if (!GetClientRect(window, &client)) client = RECT{};
  {
    const GdiObject<HBRUSH> brush(CreateSolidBrush(kBackground));
    if (brush.get()) FillRect(paint.dc(), &client, brush.get());
  }
  const ScreenRect client_rect{client.left, client.top, client.right, client.bottom};
  const GdiObject<HFONT> font(CreateFontW(identify_font_height(client_rect), 0, 0, 0, FW_BOLD, FALSE,
                                          FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                          CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, 0, L"Yu Gothic UI"));
  const SelectScope selected(paint.dc(), font.get());
  SetTextColor(paint.dc(), kTextColour);
  SetBkMode(paint.dc(), TRANSPARENT);
  // The lock is released before drawing.
  const std::wstring label = widen(identify_label_to_paint(identify_labels(), key_of(window)));
  DrawTextW(paint.dc(), label.data(), static_cast<int>(label.size()), &client, kTextFormat);
}

void close_window(HWND window) {
  if (!DestroyWindow(window)) (void)GetLastError();  // nothing to do about it
}

void forget_window(HWND window) {
  if (forget_identify_label(identify_labels(), key_of(window), this_worker())) PostQuitMessage(0);
}

}  // namespace

LRESULT CALLBACK identify_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // No exception may travel through user32's frames back into DispatchMessageW.
  switch (message) {
    case WM_PAINT:
      try {
        paint(window);
      } catch (...) {
        // The paint scope has ended the paint; the window stays without its text.
      }
      return 0;
    case WM_TIMER:  // id 1 is the window's only timer
    case WM_LBUTTONDOWN:
      close_window(window);
      return 0;
    case WM_DESTROY:
      try {
        forget_window(window);
      } catch (...) {
        PostQuitMessage(0);  // the bookkeeping is lost: end this worker rather than hang it
      }
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

// [SECTION] Monitor list

BOOL CALLBACK enum_monitor_proc(HMONITOR monitor, HDC, LPRECT, LPARAM scan_value) {
  auto& scan = *reinterpret_cast<MonitorScan*>(scan_value);
  if (scan.failure) return TRUE;
  MONITORINFOEXW info{};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  try {
    const RECT& r = info.rcMonitor;
    scan.monitors.push_back(
        {wide_field_text(reinterpret_cast<const char16_t*>(info.szDevice), std::size(info.szDevice)),
         {r.left, r.top, r.right, r.bottom}});
  } catch (...) {
    scan.failure = std::current_exception();
  }
  return TRUE;  // the enumeration always goes on
}

// [SECTION] The worker

namespace {

void register_identify_class() {
  HINSTANCE module = GetModuleHandleW(nullptr);
  HCURSOR cursor = LoadCursorW(nullptr, IDC_ARROW);
  WNDCLASSW wc{};
  wc.style = 0;
  wc.lpfnWndProc = identify_window_proc;
  wc.hInstance = module;
  wc.hCursor = cursor;
  wc.lpszClassName = kIdentifyClass;
  // From the second worker on this fails because the class exists; that class, with the same
  // procedure, serves.
  (void)RegisterClassW(&wc);
}

// The windows this worker made. Once the worker is done with them (its loop has ended or an
// exception unwinds it) any still open are destroyed here, on their own thread, so that their
// labels go too; a thread's end would remove them without a WM_DESTROY.
class OwnWindows {
 public:
  OwnWindows() = default;
  OwnWindows(const OwnWindows&) = delete;
  OwnWindows& operator=(const OwnWindows&) = delete;
  ~OwnWindows() {
    const DWORD me = GetCurrentThreadId();
    for (HWND w : windows_)
      if (IsWindow(w) && GetWindowThreadProcessId(w, nullptr) == me) DestroyWindow(w);
  }
  void add(HWND window) { windows_.push_back(window); }
  bool empty() const { return windows_.empty(); }

 private:
  std::vector<HWND> windows_;
};

}  // namespace

void show_identify_windows(std::vector<IdentifyItem> items) {
  register_identify_class();
  HINSTANCE module = GetModuleHandleW(nullptr);

  MonitorScan scan;
  (void)EnumDisplayMonitors(nullptr, nullptr, enum_monitor_proc, reinterpret_cast<LPARAM>(&scan));
  if (scan.failure) std::rethrow_exception(scan.failure);

  OwnWindows windows;
  for (IdentifyItem& slot : items) {
    IdentifyItem item = std::move(slot);  // freed when its turn ends
    const IdentifyMonitor* monitor = find_identify_monitor(scan.monitors, item.device_name);
    if (!monitor) continue;
    const WindowPlacement at = identify_window_placement(monitor->rect);
    HWND window = CreateWindowExW(kIdentifyExStyle, kIdentifyClass, L"", kIdentifyStyle, at.x, at.y,
                                  at.width, at.height, nullptr, nullptr, module, nullptr);
    if (!window) {
      (void)GetLastError();  // dropped without a message
      continue;
    }
    windows.add(window);
    (void)store_identify_label(identify_labels(), key_of(window), std::move(item.label),
                               this_worker());
    SetTimer(window, kIdentifyTimer, kIdentifyTimeoutMs, nullptr);
    InvalidateRect(window, nullptr, TRUE);
  }
  if (windows.empty()) return;

  // The quit message comes from the destruction of this worker's last window. GetMessageW
  // gives -1 only for bad arguments; leave rather than spin on it.
  MSG msg{};
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void identify_thread(std::vector<IdentifyItem> items) noexcept {
  try {
    show_identify_windows(std::move(items));
  } catch (...) {
    // Only this worker ends; the main window and other workers go on.
  }
}

LabelRegistry& identify_labels() {
  // Never destroyed: detached workers may still use it while the process ends.
  static LabelRegistry* const registry = new LabelRegistry;
  return *registry;
}

void start_identify_thread(std::vector<IdentifyItem> items) {
  try {
    std::thread(identify_thread, std::move(items)).detach();
  } catch (...) {
    // No thread, no number windows; the window must stay usable.
  }
}

}  // namespace zel::gui
