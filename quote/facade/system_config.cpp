/*
 * Keeps the process-wide store pointer in an atomic; a facade copies it once, at construction, so
 * rebinding leaves existing facades on their earlier store.
 */
#include "quote/facade/system_config.h"

#include <atomic>

namespace Orvex {
namespace {
std::atomic<CConfig*> boundStore{nullptr};
}  // namespace

void CSystemConfig::bindStore(CConfig* store) {
  boundStore = store;
}

CSystemConfig::CSystemConfig() : store_(boundStore.load()) {
  Q_ASSERT_X(store_, "CSystemConfig", "no configuration store bound");
}

}  // namespace Orvex
