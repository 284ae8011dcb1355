// Cancellation that travels with a call: cancelled by hand, by a deadline or by its parent.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ohmbrook::base {

class Context {
 public:
  using Clock = std::chrono::steady_clock;
  using Callback = std::function<void()>;

  // A root that ends only when cancelled.
  static Context background();
  Context();  // a fresh root, as background()

  Context withCancel() const;
  Context withTimeout(Clock::duration timeout) const;

  void cancel() const;
  bool done() const;
  // "context canceled" or "context deadline exceeded" once done, else empty.
  std::string error() const;
  std::optional<Clock::time_point> deadline() const;
  // Whether both are the same context (copies share one).
  bool sameAs(const Context& other) const { return state_ == other.state_; }

  // Runs `callback` once when the context ends (at once when it already has).
  // The returned id removes it again: once `removeOnDone` returns the callback neither runs nor
  // is running, so it may refer to what its caller is about to destroy. Callbacks must not block.
  std::size_t onDone(Callback callback) const;
  void removeOnDone(std::size_t id) const;

  // Sleeps for `duration` or until the context ends; true when it ended.
  bool sleepFor(Clock::duration duration) const;

  struct State;

 private:
  explicit Context(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

}  // namespace ohmbrook::base
