#include "trade/login/login_settings.h"

namespace zocore {

LoginSideSettings& loginSideSettings() {
  static LoginSideSettings settings;
  return settings;
}

void resetLoginSideSettings() { loginSideSettings() = LoginSideSettings(); }

}  // namespace zocore
