/*
 * Pins down, member by member, the record the launcher dialog is opened with, and the filter text
 * it points to. The record borrows the caller's buffer for the chosen path, so the buffer has to
 * outlive it.
 */
#include "gui/file_dialog_win.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zel::gui {
namespace {

TEST(LauncherDialog, RecordHoldsExactlyTheListedMembers) {
  DialogBuffer buffer = dialog_initial_buffer("C:\\Tools\\a.exe");
  const OPENFILENAMEW record = launcher_dialog_record(buffer);
  // 152 bytes is the size of the full structure in a 64-bit build.
  EXPECT_EQ(record.lStructSize, 152u);
  EXPECT_EQ(record.hwndOwner, nullptr);
  EXPECT_EQ(record.hInstance, nullptr);
  EXPECT_EQ(record.lpstrFilter, kLauncherFilter);
  EXPECT_EQ(record.lpstrCustomFilter, nullptr);
  EXPECT_EQ(record.nMaxCustFilter, 0u);
  EXPECT_EQ(record.nFilterIndex, 0u);
  EXPECT_EQ(record.lpstrFile, reinterpret_cast<wchar_t*>(buffer.data()));
  EXPECT_EQ(record.nMaxFile, 1024u);
  EXPECT_EQ(record.lpstrFileTitle, nullptr);
  EXPECT_EQ(record.nMaxFileTitle, 0u);
  EXPECT_EQ(record.lpstrInitialDir, nullptr);
  EXPECT_STREQ(record.lpstrTitle, L"ランチャーを選択");
  // 0x1000 file must exist, 0x800 path must exist, 0x8 keep the current directory.
  EXPECT_EQ(record.Flags, 0x1808u);
  EXPECT_EQ(record.nFileOffset, 0);
  EXPECT_EQ(record.nFileExtension, 0);
  EXPECT_EQ(record.lpstrDefExt, nullptr);
  EXPECT_EQ(record.lCustData, 0);
  EXPECT_EQ(record.lpfnHook, nullptr);
  EXPECT_EQ(record.lpTemplateName, nullptr);
  EXPECT_EQ(record.pvReserved, nullptr);
  EXPECT_EQ(record.dwReserved, 0u);
  EXPECT_EQ(record.FlagsEx, 0u);
}

TEST(LauncherDialog, FilterIsTwoPairsAndAClosingZero) {
  const wchar_t expected[] = L"実行ファイル (*.exe)\0*.exe\0すべてのファイル (*.*)\0*.*\0";
  // sizeof counts the literal's implied final zero too. The sizes must agree first, or memcmp
  // could read past the filter.
  ASSERT_EQ(kLauncherFilterUnits, sizeof(expected) / sizeof(wchar_t));
  EXPECT_EQ(std::memcmp(kLauncherFilter, expected, sizeof(expected)), 0);
  // Two zero units end the list, and the last pair ends right before them.
  EXPECT_EQ(kLauncherFilter[kLauncherFilterUnits - 1], L'\0');
  EXPECT_EQ(kLauncherFilter[kLauncherFilterUnits - 2], L'\0');
  EXPECT_EQ(kLauncherFilter[kLauncherFilterUnits - 3], L'*');
}

}  // namespace
}  // namespace zel::gui
