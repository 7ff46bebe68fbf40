/*
 * Keeps one settings object, built at first use and shared by callers.
 */
#include "trade/credit/common/credit_settings.h"

namespace credit {

CreditSettings& creditSettings() {
  static CreditSettings settings;
  return settings;
}

}  // namespace credit
