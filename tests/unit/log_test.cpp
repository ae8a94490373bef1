/*
 * Checks the log writer on real files: the timestamp format, the folder taken from ProgramData,
 * appending, the size limit, and silence when nothing can be written. The LogFile fixture points
 * the process-wide ProgramData variable at a temporary folder named after the running test and
 * puts the old value back afterwards, so these tests must not run at the same time within one
 * process. Files are read back as raw bytes and compared line by line.
 */
#include "support/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#endif

#include "support/paths.h"
#include "table_rows.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> program_data_now() {
#ifdef _WIN32
  // 32768 characters hold the longest value Windows allows, so no second call with a larger buffer
  // is needed.
  wchar_t buffer[32768];
  const DWORD n = GetEnvironmentVariableW(L"ProgramData", buffer, 32768);
  if (n == 0) return std::nullopt;
  return fs::path(std::wstring(buffer, n));
#else
  const char* v = std::getenv("ProgramData");
  if (!v) return std::nullopt;
  return fs::path(v);
#endif
}

// An absent value removes the variable, while an empty path sets it to the empty text. The tests
// for a missing and for an empty ProgramData depend on that difference.
void set_program_data(const std::optional<fs::path>& value) {
#ifdef _WIN32
  SetEnvironmentVariableW(L"ProgramData", value ? value->c_str() : nullptr);
#else
  if (value)
    setenv("ProgramData", value->c_str(), 1);
  else
    unsetenv("ProgramData");
#endif
}

std::string read_all(const fs::path& file) {
  // Binary mode keeps the line ends as stored, so a CR before an LF would fail the comparison. A
  // missing file reads as the empty string.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_all(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool is_timestamp(std::string_view t) {
  if (t.size() != 19) return false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    // '0' stands for any digit here. Only the shape is checked, so month 99 would pass, and a
    // five-digit year is too long.
    const char expected = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : '0';
    if (expected == '0' ? (t[i] < '0' || t[i] > '9') : t[i] != expected) return false;
  }
  return true;
}

// Checks that `content` is exactly the lines "[timestamp] message" of `messages`, each with LF.
void expect_lines(const std::string& content, const std::vector<std::string>& messages) {
  std::size_t pos = 0;
  for (const std::string& m : messages) {
    SCOPED_TRACE(m);
    // Comes before the reads below, which need the whole line to be there. A line takes '[', 19
    // characters of timestamp, "] ", the message and an LF: "second" takes 22 + 6 + 1 = 29.
    ASSERT_LE(pos + 22 + m.size() + 1, content.size());
    EXPECT_EQ(content[pos], '[');
    EXPECT_TRUE(is_timestamp(std::string_view(content).substr(pos + 1, 19))) << content.substr(pos, 21);
    EXPECT_EQ(content.substr(pos + 20, 2 + m.size() + 1), "] " + m + "\n");
    pos += 22 + m.size() + 1;
  }
  // Nothing may follow the last expected line.
  EXPECT_EQ(pos, content.size());
}

class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be read before the variable is changed below, or TearDown would restore the test
    // folder.
    saved_ = program_data_now();
    root_ = fs::temp_directory_path() / ("zel-log-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::error_code ec;
    fs::remove_all(root_, ec);
    fs::create_directories(root_);
    set_program_data(root_);
  }
  void TearDown() override {
    set_program_data(saved_);
    std::error_code ec;
    // A log left read-only could not be deleted on Windows, so its permissions are opened first.
    if (fs::exists(file())) fs::permissions(file(), fs::perms::owner_all, ec);
    fs::remove_all(root_, ec);
  }
  // Built from root_ and not from log_folder(), so it stays the same when a test changes
  // ProgramData.
  fs::path file() const { return root_ / "zel-icon" / kLogFileName; }

  std::optional<fs::path> saved_;
  fs::path root_;
};

TEST(LogTimestamp, FormatsEachFieldZeroPadded) {
  struct Row {
    unsigned y, mo, d, h, mi, s;
    const char* text;
  } rows[] = {
      {1, 1, 1, 0, 0, 0, "0001-01-01 00:00:00"},
      {2025, 3, 7, 9, 5, 2, "2025-03-07 09:05:02"},
      {1999, 12, 31, 23, 59, 59, "1999-12-31 23:59:59"},
      {12345, 10, 10, 10, 10, 10, "12345-10-10 10:10:10"},  // wider years are not cut
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(timestamp_text(r.y, r.mo, r.d, r.h, r.mi, r.s), r.text);
  }
  EXPECT_TRUE(is_timestamp(local_timestamp())) << local_timestamp();
}

TEST_F(LogFile, FolderFollowsProgramDataOnEveryCall) {
  EXPECT_EQ(log_folder(), root_ / "zel-icon");
  set_program_data(root_ / "other");
  EXPECT_EQ(log_folder(), root_ / "other" / "zel-icon");
}

TEST_F(LogFile, FolderWithoutProgramDataIsOnDriveC) {
  set_program_data(std::nullopt);
  // Off Windows a backslash is an ordinary character, so the expected path is joined the same way
  // here and its spelling is checked only on Windows.
  EXPECT_EQ(log_folder(), path_from_utf8("C:\\ProgramData") / "zel-icon");
#ifdef _WIN32
  EXPECT_EQ(log_folder().wstring(), L"C:\\ProgramData\\zel-icon");
#endif
}

TEST_F(LogFile, EmptyProgramDataIsAFolderNotAnAbsentVariable) {
  set_program_data(fs::path());
  // Joining an empty path with a name adds no separator, which leaves a relative path.
  EXPECT_EQ(log_folder(), fs::path("zel-icon"));
}

TEST_F(LogFile, CreatesMissingFoldersAndAppendsLinesInCallOrder) {
  set_program_data(root_ / "deep" / "er");
  write_log("[アイコン] 表示構成を変更しました");
  write_log("second");
  const fs::path created = root_ / "deep" / "er" / "zel-icon" / kLogFileName;
  ASSERT_TRUE(fs::exists(created));
  expect_lines(read_all(created), {"[アイコン] 表示構成を変更しました", "second"});
}

TEST_F(LogFile, MessageLineFeedsAreKeptAndOnlyOneIsAdded) {
  write_log("line one\n  line two\n");
  write_log("");
  // The first message ends in its own LF and gets one more, so an empty line follows it in the
  // file.
  expect_lines(read_all(file()), {"line one\n  line two\n", ""});
}

TEST_F(LogFile, SizeLimitDeletesOnlyFilesLargerThanTheLimit) {
  // The size before the call decides: a file of exactly the limit is appended to, and one byte
  // more gets it deleted, even when it is read-only.
  struct Row {
    std::uintmax_t size;
    bool read_only;
    bool kept;
  } rows[] = {
      {0, false, true},
      {kLogSizeLimit, false, true},
      {kLogSizeLimit + 1, false, false},
      {kLogSizeLimit + 1, true, false},
  };
  fs::create_directories(file().parent_path());
  for_each_row(rows, [&](const Row& r) {
    SCOPED_TRACE(testing::Message() << r.size << (r.read_only ? " read-only" : ""));
    std::error_code ec;
    // write_all could not open a read-only file.
    if (fs::exists(file())) fs::permissions(file(), fs::perms::owner_all, ec);
    const std::string filler(r.size, 'x');
    write_all(file(), filler);
    if (r.read_only)
      fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    write_log("next");

    const std::string content = read_all(file());
    if (!r.kept) {
      expect_lines(content, {"next"});
      // The new file is an ordinary one again.
      EXPECT_NE(fs::status(file()).permissions() & fs::perms::owner_write, fs::perms::none);
    } else {
      ASSERT_GE(content.size(), filler.size());
      EXPECT_EQ(content.substr(0, filler.size()), filler);
      // The filler has no LF, so the new line starts right after its last x.
      expect_lines(content.substr(filler.size()), {"next"});
    }
  });
}

TEST_F(LogFile, FileAtTheLimitGrowsPastItAndIsReplacedByTheNextLine) {
  fs::create_directories(file().parent_path());
  write_all(file(), std::string(kLogSizeLimit, 'x'));
  // The size is checked before writing, so this line still goes into the full file and takes it
  // over the limit. The next call finds it too large and starts again.
  write_log("grows");
  EXPECT_GT(fs::file_size(file()), kLogSizeLimit);
  write_log("fresh");
  expect_lines(read_all(file()), {"fresh"});
}

TEST_F(LogFile, UnusableFolderIsIgnored) {
  // A plain file where the folder should be: neither the folder nor the file can exist.
  const fs::path blocker = root_ / "blocker";
  write_all(blocker, "keep");
  set_program_data(blocker);
  // Has to return without throwing, as an exception would fail the test.
  write_log("lost");
  EXPECT_EQ(read_all(blocker), "keep");
  EXPECT_FALSE(fs::exists(blocker / "zel-icon"));

  // A folder in place of the log file itself.
  set_program_data(root_);
  fs::create_directories(file());
  write_log("lost too");
  EXPECT_TRUE(fs::is_directory(file()));
}

TEST_F(LogFile, AppendLineWritesToTheGivenFile) {
  const fs::path other = root_ / "other.log";
  append_log_line(other, "x");
  append_log_line(other, "y");
  expect_lines(read_all(other), {"x", "y"});
  // The path comes from the argument alone, so the ProgramData log must not appear.
  EXPECT_FALSE(fs::exists(file()));
}

}  // namespace
}  // namespace zel
