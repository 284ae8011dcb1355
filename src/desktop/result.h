// What a Desk method gives back: one value, or a short fixed error text.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace ohmbrook::desktop {

struct Failure {
  std::string message;
};

inline Failure fail(std::string message) { return Failure{std::move(message)}; }

template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit by design
  Result(Failure failure) : error_(std::move(failure.message)) {}  // NOLINT

  bool ok() const { return value_.has_value(); }
  const T& value() const { return *value_; }
  T& value() { return *value_; }
  const std::string& error() const { return error_; }

 private:
  std::optional<T> value_;
  std::string error_;
};

// For methods whose only outcome is success or an error; reaches the page as null.
using Done = std::monostate;

}  // namespace ohmbrook::desktop
