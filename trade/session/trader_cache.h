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

// The key of a request's answer: its customer id and its body text, so two
// accounts' equal queries never share an answer. The customer id is
// length-prefixed, so no body can pass for another account's key.
std::string cacheKey(const std::string& custid, const std::string& body);
// The body text part of a key made by cacheKey (the whole text otherwise).
std::string cacheKeyBody(const std::string& key);

TraderCache& traderCache();
// Installs `cache` (not owned); null restores the default.
void setTraderCache(TraderCache* cache);

}  // namespace zocomm
