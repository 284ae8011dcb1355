// Runs one asynchronous operation on the calling thread until it completes, its deadline passes
// or its context ends; the latter two abort it by closing the connection.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "base/context.h"
#include "net/detail/asio.h"
#include "net/websocket.h"

namespace ohmbrook::net {

// How one bounded operation ended.
struct Completion {
  ErrorCode error;
  bool timedOut = false;
  bool cancelled = false;

  bool failed() const { return error || timedOut || cancelled; }
};

// Asks the io_context to abort when the context ends. The request may arrive after the
// operation finished; it then does nothing.
class CancelHook {
 public:
  CancelHook(const base::Context& context, asio::io_context& io, std::function<void()> abort)
      : context_(context), state_(std::make_shared<State>()) {
    state_->io = &io;
    state_->abort = std::move(abort);
    id_ = context_.onDone([state = state_] {
      std::lock_guard lock(state->mu);
      if (!state->armed) return;
      asio::post(*state->io, [state] {
        std::function<void()> run;
        {
          std::lock_guard inner(state->mu);
          if (!state->armed) return;
          run = state->abort;
        }
        run();
      });
    });
  }
  ~CancelHook() {
    {
      std::lock_guard lock(state_->mu);
      state_->armed = false;
    }
    context_.removeOnDone(id_);
  }
  CancelHook(const CancelHook&) = delete;
  CancelHook& operator=(const CancelHook&) = delete;

 private:
  struct State {
    std::mutex mu;
    bool armed = true;
    asio::io_context* io = nullptr;
    std::function<void()> abort;
  };
  base::Context context_;
  std::shared_ptr<State> state_;
  std::size_t id_ = 0;
};

// `start(done)` begins the operation; `done(error, ...)` must be its completion handler.
template <class Abort, class Start>
Completion runBounded(asio::io_context& io, const base::Context& context, Clock::time_point deadline, Abort abort,
                   Start start) {
  Completion completion;
  if (context.done()) {
    completion.cancelled = true;
    return completion;
  }
  bool finished = false;
  asio::steady_timer timer(io, deadline);
  timer.async_wait([&](ErrorCode error) {
    if (error || finished) return;
    completion.timedOut = true;
    abort();
  });
  CancelHook hook(context, io, abort);
  start([&](ErrorCode error, auto&&...) {
    finished = true;
    completion.error = error;
    timer.cancel();
  });
  io.restart();
  io.run();
  if (!completion.timedOut && completion.error && context.done()) completion.cancelled = true;
  return completion;
}

}  // namespace ohmbrook::net
