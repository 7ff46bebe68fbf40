/*
 * Keeps groups and services in two halves of one byte block, as fixed-size entries that each start
 * with an 8-byte key. A zero key marks a free entry, and used entries stay packed at the front, so
 * searches and counts stop at the first zero. The calls that add, look up, remove or copy take
 * mutex_ once and then use helpers that do not lock. Callers with the same address in this process
 * share one table.
 */
#include "bus/bus_table.h"

#include <cstring>
#include <map>

namespace LocalCommunication {

// The registry holds weak pointers, so a table lives only while some caller keeps it; a later call
// then makes a new one. The lock covers lookup and creation together, so two callers cannot create
// rival tables.
std::shared_ptr<BusTable> BusTable::forAddress(const QByteArray& address) {
  static std::mutex registryMutex;
  static std::map<QByteArray, std::weak_ptr<BusTable>> registry;
  std::lock_guard<std::mutex> lock(registryMutex);
  std::weak_ptr<BusTable>& slot = registry[address];
  std::shared_ptr<BusTable> table = slot.lock();
  if (!table) {
    table = std::make_shared<BusTable>();
    slot = table;
  }
  return table;
}

quint64 BusTable::key(Half half, int index) const {
  quint64 k;
  std::memcpy(&k, entry(half, index), sizeof k);
  return k;
}

// The caller must hold mutex_. Key 0 is never found, because it means a free entry.
int BusTable::find(Half half, quint64 k) const {
  for (int i = 0; i < kMaxEntries && key(half, i) != 0; ++i)
    if (key(half, i) == k) return i;
  return -1;
}

int BusTable::firstFree(Half half) const {
  for (int i = 0; i < kMaxEntries; ++i)
    if (key(half, i) == 0) return i;
  return -1;
}

int BusTable::count(Half half) const {
  int n = 0;
  while (n < kMaxEntries && key(half, n) != 0) ++n;
  return n;
}

// Closes the gap so entries stay packed: removing index 1 of A, B, C moves C to index 1. The
// regions overlap, hence memmove, and clearing the last entry leaves a zero key at the end.
void BusTable::remove(Half half, int index) {
  char* first = entry(half, index);
  char* last = entry(half, kMaxEntries - 1);
  std::memmove(first, first + kEntrySize, size_t(last - first));
  std::memset(last, 0, kEntrySize);
}

BusTable::Entry BusTable::read(Half half, int index) const {
  const char* e = entry(half, index);
  Entry out;
  // A group has its creator at byte 8 and its address at 16; a service has no creator, so its
  // address starts at 8.
  if (half == kGroups) {
    std::memcpy(&out.creator, e + 8, sizeof out.creator);
    out.address = QByteArray(e + 16, int(strnlen(e + 16, kGroupAddressField)));
  } else {
    out.address = QByteArray(e + 8, int(strnlen(e + 8, kServiceAddressField)));
  }
  return out;
}

// Search and insert share one lock, so a key is added once. When the half is full, `found` is left
// untouched and `onAdded` is not called.
BusTable::Outcome BusTable::findOrAddGroup(quint64 k, quint64 creator, const QByteArray& address,
                                           Entry* found, const std::function<void()>& onAdded) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (int i = find(kGroups, k); i >= 0) {
    *found = read(kGroups, i);
    return Outcome::Existing;
  }
  const int i = firstFree(kGroups);
  if (i < 0) return Outcome::Full;
  char* e = entry(kGroups, i);
  std::memcpy(e, &k, 8);
  std::memcpy(e + 8, &creator, 8);
  // A long address is cut to leave room for a closing zero; `found` is read back from the entry
  // and so shows the stored form.
  std::memcpy(e + 16, address.constData(), size_t(qMin(address.size(), kGroupAddressField - 1)));
  *found = read(kGroups, i);
  // Runs with mutex_ still held, so the callback must not call this table's locking methods.
  if (onAdded) onAdded();
  return Outcome::Added;
}

BusTable::Outcome BusTable::findOrAddService(quint64 k, const QByteArray& address, Entry* found,
                                             const std::function<void()>& onAdded) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (int i = find(kServices, k); i >= 0) {
    *found = read(kServices, i);
    return Outcome::Existing;
  }
  const int i = firstFree(kServices);
  if (i < 0) return Outcome::Full;
  char* e = entry(kServices, i);
  std::memcpy(e + 8, address.constData(), size_t(qMin(address.size(), kServiceAddressField - 1)));
  std::memcpy(e, &k, 8);
  *found = read(kServices, i);
  if (onAdded) onAdded();
  return Outcome::Added;
}

// Returns a copy, which stays valid after the lock is released.
std::optional<BusTable::Entry> BusTable::group(quint64 k) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const int i = find(kGroups, k);
  return i < 0 ? std::nullopt : std::optional<Entry>(read(kGroups, i));
}

std::optional<BusTable::Entry> BusTable::service(quint64 k) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const int i = find(kServices, k);
  return i < 0 ? std::nullopt : std::optional<Entry>(read(kServices, i));
}

void BusTable::removeGroupsOf(quint64 creator) {
  std::lock_guard<std::mutex> lock(mutex_);
  // After a removal the next entry has slid into index i, so i advances only when the entry is
  // kept.
  for (int i = 0; i < kMaxEntries && key(kGroups, i) != 0;) {
    quint64 c;
    std::memcpy(&c, entry(kGroups, i) + 8, sizeof c);
    if (c == creator) remove(kGroups, i);
    else ++i;
  }
}

void BusTable::removeService(quint64 k) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (int i = find(kServices, k); i >= 0) remove(kServices, i);
}

int BusTable::groupCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return count(kGroups);
}

int BusTable::serviceCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return count(kServices);
}

// Copies the whole block under the lock, so no half-written entry shows.
QByteArray BusTable::bytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return QByteArray(bytes_.data(), kTableSize);
}

}  // namespace LocalCommunication
