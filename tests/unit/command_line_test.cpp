/*
 * Checks two steps of reading a command line: splitting the raw UTF-16 line into arguments without
 * the program name, and choosing a mode and record path from such arguments. Each test walks a
 * table of inputs and expected results, so a new case is a new row. The steps are tested apart:
 * the second table holds ready-made UTF-8 arguments.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include "support/text.h"

namespace zel::app {
namespace {

// Converts to UTF-8 so that expected values can be plain literals and failures print readably.
std::vector<std::string> split(std::u16string_view line) {
  std::vector<std::string> out;
  for (const auto& a : split_command_line(line)) out.push_back(utf16_to_utf8(a));
  return out;
}

// Backslashes count only before a quote. In a\\"b c" the two become one and the quote opens,
// keeping the space: a\b c. With three, one backslash and a literal quote remain.
TEST(SplitCommandLine, MicrosoftRuntimeRules) {
  using V = std::vector<std::string>;
  struct Case {
    std::u16string line;
    V args;
  } cases[] = {
      {u"", {}},
      {u"zel-icon.exe", {}},
      {u"zel-icon.exe   ", {}},
      {u"\"C:\\Program Files\\zel icon\\zel-icon.exe\" --list", {"--list"}},
      {u"C:\\a\\\"b c\"\\x.exe --list", {"--list"}},        // name: quotes dropped, no backslash rules
      {u"x.exe  a\t\tb  ", {"a", "b"}},
      {u"x.exe --run \"C:\\icons\\ZEL ランチャー.zelicon\"", {"--run", "C:\\icons\\ZEL ランチャー.zelicon"}},
      {u"x.exe a\"b c\"d", {"ab cd"}},
      {u"x.exe \"\"", {""}},
      {u"x.exe \"a\"\"b\" c", {"a\"b", "c"}},                 // "" inside quotes: literal, stays open
      {u"x.exe \"a\"\"b c\"", {"a\"b c"}},
      {u"x.exe a\\\\\"b c\"", {"a\\b c"}},                    // 2n backslashes + quote
      {u"x.exe a\\\\\\\"b", {"a\\\"b"}},                      // 2n+1 backslashes + quote
      {u"x.exe a\\\"b", {"a\"b"}},
      {u"x.exe C:\\dir\\ end", {"C:\\dir\\", "end"}},         // backslashes without quote stay
      {u"x.exe \"C:\\dir\\\\\" end", {"C:\\dir\\", "end"}},
      {u"x.exe \"unterminated arg", {"unterminated arg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf16_to_utf8(c.line));
    EXPECT_EQ(split(c.line), c.args);
  }
}

// Diagnostics switches win over --run wherever they stand, and names ignore case but must match
// whole. The word after --check or --run is taken as the path even if it looks like a switch. A
// bare .zelicon path counts only as the first argument.
TEST(ChooseCommand, FirstMatchingRuleDecides) {
  using Mode = Command::Mode;
  using V = std::vector<std::string>;
  struct Case {
    V args;
    Mode mode;
    std::optional<std::string> path;
  } cases[] = {
      {{}, Mode::Window, std::nullopt},
      {{"notes.txt", "/x"}, Mode::Window, std::nullopt},
      {{"--list"}, Mode::Diagnostics, std::nullopt},
      {{"--check"}, Mode::Diagnostics, std::nullopt},
      {{"--list", "--check", "a.zelicon"}, Mode::Diagnostics, "a.zelicon"},
      {{"--check", "a.zelicon", "--list"}, Mode::Diagnostics, "a.zelicon"},
      {{"--check", "--list"}, Mode::Diagnostics, "--list"},
      {{"--CHECK", "x", "--check", "y"}, Mode::Diagnostics, "x"},
      {{"--run", "a.zelicon", "--list"}, Mode::Diagnostics, std::nullopt},
      {{"--RUN", "C:\\a.zelicon"}, Mode::Run, "C:\\a.zelicon"},
      {{"--run", "--run"}, Mode::Run, "--run"},
      {{"x", "--run", "y", "--run"}, Mode::Run, "y"},
      {{"C:\\Icons\\A.ZelIcon"}, Mode::Run, "C:\\Icons\\A.ZelIcon"},
      {{"C:\\Icons\\A.ZelIcon", "--run"}, Mode::Run, "C:\\Icons\\A.ZelIcon"},
      {{"word", "C:\\Icons\\A.zelicon"}, Mode::Window, std::nullopt},
      {{"zelicon"}, Mode::Window, std::nullopt},
      {{"--run"}, Mode::RunWithoutRecord, std::nullopt},
      {{"word", "--run"}, Mode::RunWithoutRecord, std::nullopt},
      {{"--list=1", "-run", "--runx", "--check "}, Mode::Window, std::nullopt},
  };
  for (const Case& c : cases) {
    std::string trace;
    // Brackets show where each argument ends, which makes the trailing space in "--check "
    // visible.
    for (const auto& a : c.args) trace += "[" + a + "]";
    SCOPED_TRACE(trace);
    const Command got = choose_command(c.args);
    EXPECT_EQ(got.mode, c.mode);
    EXPECT_EQ(got.record_path, c.path);
  }
}

}  // namespace
}  // namespace zel::app
