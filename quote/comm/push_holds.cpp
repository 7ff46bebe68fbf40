/*
 * Keeps the holds in two mirrored maps, subscribers by key and keys by subscriber, which hold and
 * drop change together. release and releaseAll both go through drop. Each change returns which
 * keys gained their first holder or lost their last one, so that a caller can tell which
 * subscriptions have to begin or end.
 */
#include "quote/comm/push_holds.h"

namespace Orvex {

CPushHolds::Change CPushHolds::hold(const void* subscriber, const QVector<long long>& keys) {
  Change change;
  for (long long key : keys) {
    if (key == 0)
      continue;
    // The lookup creates an empty set for a new key, which marks it as first; a key listed twice
    // in one call goes to first and then to joined.
    std::set<const void*>& holders = byKey_[key];
    (holders.empty() ? change.first : change.joined).append(key);
    holders.insert(subscriber);
    bySubscriber_[subscriber].insert(key);
  }
  return change;
}

CPushHolds::Change CPushHolds::release(const void* subscriber, const QVector<long long>& keys) {
  Change change;
  for (long long key : keys)
    drop(subscriber, key, change);
  return change;
}

CPushHolds::Change CPushHolds::releaseAll(const void* subscriber) {
  Change change;
  const auto held = bySubscriber_.find(subscriber);
  if (held == bySubscriber_.end())
    return change;
  // A copy, because drop erases from the stored set and finally removes its entry.
  const std::set<long long> keys = held->second;
  for (long long key : keys)
    drop(subscriber, key, change);
  return change;
}

void CPushHolds::drop(const void* subscriber, long long key, Change& change) {
  const auto mine = bySubscriber_.find(subscriber);
  if (mine == bySubscriber_.end() || mine->second.erase(key) == 0)
    return;
  if (mine->second.empty())
    bySubscriber_.erase(mine);
  // Found for certain: the key was just in the subscriber's own set, and the two maps mirror each
  // other.
  const auto holders = byKey_.find(key);
  holders->second.erase(subscriber);
  if (holders->second.empty()) {
    byKey_.erase(holders);
    change.last.append(key);
  }
}

int CPushHolds::holders(long long key) const {
  const auto it = byKey_.find(key);
  return it == byKey_.end() ? 0 : int(it->second.size());
}

bool CPushHolds::holds(const void* subscriber, long long key) const {
  const auto mine = bySubscriber_.find(subscriber);
  return mine != bySubscriber_.end() && mine->second.count(key) != 0;
}

bool CPushHolds::holdsAny(const void* subscriber) const { return bySubscriber_.count(subscriber) != 0; }

QVector<long long> CPushHolds::keys() const {
  QVector<long long> out;
  out.reserve(int(byKey_.size()));
  for (const auto& entry : byKey_)
    out.append(entry.first);
  return out;
}

}  // namespace Orvex
