#include "desktop/desk.h"

#include "desktop/energy_methods.h"
#include "desktop/live_methods.h"
#include "desktop/lab_methods.h"

namespace ohmbrook::desktop {

Desk::Desk(Dialogs dialogs)
    : chooseIdentity(std::move(dialogs.chooseIdentity)),
      save(std::move(dialogs.save)),
      summary(std::move(dialogs.summary)),
      pem(std::move(dialogs.pem)),
      raw(std::move(dialogs.raw)) {
  archive.pick = std::move(dialogs.pick);
  registerArchiveMethods(methods_, archive);
  registerEnergyMethods(methods_);
  registerLiveMethods(methods_, *this);
  registerLabMethods(methods_, lab_);
}

Reply Desk::call(const base::Context& ctx, std::string_view method, const base::Json& args) const {
  return methods_.call(ctx, method, args);
}

std::unique_ptr<Desk> newDesk(Dialogs dialogs) { return std::make_unique<Desk>(std::move(dialogs)); }

}  // namespace ohmbrook::desktop
