/*
 * Turns the raw command line into arguments and picks one mode from them. The splitter passes over
 * the program name, then applies the quote and backslash rules; the chooser tests the resulting
 * list in a fixed order, so a mix of switches still gives a single mode.
 */
#include "app/command_line.h"

#include <algorithm>

#include "support/text.h"

namespace zel::app {

std::vector<std::u16string> split_command_line(std::u16string_view s) {
  std::size_t i = 0;
  // The program name ends at the first blank or tab outside quotes; quotes are dropped and
  // backslashes are taken literally.
  bool quoted = false;
  for (; i < s.size(); ++i) {
    if (s[i] == u'"') quoted = !quoted;
    else if (!quoted && (s[i] == u' ' || s[i] == u'\t')) break;
  }

  std::vector<std::u16string> args;
  for (;;) {
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
    // Trailing blanks end the loop here and add no empty argument.
    if (i >= s.size()) break;
    std::u16string arg;
    quoted = false;
    while (i < s.size()) {
      const char16_t c = s[i];
      if (c == u'\\') {
        std::size_t n = 0;
        while (i < s.size() && s[i] == u'\\') ++n, ++i;
        if (i < s.size() && s[i] == u'"') {
          // Three backslashes and a quote give n = 3: one backslash and a literal quote.
          arg.append(n / 2, u'\\');
          if (n % 2 == 1) {
            arg += u'"';
            ++i;
          }
          // An even run leaves the quote to act as a delimiter below.
        } else {
          // Backslashes not followed by a quote, as in C:\dir, stay as they are.
          arg.append(n, u'\\');
        }
        continue;
      }
      if (c == u'"') {
        if (quoted && i + 1 < s.size() && s[i + 1] == u'"') {
          arg += u'"';  // "" inside quotes: a literal quote, the stretch stays open
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
        continue;
      }
      if (!quoted && (c == u' ' || c == u'\t')) break;
      arg += c;
      ++i;
    }
    // Pushed even when empty, so a bare "" counts as an argument.
    args.push_back(std::move(arg));
  }
  return args;
}

Command choose_command(const std::vector<std::string>& args) {
  using Mode = Command::Mode;
  const auto is = [](const std::string& arg, std::string_view word) { return ascii_iequals(arg, word); };
  const auto find = [&](std::string_view word) {
    return std::find_if(args.begin(), args.end(), [&](const std::string& a) { return is(a, word); });
  };

  if (args.empty()) return {Mode::Window, std::nullopt};

  const auto check = find("--check");
  // Tested first, so diagnostics win over --run.
  if (find("--list") != args.end() || check != args.end()) {
    Command c{Mode::Diagnostics, std::nullopt};
    // With --check as the last argument the path stays empty and just the monitor list is printed.
    if (check != args.end() && check + 1 != args.end()) c.record_path = *(check + 1);
    return c;
  }

  const auto run = find("--run");
  if (run != args.end() && run + 1 != args.end()) return {Mode::Run, *(run + 1)};
  if (ascii_iends_with(args.front(), ".zelicon")) return {Mode::Run, args.front()};
  // Reached when --run is the last argument and the first is not a record.
  if (run != args.end()) return {Mode::RunWithoutRecord, std::nullopt};
  return {Mode::Window, std::nullopt};
}

}  // namespace zel::app
