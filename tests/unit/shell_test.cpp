/*
 * Checks the text helpers around starting a program with tables of inputs and results: quotes,
 * parent folders, error codes and error wording. On Windows it goes on to the system's own message
 * texts and to start_program itself, first with paths that do not exist and then with a real probe
 * program. The helper tests need no Windows calls and run on every platform; the rest is compiled
 * only under _WIN32.
 */
#include "support/shell.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/win_text.h"
#endif

namespace zel {
namespace {

// The two ends are stripped independently, not in pairs: three quotes in front of x and one behind
// it all go. A quote between other characters stays.
TEST(StripQuotes, RemovesEveryQuoteAtBothEndsOnly) {
  struct Row {
    const char* in;
    const char* out;
  } rows[] = {
      {"", ""},
      {"\"", ""},
      {"\"\"\"\"", ""},
      {"\"C:\\a b\\c.exe\"", "C:\\a b\\c.exe"},
      {"\"\"x\"\"", "x"},
      {"\"\"\"x\"", "x"},
      {"a\"b", "a\"b"},
      {"\"a\"b\"", "a\"b"},
      {"x", "x"},
      {" \"x\" ", " \"x\" "},  // blanks are not quotes; start_program trims first
      {"\"起動\"", "起動"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.in);
    EXPECT_EQ(strip_quotes(r.in), r.out);
  }
}

// The result is a cut of the text, with no look at the disk. Trailing separators do not count as a
// component, so "C:\a\b\\" gives "C:\a", and a root keeps its separator, as in "C:\a" to "C:\". A
// "." component is dropped, while ".." stays because it is not resolved. Roots and single names
// have no parent and give an empty string.
TEST(ParentFolder, FollowsWindowsPathRules) {
  struct Row {
    const char* path;
    const char* parent;
  } rows[] = {
      // No parent at all, or a single component.
      {"", ""},
      {"b.exe", ""},
      {"ms-settings:display", ""},
      {"C:", ""},
      {"C:\\", ""},
      {"C:/", ""},
      {"\\", ""},
      {".", ""},
      {"\\\\server\\share", ""},
      {"\\\\server\\share\\", ""},
      {"\\\\.\\COM1", ""},
      {"\\\\?\\C:\\", ""},
      // Drive paths.
      {"C:\\a", "C:\\"},
      {"C:\\a\\b.exe", "C:\\a"},
      {"C:\\a\\", "C:\\"},
      {"C:\\a\\b\\\\", "C:\\a"},
      {"C:\\a\\\\b.exe", "C:\\a"},
      {"C:\\a\\.\\b.exe", "C:\\a"},
      {"C:\\a\\..\\b.exe", "C:\\a\\.."},
      {"C:/a/b.exe", "C:/a"},
      {"C:\\a/b.exe", "C:\\a"},
      {"c:b.exe", "c:"},
      {"C:\\Program Files\\ZEL\\Launcher.exe", "C:\\Program Files\\ZEL"},
      {"D:\\ツール\\起動.exe", "D:\\ツール"},
      // Relative and rooted paths without a drive.
      {"a\\b", "a"},
      {"\\a\\b", "\\a"},
      {"\\a", "\\"},
      {".\\x.exe", "."},
      {"..\\x.exe", ".."},
      // UNC, device and verbatim prefixes.
      {"\\\\server\\share\\x.exe", "\\\\server\\share\\"},
      {"//server/share/dir/x.exe", "//server/share/dir"},
      {"\\\\.\\C:\\a\\b.exe", "\\\\.\\C:\\a"},
      {"\\\\?\\C:\\a\\b.exe", "\\\\?\\C:\\a"},
      {"\\\\?\\C:\\a/b.exe", "\\\\?\\C:\\"},  // '/' is no separator in verbatim paths
      {"\\\\?\\UNC\\server\\share\\x.exe", "\\\\?\\UNC\\server\\share\\"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path);
    EXPECT_EQ(parent_folder(r.path), r.parent);
  }
}

// Read as a signed number, a code of zero or below is returned as it is. Any other keeps its low
// 16 bits under 0x80070000: 1223 is 0x4C7 and becomes 0x800704C7, the value of
// kElevationCancelled.
TEST(HresultFromWin32, KeepsZeroAndNegativeAndWrapsTheRest) {
  struct Row {
    uint32_t code;
    uint32_t hresult;
  } rows[] = {
      {0, 0},
      {2, 0x80070002},
      {3, 0x80070003},
      {1223, kElevationCancelled},
      {0x7FFFFFFF, 0x8007FFFF},
      {0x00012345, 0x80072345},  // only the low 16 bits survive
      {0x80070005, 0x80070005},  // already an HRESULT
      {0xC0000005, 0xC0000005},
      {0xFFFFFFFF, 0xFFFFFFFF},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << r.code);
    EXPECT_EQ(hresult_from_win32(r.code), r.hresult);
  }
}

TEST(StartErrorText, CancelledElevationHasItsOwnText) {
  // For this code neither the program nor the system text appears in the result.
  EXPECT_EQ(start_error_text(kElevationCancelled, "C:\\a.exe", "ignored"), "管理者権限の確認がキャンセルされました");
  EXPECT_EQ(start_error_text(0x80070002, "C:\\a.exe", "File not found."),
            "プログラムを起動できません: C:\\a.exe\nFile not found.");
  // The line break after the program stays even when the system has no text for the code.
  EXPECT_EQ(start_error_text(0x8007FFFF, "x", ""), "プログラムを起動できません: x\n");
}

TEST(TrimMessageEnd, RemovesTrailingControlWhiteSpaceOnly) {
  EXPECT_EQ(trim_message_end(u""), u"");
  EXPECT_EQ(trim_message_end(u" \t\r\n\v\f"), u"");
  EXPECT_EQ(trim_message_end(u"File not found.\r\n"), u"File not found.");
  // Only the end is trimmed; the leading and the inner blanks stay.
  EXPECT_EQ(trim_message_end(u"  inner  text \n"), u"  inner  text");
  EXPECT_EQ(trim_message_end(u"ends in\u3000"), u"ends in\u3000");  // not one of the six
}

#ifdef _WIN32

namespace fs = std::filesystem;

// The system text for a Win32 code looked up directly, to compare with the HRESULT lookup.
std::string win32_text(DWORD code) {
  wchar_t buffer[512];
  // IGNORE_INSERTS leaves placeholders such as %1 in the text; without it the call would look for
  // arguments that are not passed. On failure n is 0 and the text becomes empty.
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buffer,
                                 512, nullptr);
  std::wstring text(buffer, n);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
  return narrow(text);
}

TEST(SystemMessageText, ReadsSystemTextsWithoutTrailingLineBreak) {
  const std::string not_found = system_message_text(0x80070002);
  EXPECT_FALSE(not_found.empty());
  // 0x80070002 is Win32 code 2 wrapped as an HRESULT, so both lookups must give the same text.
  EXPECT_EQ(not_found, win32_text(2));
  EXPECT_NE(not_found.back(), '\n');
  EXPECT_FALSE(system_message_text(0).empty());
  // No text for this one: the result is empty, not an error.
  EXPECT_EQ(system_message_text(0xA0001234), "");
}

TEST(SystemMessageText, NtStatusValuesAreLookedUpInNtdll) {
  // HRESULT_FROM_NT(STATUS_ACCESS_VIOLATION) carries bit 28.
  wchar_t buffer[512];
  // The expected text is read straight from ntdll's message table under the plain status
  // 0xC0000005. The tested value 0xD0000005 is that status with 0x10000000 added, a bit that must
  // be taken off before the lookup.
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 GetModuleHandleW(L"ntdll.dll"), 0xC0000005, 0, buffer, 512, nullptr);
  if (n == 0) GTEST_SKIP() << "this system's ntdll has no message table (Wine 8 has none)";
  std::wstring expected(buffer, n);
  while (!expected.empty() && (expected.back() == L'\n' || expected.back() == L'\r')) expected.pop_back();
  EXPECT_EQ(system_message_text(0xD0000005), narrow(expected));
}

TEST(StartProgram, MissingFileGivesTheCleanedPathAndTheSystemText) {
  // Blanks, the tab and the ideographic space U+3000 lie outside the quotes, so they have to go
  // before the quotes can be stripped. The error then names the bare path.
  const auto result = start_program(" \t\"C:\\windows\\zel-no-such-program.exe\"\u3000");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(),
            "プログラムを起動できません: C:\\windows\\zel-no-such-program.exe\n" + system_message_text(0x80070002));
  EXPECT_FALSE(system_message_text(0x80070002).empty());
}

TEST(StartProgram, MissingFolderGivesPathNotFound) {
  // Here the folder is missing too, so Windows reports code 3 (path not found) instead of 2 (file
  // not found).
  const auto result = start_program("C:\\zel-no-such-folder\\x.exe");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "プログラムを起動できません: C:\\zel-no-such-folder\\x.exe\n" + system_message_text(0x80070003));
}

// The build puts start_probe.exe beside the test program, which is where the next test copies it
// from.
fs::path own_folder() {
  wchar_t buffer[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  return fs::path(std::wstring(buffer, n)).parent_path();
}

TEST(StartProgram, StartsAProgramInItsOwnFolder) {
  // The probe writes its working folder into started.txt beside itself (renamed into place
  // whole, so its existence means it is complete).
  const fs::path folder = fs::temp_directory_path() / L"zel shell test 起動";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  const fs::path probe = folder / "start_probe.exe";
  // The probe runs from a copy, so its folder differs from the test's own working folder. That
  // folder's name has blanks and Japanese characters, which covers quoting and text conversion as
  // well.
  fs::copy_file(own_folder() / "start_probe.exe", probe);

  const auto result = start_program("  \"" + narrow(probe.wstring()) + "\" ");
  ASSERT_TRUE(result.ok()) << result.error();

  const fs::path marker = folder / "started.txt";
  // The start does not wait for the probe, so the marker is polled for up to 200 times 50 ms,
  // about 10 seconds.
  for (int i = 0; i < 200 && !fs::exists(marker); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(fs::exists(marker));
  std::ifstream in(marker, std::ios::binary);
  std::ostringstream cwd;
  cwd << in.rdbuf();
  // Closed before the clean-up, since Windows may refuse to delete a file that is still open.
  in.close();
  EXPECT_EQ(cwd.str(), narrow(folder.wstring()) + "\n");
  // The probe may not have ended yet; its file stays locked until it has.
  for (int i = 0; i < 100 && (fs::remove_all(folder, ec), fs::exists(folder)); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

#endif

}  // namespace
}  // namespace zel
