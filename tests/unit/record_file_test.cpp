// The record on disk: saving through a temporary, loading, and the texts of their failures.
#include <gtest/gtest.h>

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/resource.h>
#endif

#include "record/icon_settings.h"
#include "record_fixtures.h"
#include "support/files.h"
#include "support/paths.h"
#include "table_rows.h"

namespace zel::record {
namespace {

using fixtures::folder_names;
using fixtures::read_bytes;
using fixtures::write_bytes;

// The codes the system gives for the failures provoked below.
#ifdef _WIN32
constexpr int kNotFound = ERROR_FILE_NOT_FOUND;
constexpr int kFileInTheWayOfFolder = ERROR_ALREADY_EXISTS;
constexpr int kFolderInTheWayOfFile = ERROR_ACCESS_DENIED;
#else
// ENOENT and ERROR_FILE_NOT_FOUND are both 2, so a test can spell out "(os error 2)" once for
// either system.
constexpr int kNotFound = ENOENT;
// On POSIX systems, making a folder beneath a path part that is a regular file fails with ENOTDIR.
constexpr int kFileInTheWayOfFolder = ENOTDIR;
// POSIX rename() answers EISDIR when a plain file is to take the place of an existing folder.
constexpr int kFolderInTheWayOfFile = EISDIR;
#endif

// Saved paths and error texts are UTF-8 strings, so the expected path is brought to that form
// before it is compared or joined into a message.
std::string text_of(const std::filesystem::path& path) { return path_to_utf8(path); }

// Adds nothing to the fixture but a suite name, which also goes into the scratch folder's name:
// zel-record-RecordFile- and then the test's name.
class RecordFile : public fixtures::ScratchFolder {};

TEST_F(RecordFile, SystemErrorTextCarriesTheCode) {
  const std::string text = files::system_error_text(kNotFound);
  EXPECT_TRUE(text.ends_with(" (os error 2)")) << text;
  // Cuts off the 13 characters of the suffix. Were the text shorter, the unsigned difference would
  // wrap to a huge count and substr would return the whole text, so nothing throws here.
  const std::string message = text.substr(0, text.size() - std::string(" (os error 2)").size());
  EXPECT_FALSE(message.empty());
  // Windows ends its system messages with a line break; left in, it would split the one-line error
  // before the code.
  EXPECT_EQ(message.find_first_of("\r\n"), std::string::npos) << text;
#ifndef _WIN32
  EXPECT_EQ(text, "No such file or directory (os error 2)");
#endif
}

TEST_F(RecordFile, SaveWritesTheDocumentUnderItsName) {
  const std::filesystem::path folder = root() / "nested" / "icons";  // made with its parent
  for_each_row(fixtures::kGoldens, [&](const auto& golden) {
    SCOPED_TRACE(golden.file);
    const IconSettings settings = golden.settings();
    const auto saved = save_icon_settings(settings, folder);
    ASSERT_TRUE(saved.ok()) << saved.error();
    // The name goes through path_from_utf8 because some goldens have Japanese names, and Windows
    // would read a plain narrow string in its own code page.
    const std::filesystem::path record = folder / path_from_utf8(settings.name + ".zelicon");
    EXPECT_EQ(*saved, text_of(record));
    // Comparing raw bytes fixes key order, quoting and line ends as well as the values.
    EXPECT_EQ(read_bytes(record), read_bytes(fixtures::data_file(golden.file)));

    // The returned text is itself the argument for loading, so a caller can keep it and pass it on
    // unchanged.
    const auto loaded = load_icon_settings(*saved);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(*loaded, settings);
  });
  // Nothing but the records: no temporaries left behind.
  EXPECT_EQ(folder_names(folder).size(), 4u);
}

TEST_F(RecordFile, SaveReplacesARecordOfTheSameName) {
  IconSettings settings = fixtures::two_extended();
  ASSERT_TRUE(save_icon_settings(settings, root()).ok());
  // The fixture has 0 here, so reading back 9 proves that the second save won.
  settings.wait_secs = 9;
  const auto saved = save_icon_settings(settings, root());
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_EQ(load_icon_settings(*saved)->wait_secs, 9u);
  EXPECT_EQ(folder_names(root()), std::vector<std::string>{"Lobby 2.zelicon"});
}

// Two names are in play: the record keeps "a." as its name, while the file is called "a.zelicon"
// because saving cleans the name again and drops the last dot.
TEST_F(RecordFile, FileNameIsTheNameCleanedOnceMore) {
  IconSettings settings = fixtures::no_monitor();
  settings.name = sanitize_icon_name("a. .");  // "a." is what icon creation stores
  ASSERT_EQ(settings.name, "a.");
  const auto saved = save_icon_settings(settings, root());
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_EQ(*saved, text_of(root() / "a.zelicon"));
  EXPECT_EQ(load_icon_settings(*saved)->name, "a.");
}

TEST_F(RecordFile, FolderThatCannotBeMade) {
  write_bytes(root() / "blocker", "a file, not a folder");
  // The parent of this folder is a regular file, so neither it nor anything below it can be
  // created.
  const std::filesystem::path folder = root() / "blocker" / "icons";
  const auto saved = save_icon_settings(fixtures::one_monitor(), folder);
  ASSERT_FALSE(saved.ok());
  // A folder failure starts with the folder's path; it lacks the Japanese sentence that wraps
  // failures of the record file itself.
  EXPECT_EQ(saved.error(), text_of(folder) + ": " + files::system_error_text(kFileInTheWayOfFolder));
  EXPECT_EQ(read_bytes(root() / "blocker"), "a file, not a folder");
}

TEST_F(RecordFile, FolderInTheWayOfTheRecord) {
  const std::filesystem::path record = root() / path_from_utf8("ZELランチャー.zelicon");
  std::filesystem::create_directories(record);
  // The content makes the folder non-empty and shows at the end whether the failed save touched
  // it.
  write_bytes(record / "inside", "kept");
  const auto saved = save_icon_settings(fixtures::one_monitor(), root());
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "アイコンの設定を保存できません (" + text_of(record) +
                               "): " + files::system_error_text(kFolderInTheWayOfFile));
  // One entry means that no temporary file stayed behind after the failure.
  EXPECT_EQ(folder_names(root()), std::vector<std::string>{"ZELランチャー.zelicon"});
  EXPECT_EQ(read_bytes(record / "inside"), "kept");
}

TEST_F(RecordFile, WriterErrorIsTheWholeResult) {
  IconSettings settings = fixtures::one_monitor();
  // The byte 0xFF occurs nowhere in valid UTF-8, so the document cannot be written as text.
  settings.program = "\xFF";
  const auto saved = save_icon_settings(settings, root());
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "the value of `program` is not valid UTF-8");
  // The document is refused without leaving a trace: neither a record nor a temporary is in the
  // folder.
  EXPECT_TRUE(folder_names(root()).empty());
}

// A save that fails after the record exists leaves the earlier record as it was.
#ifdef _WIN32
TEST_F(RecordFile, FailedSaveKeepsTheEarlierRecord) {
  const IconSettings earlier = fixtures::one_monitor();
  const auto first = save_icon_settings(earlier, root());
  ASSERT_TRUE(first.ok()) << first.error();
  const std::string before = read_bytes(path_from_utf8(*first));

  // Another program holds the record open without sharing deletion: it cannot be replaced.
  const HANDLE held = CreateFileW(path_from_utf8(*first).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  IconSettings later = earlier;
  later.wait_secs = 42;
  const auto saved = save_icon_settings(later, root());
  // Closed before the assertions: a failing ASSERT leaves the test at once, and an open handle
  // would keep TearDown from deleting the file.
  CloseHandle(held);

  ASSERT_FALSE(saved.ok());
  EXPECT_TRUE(saved.error().starts_with("アイコンの設定を保存できません (" + *first + "): ")) << saved.error();
  // The exact code is left open here; the text has to carry some system code.
  EXPECT_NE(saved.error().find(" (os error "), std::string::npos) << saved.error();
  EXPECT_EQ(read_bytes(path_from_utf8(*first)), before);
  EXPECT_EQ(folder_names(root()), std::vector<std::string>{"ZELランチャー.zelicon"});
}
#else
TEST_F(RecordFile, FailedSaveKeepsTheEarlierRecord) {
  const IconSettings earlier = fixtures::no_monitor();
  const auto first = save_icon_settings(earlier, root());
  ASSERT_TRUE(first.ok()) << first.error();
  const std::string before = read_bytes(*first);

  // A file size limit makes the write of the larger new document stop halfway.
  IconSettings later = earlier;
  // 4096 characters in one field push the document well past the 1024 bytes allowed below.
  later.layout.mode = std::string(4096, 'x');
  struct rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // By default SIGXFSZ ends the process. When it is ignored, the write past the limit returns
  // EFBIG instead, which the save can report.
  const auto old_handler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  // Lowers just the soft limit. The hard limit stays, so the old value can be put back without
  // special rights.
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto saved = save_icon_settings(later, root());
  // The limit holds for the whole process, so it is lifted before any assertion can leave the test
  // or any other file is written.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);

  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "アイコンの設定を保存できません (" + *first + "): " + files::system_error_text(EFBIG));
  EXPECT_EQ(read_bytes(*first), before);
  EXPECT_EQ(folder_names(root()), std::vector<std::string>{"空.zelicon"});
}
#endif

TEST_F(RecordFile, LoadReadsByteOrderMarkAndCarriageReturns) {
  std::string edited = "\xEF\xBB\xBF";
  for (const char c : read_bytes(fixtures::data_file("two_extended.zelicon"))) {
    // Each line feed gets a carriage return before it, which turns the golden file into one with
    // Windows line ends.
    if (c == '\n') edited += '\r';
    edited += c;
  }
  const std::filesystem::path record = root() / "edited.zelicon";
  write_bytes(record, edited);
  const auto loaded = load_icon_settings(text_of(record));
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  EXPECT_EQ(*loaded, fixtures::two_extended());
}

TEST_F(RecordFile, LoadFailures) {
  const std::filesystem::path missing = root() / "missing.zelicon";
  auto loaded = load_icon_settings(text_of(missing));
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error(), "アイコンの設定を読み込めません (" + text_of(missing) +
                                "): " + files::system_error_text(kNotFound));

  const std::filesystem::path latin1 = root() / "latin1.zelicon";
  // 0xE9 opens a three-byte sequence in UTF-8, but a quote follows, so the text is invalid before
  // any TOML is parsed.
  write_bytes(latin1, "name = \"caf\xE9\"\n");
  loaded = load_icon_settings(text_of(latin1));
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error(),
            "アイコンの設定を読み込めません (" + text_of(latin1) + "): stream did not contain valid UTF-8");

  // The format error carries the frame; the BOM is not part of the line shown, nor is the CR.
  const std::filesystem::path faulty = root() / "faulty.zelicon";
  // Column 13 is where -1 starts: nine letters, a space, the equals sign and another space come
  // before it.
  write_bytes(faulty, "\xEF\xBB\xBFname = \"a\"\r\nprogram = \"p\"\r\nwait_secs = -1\r\n");
  loaded = load_icon_settings(text_of(faulty));
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error(), "アイコンの設定の形式が正しくありません (" + text_of(faulty) +
                                "): TOML parse error at line 3, column 13\n"
                                "  |\n"
                                "3 | wait_secs = -1\n"
                                "  |             ^^\n"
                                "invalid value: integer `-1`, expected u32\n");
  // Writes over the same file, which is why the folder holds two names at the end. The ten carets
  // cover `name = "a"` and leave out the CR.
  const auto missing_field = [&] {
    write_bytes(faulty, "\xEF\xBB\xBFname = \"a\"\r\n");
    return load_icon_settings(text_of(faulty));
  }();
  ASSERT_FALSE(missing_field.ok());
  EXPECT_TRUE(missing_field.error().ends_with("1 | name = \"a\"\n"
                                              "  | ^^^^^^^^^^\n"
                                              "missing field `program`\n"))
      << missing_field.error();

  // Loading touched nothing.
  EXPECT_EQ(folder_names(root()), (std::vector<std::string>{"faulty.zelicon", "latin1.zelicon"}));
}

TEST_F(RecordFile, FilesModule) {
  // An existing folder is no error; reading a folder is.
  ASSERT_TRUE(files::create_folders(root()).ok());
  ASSERT_TRUE(files::create_folders(root() / "a" / "b" / "c").ok());
  EXPECT_TRUE(std::filesystem::is_directory(root() / "a" / "b" / "c"));
  EXPECT_FALSE(files::read_file(root() / "a").ok());

  const std::filesystem::path file = root() / "a" / "f.txt";
  // The explicit length 7 keeps the NUL and what follows it; a plain literal would end after
  // "one".
  ASSERT_TRUE(files::replace_file(file, std::string("one\0two", 7)).ok());
  EXPECT_EQ(files::read_file(file).value(), std::string("one\0two", 7));
  ASSERT_TRUE(files::replace_file(file, "").ok());
  // An empty document still leaves a file, and reading it succeeds with an empty text instead of
  // an error.
  EXPECT_EQ(files::read_file(file).value(), "");
  EXPECT_EQ(folder_names(root() / "a"), (std::vector<std::string>{"b", "f.txt"}));

  const auto program = files::program_path();
  ASSERT_TRUE(program.has_value());
  EXPECT_TRUE(std::filesystem::is_regular_file(*program)) << *program;
  EXPECT_NE(program->filename().string().find("record_tests"), std::string::npos) << *program;
  // The icons folder is derived from where the running program lies, not from the current
  // directory.
  EXPECT_EQ(icons_folder(), program->parent_path() / "icons");
}

}  // namespace
}  // namespace zel::record
