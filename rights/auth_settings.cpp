#include "rights/auth_settings.h"

namespace orvex::rights {

namespace {

AuthSettings defaults() {
  AuthSettings s;
  s.allowPlainWebSocket = qEnvironmentVariable("ORVEX_AUTH_PLAIN_WS") == QLatin1String("1");
  return s;
}

}  // namespace

AuthSettings& authSettings() {
  static AuthSettings settings = defaults();
  return settings;
}

void resetAuthSettings() { authSettings() = defaults(); }

}  // namespace orvex::rights
