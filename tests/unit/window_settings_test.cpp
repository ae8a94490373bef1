#include "gui/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "support/paths.h"
#include "support/text.h"

namespace zel::gui {
namespace {

// Needs a zero unit in the buffer: without one, find gives npos, which is not a usable length.
std::u16string buffer_text(const DialogBuffer& buffer) {
  return std::u16string(buffer.data(), std::u16string_view(buffer.data(), buffer.size()).find(u'\0'));
}

// Looks at everything up to the end of the buffer, so leftovers behind the first zero unit count
// as a failure too.
bool zero_from(const DialogBuffer& buffer, std::size_t first) {
  for (std::size_t i = first; i < buffer.size(); ++i)
    if (buffer[i] != 0) return false;
  return true;
}

// At most 1,022 units are kept, which leaves the last two of the 1,024 zero. The limit counts
// UTF-16 units, not UTF-8 bytes: the Japanese path is 29 bytes but 15 units.
TEST(DialogBuffer, HoldsTheLauncherAndAZeroUnit) {
  const struct {
    const char* what;
    std::string launcher;
    std::u16string expected;
  } cases[] = {
      {"empty", "", u""},
      {"plain path", "C:\\Tools\\a.exe", u"C:\\Tools\\a.exe"},
      {"Japanese", "C:\\ランチャー\\起動.exe", u"C:\\ランチャー\\起動.exe"},
      {"exactly 1,022 units", std::string(1022, 'a'), std::u16string(1022, u'a')},
      {"1,023 units are cut", std::string(1023, 'b'), std::u16string(1022, u'b')},
      {"far longer", std::string(5000, 'c'), std::u16string(1022, u'c')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DialogBuffer buffer = dialog_initial_buffer(c.launcher);
    EXPECT_EQ(buffer_text(buffer), c.expected);
    EXPECT_TRUE(zero_from(buffer, c.expected.size()));
  }
}

TEST(DialogBuffer, CutsInUnitsEvenInsideASurrogatePair) {
  // 1,021 units and a character of two units: the cut keeps only its first unit.
  const DialogBuffer buffer = dialog_initial_buffer(std::string(1021, 'a') + "😀");
  EXPECT_EQ(buffer[1020], u'a');
  // The emoji is the pair D83D DE00. Its first half takes index 1021, the last one allowed, and
  // the second half would need index 1022, which must stay zero.
  EXPECT_EQ(buffer[1021], char16_t{0xD83D});
  EXPECT_TRUE(zero_from(buffer, 1022));
}

TEST(DialogBuffer, ChosenPathEndsAtTheFirstZeroUnit) {
  // Starting from all zeros matters: the copy below writes no end of its own, so the path of 25
  // units ends at the untouched unit 25 and the stray x sits at 26.
  DialogBuffer buffer{};
  const std::u16string path = u"D:\\Apps\\Game.Launcher.exe";
  std::copy(path.begin(), path.end(), buffer.begin());
  buffer[path.size() + 1] = u'x';  // whatever the dialog left behind the end
  EXPECT_EQ(dialog_chosen_path(buffer), "D:\\Apps\\Game.Launcher.exe");

  buffer.fill(u'x');  // no zero unit at all: all 1,024 units
  EXPECT_EQ(dialog_chosen_path(buffer), std::string(1024, 'x'));

  buffer = DialogBuffer{};
  buffer[0] = u'a';
  buffer[1] = char16_t{0xDC00};  // a lone low surrogate
  // A lone surrogate has no UTF-8 form, so the three bytes of U+FFFD take its place.
  EXPECT_EQ(dialog_chosen_path(buffer), "a\xEF\xBF\xBD");
}

// Only the last dot and what follows it are dropped, and a dot that starts the name is no
// extension. So "..." loses one dot and gives "..", while a separator at the end is skipped and
// the folder's name is used.
TEST(ChosenLauncher, NameBecomesTheFileStem) {
  const struct {
    std::string path;
    std::string icon_name;
  } cases[] = {
      {"D:\\Apps\\Game.Launcher.exe", "Game.Launcher"},
      {"C:\\Users\\me\\.hidden", ".hidden"},
      {"C:\\Tools\\Tool", "Tool"},
      {"C:\\Tools\\archive.tar.gz", "archive.tar"},
      {"C:\\Tools\\trailing.", "trailing"},
      {"C:/Tools/forward.exe", "forward"},
      {"C:\\Tools\\folder\\", "folder"},
      {"relative.exe", "relative"},
      {"C:name.exe", "name"},
      {"\\\\server\\share\\tool.exe", "tool"},
      {"C:\\ランチャー\\起動.exe", "起動"},
      {"C:\\Tools\\...", ".."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    IconApp app;
    take_chosen_launcher(app, c.path);
    EXPECT_EQ(app.icon_name, c.icon_name);
    EXPECT_EQ(app.launcher, c.path);
  }
}

// The launcher is taken over even when the path yields no name; only the name typed before
// survives. A drive, a bare share and ".." all count as having no file name.
TEST(ChosenLauncher, PathWithoutFileNameKeepsTheName) {
  for (const std::string path : {"", "C:\\", "C:", "\\\\server\\share", "C:\\Tools\\..", "\\"}) {
    SCOPED_TRACE(path);
    IconApp app;
    app.icon_name = "typed";
    take_chosen_launcher(app, path);
    EXPECT_EQ(app.icon_name, "typed");
    EXPECT_EQ(app.launcher, path);
  }
}

// Gives each test a real file and folder in a directory named after the test, so that tests of
// this fixture do not meet in one place.
class TempTree : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() /
           ("zel-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(root / "folder");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // test body runs.
    std::ofstream(root / "launcher.exe") << "x";
    file = path_to_utf8(root / "launcher.exe");
    folder = path_to_utf8(root / "folder");
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  std::filesystem::path root;
  std::string file, folder;
};

// Blanks around the text go first, the ideographic space included, and quotes second. Blanks
// inside the quotes therefore stay part of the path, and that path does not exist. Two bare quotes
// are not blank text, so they warn.
TEST_F(TempTree, LauncherWarningFollowsTheFileSystem) {
  const struct {
    const char* what;
    std::string launcher;
    bool warns;
  } cases[] = {
      {"empty", "", false},
      {"blanks only", "   \t ", false},
      {"ideographic space only", "\u3000", false},
      {"two quotes and nothing else", "\"\"", true},
      {"existing file", file, false},
      {"existing file in quotes", "\"" + file + "\"", false},
      {"existing file with blanks around", "  " + file + " \u3000", false},
      {"existing folder", folder, false},
      {"quote, blanks, then an existing file", "\"  " + file + "\"", true},
      {"missing file", path_to_utf8(root / "missing.exe"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(launcher_warning(c.launcher, path_has_attributes), c.warns);
  }
}

// A fake check records what it is asked. Both quotes at each end are removed, yet the blanks
// inside them and the quote in the middle of x"y remain. Blank text gives no warning without
// asking at all.
TEST(LauncherWarning, AsksForTheTrimmedUnquotedPath) {
  std::vector<std::string> asked;
  const auto nothing_exists = [&](const std::string& path) {
    asked.push_back(path);
    return false;
  };
  EXPECT_FALSE(launcher_warning(" \t", nothing_exists));
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(launcher_warning("  \"\" a b \"\"  ", nothing_exists));
  EXPECT_TRUE(launcher_warning("\"x\"y\"", nothing_exists));
  EXPECT_EQ(asked, (std::vector<std::string>{" a b ", "x\"y"}));
}

// The name counts as it is after cleaning: "a:b?c" still has letters left, "..." has nothing. An
// empty launcher does not disable the button.
TEST(CreateButton, NeedsAMonitorInUseAndACleanName) {
  const struct {
    const char* what;
    bool rows;
    std::string name;
    std::string launcher;
    bool enabled;
  } cases[] = {
      {"no monitor in use", false, "Lobby", "C:\\a.exe", false},
      {"empty name", true, "", "C:\\a.exe", false},
      {"three dots", true, "...", "C:\\a.exe", false},
      {"blank, colon, blank", true, " : ", "C:\\a.exe", false},
      {"only forbidden characters", true, "<>|?*", "C:\\a.exe", false},
      {"empty launcher, good name", true, "Lobby", "", true},
      {"name that keeps characters", true, "a:b?c", "C:\\a.exe", true},
      {"default name", true, "ZELランチャー", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    IconApp app;
    if (c.rows) app.rows = {{0}};
    app.icon_name = c.name;
    app.launcher = c.launcher;
    EXPECT_EQ(create_button_enabled(app), c.enabled);
  }
}

class ChooseLauncher : public ::testing::Test {
 protected:
  // The hooks set below capture locals of the test by reference, so they must not stay installed
  // once the test is over.
  void TearDown() override { window_hooks() = WindowHooks{}; }
};

TEST_F(ChooseLauncher, CancelledOrMissingDialogChangesNothing) {
  IconApp app;
  // Longer than the buffer on purpose: had the cancelled text been read back, the launcher would
  // come out with 1,022 units instead of 1,500.
  app.launcher = std::string(1500, 'L');
  app.icon_name = "typed";
  choose_launcher(app);  // no dialog at all
  EXPECT_EQ(app.launcher, std::string(1500, 'L'));

  std::u16string seen;
  window_hooks().choose_launcher_file = [&](DialogBuffer& buffer) {
    seen = buffer_text(buffer);
    return false;
  };
  choose_launcher(app);
  EXPECT_EQ(seen, std::u16string(1022, u'L'));
  EXPECT_EQ(app.launcher, std::string(1500, 'L'));
  EXPECT_EQ(app.icon_name, "typed");
}

TEST_F(ChooseLauncher, ChosenFileReplacesBothFields) {
  IconApp app;
  app.launcher = "\"C:\\old.exe\"";
  app.icon_name = "typed";
  std::u16string seen;
  window_hooks().choose_launcher_file = [&](DialogBuffer& buffer) {
    seen = buffer_text(buffer);
    const std::u16string chosen = u"D:\\Apps\\Game.Launcher.exe";
    buffer.fill(0);
    std::copy(chosen.begin(), chosen.end(), buffer.begin());
    return true;
  };
  choose_launcher(app);
  // The dialog is offered the launcher as typed, quotes included; they are not stripped on this
  // way.
  EXPECT_EQ(seen, u"\"C:\\old.exe\"");
  EXPECT_EQ(app.launcher, "D:\\Apps\\Game.Launcher.exe");
  EXPECT_EQ(app.icon_name, "Game.Launcher");
}

}  // namespace
}  // namespace zel::gui
