/*
 * Checks that ZEL_TRY yields the value of a successful Result and otherwise leaves the enclosing
 * function with that Result's error, also where the value is dropped.
 */
#include "support/result.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

Result<int> half(int v) {
  if (v % 2 != 0) return err("odd");
  return v / 2;
}

Result<int> quarter(int v) {
  const int h = ZEL_TRY(half(v));
  return ZEL_TRY(half(h));
}

Result<void> check_even(int v) {
  ZEL_TRY(half(v));
  return {};
}

TEST(Result, TryPassesValuesAndReturnsTheFirstError) {
  EXPECT_EQ(quarter(8).value(), 2);
  EXPECT_EQ(quarter(6).error(), "odd");  // 6 -> 3 fails in the second step
  // 5 already fails in the first step.
  EXPECT_EQ(quarter(5).error(), "odd");
  EXPECT_TRUE(check_even(4).ok());
  EXPECT_EQ(check_even(3).error(), "odd");
}

}  // namespace
}  // namespace zel
