#pragma once
// The table of groups and services of one bus: 64 group entries of 128
// bytes (key, creator id, address) then 64 service entries of 128 bytes
// (key, address), 16384 bytes in all, used entries packed at the start of
// each half, key 0 marking a free entry.
//
// All endpoints of the process on one bus address share one table object
// and every change happens under its lock, so that endpoints creating
// entries at the same moment never lose one another's entries.

#include <QByteArray>
#include <QSet>

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace LocalCommunication {

constexpr int kTableSize = 16384;
constexpr int kEntrySize = 128;
constexpr int kMaxEntries = 64;
constexpr int kGroupAddressField = 112;
constexpr int kServiceAddressField = 120;

class BusTable {
 public:
  // The table of the bus at `address`, shared while anyone holds it.
  static std::shared_ptr<BusTable> forAddress(const QByteArray& address);

  enum class Outcome { Existing, Added, Full };
  struct Entry {
    quint64 creator = 0;  // groups only
    QByteArray address;
  };

  // Finds the group or service with `key`, or adds it with `address` (and
  // `creator`). `onAdded` runs under the table lock right after an entry
  // is added, so nobody finds the entry before it is served.
  Outcome findOrAddGroup(quint64 key, quint64 creator, const QByteArray& address,
                         Entry* found, const std::function<void()>& onAdded);
  Outcome findOrAddService(quint64 key, const QByteArray& address, Entry* found,
                           const std::function<void()>& onAdded);

  std::optional<Entry> group(quint64 key) const;
  std::optional<Entry> service(quint64 key) const;
  void removeGroupsOf(quint64 creator);
  void removeService(quint64 key);
  int groupCount() const;
  int serviceCount() const;
  QByteArray bytes() const;  // a copy of the whole 16384-byte table

 private:
  enum Half { kGroups = 0, kServices = 1 };
  char* entry(Half half, int index) { return bytes_.data() + half * kMaxEntries * kEntrySize + index * kEntrySize; }
  const char* entry(Half half, int index) const {
    return bytes_.data() + half * kMaxEntries * kEntrySize + index * kEntrySize;
  }
  quint64 key(Half half, int index) const;
  int find(Half half, quint64 key) const;  // index, or -1
  int firstFree(Half half) const;           // index, or -1 when full
  void remove(Half half, int index);
  int count(Half half) const;
  Entry read(Half half, int index) const;

  mutable std::mutex mutex_;
  std::array<char, kTableSize> bytes_{};
};

}  // namespace LocalCommunication
