// Error lines that may recur at the rate of a network event (every accept, every connection):
// each distinct text is logged when it first happens and then at most once per quiet period,
// with the number of repeats left out in between.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace ohmbrook::net {

class RepeatedErrorLog {
 public:
  using Sink = std::function<void(std::string_view)>;
  explicit RepeatedErrorLog(std::chrono::steady_clock::duration quiet = std::chrono::minutes(1), Sink sink = {});

  void report(const std::string& message);

 private:
  struct Seen {
    std::chrono::steady_clock::time_point logged;
    std::size_t repeats = 0;
  };

  std::chrono::steady_clock::duration quiet_;
  Sink sink_;
  std::mutex mu_;  // guards seen_
  std::map<std::string, Seen, std::less<>> seen_;
};

}  // namespace ohmbrook::net
