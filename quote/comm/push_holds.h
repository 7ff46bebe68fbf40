#pragma once
// Who holds which push subscriptions: a count per stock and subscriber
// (a panel, a board, the chart cache, the bus relay), so that a stock is
// pushed while any subscriber holds it. Releasing a stock the subscriber
// does not hold changes nothing, whatever others hold. Subscribers are
// identities only, never dereferenced. Not thread-safe: the communicator
// guards it.

#include <QVector>

#include <map>

namespace Orvex {

class CPushHolds {
 public:
  struct Change {
    QVector<long long> first;   // no subscriber held them before
    QVector<long long> joined;  // held already (by this subscriber or another)
    QVector<long long> last;    // no subscriber holds them any more
  };

  // Adds one to the subscriber's count of each key (key 0 is skipped).
  Change hold(const void* subscriber, const QVector<long long>& keys);
  // Takes one from the subscriber's count of each key it holds.
  Change release(const void* subscriber, const QVector<long long>& keys);
  // Ends every hold of the subscriber.
  Change releaseAll(const void* subscriber);

  // How many subscribers hold the key.
  int holders(long long key) const;
  // The subscriber's count of the key.
  int count(const void* subscriber, long long key) const;
  bool holdsAny(const void* subscriber) const;
  // Every held key, ascending: what the server is to push.
  QVector<long long> keys() const;

 private:
  // One of the subscriber's count of the key, or all of it.
  void drop(const void* subscriber, long long key, bool all, Change& change);

  std::map<long long, std::map<const void*, int>> byKey_;
  std::map<const void*, std::map<long long, int>> bySubscriber_;
};

}  // namespace Orvex
