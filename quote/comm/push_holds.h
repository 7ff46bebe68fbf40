#pragma once
// Who holds which push subscriptions: each subscriber (a panel, a board,
// the chart cache, the bus relay) holds a stock or does not, so a stock is
// pushed while any subscriber holds it. Holding a stock again changes
// nothing; releasing a stock the subscriber does not hold changes nothing,
// whatever others hold. Subscribers are identities only, never
// dereferenced. Not thread-safe: the communicator guards it.

#include <QVector>

#include <map>
#include <set>

namespace Orvex {

class CPushHolds {
 public:
  struct Change {
    QVector<long long> first;   // no subscriber held them before
    QVector<long long> joined;  // held already (by this subscriber or another)
    QVector<long long> last;    // no subscriber holds them any more
  };

  // The subscriber holds each key (key 0 is skipped).
  Change hold(const void* subscriber, const QVector<long long>& keys);
  // The subscriber lets go of each key it holds.
  Change release(const void* subscriber, const QVector<long long>& keys);
  // Ends every hold of the subscriber.
  Change releaseAll(const void* subscriber);

  // How many subscribers hold the key.
  int holders(long long key) const;
  bool holds(const void* subscriber, long long key) const;
  bool holdsAny(const void* subscriber) const;
  // Every held key, ascending: what the server is to push.
  QVector<long long> keys() const;

 private:
  void drop(const void* subscriber, long long key, Change& change);

  std::map<long long, std::set<const void*>> byKey_;
  std::map<const void*, std::set<long long>> bySubscriber_;
};

}  // namespace Orvex
