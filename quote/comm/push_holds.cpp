#include "quote/comm/push_holds.h"

namespace Orvex {

CPushHolds::Change CPushHolds::hold(const void* subscriber, const QVector<long long>& keys) {
  Change change;
  for (long long key : keys) {
    if (key == 0)
      continue;
    std::map<const void*, int>& holders = byKey_[key];
    if (holders.empty())
      change.first.append(key);
    else
      change.joined.append(key);
    ++holders[subscriber];
    ++bySubscriber_[subscriber][key];
  }
  return change;
}

CPushHolds::Change CPushHolds::release(const void* subscriber, const QVector<long long>& keys) {
  Change change;
  for (long long key : keys)
    drop(subscriber, key, false, change);
  return change;
}

CPushHolds::Change CPushHolds::releaseAll(const void* subscriber) {
  Change change;
  const auto held = bySubscriber_.find(subscriber);
  if (held == bySubscriber_.end())
    return change;
  const std::map<long long, int> keys = held->second;
  for (const auto& entry : keys)
    drop(subscriber, entry.first, true, change);
  return change;
}

void CPushHolds::drop(const void* subscriber, long long key, bool all, Change& change) {
  const auto mine = bySubscriber_.find(subscriber);
  if (mine == bySubscriber_.end())
    return;
  const auto count = mine->second.find(key);
  if (count == mine->second.end())
    return;
  std::map<const void*, int>& holders = byKey_[key];
  if (!all && --count->second > 0) {
    --holders[subscriber];
    return;
  }
  mine->second.erase(count);
  if (mine->second.empty())
    bySubscriber_.erase(mine);
  holders.erase(subscriber);
  if (holders.empty()) {
    byKey_.erase(key);
    change.last.append(key);
  }
}

int CPushHolds::holders(long long key) const {
  const auto it = byKey_.find(key);
  return it == byKey_.end() ? 0 : int(it->second.size());
}

int CPushHolds::count(const void* subscriber, long long key) const {
  const auto mine = bySubscriber_.find(subscriber);
  if (mine == bySubscriber_.end())
    return 0;
  const auto it = mine->second.find(key);
  return it == mine->second.end() ? 0 : it->second;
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
