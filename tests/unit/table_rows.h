// Table-driven tests walk their rows through for_each_row: a fatal failure (ASSERT_*) in `check`
// returns from that row's call only, so a broken row hides none of the rows after it.
#pragma once

#include <initializer_list>

namespace zel {

template <class Rows, class Check>
void for_each_row(const Rows& rows, Check check) {
  for (const auto& row : rows) check(row);
}

// A table written in the call: for_each_row({a, b}, ...).
template <class Row, class Check>
void for_each_row(std::initializer_list<Row> rows, Check check) {
  for (const Row& row : rows) check(row);
}

}  // namespace zel
