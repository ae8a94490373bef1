// The desktop shortcut that starts the program in run mode with one icon record: where it goes
// on the desktop, writing it through the shell-link COM object, and the one wording of every
// failed COM call on the way. Windows only.
#pragma once

#include <windows.h>

#include <oaidl.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "support/result.h"

namespace zel::gui {

// Owns one reference to a COM interface and releases it exactly once.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  explicit ComPtr(T* p) : p_(p) {}
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      reset();
      p_ = std::exchange(other.p_, nullptr);
    }
    return *this;
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() { reset(); }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For out parameters: drops the current reference first.
  T** put() {
    reset();
    return &p_;
  }
  void** put_void() { return reinterpret_cast<void**>(put()); }
  void reset() {
    if (p_) std::exchange(p_, nullptr)->Release();
  }

 private:
  T* p_ = nullptr;
};

// IRestrictedErrorInfo, which mingw-w64's headers do not declare; the layout is the SDK's.
struct RestrictedErrorInfo : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetErrorDetails(BSTR* description, HRESULT* error, BSTR* restricted_description,
                                                    BSTR* capability_sid) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetReference(BSTR* reference) = 0;
};
inline constexpr IID kIidRestrictedErrorInfo = {
    0x82ba7092, 0x4c88, 0x427d, {0xa7, 0xbc, 0x16, 0xdd, 0x93, 0xfe, 0xb6, 0x7e}};

// The thread's error information right after a failed call; GetErrorInfo also clears it.
// Empty when the call left none.
ComPtr<IErrorInfo> take_error_info();

// What Windows says about a failed COM call: with an error-information object, its restricted
// description, else its restricted details' description, else its plain description (trailing
// line breaks and blanks removed); without one, the system message of the HRESULT.
std::string com_failure_message(HRESULT hresult, IErrorInfo* info);

// "ショートカットを作成できません (<path>): <message>"
std::string shortcut_error_text(const std::string& shortcut_path, const std::string& message);

// The outcome of one COM call of create_shortcut: a non-negative HRESULT hands on `value`,
// a negative one gives the error text. `info` is released when the text is made.
template <class T>
Result<T> shortcut_result(HRESULT hresult, ComPtr<IErrorInfo> info, T value, const std::string& shortcut_path) {
  if (hresult >= 0) return value;
  return err(shortcut_error_text(shortcut_path, com_failure_message(hresult, info.get())));
}
Result<void> shortcut_result(HRESULT hresult, ComPtr<IErrorInfo> info, const std::string& shortcut_path);

// "<folder>\<name>.lnk". The folder as Windows gave it; a folder that is empty or not valid
// UTF-16 is refused, since the shortcut would then not land on the desktop.
Result<std::string> shortcut_path_in(std::u16string_view folder, const std::string& name);

// The shortcut file of the icon `name` on the current user's desktop.
Result<std::string> desktop_shortcut_path(const std::string& name);

// Writes the shortcut that runs this executable with --run "<record_path>", working in the
// folder of `program` and showing its first icon; replaces a file at `shortcut_path`. Leaves
// COM initialised on the calling thread (single-threaded apartment unless it had COM before).
Result<void> create_shortcut(const std::string& shortcut_path, const std::string& record_path,
                             const std::string& program, const std::string& mode);

}  // namespace zel::gui
