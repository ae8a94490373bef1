// Errors as values: Result<T, E> holds either the value or the error, never both.
// Result<void, E> is the form for operations that only succeed or fail.
// TRY(expr) returns the error of expr from the enclosing function, or yields its value.
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace zel {

template <class E>
struct Err {
  E error;
};
template <class E>
Err(E) -> Err<E>;

inline Err<std::string> err(std::string text) { return Err<std::string>{std::move(text)}; }

template <class T, class E = std::string>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  template <class F, class = std::enable_if_t<std::is_constructible_v<E, F>>>
  Result(Err<F> e) : v_(std::in_place_index<1>, E(std::move(e.error))) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  E& error() & { return std::get<1>(v_); }
  const E& error() const& { return std::get<1>(v_); }
  E&& error() && { return std::get<1>(std::move(v_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

 private:
  std::variant<T, E> v_;
};

template <class E>
class [[nodiscard]] Result<void, E> {
 public:
  Result() = default;
  template <class F, class = std::enable_if_t<std::is_constructible_v<E, F>>>
  Result(Err<F> e) : error_(E(std::move(e.error))), failed_(true) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  void value() const {}
  E& error() & { return error_; }
  const E& error() const& { return error_; }
  E&& error() && { return std::move(error_); }

 private:
  E error_{};
  bool failed_ = false;
};

}  // namespace zel

// Statement expression (GCC and Clang): evaluates to the value, or returns the error.
#define ZEL_TRY(expr)                                          \
  ({                                                           \
    auto zel_try_result_ = (expr);                             \
    if (!zel_try_result_.ok())                                 \
      return ::zel::Err{std::move(zel_try_result_).error()};   \
    std::move(zel_try_result_).value();                        \
  })
