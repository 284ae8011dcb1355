/*
 * Turns a host name into address texts without blocking past the deadline. The system lookup
 * cannot be interrupted, so resolveHost() runs it on a detached thread and waits for its answer,
 * the deadline or the end of the context. A late answer lands in the shared state and is discarded
 * with it.
 */
#include "net/resolve.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace ohmbrook::net {
namespace {

// Takes bare literals only: "::1" passes, "[::1]" does not.
bool numericAddress(const std::string& host) {
  in_addr v4{};
  in6_addr v6{};
  return ::inet_pton(AF_INET, host.c_str(), &v4) == 1 || ::inet_pton(AF_INET6, host.c_str(), &v6) == 1;
}

// Shared by the waiting caller and the lookup thread, which may outlive the wait.
struct Pending {
  std::mutex mu;
  std::condition_variable changed;
  bool finished = false;
  Addresses answer = std::vector<std::string>{};
};

}  // namespace

Addresses systemLookup(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Without a socket type, getaddrinfo may list the same address once per type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  int status = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (status != 0) return base::unexpected(Error{ErrorKind::other, "lookup " + host + ": " + ::gai_strerror(status)});
  std::vector<std::string> out;
  for (addrinfo* entry = found; entry; entry = entry->ai_next) {
    char text[NI_MAXHOST];
    if (::getnameinfo(entry->ai_addr, entry->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) == 0)
      out.emplace_back(text);
  }
  ::freeaddrinfo(found);
  if (out.empty()) return base::unexpected(Error{ErrorKind::other, "lookup " + host + ": no address"});
  return out;
}

Addresses resolveHost(const base::Context& context, Clock::time_point deadline, const std::string& host,
                      const Lookup& lookup) {
  // A literal needs no thread and is returned even if the context has already ended.
  if (numericAddress(host)) return std::vector<std::string>{host};
  if (context.done()) return base::unexpected(Error{ErrorKind::cancelled, context.error()});

  auto pending = std::make_shared<Pending>();
  // Host and lookup are captured by value because the caller's references may be gone before the
  // thread ends.
  std::thread([pending, host, lookup] {
    Addresses answer = lookup(host);
    std::lock_guard lock(pending->mu);
    pending->answer = std::move(answer);
    pending->finished = true;
    pending->changed.notify_all();
  }).detach();

  std::size_t hook = context.onDone([pending] {
    // Taking the lock keeps the wake-up from falling between the waiter's check of its condition
    // and its sleep, where it would be lost.
    std::lock_guard lock(pending->mu);
    pending->changed.notify_all();
  });
  Addresses out = std::vector<std::string>{};
  {
    std::unique_lock lock(pending->mu);
    pending->changed.wait_until(lock, deadline, [&] { return pending->finished || context.done(); });
    // Checked first, so an answer that is already there wins over a cancellation or a deadline
    // reached at the same moment.
    if (pending->finished)
      out = pending->answer;
    else if (context.done())
      out = base::unexpected(Error{ErrorKind::cancelled, context.error()});
    else
      out = base::unexpected(Error{ErrorKind::timeout, "lookup " + host + ": i/o timeout"});
  }
  // Done after `mu` is released: the callback takes that lock, so waiting for a running callback
  // while holding it would deadlock.
  context.removeOnDone(hook);
  return out;
}

}  // namespace ohmbrook::net
