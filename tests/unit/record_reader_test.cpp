// Reading a record text: every message with its position and frame, the orderings among
// several faults, the found phrases, and the wider forms a reader accepts.
#include <gtest/gtest.h>

#include <map>

#include "record/icon_settings.h"
#include "record/layout_table.h"
#include "record/toml_values.h"
#include "record_fixtures.h"
#include "table_rows.h"

namespace zel::record {
namespace {

using display::Ccd;
using display::Layout;
using display::LayoutMonitor;

// Lines 1 to 3 of most cases; the layout starts on line 4.
const std::string kTop = "name = \"a\"\nprogram = \"p\"\nwait_secs = 1\n";
// These four lines close most documents. [layout.ccd] stays the open table after them, so keys
// appended later belong to it.
const std::string kCcd = "[layout.ccd]\ntargets = []\npaths = \"\"\nmodes = \"\"\n";
const std::string kLayout = "[layout]\nmode = \"m\"\n" + kCcd;

// A record with one monitor table whose body starts on line 7: number 7, name 8, path 9,
// group 10, width 11, height 12, x 13, y 14. `changes` replaces lines by key ("" drops one).
std::string monitor_record(const std::map<std::string, std::string>& changes) {
  // The array fixes the order of the lines, and with it the line numbers that the tests expect.
  const std::pair<const char*, const char*> lines[] = {
      {"number", "number = 1"}, {"name", "name = \"n\""},  {"path", "path = \"p\""}, {"group", "group = 1"},
      {"width", "width = 1920"}, {"height", "height = 1080"}, {"x", "x = 0"},          {"y", "y = 0"},
  };
  std::string body;
  for (const auto& [key, line] : lines) {
    // Looked up by the listed keys, so an entry in `changes` under another key has no effect.
    const auto change = changes.find(key);
    const std::string text = change == changes.end() ? line : change->second;
    if (!text.empty()) body += text + "\n";
  }
  return kTop + "[layout]\nmode = \"m\"\n[[layout.monitor]]\n" + body + kCcd;
}

// The frame as the operator sees it, built from the expected position and caret count.
std::string frame(std::string_view document, std::uint32_t line, std::uint32_t column, std::size_t carets,
                  std::string_view message) {
  // Builds the frame apart from the reader's own code, so the two check each other. The line must
  // exist in the document. It is cut at the line feed and keeps a CR, so texts with Windows line
  // ends need a literal frame.
  std::string_view text = document;
  for (std::uint32_t i = 1; i < line; ++i) text.remove_prefix(text.find('\n') + 1);
  text = text.substr(0, text.find('\n'));
  const std::string number = std::to_string(line);
  const std::string gutter(number.size() + 1, ' ');
  // After the bar come as many spaces as the column says, the separating one included, so column 1
  // puts the caret two places right of the bar. Columns count characters, not bytes.
  return "TOML parse error at line " + number + ", column " + std::to_string(column) + "\n" + gutter + "|\n" +
         number + " | " + std::string(text) + "\n" + gutter + "|" + std::string(column, ' ') +
         std::string(carets, '^') + "\n" + std::string(message) + "\n";
}

// If the text reads without error, the test is marked as failed and an empty error is returned, so
// callers never ask a successful result for its error.
ReaderError read_error(const std::string& document) {
  auto result = parse_icon_settings(document);
  EXPECT_FALSE(result.ok()) << "read without error";
  return result.ok() ? ReaderError{} : std::move(result).error();
}

// Rows are filled by position. Lines and columns count from 1, and `carets` is the part of the
// fault that is visible on its first line.
struct Fault {
  const char* what;
  std::string document;
  std::string message;
  std::uint32_t line, column;
  std::size_t carets;
};

// Checks each fault twice, as data (message and start) and as the finished text. The end of the
// span is tested through the number of carets.
void expect_faults(const std::vector<Fault>& faults) {
  for_each_row(faults, [&](const Fault& f) {
    SCOPED_TRACE(f.what);
    const ReaderError error = read_error(f.document);
    EXPECT_EQ(error.message, f.message);
    // Leaves just the lambda of this row, before the missing span would be dereferenced.
    ASSERT_TRUE(error.span.has_value());
    EXPECT_EQ(error.span->begin, (SourcePoint{f.line, f.column}));
    // The frame shows the text after one byte-order mark, as load_icon_settings does.
    std::string_view shown = f.document;
    // Removes one mark and no more; a second one is a fault of the text and has to show up in the
    // frame.
    if (shown.starts_with("\xEF\xBB\xBF")) shown.remove_prefix(3);
    EXPECT_EQ(reader_error_text(error, shown), frame(shown, f.line, f.column, f.carets, f.message));
  });
}

// Declared here because a test further up than its definition already calls it.
IconSettings read_ok(const std::string& document);

// Values are checked in sorted key order and the first fault ends the reading: with `name = 5` and
// a string for layout, layout is reported, as it sorts before name. Missing fields come up after
// the faults of values, so a lone `wait_secs = -1` is a range error although three other fields
// are absent.
TEST(RecordReader, TopLevelFaults) {
  // An integer outside the range is an invalid value, anything else an invalid type; 4294967296 is
  // 2^32, one too many. A missing top-level field points at the start of the record and underlines
  // the first line: ten carets for `name = "a"`, one for an empty text. In the last row seven
  // Japanese characters count as seven columns, which puts the 5 at column 36.
  expect_faults({
      {"wait_secs below range", "name = \"a\"\nprogram = \"p\"\nwait_secs = -1\n" + kLayout,
       "invalid value: integer `-1`, expected u32", 3, 13, 2},
      {"wait_secs above range", "name = \"a\"\nprogram = \"p\"\nwait_secs = 4294967296\n" + kLayout,
       "invalid value: integer `4294967296`, expected u32", 3, 13, 10},
      {"wait_secs as a string", "name = \"a\"\nprogram = \"p\"\nwait_secs = \"3\"\n" + kLayout,
       "invalid type: string \"3\", expected u32", 3, 13, 3},
      {"wait_secs as a float", "name = \"a\"\nprogram = \"p\"\nwait_secs = 1.5\n" + kLayout,
       "invalid type: floating point `1.5`, expected u32", 3, 13, 3},
      {"name as an integer", "name = 5\nprogram = \"p\"\nwait_secs = 1\n" + kLayout,
       "invalid type: integer `5`, expected a string", 1, 8, 1},
      {"program as a boolean", "name = \"a\"\nprogram = true\nwait_secs = 1\n" + kLayout,
       "invalid type: boolean `true`, expected a string", 2, 11, 4},
      {"created as a date-time", kTop + "created = 2025-01-31 09:05:00\n" + kLayout,
       "invalid type: map, expected a string", 4, 11, 19},
      {"no program and no layout", "name = \"a\"\nwait_secs = 1\n", "missing field `program`", 1, 1, 10},
      {"no name", "program = \"p\"\nwait_secs = 1\n" + kLayout, "missing field `name`", 1, 1, 13},
      {"no wait_secs", "name = \"a\"\nprogram = \"p\"\n" + kLayout, "missing field `wait_secs`", 1, 1, 10},
      {"no layout", kTop, "missing field `layout`", 1, 1, 10},
      {"an empty record", "", "missing field `name`", 1, 1, 1},
      {"a record of comments", "# nothing\n", "missing field `name`", 1, 1, 9},
      {"an upper-case key is another key", "Name = \"a\"\nprogram = \"p\"\nwait_secs = 1\n" + kLayout,
       "missing field `name`", 1, 1, 10},
      {"layout a string and name an integer: layout sorts first",
       "name = 5\nprogram = \"p\"\nwait_secs = 1\nlayout = \"x\"\n",
       "invalid type: string \"x\", expected struct Layout", 4, 10, 3},
      {"a faulty value before the missing keys", "wait_secs = -1\n", "invalid value: integer `-1`, expected u32", 1,
       13, 2},
      {"the column counts characters", kTop + "layout = { mode = \"表示画面を拡張\", ccd = 5 }\n",
       "invalid type: integer `5`, expected struct Ccd", 4, 36, 1},
  });
}

// A missing field of a table is reported at its header, so `[layout]` gets eight carets and
// `[layout.ccd]` twelve. Dates count as maps that hold no known field: a date in place of a table
// therefore lacks its first field, and is not of a wrong type as a boolean is.
TEST(RecordReader, LayoutFaults) {
  // Arrays are read by position. The monitor list may be absent, so `["m"]` passes over the second
  // place and fails at the third, giving length 2, the same as `["m", []]`. An empty ccd array
  // already fails at its first place with length 0. Among faulty values the sorted order decides
  // again: ccd before mode, modes before targets.
  expect_faults({
      {"layout without mode", kTop + "[layout]\n" + kCcd, "missing field `mode`", 4, 1, 8},
      {"layout without ccd", kTop + "[layout]\nmode = \"m\"\n", "missing field `ccd`", 4, 1, 8},
      {"layout without mode and ccd", kTop + "[layout]\nx = 1\n", "missing field `mode`", 4, 1, 8},
      {"layout an integer", kTop + "layout = 5\n", "invalid type: integer `5`, expected struct Layout", 4, 10, 1},
      {"layout an array of the mode", kTop + "layout = [\"m\"]\n",
       "invalid length 2, expected struct Layout with 3 elements", 4, 10, 5},
      {"layout an array of mode and monitors", kTop + "layout = [\"m\", []]\n",
       "invalid length 2, expected struct Layout with 3 elements", 4, 10, 9},
      {"layout a date", kTop + "layout = 1979-05-27\n", "missing field `mode`", 4, 10, 10},
      {"mode and ccd faulty: ccd sorts first", kTop + "layout = { mode = 1, ccd = 2 }\n",
       "invalid type: integer `2`, expected struct Ccd", 4, 28, 1},
      {"ccd a date", kTop + "[layout]\nmode = \"m\"\nccd = 2025-01-31\n", "missing field `targets`", 6, 7, 10},
      {"ccd an empty array", kTop + "[layout]\nmode = \"m\"\nccd = []\n",
       "invalid length 0, expected struct Ccd with 3 elements", 6, 7, 2},
      {"monitor a single table", kTop + "[layout]\nmode = \"m\"\n[layout.monitor]\nnumber = 1\n" + kCcd,
       "invalid type: map, expected a sequence", 6, 1, 16},
      {"monitor a string", kTop + "[layout]\nmode = \"m\"\nmonitor = \"\"\n" + kCcd,
       "invalid type: string \"\", expected a sequence", 6, 11, 2},
      {"a monitor of seven values", kTop + "[layout]\nmode = \"m\"\nmonitor = [[1, \"n\", \"p\", 1, 1920, 1080, 0]]\n" + kCcd,
       "invalid length 7, expected struct LayoutMonitor with 8 elements", 6, 12, 31},
      {"a monitor that is a date", kTop + "[layout]\nmode = \"m\"\nmonitor = [1979-05-27]\n" + kCcd,
       "missing field `number`", 6, 12, 10},
      {"a monitor that is a boolean", kTop + "[layout]\nmode = \"m\"\nmonitor = [false]\n" + kCcd,
       "invalid type: boolean `false`, expected struct LayoutMonitor", 6, 12, 5},
      {"targets an integer entry", kTop + "[layout]\nmode = \"m\"\n[layout.ccd]\ntargets = [1]\npaths = \"\"\nmodes = \"\"\n",
       "invalid type: integer `1`, expected a string", 7, 12, 1},
      {"targets a string", kTop + "[layout]\nmode = \"m\"\n[layout.ccd]\ntargets = \"x\"\npaths = \"\"\nmodes = \"\"\n",
       "invalid type: string \"x\", expected a sequence", 7, 11, 3},
      {"paths an integer", kTop + "[layout]\nmode = \"m\"\n[layout.ccd]\ntargets = []\npaths = 5\nmodes = \"\"\n",
       "invalid type: integer `5`, expected a string", 8, 9, 1},
      {"targets and modes faulty: modes sorts first",
       kTop + "[layout]\nmode = \"m\"\n[layout.ccd]\ntargets = 1\npaths = \"\"\nmodes = 2\n",
       "invalid type: integer `2`, expected a string", 9, 9, 1},
      {"ccd without paths", kTop + "[layout]\nmode = \"m\"\n[layout.ccd]\ntargets = []\nmodes = \"\"\n",
       "missing field `paths`", 6, 1, 12},
  });
}

TEST(RecordReader, MonitorFaults) {
  expect_faults({
      {"Width instead of width", monitor_record({{"width", "Width = 1920"}}), "missing field `width`", 6, 1, 18},
      {"no y", monitor_record({{"y", ""}}), "missing field `y`", 6, 1, 18},
      {"width -1", monitor_record({{"width", "width = -1"}}), "invalid value: integer `-1`, expected u32", 11, 9, 2},
      {"x 2147483648", monitor_record({{"x", "x = 2147483648"}}),
       "invalid value: integer `2147483648`, expected i32", 13, 5, 10},
      {"y -2147483649", monitor_record({{"y", "y = -2147483649"}}),
       "invalid value: integer `-2147483649`, expected i32", 14, 5, 11},
      {"number -1", monitor_record({{"number", "number = -1"}}), "invalid value: integer `-1`, expected u64", 7, 10,
       2},
      {"height 4294967296", monitor_record({{"height", "height = 4294967296"}}),
       "invalid value: integer `4294967296`, expected u32", 12, 10, 10},
      {"width the float 1920.0", monitor_record({{"width", "width = 1920.0"}}),
       "invalid type: floating point `1920.0`, expected u32", 11, 9, 6},
      {"width a time", monitor_record({{"width", "width = 07:32:00"}}), "invalid type: map, expected u32", 11, 9, 8},
      {"group a string of digits", monitor_record({{"group", "group = \"1\""}}),
       "invalid type: string \"1\", expected u64", 10, 9, 3},
      {"name 5 and width -1: only the name", monitor_record({{"name", "name = 5"}, {"width", "width = -1"}}),
       "invalid type: integer `5`, expected a string", 8, 8, 1},
      {"no height and x a string: the type error", monitor_record({{"height", ""}, {"x", "x = \"a\""}}),
       "invalid type: string \"a\", expected i32", 12, 5, 3},
      {"group and height faulty: group sorts first",
       monitor_record({{"group", "group = \"g\""}, {"height", "height = \"h\""}}),
       "invalid type: string \"g\", expected u64", 10, 9, 3},
      {"the second monitor",
       kTop + "[layout]\nmode = \"m\"\nmonitor = [\n  [1, \"n\", \"p\", 1, 1920, 1080, 0, 0],\n"
              "  { number = 2, name = \"n\", path = \"p\", group = 2, width = 1, height = 1, x = 0, y = 1.5 },\n]\n" +
           kCcd,
       "invalid type: floating point `1.5`, expected i32", 8, 86, 3},
  });
}

TEST(RecordReader, SyntaxErrorsComeFirst) {
  // toml++ words its own syntax errors; what matters is that one is reported, where it is,
  // before any fault of a value.
  const std::string twice = "name = 5\nprogram = \"p\"\nwait_secs = 1\nwait_secs = 2\n";
  const ReaderError error = read_error(twice);
  EXPECT_EQ(error.message, "Error while parsing key-value pair: cannot redefine existing integer 'wait_secs'");
  ASSERT_TRUE(error.span.has_value());
  EXPECT_EQ(error.span->begin.line, 4u);
  // The column is taken from the error itself; the caret count of 1 is what this line tests for a
  // syntax error.
  EXPECT_EQ(reader_error_text(error, twice), frame(twice, 4, error.span->begin.column, 1, error.message));

  const std::string open_string = "name = \"a\nprogram = 5\n";
  const ReaderError unterminated = read_error(open_string);
  ASSERT_TRUE(unterminated.span.has_value());
  EXPECT_EQ(unterminated.span->begin.line, 1u);
  EXPECT_NE(unterminated.message.find("string"), std::string::npos) << unterminated.message;
}

// Syntax errors that the patched toml++ decides: a character it once took for possible white
// space, malformed headers, arrays and dates that reached a failed assertion, and the drafts its
// unreleased switch would take beyond TOML 1.1.0 (bare keys outside A-Za-z0-9_-, hexadecimal
// floats). They read alike in every build, in toml++'s own words.
TEST(RecordReader, SyntaxFaultsInsideTheLibrary) {
  using namespace std::string_literals;
  // Shared by two rows: the form is refused both for an unknown key and for the value of a real
  // field.
  const std::string hex_float =
      "Error while parsing hexadecimal floating-point: hexadecimal floating-point values are not supported in "
      "TOML 1.1.0 and earlier";
  expect_faults({
      {"a stray kana after a value", "name = \"a\" し\n",
       "Error while parsing key-value pair: expected a comment or whitespace, saw 'し'", 1, 12, 1},
      {"a stray letter of U+00A1..U+0499", "name = 1 é\n",
       "Error while parsing key-value pair: expected a comment or whitespace, saw 'é'", 1, 10, 1},
      {"a stray ligature of U+FB26..U+FEFE", "name = 1 \uFEFC\n",
       "Error while parsing key-value pair: expected a comment or whitespace, saw '\uFEFC'", 1, 10, 1},
      {"a stray letter at U+FB26, where that range starts", "name = 1 \uFB26\n",
       "Error while parsing key-value pair: expected a comment or whitespace, saw '\uFB26'", 1, 10, 1},
      {"a header bracket before a line feed", "[\nname = 1\n",
       "Error while parsing key: expected bare key starting character or string delimiter, saw '\\n'", 1, 2, 1},
      {"a header bracket before a NUL", "[\0]\n"s,
       "Error while parsing key: expected bare key starting character or string delimiter, saw '\\u0000'", 1, 2, 1},
      {"an array closed by a brace", "a=[}\n", "Error while parsing value: could not determine value type", 1, 4, 1},
      {"a date-time without its hour", "a=1979-05-27T:\n", "Error while parsing time: expected 2-digit hour, saw ':'",
       1, 14, 1},
      {"a date broken by a letter", "a=1979-05-2x 1 y\n", "Error while parsing value: could not determine value type",
       1, 3, 1},
      {"a second byte-order mark", "\xEF\xBB\xBF\xEF\xBB\xBF" + kTop + kLayout,
       "Error while parsing root table: expected space or tab, saw '\\uFEFF'", 1, 1, 1},
      {"a Greek bare key", kTop + "μ = 1\n" + kLayout,
       "Error while parsing root table: expected keys, tables, whitespace or comments, saw 'μ'", 4, 1, 1},
      {"a Japanese bare key", kTop + "名前 = \"x\"\n" + kLayout,
       "Error while parsing root table: expected keys, tables, whitespace or comments, saw '名'", 4, 1, 1},
      {"a kana bare key", kTop + "あ = 1\n" + kLayout,
       "Error while parsing root table: expected keys, tables, whitespace or comments, saw 'あ'", 4, 1, 1},
      {"a Latin-1 bare key", kTop + "é = 1\n" + kLayout,
       "Error while parsing root table: expected keys, tables, whitespace or comments, saw 'é'", 4, 1, 1},
      {"a kana table header", kTop + "[あ]\nい = 2\n" + kLayout,
       "Error while parsing key: expected bare key starting character or string delimiter, saw 'あ'", 4, 2, 1},
      {"a kana bare key after the layout", kTop + kLayout + "あ = 1\n",
       "Error while parsing root table: expected keys, tables, whitespace or comments, saw 'あ'", 10, 1, 1},
      {"a non-ASCII letter inside a bare key", kTop + "aé = 1\n" + kLayout,
       "Error while parsing key-value pair: expected '=', saw 'é'", 4, 2, 1},
      {"a plus inside a bare key", kTop + "a+b = 1\n" + kLayout,
       "Error while parsing key-value pair: expected '=', saw '+'", 4, 2, 1},
      {"a plus inside a monitor's key", monitor_record({{"x", "x+1 = 0"}}),
       "Error while parsing key-value pair: expected '=', saw '+'", 13, 2, 1},
      {"a hexadecimal float", kTop + "x = 0x1.8p3\n" + kLayout, hex_float, 4, 5, 1},
      {"a hexadecimal float as a field's value", monitor_record({{"width", "width = 0x1p10"}}),
       hex_float, 11, 9, 1},
  });
}

// Keys of no field are ignored in every script, as tables and as keys; outside A-Za-z0-9_- a
// key is quoted (bare, it is a syntax error above).
TEST(RecordReader, KeysOfNoFieldInOtherScripts) {
  // The samples cover quoted keys in both quote styles, a table, a dotted key, and bare keys made
  // of the permitted characters, including one of digits alone.
  for (const std::string extra : {"\"あ\" = 1\n", "'é' = 1\n", "\"メモ\" = \"手で書いた\"\n",
                                  "[\"あ\"]\n\"い\" = 2\n", "a-B_9 = 1\n", "1234 = 1\n", "\"a+b\".\"μ\" = 1\n"}) {
    SCOPED_TRACE(extra);
    // Placed before the layout, the extra line is a key or table at the top level.
    EXPECT_EQ(read_ok(kTop + extra + kLayout).layout.mode, "m");
    // Placed at the end, a plain key falls into [layout.ccd], the table still open there, so the
    // same text also tests unknown keys at that level.
    EXPECT_EQ(read_ok(kTop + kLayout + extra).name, "a");
  }
}

// The rules that toml++ decides before any value is seen: integers it cannot hold in 64 signed
// bits and floats beyond the double range are syntax errors, wherever they stand.
TEST(RecordReader, OverflowingNumbersFailWhileParsing) {
  // The first number is 2^64 - 1, beyond the signed maximum of 2^63 - 1; the second lies above the
  // largest double, about 1.8e308. `extra` is no field of the record, yet both stop the reading.
  const struct {
    std::string line;
    std::string message;
  } cases[] = {
      {"extra = 18446744073709551615",
       "Error while parsing decimal integer: '18446744073709551615' is not representable in 64 bits"},
      {"extra = 1e400", "Error while parsing floating-point: '1e400' could not be interpreted as a value"},
  };
  for_each_row(cases, [&](const auto& c) {
    SCOPED_TRACE(c.line);
    const ReaderError error = read_error("name = 5\n" + c.line + "\n");
    EXPECT_EQ(error.message, c.message);
    ASSERT_TRUE(error.span.has_value());
    EXPECT_EQ(error.span->begin.line, 2u);
  });
}

TEST(RecordReader, FoundPhrases) {
  // Dates and times of every form are found as maps. Floats are shown with the shortest digits
  // that read back to the same double, without an exponent and with `.0` when whole. So 1e20
  // becomes 1 with twenty zeros, and 9007199254740993.0, which is 2^53 + 1 and has no double of
  // its own, becomes ...992.0. The sign of nan is dropped; that of zero is kept.
  const struct {
    std::string value;
    std::string found;
  } cases[] = {
      {"true", "boolean `true`"},
      {"false", "boolean `false`"},
      {"[1]", "sequence"},
      {"{}", "map"},
      {"{ a = 1 }", "map"},
      {"1979-05-27", "map"},
      {"07:32:00", "map"},
      {"1979-05-27T07:32:00", "map"},
      {"1979-05-27T07:32:00Z", "map"},
      {"07:32", "map"},  // TOML 1.1.0 lets the seconds be left out
      {"1979-05-27T07:32", "map"},
      {"1979-05-27 07:32+09:00", "map"},
      {"1920.0", "floating point `1920.0`"},
      {"0.1", "floating point `0.1`"},
      {"-0.0", "floating point `-0.0`"},
      {"1e20", "floating point `100000000000000000000.0`"},
      {"1.5e-7", "floating point `0.00000015`"},
      {"5e-324", "floating point `0." + std::string(323, '0') + "5`"},
      {"1e-400", "floating point `0.0`"},  // underflow is no error
      {"123.456e1", "floating point `1234.56`"},
      {"-2.5e-3", "floating point `-0.0025`"},
      {"0.30000000000000004", "floating point `0.30000000000000004`"},
      {"9007199254740993.0", "floating point `9007199254740992.0`"},
      {"1.7976931348623157e308", "floating point `17976931348623157" + std::string(292, '0') + ".0`"},
      {"inf", "floating point `inf`"},
      {"-inf", "floating point `-inf`"},
      {"nan", "floating point `NaN`"},
      {"-nan", "floating point `NaN`"},
      {R"("")", R"(string "")"},
      {R"("日本語 a\"b\\c")", R"(string "日本語 a\"b\\c")"},
      {R"("\t\r\n\u0000")", R"(string "\t\r\n\0")"},
      {R"("\u0001\u007f\u0085")", R"(string "\u{1}\u{7f}\u{85}")"},
      {R"("a\u3000b\u00A0c d")", R"(string "a\u{3000}b\u{a0}c d")"},
      {R"("\u200B\uFEFF\uE000e\u0301")", R"(string "\u{200b}\u{feff}\u{e000}e\u{301}")"},
      {R"("\x41\xe9\e")", R"(string "Aé\u{1b}")"},  // TOML 1.1.0's \xHH and \e
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // Width wants an integer and no row supplies one, so each row ends in a type error that quotes
    // the value found.
    const ReaderError error = read_error(monitor_record({{"width", "width = " + c.value}}));
    EXPECT_EQ(error.message, "invalid type: " + c.found + ", expected u32");
  }
  // Integers are found as integers by a text field.
  for (const std::string value : {"0x10", "-9223372036854775808", "1_000"}) {
    SCOPED_TRACE(value);
    const ReaderError error = read_error(monitor_record({{"name", "name = " + value}}));
    // The phrase shows the value and not its spelling: 0x10 is reported as 16 and 1_000 as 1000.
    // The smallest signed 64-bit integer passes through unchanged.
    const std::string decimal = value == "0x10" ? "16" : value == "1_000" ? "1000" : value;
    EXPECT_EQ(error.message, "invalid type: integer `" + decimal + "`, expected a string");
  }
}

// Calls the function directly, because the parser refuses integers beyond signed 64 bits and no
// record could lead to these phrases.
TEST(RecordReader, IntegerPhrasesBeyondSixtyFourBits) {
  // The 1 has to be 128 bits wide; shifting an ordinary int by 63 or more places would be
  // undefined.
  constexpr unsigned __int128 one = 1;
  // The arguments are a minus flag and the magnitude. Up to 2^64 - 1 the phrase is plain.
  EXPECT_EQ(integer_phrase(false, 18446744073709551615u), "integer `18446744073709551615`");
  EXPECT_EQ(integer_phrase(true, one << 63), "integer `-9223372036854775808`");
  // 2^64 is the first positive value that needs the wider type named.
  EXPECT_EQ(integer_phrase(false, one << 64), "integer `18446744073709551616` as i128");
  // On the negative side the border is -2^63: one step further down and the suffix appears.
  EXPECT_EQ(integer_phrase(true, (one << 63) + 1), "integer `-9223372036854775809` as i128");
  EXPECT_EQ(integer_phrase(true, one << 127), "integer `-170141183460469231731687303715884105728` as i128");
  // 2^127 is one more than the signed 128-bit type holds, so the positive value moves on to u128,
  // while the same magnitude with a minus still fits i128.
  EXPECT_EQ(integer_phrase(false, one << 127), "integer `170141183460469231731687303715884105728` as u128");
  EXPECT_EQ(integer_phrase(false, ~static_cast<unsigned __int128>(0)),
            "integer `340282366920938463463374607431768211455` as u128");
}

// These frames are written out in full, so a mistake made alike in the reader and in the frame
// helper above would still be noticed.
TEST(RecordReader, FrameLiterally) {
  // One- and two-digit line numbers, a stretch over several lines, a BOM-less first line.
  const std::string document = kTop + "[layout]\nmode = \"m\"\nmonitor = [\n  { number = 1 },\n]\n" + kCcd;
  ReaderError error = read_error(document);
  EXPECT_EQ(reader_error_text(error, document),
            "TOML parse error at line 7, column 3\n"
            "  |\n"
            "7 |   { number = 1 },\n"
            "  |   ^^^^^^^^^^^^^^\n"
            "missing field `name`\n");

  const std::string long_document = monitor_record({{"y", "y = [\n1,\n]"}});
  error = read_error(long_document);
  EXPECT_EQ(reader_error_text(error, long_document),
            "TOML parse error at line 14, column 5\n"
            "   |\n"
            "14 | y = [\n"
            "   |     ^\n"
            "invalid type: sequence, expected i32\n");

  // Seventeen carets: seven characters up to the opening quote, then ten for the quoted name. Kana
  // count as one each, and the CR is neither shown nor underlined.
  const std::string missing = "name = \"ZELランチャー\"\r\nwait_secs = 1\r\n";
  error = read_error(missing);
  EXPECT_EQ(reader_error_text(error, missing),
            "TOML parse error at line 1, column 1\n"
            "  |\n"
            "1 | name = \"ZELランチャー\"\n"
            "  | ^^^^^^^^^^^^^^^^^\n"
            "missing field `program`\n");

  // An error past the last line still gets its caret.
  EXPECT_EQ(reader_error_text(ReaderError{"m", SourceSpan{{3, 1}, {3, 1}}}, "a = 1\n"),
            "TOML parse error at line 3, column 1\n"
            "  |\n"
            "3 | \n"
            "  | ^\n"
            "m\n");
}

// The matchers compare the whole key exactly. At the top level an unknown key gives the enumerator
// `other`; the three inner matchers give an empty optional.
TEST(RecordReader, FieldMatchersCompareBytes) {
  EXPECT_EQ(icon_settings_field("name"), IconSettingsField::name);
  EXPECT_EQ(icon_settings_field("program"), IconSettingsField::program);
  EXPECT_EQ(icon_settings_field("wait_secs"), IconSettingsField::wait_secs);
  EXPECT_EQ(icon_settings_field("created"), IconSettingsField::created);
  EXPECT_EQ(icon_settings_field("layout"), IconSettingsField::layout);
  EXPECT_EQ(icon_settings_field("Name"), IconSettingsField::other);
  // Checks the number behind the result too: the five fields take 0 to 4, so reordering or adding
  // enumerators would show here.
  EXPECT_EQ(static_cast<int>(icon_settings_field("")), 5);

  EXPECT_EQ(layout_field("mode"), LayoutField::mode);
  EXPECT_EQ(layout_field("monitor"), LayoutField::monitor);
  EXPECT_EQ(layout_field("ccd"), LayoutField::ccd);
  // Trailing or leading spaces and longer words make a different key; nothing is trimmed or
  // matched by its beginning.
  EXPECT_EQ(layout_field("mode "), std::nullopt);
  EXPECT_EQ(layout_field("monitors"), std::nullopt);

  EXPECT_EQ(layout_monitor_field("number"), LayoutMonitorField::number);
  EXPECT_EQ(layout_monitor_field("y"), LayoutMonitorField::y);
  EXPECT_EQ(layout_monitor_field("height"), LayoutMonitorField::height);
  EXPECT_EQ(layout_monitor_field("Width"), std::nullopt);
  EXPECT_EQ(layout_monitor_field(" x"), std::nullopt);

  EXPECT_EQ(ccd_field("targets"), CcdField::targets);
  EXPECT_EQ(ccd_field("modes"), CcdField::modes);
  EXPECT_EQ(ccd_field("paths"), CcdField::paths);
  EXPECT_EQ(ccd_field("PATHS"), std::nullopt);
}

// Reads a record that must read without error.
IconSettings read_ok(const std::string& document) {
  auto result = parse_icon_settings(document);
  EXPECT_TRUE(result.ok()) << (result.ok() ? "" : reader_error_text(result.error(), document));
  return result.ok() ? std::move(result).value() : IconSettings{};
}

TEST(RecordReader, MonitorListMayBeAbsentOrEmpty) {
  // An absent list and an empty one must give the same result, so code that uses the layout need
  // not tell them apart.
  for (const std::string& document : {kTop + kLayout, kTop + "[layout]\nmode = \"m\"\nmonitor = []\n" + kCcd}) {
    const IconSettings settings = read_ok(document);
    EXPECT_EQ(settings.layout.mode, "m");
    EXPECT_TRUE(settings.layout.monitor.empty());
  }
}

TEST(RecordReader, MonitorFormsReadAlike) {
  // Written once and compared with the table form and both array forms, so none of them can drift
  // from the others.
  const LayoutMonitor expected{1, "n", "p", 1, 1920, 1080, -3840, 0};
  const std::string table = monitor_record({{"x", "x = -3840"}});
  const std::string eight = kTop + "[layout]\nmode = \"m\"\nmonitor = [[1, \"n\", \"p\", 1, 1920, 1080, -3840, 0]]\n" + kCcd;
  // A ninth value is ignored, unlike the seven values of the fault test, which are too few.
  const std::string nine =
      kTop + "[layout]\nmode = \"m\"\nmonitor = [[1, \"n\", \"p\", 1, 1920, 1080, -3840, 0, \"ignored\"]]\n" + kCcd;
  for (const std::string& document : {table, eight, nine}) {
    SCOPED_TRACE(document);
    EXPECT_EQ(read_ok(document).layout.monitor, std::vector<LayoutMonitor>{expected});
  }
  // Table and array forms may be mixed, and monitors stay in file order.
  const std::string mixed =
      kTop + "[layout]\nmode = \"m\"\nmonitor = [\n  [2, \"b\", \"q\", 2, 1, 2, 3, 4],\n"
             "  { y = 0, x = -1, width = 5, path = \"p\", number = 1, name = \"a\", height = 6, group = 1 },\n]\n" +
      kCcd;
  // Number 2 comes first because it is first in the file: the list is not sorted by number. The
  // second entry has its keys shuffled, which shows that tables are matched by key and arrays by
  // place.
  EXPECT_EQ(read_ok(mixed).layout.monitor,
            (std::vector<LayoutMonitor>{{2, "b", "q", 2, 1, 2, 3, 4}, {1, "a", "p", 1, 5, 6, -1, 0}}));
}

TEST(RecordReader, CcdAndLayoutAsArrays) {
  // The places of the array are targets, paths and modes; empty values there equal a default Ccd.
  const IconSettings ccd_array = read_ok(kTop + "[layout]\nmode = \"m\"\nccd = [[], \"\", \"\"]\n");
  EXPECT_EQ(ccd_array.layout.ccd, Ccd{});
  // Arrays may nest: the third place of the layout is itself a ccd array, and its surplus fourth
  // value 5 is dropped just as for a monitor.
  const IconSettings layout_array = read_ok(kTop + "layout = [\"m\", [], [[\"t\"], \"00\", \"11\", 5]]\n");
  EXPECT_EQ(layout_array.layout, (Layout{"m", {}, Ccd{{"t"}, "00", "11"}}));
}

TEST(RecordReader, WiderFormsReadAsTheSameRecord) {
  // Keys in another order, comments, no `created`, keys of no field at every level whatever
  // they hold, other string and integer forms, and TOML 1.1.0's additions: an inline table over
  // several lines with a trailing comma, \xHH and \e, times without seconds.
  const std::string document = R"(# a record edited by hand
wait_secs = 4294967295
z = true
program = 'p'
name = "a"

[layout.ccd]
modes = '11'
extra = { deep = [1, "x", 2.5, 1979-05-27, 07:32, 1979-05-27T07:32] }
targets = ["""t"""]
paths = "\x30\x30"

[layout]
Mode = 5
mode = "m"
monitor = [
  { y = 0, x = 0x10, width = 1_920, path = 'p', number = 0o7, name = "n\e", height = 1080, group = 0b1,
    Width = "ignored", },
]

[top]
junk = 1.5
)";
  // The headers stand in an unusual order, [layout.ccd] before [layout], which TOML allows; the
  // two still have to end up in one layout.
  const IconSettings settings = read_ok(document);
  EXPECT_EQ(settings.name, "a");
  EXPECT_EQ(settings.program, "p");
  EXPECT_EQ(settings.wait_secs, 4294967295u);
  // `created` is optional: left out, it reads as an empty text and raises no missing-field error.
  EXPECT_EQ(settings.created, "");
  // The other spellings come out as plain values: 0o7 is 7, 0b1 is 1, 1_920 is 1920, 0x10 is 16,
  // \x30\x30 is "00" and \e is the character 0x1B. `Mode`, `Width` and `extra` leave no trace in
  // the result.
  EXPECT_EQ(settings.layout, (Layout{"m", {{7, "n\x1b", "p", 1, 1920, 1080, 16, 0}}, Ccd{{"t"}, "00", "11"}}));
}

TEST(RecordReader, LargestValuesAreAccepted) {
  // The field for number is unsigned with 64 bits, but the parser holds signed integers, so 2^63 -
  // 1 is the largest a record can give it.
  const IconSettings settings = read_ok(monitor_record({{"number", "number = 9223372036854775807"},
                                                        {"width", "width = 4294967295"},
                                                        {"x", "x = -2147483648"},
                                                        {"y", "y = 2147483647"}}));
  ASSERT_EQ(settings.layout.monitor.size(), 1u);
  EXPECT_EQ(settings.layout.monitor[0].number, 9223372036854775807u);
  EXPECT_EQ(settings.layout.monitor[0].width, 4294967295u);
  // Written as a difference because 2147483648 does not fit an int, so the minimum cannot be
  // written directly as an int literal.
  EXPECT_EQ(settings.layout.monitor[0].x, -2147483647 - 1);
  EXPECT_EQ(settings.layout.monitor[0].y, 2147483647);
}

TEST(RecordReader, ByteOrderMarkIsSkipped) {
  const std::string document = "\xEF\xBB\xBF" + kTop + kLayout;
  EXPECT_EQ(read_ok(document).name, "a");
  const ReaderError error = read_error("\xEF\xBB\xBFname = 1\n");
  ASSERT_TRUE(error.span.has_value());
  // The value starts at column 8, right after `name = `; the mark in front is not counted, in line
  // with the frames that leave it out.
  EXPECT_EQ(error.span->begin, (SourcePoint{1, 8}));
}

}  // namespace
}  // namespace zel::record
