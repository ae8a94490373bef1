#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include "support/shell.h"
#include "support/text.h"
#include "support/win_text.h"

namespace zel {

namespace {

static_assert(sizeof(SHELLEXECUTEINFOW) == 112);
static_assert((SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI) == 0x500);
static_assert(kElevationCancelled == static_cast<uint32_t>(HRESULT_FROM_WIN32(ERROR_CANCELLED)));

// Shell extensions that a start may go through are COM objects, so the thread needs COM for the
// call. A thread that already has it (in either model) keeps it as it is.
class ComScope {
 public:
  ComScope() : initialized_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  ~ComScope() {
    if (initialized_) CoUninitialize();
  }

 private:
  bool initialized_;
};

class LocalBuffer {
 public:
  LocalBuffer() = default;
  LocalBuffer(const LocalBuffer&) = delete;
  LocalBuffer& operator=(const LocalBuffer&) = delete;
  ~LocalBuffer() {
    if (p_) LocalFree(p_);
  }
  wchar_t** out() { return &p_; }
  const wchar_t* get() const { return p_; }

 private:
  wchar_t* p_ = nullptr;
};

}  // namespace

std::string system_message_text(uint32_t hresult) {
  DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM;
  DWORD id = hresult;
  HMODULE source = nullptr;
  // Bit 28 marks an NTSTATUS wrapped as HRESULT; its text lives in ntdll's message table.
  if (hresult & 0x10000000u) {
    id = hresult & ~0x10000000u;
    flags |= FORMAT_MESSAGE_FROM_HMODULE;
    source = GetModuleHandleW(L"ntdll.dll");
  }
  LocalBuffer buffer;
  const DWORD units = FormatMessageW(flags, source, id, 0, reinterpret_cast<wchar_t*>(buffer.out()), 0, nullptr);
  if (units == 0 || !buffer.get()) return {};
  const auto* text = reinterpret_cast<const char16_t*>(buffer.get());
  return utf16_to_utf8(trim_message_end(std::u16string_view(text, units)));
}

Result<void> start_program(const std::string& text) {
  const std::string cleaned = strip_quotes(trim(text));
  const std::wstring file = widen(cleaned);
  const std::wstring folder = widen(parent_folder(cleaned));

  SHELLEXECUTEINFOW request{};
  request.cbSize = sizeof request;
  request.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  request.hwnd = nullptr;
  request.lpVerb = L"open";
  request.lpFile = file.c_str();
  request.lpParameters = nullptr;
  request.lpDirectory = folder.c_str();  // never null: an empty folder is passed as ""
  request.nShow = SW_SHOWNORMAL;

  bool started;
  DWORD error;
  {
    ComScope com;
    started = ShellExecuteExW(&request) != FALSE;
    error = GetLastError();  // before anything else can overwrite it
  }
  if (started) return {};
  const uint32_t hresult = hresult_from_win32(error);
  return err(start_error_text(hresult, cleaned, hresult == kElevationCancelled ? "" : system_message_text(hresult)));
}

}  // namespace zel
