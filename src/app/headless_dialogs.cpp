/*
 * Answers the dialogs from values fixed at start: open dialogs take paths from a queue, save
 * dialogs build a path from the folder and the proposed name.
 */
#include "app/headless_dialogs.h"

namespace ohmbrook::app {

// Replaces the four save members and leaves the open dialogs as they were passed in.
desktop::Dialogs withSaveChooser(desktop::Dialogs dialogs, const desktop::SaveChooser& choose) {
  dialogs.save = desktop::makeSaveDialog(".pdf", choose);
  dialogs.summary = desktop::makeSaveDialog(".json", choose);
  dialogs.pem = desktop::makeSaveDialog(".pem", choose);
  dialogs.raw = desktop::makeSaveDialog(".jsonl", choose);
  return dialogs;
}

desktop::Dialogs headlessDialogs(std::string saveDir, std::vector<std::string> picks) {
  // One queue serves both open dialogs and, through the shared pointer, every copy of them. With
  // picks a.pem and b.log, the first call of either kind gets a.pem. The mutex lets calls come
  // from several threads.
  struct Queue {
    std::mutex mu;
    std::deque<std::string> paths;
    desktop::Chosen next() {
      std::lock_guard lock(mu);
      if (paths.empty()) return std::string();
      std::string p = paths.front();
      paths.pop_front();
      return p;
    }
  };
  auto queue = std::make_shared<Queue>();
  queue->paths.assign(picks.begin(), picks.end());
  desktop::Dialogs dialogs;
  dialogs.chooseIdentity = [queue] { return queue->next(); };
  dialogs.pick = [queue](const std::string&) { return queue->next(); };
  desktop::SaveChooser choose = [saveDir](const desktop::SaveRequest& request) {
    if (saveDir.empty()) return desktop::Chosen(std::string());
    return desktop::Chosen(saveDir + "/" + request.proposedName);
  };
  return withSaveChooser(std::move(dialogs), choose);
}

}  // namespace ohmbrook::app
