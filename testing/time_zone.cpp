/*
 * Saves TZ, overrides it and restores or unsets it on destruction; each change needs tzset() to
 * reach libc.
 */
#include "testing/time_zone.h"

#include <QtGlobal>

#include <ctime>

namespace orvex::testing {

FixedTimeZone::FixedTimeZone(const char* zone)
    : old_(qgetenv("TZ")), hadZone_(qEnvironmentVariableIsSet("TZ")) {
  qputenv("TZ", zone);
  tzset();
}

FixedTimeZone::~FixedTimeZone() {
  if (hadZone_)
    qputenv("TZ", old_);
  else
    qunsetenv("TZ");
  tzset();
}

}  // namespace orvex::testing
