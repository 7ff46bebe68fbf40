#pragma once
// The trader's road to the answer cache: which functions are cached, a
// cached answer body by request body text, and storing one for a number of
// seconds. The default cache keeps nothing (no function is cached); the
// module installs the real one. The installed cache is not owned and is
// called from the GUI thread and the answer threads, never under a lock of
// the trader.

#include <string>

namespace zocomm {

class TraderCache {
 public:
  virtual ~TraderCache() = default;
  virtual void Init() {}
  virtual void Release() {}
  virtual bool needCache(const std::string& funcid) { return false; }
  // The cached answer body of `key`; false when none is valid.
  virtual bool getCache(const std::string& key, std::string& body) { return false; }
  virtual void setCache(const std::string& key, const std::string& body, int validitySeconds) {}
};

TraderCache& traderCache();
// Installs `cache` (not owned); null restores the default.
void setTraderCache(TraderCache* cache);

}  // namespace zocomm
