// Test helper: prints what an executable's resources declare, one "key=value" line each (UTF-8):
// the version strings, whether it has an icon group and the window PNG, and its manifest.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/win_text.h"

static void put(const char* key, const std::string& value) { std::printf("%s=%s\n", key, value.c_str()); }

// Missing resources do not change the exit code: it is 2 without a path, 1 when the file cannot be
// loaded, otherwise 0.
int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(argv[1], &ignored);
  std::vector<char> info(size);
  if (size && GetFileVersionInfoW(argv[1], 0, size, info.data())) {
    for (const wchar_t* key : {L"ProductName", L"FileDescription", L"OriginalFilename", L"FileVersion", L"ProductVersion"}) {
      wchar_t* value = nullptr;
      UINT len = 0;
      // Only this one language and code page table is queried; strings stored under another print
      // no line.
      const std::wstring sub = std::wstring(L"\\StringFileInfo\\041104B0\\") + key;
      // For strings `len` counts the terminating zero, which is dropped; the test for 0 keeps len
      // - 1 from wrapping. `value` points into `info`.
      if (VerQueryValueW(info.data(), sub.c_str(), reinterpret_cast<void**>(&value), &len))
        put(zel::narrow(key).c_str(), zel::narrow(std::wstring(value, len ? len - 1 : 0)));
    }
  }
  // Mapped as data only, so none of the executable's code runs.
  HMODULE exe = LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!exe) return 1;
  put("icon", FindResourceW(exe, MAKEINTRESOURCEW(1), RT_GROUP_ICON) ? "yes" : "no");
  if (HRSRC png = FindResourceW(exe, MAKEINTRESOURCEW(101), RT_RCDATA)) {
    const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(exe, png)));
    const DWORD n = SizeofResource(exe, png);
    // PNG signature, then the IHDR width and height (big-endian).
    const bool is_png = n > 24 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
    // Eight signature bytes, a four-byte length and the chunk type put the width at 16 and the
    // height at 20. Bytes 00 00 01 00 read as 256.
    const auto be32 = [&](int at) { return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3]; };
    put("window_png", is_png ? std::to_string(be32(16)) + "x" + std::to_string(be32(20)) : "bad");
  }
  if (HRSRC man = FindResourceW(exe, MAKEINTRESOURCEW(1), RT_MANIFEST)) {
    const char* text = static_cast<const char*>(LockResource(LoadResource(exe, man)));
    // Resource data need not end in a zero, so the length comes from SizeofResource.
    std::string manifest(text, SizeofResource(exe, man));
    for (char& c : manifest)
      if (c == '\n' || c == '\r') c = ' ';
    put("manifest", manifest);
  }
  return 0;
}
