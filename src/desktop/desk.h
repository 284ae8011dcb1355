// The one native service of the page: its state, its dialogs and its method table.
#pragma once

#include <memory>
#include <mutex>
#include <string_view>

#include "base/context.h"
#include "base/json.h"
#include "desktop/archive_methods.h"
#include "desktop/dialogs.h"
#include "desktop/lab_methods.h"
#include "desktop/method_table.h"
#include "desktop/report_methods.h"
#include "live/hub.h"

namespace ohmbrook::desktop {

class Desk {
 public:
  explicit Desk(Dialogs dialogs);
  Desk(const Desk&) = delete;
  Desk& operator=(const Desk&) = delete;

  // Serves one bridge call; safe to call from many threads at once.
  Reply call(const base::Context& ctx, std::string_view method, const base::Json& args) const;
  const MethodTable& methods() const { return methods_; }

  ArchiveState archive;
  IdentityDialog chooseIdentity;
  SaveDialog save;
  SaveDialog summary;
  SaveDialog pem;
  SaveDialog raw;
  live::Hub bench;  // the live hub, stopped until a Live method starts it

 private:
  LabSlot lab_;
  ExportPermit export_;
  MethodTable methods_;
};

// Builds the service with the dialogs that start-up injects.
std::unique_ptr<Desk> newDesk(Dialogs dialogs);

}  // namespace ohmbrook::desktop
