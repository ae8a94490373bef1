#include "gui/shortcut_win.h"

#include <windows.h>

#include <objbase.h>
#include <oleauto.h>
#include <shlobj.h>

#include <fmt/format.h>

#include <vector>

#include "support/files.h"
#include "support/paths.h"
#include "support/shell.h"
#include "support/text.h"
#include "support/win_text.h"

namespace zel::gui {

namespace {

// A BSTR out parameter, freed once.
class Bstr {
 public:
  Bstr() = default;
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() { SysFreeString(s_); }
  BSTR* put() {
    SysFreeString(std::exchange(s_, nullptr));
    return &s_;
  }
  std::u16string_view text() const {
    return s_ ? std::u16string_view(reinterpret_cast<const char16_t*>(s_), SysStringLen(s_)) : std::u16string_view();
  }

 private:
  BSTR s_ = nullptr;
};

// The buffer SHGetKnownFolderPath hands out, freed with CoTaskMemFree (also after a failure,
// as the function asks).
class CoTaskText {
 public:
  CoTaskText() = default;
  CoTaskText(const CoTaskText&) = delete;
  CoTaskText& operator=(const CoTaskText&) = delete;
  ~CoTaskText() { CoTaskMemFree(p_); }
  PWSTR* put() { return &p_; }
  std::u16string_view text() const {
    return p_ ? std::u16string_view(reinterpret_cast<const char16_t*>(p_)) : std::u16string_view();
  }

 private:
  PWSTR p_ = nullptr;
};

bool is_valid_utf16(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

// The running executable's full path; long paths are allowed, so the buffer grows until the
// name fits.
Result<std::string> own_program_path() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return err(files::system_error_text(static_cast<int>(GetLastError())));
    if (n < buffer.size()) return narrow(std::wstring_view(buffer.data(), n));
    if (buffer.size() >= 32768) return err(files::system_error_text(ERROR_INSUFFICIENT_BUFFER));
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

ComPtr<IErrorInfo> take_error_info() {
  ComPtr<IErrorInfo> info;
  if (GetErrorInfo(0, info.put()) != S_OK) info.reset();
  return info;
}

std::string com_failure_message(HRESULT hresult, IErrorInfo* info) {
  if (!info) return system_message_text(static_cast<uint32_t>(hresult));

  std::u16string text;
  ComPtr<RestrictedErrorInfo> restricted;
  if (SUCCEEDED(info->QueryInterface(kIidRestrictedErrorInfo, restricted.put_void())) && restricted) {
    Bstr description;
    Bstr restricted_description;
    Bstr capability_sid;
    HRESULT code = S_OK;
    if (SUCCEEDED(restricted->GetErrorDetails(description.put(), &code, restricted_description.put(),
                                              capability_sid.put())))
      text = !restricted_description.text().empty() ? restricted_description.text() : description.text();
  }
  if (text.empty()) {
    Bstr description;
    if (SUCCEEDED(info->GetDescription(description.put()))) text = description.text();
  }
  return utf16_to_utf8(trim_message_end(text));
}

std::string shortcut_error_text(const std::string& shortcut_path, const std::string& message) {
  return fmt::format("ショートカットを作成できません ({}): {}", shortcut_path, message);
}

Result<void> shortcut_result(HRESULT hresult, ComPtr<IErrorInfo> info, const std::string& shortcut_path) {
  if (hresult >= 0) return {};
  return err(shortcut_error_text(shortcut_path, com_failure_message(hresult, info.get())));
}

Result<std::string> shortcut_path_in(std::u16string_view folder, const std::string& name) {
  // Without a usable folder the shell would save relative to the current folder, and the
  // operator would be told of a shortcut that is not on the desktop.
  if (folder.empty()) return err("デスクトップのフォルダーを取得できません: フォルダーのパスが空です");
  if (!is_valid_utf16(folder))
    return err("デスクトップのフォルダーを取得できません: フォルダーのパスに不正な文字が含まれています");
  const std::filesystem::path file = path_from_utf8(utf16_to_utf8(folder)) / path_from_utf8(fmt::format("{}.lnk", name));
  return path_to_utf8(file);
}

Result<std::string> desktop_shortcut_path(const std::string& name) {
  CoTaskText folder;
  const HRESULT hresult = SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, folder.put());
  if (FAILED(hresult))
    return err(fmt::format("デスクトップのフォルダーを取得できません: {}",
                           system_message_text(static_cast<uint32_t>(hresult))));
  return shortcut_path_in(folder.text(), name);
}

Result<void> create_shortcut(const std::string& shortcut_path, const std::string& record_path,
                             const std::string& program, const std::string& mode) {
  const std::string target = ZEL_TRY(own_program_path());
  const std::string working_folder = parent_folder(program);
  const std::string arguments = fmt::format("--run \"{}\"", record_path);
  const std::string description = fmt::format("{} にしてから起動します (ZELアイコン作成)", mode);

  // The result is ignored on purpose: a thread that has COM already, in either model, keeps it.
  // COM is never uninitialised here; the window's thread keeps it for the rest of the process.
  (void)CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  // The error information belongs to the call that just failed, so it is taken at once.
  const auto outcome = [&](HRESULT hresult) {
    return shortcut_result(hresult, hresult < 0 ? take_error_info() : ComPtr<IErrorInfo>(), shortcut_path);
  };

  ComPtr<IShellLinkW> link;
  HRESULT created = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void());
  if (SUCCEEDED(created) && !link) created = E_POINTER;
  ZEL_TRY(outcome(created));

  ZEL_TRY(outcome(link->SetPath(widen(target).c_str())));
  ZEL_TRY(outcome(link->SetArguments(widen(arguments).c_str())));
  ZEL_TRY(outcome(link->SetWorkingDirectory(widen(working_folder).c_str())));
  ZEL_TRY(outcome(link->SetIconLocation(widen(program).c_str(), 0)));
  ZEL_TRY(outcome(link->SetDescription(widen(description).c_str())));

  ComPtr<IPersistFile> queried;
  HRESULT found = link->QueryInterface(IID_IPersistFile, queried.put_void());
  if (SUCCEEDED(found) && !queried) found = E_POINTER;
  ComPtr<IPersistFile> file = ZEL_TRY(shortcut_result(found, found < 0 ? take_error_info() : ComPtr<IErrorInfo>(),
                                                      std::move(queried), shortcut_path));

  // Save replaces an existing shortcut in place; nothing was written before this call.
  ZEL_TRY(outcome(file->Save(widen(shortcut_path).c_str(), TRUE)));
  // `file` goes before `link`: the persist interface is released first.
  return {};
}

}  // namespace zel::gui
