/*
 * Holds the process's single CreditSettings, built on the first call.
 */
#include "trade/credit/credit_settings.h"

namespace credit {

CreditSettings& creditSettings() {
  static CreditSettings settings;
  return settings;
}

}  // namespace credit
