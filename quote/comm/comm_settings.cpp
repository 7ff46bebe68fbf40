/*
 * Holds the single settings record, built on first use.
 */
#include "quote/comm/comm_settings.h"

namespace Orvex {

CommSettings& commSettings() {
  static CommSettings settings;
  return settings;
}

}  // namespace Orvex
