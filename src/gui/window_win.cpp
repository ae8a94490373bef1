// The icon maker window on Windows: a Win32 window with a WGL context, Dear ImGui's Win32 and
// OpenGL3 backends, and a message loop that sleeps between frames.
//
// [SECTION] Owned handles
// [SECTION] Window icon
// [SECTION] The application state
// [SECTION] Window procedure and frames
// [SECTION] start_gui
#include <windows.h>

#include <GL/gl.h>
#include <fmt/format.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_win32.h>

#include <algorithm>
#include <chrono>
#include <cwchar>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/diagnostics.h"
#include "display/win_display_api.h"
#include "gui/create_icon_win.h"
#include "gui/file_dialog_win.h"
#include "gui/frame.h"
#include "gui/frame_pacing.h"
#include "gui/frame_panels.h"
#include "gui/icon_app.h"
#include "gui/mapped_file_win.h"
#include "gui/settings.h"
#include "gui/window.h"
#include "gui/window_app.h"
#include "gui/window_icon.h"
#include "gui/window_icon_win.h"
#include "gui/window_look.h"
#include "gui/window_size.h"
#include "resource_ids.h"
#include "support/files.h"
#include "support/log.h"
#include "support/message_box.h"
#include "support/paths.h"
#include "support/result.h"
#include "support/win_text.h"

extern IMGUI_IMPL_API LRESULT ImGui_ImplWin32_WndProcHandler(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

namespace zel::gui {
namespace {

constexpr wchar_t kWindowClass[] = L"zel-icon";

//-----------------------------------------------------------------------------
// [SECTION] Owned handles
//-----------------------------------------------------------------------------

class WindowClass {
 public:
  explicit WindowClass(HINSTANCE instance) : instance_(instance) {}
  WindowClass(const WindowClass&) = delete;
  WindowClass& operator=(const WindowClass&) = delete;
  ~WindowClass() {
    if (registered_) UnregisterClassW(kWindowClass, instance_);
  }
  bool register_class(WNDPROC procedure) {
    WNDCLASSEXW c{};
    c.cbSize = sizeof(c);
    c.style = CS_OWNDC;  // the GL context keeps the window's device context
    c.lpfnWndProc = procedure;
    c.hInstance = instance_;
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.lpszClassName = kWindowClass;
    registered_ = RegisterClassExW(&c) != 0;
    return registered_;
  }

 private:
  HINSTANCE instance_;
  bool registered_ = false;
};

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window() {
    if (handle_ && IsWindow(handle_)) DestroyWindow(handle_);
  }
  void reset(HWND handle) { handle_ = handle; }
  HWND get() const { return handle_; }

 private:
  HWND handle_ = nullptr;
};

class GlContext {
 public:
  GlContext() = default;
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;
  ~GlContext() {
    if (context_) {
      wglMakeCurrent(nullptr, nullptr);
      wglDeleteContext(context_);
    }
    if (dc_) ReleaseDC(window_, dc_);
  }

  Result<void> create(HWND window) {
    window_ = window;
    dc_ = GetDC(window);
    if (!dc_) return err(last_error("GetDC"));
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof(format);
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 32;
    const int chosen = ChoosePixelFormat(dc_, &format);
    if (chosen == 0) return err(last_error("ChoosePixelFormat"));
    if (!SetPixelFormat(dc_, chosen, &format)) return err(last_error("SetPixelFormat"));
    context_ = wglCreateContext(dc_);
    if (!context_) return err(last_error("wglCreateContext"));
    if (!wglMakeCurrent(dc_, context_)) return err(last_error("wglMakeCurrent"));
    return {};
  }
  HDC dc() const { return dc_; }

  static std::string last_error(const char* call) {
    return fmt::format("{}: {}", call, files::system_error_text(static_cast<int>(GetLastError())));
  }

 private:
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  HGLRC context_ = nullptr;
};

// The toolkit and its two backends, shut down in reverse order.
class ImGuiSession {
 public:
  ImGuiSession() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
  }
  ImGuiSession(const ImGuiSession&) = delete;
  ImGuiSession& operator=(const ImGuiSession&) = delete;
  ~ImGuiSession() {
    if (opengl_) ImGui_ImplOpenGL3_Shutdown();
    if (win32_) ImGui_ImplWin32_Shutdown();
    ImGui::DestroyContext();
  }
  Result<void> start(HWND window) {
    win32_ = ImGui_ImplWin32_Init(window);
    if (!win32_) return err(std::string("ImGui_ImplWin32_Init failed"));
    opengl_ = ImGui_ImplOpenGL3_Init();
    if (!opengl_) return err(std::string("ImGui_ImplOpenGL3_Init failed"));
    return {};
  }

 private:
  bool win32_ = false;
  bool opengl_ = false;
};

//-----------------------------------------------------------------------------
// [SECTION] Window icon
//-----------------------------------------------------------------------------

std::string_view embedded_png(HINSTANCE instance) {
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(IDR_WINDOW_ICON_PNG), RT_RCDATA);
  if (!found) return {};
  HGLOBAL loaded = LoadResource(instance, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  return std::string_view(static_cast<const char*>(bytes), SizeofResource(instance, found));
}

// The embedded PNG as the window icon; nothing when it cannot be decoded.
UniqueIcon window_icon(HINSTANCE instance) {
  const auto pixels = decode_window_icon(embedded_png(instance));
  return pixels ? make_window_icon(*pixels) : nullptr;
}

//-----------------------------------------------------------------------------
// [SECTION] The application state
//-----------------------------------------------------------------------------

std::shared_ptr<const FileBytes> read_font(const std::string& path) { return read_font_file(path_from_utf8(path)); }

std::chrono::steady_clock::time_point steady_now() { return std::chrono::steady_clock::now(); }

// Everything the window owns beside its handles; lives for the whole of start_gui.
struct Machine {
  display::WinDisplayApi display;
  WinIconCreation creation;
};

//-----------------------------------------------------------------------------
// [SECTION] Window procedure and frames
//-----------------------------------------------------------------------------

struct Loop {
  HWND window = nullptr;
  HDC dc = nullptr;
  IconApp* app = nullptr;
  FrameSteps* steps = nullptr;
  bool font_texture = false;   // the OpenGL backend has made its font texture (first frame)
  bool backend = false;        // Dear ImGui's Win32 backend takes messages
  bool ready = false;          // the first frame may be drawn
  bool in_frame = false;       // a frame is being built (a dialog or box may be open inside it)
  bool close_pending = false;  // a close that came while a frame was being built
  bool closed = false;
  ShownPicture shown;
};

Loop* g_loop = nullptr;  // the window procedure's way to the loop; one window per process

// One frame; `took_input`: messages came before it.
FrameOutcome draw_frame(Loop& loop, bool took_input) {
  ImGuiIO& io = ImGui::GetIO();
  // Fonts baked anew between frames (a new DPI, characters the last frame showed) go into a
  // new texture; the first frame makes the first one.
  if (loop.steps->before_frame(io) && loop.font_texture) {
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
    loop.steps->texture_made(io);
  }
  ImGui_ImplOpenGL3_NewFrame();
  if (!std::exchange(loop.font_texture, true)) loop.steps->texture_made(io);
  ImGui_ImplWin32_NewFrame();
  ImGui::NewFrame();
  loop.in_frame = true;
  root_frame(*loop.app);
  loop.in_frame = false;
  const FrameOutcome outcome = loop.steps->after_frame(*loop.app, took_input);
  // The 2-second refresh and the frame after input mostly show what is on the screen already.
  if (!outcome.show || !loop.shown.needs_drawing(*ImGui::GetDrawData())) return outcome;
  glViewport(0, 0, static_cast<GLsizei>(io.DisplaySize.x), static_cast<GLsizei>(io.DisplaySize.y));
  glClearColor(8.0f / 255.0f, 8.0f / 255.0f, 8.0f / 255.0f, 180.0f / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  SwapBuffers(loop.dc);
  return outcome;
}

// A dialog or message box that a frame has open: the thread's visible "#32770" window.
HWND open_dialog() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND candidate, LPARAM param) -> BOOL {
        wchar_t name[8] = {};
        if (!IsWindowVisible(candidate) || GetClassNameW(candidate, name, 8) == 0 || std::wcscmp(name, L"#32770") != 0)
          return TRUE;
        *reinterpret_cast<HWND*>(param) = candidate;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Brings the frame's dialog before the window, as Windows does for an owned one.
constexpr UINT kRaiseDialog = WM_APP + 1;

bool is_input(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         message == WM_MOUSELEAVE || message == WM_SETCURSOR;
}

bool changes_button_or_key(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN: case WM_XBUTTONUP: case WM_XBUTTONDBLCLK:
    case WM_KEYDOWN: case WM_KEYUP: case WM_SYSKEYDOWN: case WM_SYSKEYUP:
      return true;
    default:
      return false;
  }
}

// The frame of the window's style at `dpi`. Not measured from the window's rectangles: a
// minimised window's have nothing to do with its frame.
FrameInsets frame_insets(HWND window, UINT dpi) {
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), dpi);
  return FrameInsets{-frame.left, -frame.top, frame.right, frame.bottom};
}

// Outer size for an inner size in points, by the frame of the window's style at its DPI.
PixelSize outer_size(HWND window, PixelSize inner_points) {
  const UINT dpi = GetDpiForWindow(window);
  const PixelSize inner = points_to_pixels(inner_points, dpi);
  const FrameInsets frame = frame_insets(window, dpi);
  return PixelSize{inner.width + frame.left + frame.right, inner.height + frame.top + frame.bottom};
}

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  Loop* loop = g_loop;
  // While a frame is being built (a file dialog or message box inside it), the window takes
  // no input and draws nothing: the frame must finish first.
  const bool busy = loop && loop->in_frame;
  if (loop && loop->backend && !(busy && is_input(message)) &&
      ImGui_ImplWin32_WndProcHandler(window, message, wparam, lparam))
    return TRUE;
  switch (message) {
    case WM_GETMINMAXINFO:
      if (loop && loop->ready) {
        const PixelSize minimum = outer_size(window, kMinimumInnerPoints);
        reinterpret_cast<MINMAXINFO*>(lparam)->ptMinTrackSize = POINT{minimum.width, minimum.height};
        return 0;
      }
      break;
    case WM_SIZE:
      // Redraw while the operator drags the frame (the loop waits inside the system's sizing).
      if (loop && loop->ready && !busy && wparam != SIZE_MINIMIZED) {
        if (!draw_frame(*loop, false).show) draw_frame(*loop, false);
      }
      return 0;
    case WM_DPICHANGED:
      // Another monitor's scale: the suggested rectangle keeps the window's size in points; the
      // fonts and the style follow before the next frame.
      {
        // Before the fonts exist, the window's DPI is read when they are made.
        if (loop && loop->steps) loop->steps->move_to_dpi(LOWORD(wparam));
        const RECT& suggested = *reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    case WM_PAINT:
      ValidateRect(window, nullptr);  // the loop draws the next frame after its messages
      if (loop) loop->shown.forget();
      return 0;
    case WM_ACTIVATE:
      // The file dialog and the boxes have no owner: when the window is activated while one is
      // open, the dialog comes to the front after the activation has settled.
      if (busy && LOWORD(wparam) != WA_INACTIVE) PostMessageW(window, kRaiseDialog, 0, 0);
      break;
    case kRaiseDialog:
      if (busy)
        if (HWND dialog = open_dialog()) SetForegroundWindow(dialog);
      return 0;
    case WM_CLOSE:
      if (busy) {
        loop->close_pending = true;
        return 0;
      }
      break;  // DefWindowProc destroys the window
    case WM_DESTROY:
      if (loop) loop->closed = true;
      PostQuitMessage(0);
      return 0;
    case WM_SYSCOMMAND:
      if ((wparam & 0xfff0) == SC_KEYMENU) return 0;  // no menu bar behind Alt
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// Waits for messages or the next requested frame; returns when the window has closed.
void run_loop(Loop& loop) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point next_frame = Clock::now();
  bool more_messages = false;  // left in the queue for the next frame
  for (;;) {
    const Clock::time_point now = Clock::now();
    if (!more_messages && next_frame > now) {
      const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next_frame - now).count();
      MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::min<long long>(wait, INFINITE - 1)), QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
    }
    more_messages = false;
    bool had_messages = false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return;
      TranslateMessage(&message);
      DispatchMessageW(&message);
      had_messages |= message_asks_for_frame(message.message);
      // Dear ImGui keeps only the current state of buttons and keys: a press and its release
      // in one batch would never be seen. Each change gets a frame of its own.
      if (changes_button_or_key(message.message)) {
        more_messages = true;
        break;
      }
    }
    if (loop.closed) return;
    if (!had_messages && Clock::now() < next_frame) continue;

    const FrameOutcome outcome = draw_frame(loop, had_messages);
    const Clock::time_point drawn = Clock::now();
    if (loop.close_pending) {
      loop.close_pending = false;
      PostMessageW(loop.window, WM_CLOSE, 0, 0);
    }
    next_frame = outcome.next_after ? drawn + *outcome.next_after : Clock::time_point::max();
  }
}

Result<void> open_window(HINSTANCE instance, Window& window) {
  const std::wstring title = widen(fmt::format("ZELアイコン作成  (バージョン {})", app::kVersion));
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const PixelRect work{monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right, monitor.rcWork.bottom};
  // Made small inside the main monitor's work area rather than at CW_USEDEFAULT, which is the
  // monitor the program was started from: its DPI is the main monitor's from the start.
  window.reset(CreateWindowExW(0, kWindowClass, title.c_str(), WS_OVERLAPPEDWINDOW, work.left, work.top, 100, 100,
                               nullptr, nullptr, instance, nullptr));
  if (!window.get()) return err(GlContext::last_error("CreateWindowExW"));
  // One move, computed at the window's DPI, keeps it on that monitor. Should the move still
  // change its DPI (a minimum size overhanging onto another monitor), WM_DPICHANGED has moved
  // it to Windows' suggestion: it is placed once more at the new DPI.
  for (int round = 0; round < 2; ++round) {
    const UINT dpi = GetDpiForWindow(window.get());
    const PixelRect place = place_window(work, dpi, frame_insets(window.get(), dpi)).outer;
    SetWindowPos(window.get(), nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (GetDpiForWindow(window.get()) == dpi) break;
  }
  return {};
}

}  // namespace

//-----------------------------------------------------------------------------
// [SECTION] start_gui
//-----------------------------------------------------------------------------

void start_gui() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const UniqueIcon icon = window_icon(instance);  // outlives the window that shows it
  WindowClass window_class(instance);
  Window window;
  GlContext gl;
  Loop loop;
  Machine machine;
  std::unique_ptr<WindowFonts> fonts;
  std::optional<IconApp> app;

  g_loop = &loop;
  Result<void> opened = window_class.register_class(window_procedure)
                            ? Result<void>{}
                            : Result<void>(err(GlContext::last_error("RegisterClassExW")));
  std::optional<ImGuiSession> session;
  if (opened) {
    session.emplace();
    opened = open_window(instance, window);
  }
  if (opened) {
    // The first reading of the monitors, then fonts and style with the texts it shows, take
    // less time than the GL context, which does not touch the toolkit: a worker makes them (the
    // atlas baked too) meanwhile, and the backends start once it is done.
    std::future<IconApp> prepared = std::async(std::launch::async, [&, dpi = GetDpiForWindow(window.get())] {
      ImGuiIO& io = ImGui::GetIO();
      IconApp made = create_app(io, make_icon_app(GuiServices{&machine.display, steady_now, &machine.creation}),
                                read_font, dpi, fonts);
      unsigned char* pixels = nullptr;
      int width = 0, height = 0;
      io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
      return made;
    });
    opened = gl.create(window.get());
    app.emplace(prepared.get());
    if (opened) opened = session->start(window.get());
  }
  if (!opened) {
    g_loop = nullptr;
    write_log(fmt::format("画面を表示できません: {}", opened.error()));
    show_error(fmt::format("画面を表示できません。\n{}", opened.error()));
    return;
  }
  loop.backend = true;
  if (icon) {
    SendMessageW(window.get(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon.get()));
    SendMessageW(window.get(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon.get()));
  }

  loop.window = window.get();
  loop.dc = gl.dc();
  FrameSteps steps(*fonts);
  loop.app = &*app;
  loop.steps = &steps;
  window_hooks() = WindowHooks{[hwnd = window.get()](DialogBuffer& buffer) { return run_launcher_dialog(hwnd, buffer); },
                               [hwnd = window.get()] { PostMessageW(hwnd, WM_CLOSE, 0, 0); }};

  ShowWindow(window.get(), SW_SHOWDEFAULT);
  loop.ready = true;
  run_loop(loop);

  loop.ready = false;
  loop.backend = false;
  loop.steps = nullptr;
  window_hooks() = WindowHooks{};
  g_loop = nullptr;
  // The session goes before the GL context it draws with (members are destroyed in reverse).
  session.reset();
}

}  // namespace zel::gui
