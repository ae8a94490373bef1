// Under Wine: a font file mapped read-only holds its bytes as they were, keeps writers out, and
// lets the file be renamed or deleted under it; what cannot be mapped gives nothing, and the
// window's reader then reads it in memory.
#include "gui/mapped_file_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zel::gui {
namespace {

class MappedFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / L"zel-mapped-file-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::filesystem::path write(const wchar_t* name, const std::string& bytes) {
    const std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::filesystem::path folder;
};

TEST_F(MappedFile, NothingWhenTheFileCannotBeMapped) {
  EXPECT_EQ(map_whole_file(folder / L"missing.ttf"), nullptr);
  EXPECT_EQ(map_whole_file(write(L"empty.ttf", "")), nullptr);
  EXPECT_EQ(map_whole_file(folder), nullptr);  // a folder
}

TEST_F(MappedFile, ViewHoldsTheWholeFile) {
  std::string bytes(3 * 65536 + 17, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  const auto mapped = map_whole_file(write(L"フォント.ttf", bytes));
  ASSERT_NE(mapped, nullptr);
  EXPECT_EQ(mapped->view(), bytes);
}

TEST_F(MappedFile, WritersAreKeptOutAndRenameOrDeleteKeepTheBytes) {
  const std::filesystem::path path = write(L"a.ttf", "font bytes");
  auto mapped = map_whole_file(path);
  ASSERT_NE(mapped, nullptr);
  const HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
  if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));

  const std::filesystem::path moved = folder / L"b.ttf";
  EXPECT_TRUE(MoveFileW(path.c_str(), moved.c_str()));
  EXPECT_TRUE(DeleteFileW(moved.c_str()));
  EXPECT_EQ(mapped->view(), "font bytes");
  mapped.reset();
  EXPECT_EQ(map_whole_file(moved), nullptr);  // gone once the view has let go
}

// Another program holding the file open for writing keeps the mapping out, not the window's
// reader; a file that is not there, or empty, gives nothing either way.
TEST_F(MappedFile, TheFontReaderReadsWhatCannotBeMapped) {
  const std::filesystem::path path = write(L"held.ttf", "font bytes");
  const HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(map_whole_file(path), nullptr);
  const auto read = read_font_file(path);
  CloseHandle(writer);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->view(), "font bytes");

  const auto mapped = read_font_file(path);  // nobody writes now: mapped, so writers are kept out
  ASSERT_NE(mapped, nullptr);
  const HANDLE late_writer = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_EQ(late_writer, INVALID_HANDLE_VALUE);
  if (late_writer != INVALID_HANDLE_VALUE) CloseHandle(late_writer);
  EXPECT_EQ(read_font_file(folder / L"missing.ttf"), nullptr);
  EXPECT_EQ(read_font_file(write(L"empty.ttf", "")), nullptr);
}

}  // namespace
}  // namespace zel::gui
