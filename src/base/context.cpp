#include "base/context.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace ohmbrook::base {

struct Context::State {
  std::mutex mu;
  std::condition_variable changed;
  std::atomic<bool> ended{false};  // set under `mu`; read without it, since every blocking call asks
  std::string error;
  std::optional<Clock::time_point> deadline;
  std::map<std::size_t, Callback> callbacks;
  std::size_t running = 0;  // the callback being run by `finish`, 0 when none
  std::thread::id runner;   // the thread running it
  std::size_t nextId = 1;
  std::weak_ptr<State> parent;
  std::size_t parentHook = 0;

  // Runs the callbacks one at a time, outside the lock, so that `removeOnDone` can tell whether
  // the one it removes is still running.
  void finish(const std::string& why) {
    std::unique_lock lock(mu);
    if (ended) return;
    ended = true;
    error = why;
    runner = std::this_thread::get_id();
    changed.notify_all();
    while (!callbacks.empty()) {
      auto first = callbacks.begin();
      running = first->first;
      Callback callback = std::move(first->second);
      callbacks.erase(first);
      lock.unlock();
      callback();
      lock.lock();
      running = 0;
      changed.notify_all();
    }
  }
};

namespace {

// One thread ends contexts whose deadline has passed.
class DeadlineWatch {
 public:
  static DeadlineWatch& instance() {
    static DeadlineWatch* watch = new DeadlineWatch();  // lives until exit; its thread is detached
    return *watch;
  }

  void add(Context::Clock::time_point when, std::weak_ptr<Context::State> state) {
    {
      std::lock_guard lock(mu_);
      due_.emplace(when, std::move(state));
    }
    wake_.notify_one();
  }

 private:
  DeadlineWatch() {
    std::thread([this] { run(); }).detach();
  }

  void run() {
    std::unique_lock lock(mu_);
    for (;;) {
      if (due_.empty()) {
        wake_.wait(lock);
        continue;
      }
      auto first = due_.begin();
      if (Context::Clock::now() < first->first) {
        wake_.wait_until(lock, first->first);
        continue;
      }
      auto state = first->second.lock();
      due_.erase(first);
      lock.unlock();
      if (state) state->finish("context deadline exceeded");
      lock.lock();
    }
  }

  std::mutex mu_;
  std::condition_variable wake_;
  std::multimap<Context::Clock::time_point, std::weak_ptr<Context::State>> due_;
};

}  // namespace

Context::Context() : state_(std::make_shared<State>()) {}

Context Context::background() { return Context(); }

Context Context::withCancel() const {
  auto child = std::make_shared<State>();
  {
    std::lock_guard lock(state_->mu);
    child->deadline = state_->deadline;
  }
  child->parent = state_;
  std::weak_ptr<State> weak = child;
  child->parentHook = onDone([weak] {
    if (auto c = weak.lock()) {
      std::string why;
      if (auto p = c->parent.lock()) {
        std::lock_guard lock(p->mu);
        why = p->error;
      }
      c->finish(why.empty() ? "context canceled" : why);
    }
  });
  return Context(child);
}

Context Context::withTimeout(Clock::duration timeout) const {
  Context child = withCancel();
  auto when = Clock::now() + timeout;
  {
    std::lock_guard lock(child.state_->mu);
    if (!child.state_->deadline || when < *child.state_->deadline) child.state_->deadline = when;
  }
  DeadlineWatch::instance().add(when, child.state_);
  return child;
}

void Context::cancel() const {
  state_->finish("context canceled");
  if (auto p = state_->parent.lock()) {
    // The parent no longer needs to tell this child anything.
    std::lock_guard lock(p->mu);
    p->callbacks.erase(state_->parentHook);
  }
}

bool Context::done() const { return state_->ended.load(std::memory_order_acquire); }

std::string Context::error() const {
  std::lock_guard lock(state_->mu);
  return state_->error;
}

std::optional<Context::Clock::time_point> Context::deadline() const {
  std::lock_guard lock(state_->mu);
  return state_->deadline;
}

std::size_t Context::onDone(Callback callback) const {
  std::unique_lock lock(state_->mu);
  if (state_->ended) {
    lock.unlock();
    callback();
    return 0;
  }
  std::size_t id = state_->nextId++;
  state_->callbacks.emplace(id, std::move(callback));
  return id;
}

void Context::removeOnDone(std::size_t id) const {
  std::unique_lock lock(state_->mu);
  state_->callbacks.erase(id);
  // The callback may be running on the thread that ended the context: its owner may go away
  // once this returns, so wait for it (unless this is that callback removing itself).
  state_->changed.wait(lock, [&] {
    return id == 0 || state_->running != id || state_->runner == std::this_thread::get_id();
  });
}

bool Context::sleepFor(Clock::duration duration) const {
  std::unique_lock lock(state_->mu);
  return state_->changed.wait_for(lock, duration, [&] { return state_->ended.load(); });
}

}  // namespace ohmbrook::base
