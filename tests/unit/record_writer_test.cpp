// The record's document form: string forms, the golden documents, the icon name rule.
#include <gtest/gtest.h>

#include <toml++/toml.h>

#include "record/icon_settings.h"
#include "record/toml_writer.h"
#include "record_fixtures.h"
#include "table_rows.h"

namespace zel::record {
namespace {

using fixtures::kGoldens;

// Gives the form a readable name, so that a mismatch in the table below prints two names rather
// than bare enum numbers.
const char* form_name(StringForm form) {
  switch (form) {
    case StringForm::basic: return "basic";
    case StringForm::literal: return "literal";
    case StringForm::multi_line_basic: return "multi-line basic";
    case StringForm::multi_line_literal: return "multi-line literal";
    case StringForm::escaped: return "escaped";
  }
  return "?";
}

// Each row pins three things in turn: the form chosen, the exact text written, and that the
// written text parses back to the input.
TEST(TomlString, FirstFittingFormAndItsEscapes) {
  struct Case {
    std::string text;
    StringForm form;
    std::string written;
  };
  // The rows show what pushes a text out of each form. A backslash or a double quote alone leads
  // to a literal string; an apostrophe beside it rules that out and leads to a multi-line form.
  // Runs of quotes in an escaped multi-line text are broken at the third: four in a row come out
  // as two bare, one escaped, one bare, so no three bare ones close the string early.
  const Case cases[] = {
      {"", StringForm::basic, R"("")"},
      {"Lobby", StringForm::basic, R"("Lobby")"},
      {"a\tb", StringForm::basic, R"("a\tb")"},
      {"ZELランチャー\u0085", StringForm::basic, "\"ZELランチャー\u0085\""},  // U+0085 is no control here
      {R"(C:\x)", StringForm::literal, R"('C:\x')"},
      {R"(say "hi")", StringForm::literal, R"('say "hi"')"},
      {"C:\\a\tb", StringForm::literal, "'C:\\a\tb'"},  // a literal string holds a tab as it is
      {R"(C:\Bob's)", StringForm::multi_line_literal, R"('''C:\Bob's''')"},
      {R"(it's "x")", StringForm::multi_line_basic, R"("""it's "x"""")"},
      {"'\"", StringForm::multi_line_basic, R"("""'"""")"},
      {"'a\"\"", StringForm::multi_line_basic, R"("""'a""""")"},
      {"line1\nline2", StringForm::multi_line_basic, "\"\"\"\nline1\nline2\"\"\""},
      {"\n", StringForm::multi_line_basic, "\"\"\"\n\n\"\"\""},
      {"tab\t\nx", StringForm::multi_line_basic, "\"\"\"\ntab\\t\nx\"\"\""},
      {"a\nb\\c", StringForm::multi_line_literal, "'''\na\nb\\c'''"},
      {"a\rb", StringForm::escaped, R"("a\rb")"},
      {"a\r\nb", StringForm::escaped, "\"\"\"\na\\r\nb\"\"\""},
      {"\x01\x1b\x7f", StringForm::escaped, R"("\u0001\u001B\u007F")"},
      {"\b\f", StringForm::escaped, R"("\b\f")"},
      {"\\\x01\"", StringForm::escaped, R"("\\\u0001\"")"},
      {R"(a"""b'''c)", StringForm::escaped, R"("a\"\"\"b'''c")"},
      {"x\"\"\"\"y'''\n", StringForm::escaped, "\"\"\"\nx\"\"\\\"\"y'''\n\"\"\""},
      {"\"\"\"\n'''", StringForm::escaped, "\"\"\"\n\"\"\\\"\n'''\"\"\""},
  };
  for_each_row(cases, [&](const Case& c) {
    SCOPED_TRACE(::testing::Message() << "text [" << c.text << "] as " << form_name(c.form));
    EXPECT_STREQ(form_name(toml_string_form(c.text)), form_name(c.form));
    EXPECT_EQ(toml_string(c.text), c.written);
    // Whatever the form, a TOML reader gets the very text back.
    const auto parsed = toml::parse("k = " + toml_string(c.text) + "\n");
    // Ends this row's lambda on a parse error, before the next line reads a table that would not
    // be there.
    ASSERT_TRUE(parsed) << parsed.error().description();
    EXPECT_EQ(parsed.table()["k"].value<std::string>(), c.text);
  });
}

// An empty array and a single entry stay on one line; from two entries on, each gets its own
// indented line with a trailing comma. Every entry picks its own string form, hence the literal
// path beside the basic "b".
TEST(TomlDocument, TargetsTakeOneOfThreeForms) {
  TomlDocument document;
  ASSERT_TRUE(document.string_array("none", {}).ok());
  ASSERT_TRUE(document.string_array("one", {R"(\\?\A)"}).ok());
  ASSERT_TRUE(document.string_array("two", {R"(\\?\A)", "b"}).ok());
  EXPECT_EQ(document.text(), "none = []\none = ['\\\\?\\A']\ntwo = [\n    '\\\\?\\A',\n    \"b\",\n]\n");
}

TEST(TomlDocument, RefusesTextThatIsNotUtf8) {
  TomlDocument document;
  // The byte 0xFF occurs nowhere in valid UTF-8.
  const auto refused = document.string("name", "a\xFF");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "the value of `name` is not valid UTF-8");
  // The valid "ok" comes first on purpose: 0xC3 opens a two-byte character that never ends, and
  // the refusal must leave no trace of the entry before it either.
  const auto refused_entry = document.string_array("targets", {"ok", "\xC3"});
  ASSERT_FALSE(refused_entry.ok());
  EXPECT_EQ(refused_entry.error(), "an entry of `targets` is not valid UTF-8");
  EXPECT_EQ(document.text(), "");  // nothing half written
}

TEST(IconSettingsDocument, GoldenDocumentsByteForByteAndBack) {
  for_each_row(kGoldens, [&](const auto& golden) {
    SCOPED_TRACE(golden.file);
    const std::string expected = fixtures::read_bytes(fixtures::data_file(golden.file));
    // A missing or empty golden file stops the row here instead of being compared as an empty
    // document.
    ASSERT_FALSE(expected.empty());
    const auto document = icon_settings_document(golden.settings());
    ASSERT_TRUE(document.ok()) << document.error();
    EXPECT_EQ(*document, expected);

    // Reads the golden bytes, not the document just written, so that reader and writer are each
    // held to the file on their own.
    const auto read_back = parse_icon_settings(expected);
    ASSERT_TRUE(read_back.ok()) << read_back.error().message;
    EXPECT_EQ(*read_back, golden.settings());
  });
}

TEST(IconSettingsDocument, WriterErrorComesBackUnframed) {
  IconSettings settings = fixtures::one_monitor();
  // 0xE3 opens a three-byte character, and only two of its bytes are here.
  settings.layout.monitor[0].name = "\xE3\x81";  // cut short
  const auto document = icon_settings_document(settings);
  ASSERT_FALSE(document.ok());
  EXPECT_EQ(document.error(), "the value of `name` is not valid UTF-8");
}

TEST(SanitizeIconName, TableOfCases) {
  struct Case {
    std::string typed;
    std::string cleaned;
  };
  // The results fit this order: drop forbidden and control characters, trim white space, strip the
  // trailing dots, trim white space once more. So ". ." loses its last dot, then the blank, and
  // keeps the first dot. The length 7 in the control character row covers six characters and the
  // literal's closing NUL, which must go too.
  const Case cases[] = {
      {"", ""},
      {"Lobby", "Lobby"},
      {R"(a\/:*?"<>|b)", "ab"},
      {"a\tb\nc", "abc"},  // removed, not turned into blanks
      {std::string("a\x00\x01\x1f\x7f" "b", 7), "ab"},
      {"a\u0080\u0085\u009Fb", "ab"},
      {"a\u00A0b", "a\u00A0b"},  // inner white space stays
      {"  名前\u3000", "名前"},
      {"\u00A0x\u2003", "x"},
      {"\t a\t", "a"},
      {"name...", "name"},
      {"...", ""},
      {" . ", ""},
      {". .", "."},
      {"a. .", "a."},
      {"a.", "a"},
      {"a?.", "a"},
      {"x\u3000.", "x"},
      {".\u3000.", "."},
      {"ZEL|ランチャー.", "ZELランチャー"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "typed [" << c.typed << "]");
    EXPECT_EQ(sanitize_icon_name(c.typed), c.cleaned);
  }
}

TEST(SanitizeIconName, InvalidBytesBecomeReplacementCharacters) {
  // The literal is split because "b" is a hex digit and would otherwise be read as part of the
  // \xFF escape.
  EXPECT_EQ(sanitize_icon_name("a\xFF" "b"), "a\uFFFDb");
}

}  // namespace
}  // namespace zel::record
