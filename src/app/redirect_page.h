// How --open hands the address to the browser: through a private file that redirects to it,
// since a command line, and with it the launch token, can be read by every local user.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "base/expected.h"

namespace ohmbrook::app {

class RedirectPage {
 public:
  // Writes a page that redirects to `address`, mode 0600, in $XDG_RUNTIME_DIR when that is a
  // private folder of this user, else in a fresh 0700 folder under the temporary folder.
  static base::Expected<std::unique_ptr<RedirectPage>> create(std::string_view address);
  ~RedirectPage();  // removes the file
  RedirectPage(const RedirectPage&) = delete;
  RedirectPage& operator=(const RedirectPage&) = delete;

  // Starts xdg-open on the file; its command line holds only the file's path.
  base::Expected<void> open() const;
  // Removes the file (and the folder made for it). Safe to repeat, from any thread.
  void remove();

  const std::string& path() const { return path_; }

 private:
  RedirectPage(std::string path, std::string ownFolder) : path_(std::move(path)), ownFolder_(std::move(ownFolder)) {}

  std::string path_;
  std::string ownFolder_;  // empty when the file lives in the runtime folder
  std::mutex mu_;          // guards removed_
  bool removed_ = false;
};

}  // namespace ohmbrook::app
