// Test helper: waits for a message box with a caption (and, when given, whose text contains
// NEEDLE), writes its text (UTF-8) to a file and presses a button. With FILE_NAME (a file
// dialog) it first writes that into the dialog's file name field.
//   box_helper CAPTION ok|yes|no|cancel|none OUT_FILE [TIMEOUT_MS [NEEDLE [FILE_NAME]]]   (none: leave it open)
// Exit code 0 when a box was answered, 1 on timeout, 2 on bad arguments.
#include <windows.h>

#include <dlgs.h>

#include <cstdio>
#include <string>

#include "support/win_text.h"

namespace {

struct Search {
  const std::wstring* caption;
  const std::wstring* needle;
  HWND found = nullptr;
  std::wstring text;
};

BOOL CALLBACK visit(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  wchar_t cls[16] = {}, title[256] = {};
  GetClassNameW(window, cls, 16);
  GetWindowTextW(window, title, 256);
  if (std::wstring(cls) != L"#32770" || *search->caption != title) return TRUE;
  wchar_t text[4096] = {};
  GetDlgItemTextW(window, 0xFFFF, text, 4096);
  if (search->needle->empty() || std::wstring(text).find(*search->needle) != std::wstring::npos) {
    search->found = window;
    search->text = text;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) return 2;
  const std::wstring caption = argv[1];
  const std::wstring button = argv[2];
  const int id = button == L"yes" ? IDYES : button == L"no" ? IDNO : button == L"cancel" ? IDCANCEL : IDOK;
  const DWORD timeout = argc > 4 ? static_cast<DWORD>(_wtoi(argv[4])) : 20000;
  const std::wstring needle = argc > 5 ? argv[5] : L"";
  const wchar_t* file_name = argc > 6 ? argv[6] : nullptr;
  const DWORD start = GetTickCount();
  Search search{&caption, &needle, nullptr, {}};
  for (;;) {
    EnumWindows(visit, reinterpret_cast<LPARAM>(&search));
    if (search.found) break;
    if (GetTickCount() - start > timeout) return 1;
    Sleep(50);
  }
  const std::string utf8 = zel::narrow(search.text);
  if (FILE* f = _wfopen(argv[3], L"wb")) {
    fwrite(utf8.data(), 1, utf8.size(), f);
    fclose(f);
  }
  if (file_name) {
    // The file name field: a combo box in the Explorer-style dialog, an edit field in the old one.
    SetDlgItemTextW(search.found, cmb13, file_name);
    SetDlgItemTextW(search.found, edt1, file_name);
  }
  if (button != L"none") PostMessageW(search.found, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  return 0;
}
