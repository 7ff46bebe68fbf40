#pragma once
// The user's own stock lists, kept in the SQLite database "block" of the
// user's data folder: the watch list (block id 9002), the last condition
// pick (9999) and named user blocks (ids from the database: one more than
// the largest, so 10000 and up beside the two built-in rows). Members are
// ordered by their sequence number xh; a stock is at most once in a list.
// The communicator holds one store and announces member changes through
// the `changed` hook (its zxgChanged) after they are committed.
//
// Failure: every operation catches the database and transaction-lock
// errors, logs them at critical level (code and message, or "system
// error:" and the text) and returns its failure value (false, 0, -1 or an
// emptied list); transactions it began are rolled back and no change is
// announced. Every value reaches SQLite as a bound parameter. Texts longer
// than 32 bytes are stored whole and handed out cut to 32 bytes.
//
// A damaged "block" (at opening, or met by a change) is set aside beside
// the new one, which starts as the packaged database (":/res/block"); the
// `setAside` hook says where the old file was kept, and a change that met
// the damage is made on the new file.
//
// Threads: meant for the GUI thread; the connection is SQLite's serialized
// one and the transactions take the wrapper's per-connection lock.

#include <quote/comm/stock_code.h>
#include <quote/comm/user_block.h>
#include <quote/orvex_global.h>

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "common/sqlite/sqlite3_db.h"
#include "common/sqlite/sqlite3_store.h"

namespace Orvex {

constexpr int kWatchListBlock = 9002;   // "自选股"
constexpr int kPickResultBlock = 9999;  // "条件股"

#pragma pack(push, 1)

// One member as stored: market, code and the date it was added (37 bytes).
struct ZxgItem : tagCode {
  int32_t date;  // yyyymmdd, server date
};

#pragma pack(pop)

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(ZxgItem) == 37 && offsetof(ZxgItem, date) == 33, "ZxgItem layout");
#pragma GCC diagnostic pop

class ORVEX_EXPORT CBlockStore {
 public:
  struct Hooks {
    std::function<int()> serverDate;  // yyyymmdd
    // The code list's record of a key; false when it is not listed.
    std::function<bool(long long key, tagCodeWithMultiNames& out)> stock;
    // A list's members changed: the block id and the keys added or removed.
    std::function<void(int id, const QVector<int64_t>& keys)> changed;
    // The damaged file at `path` now lies at `keptAs`; a new store took
    // its place.
    std::function<void(const QString& path, const QString& keptAs)> setAside;
  };

  explicit CBlockStore(Hooks hooks);
  ~CBlockStore();
  CBlockStore(const CBlockStore&) = delete;
  CBlockStore& operator=(const CBlockStore&) = delete;

  // Opens (creating when missing) the database file and creates or brings
  // its tables to their column lists; false, closed, with the file and the
  // reason logged, when it can be neither opened nor made afresh.
  bool OpenBlockDB(const QString& path);
  // Copies the packaged database to `path`, readable and writable by the
  // owner only; false when it could not be copied.
  static bool CopyPackagedBlockDB(const QString& path);
  // How "block" is made: a fresh one from the packaged database, its four
  // tables created or brought to their column lists in one transaction.
  static CSQLite3StoreRecipe BlockRecipe();
  // False when the connection could not be closed (it stays open).
  bool CloseBlockDB();
  bool IsBlockDBOpen() const { return db_.isDbOpen(); }

  // Members. -1 names the watch list in AddZXG, GetZXGDate and IsInZXG
  // only. AddZXG appends after the list's last member (a stock already in
  // the list moves to the end with the new date).
  bool AddZXG(const tagCodeWithMultiNames* stocks, int count, int id);
  int GetZXGCount(int id) const;
  bool DeleteZXG(long long key, int id);
  bool DeleteZXG(const QVector<long long>& keys, int id);
  bool DeleteZXG(int id);
  void GetZXG(int id, QVector<long long>& keys) const;
  void GetZXG(int id, QVector<tagCodeWithNkey>& out) const;
  // Members the code list no longer knows are left out.
  void GetZXG(int id, QVector<tagCodeWithMultiNames>& out) const;
  void GetZXG(int id, QVector<ZxgItem>& out) const;
  int GetZXGDate(long long key, int id) const;
  bool IsInZXG(long long key, int id) const;
  // Moves a member to the place of another, shifting those between.
  bool ArrangeBlockCode(int id, const tagCodeWithNkey& moved, const tagCodeWithNkey& target);

  // Named lists. CreateBlock gives -1 and ModifyBlock false when another
  // block has the name or the key in any letter case (TakenBlockName says
  // which), or when the store fails (LastStoreError says why); DeleteBlock
  // removes the members first and never removes the watch list's or the
  // pick result's row.
  int CreateBlock(const char* name, const char* key);
  bool ModifyBlock(int id, const char* name, const char* key);
  // The name or key, as stored, of a block other than `except` that `name`
  // or `key` repeats in any letter case (its name when both match); empty
  // when none does, or when the store cannot be read.
  QString TakenBlockName(const char* name, const char* key, int except = -1) const;
  bool DeleteBlock(int id);
  bool GetBlock(int id, UserBlock& out) const;
  void GetBlock(QVector<UserBlock>& out) const;
  void GetBlock(const tagCodeWithNkey& stock, QVector<UserBlock>& out) const;

  // Why the last call that failed on the database failed (SQLite's text).
  QString LastStoreError() const;

 private:
  // Runs `op`; a database or lock error is logged, the transaction this
  // thread holds is rolled back and `failure` returned. A failure that
  // says the file is damaged is kept in `damage`.
  template <typename R, typename Op>
  R guarded(R failure, Op op, std::optional<CSQLite3Exception>* damage = nullptr) const;
  // guarded for a change: when the file turned out damaged, it is set aside
  // and `op` runs once more on the new store.
  template <typename R, typename Op>
  R changing(R failure, Op op);
  void report(const CSQLite3StoreOutcome& outcome);
  // Runs the member query `sql` for block `id`, one item made by `row` per
  // result row; `out` is left empty on a database error.
  template <typename T, typename Row>
  void readMembers(int id, const char* sql, QVector<T>& out, Row row) const;
  // The member's sequence number; -1 when it is not a member, or, when
  // `required`, the wrapper's error for a lookup without rows.
  int sequenceOf(int id, long long key, bool required) const;
  void announce(int id, const QVector<int64_t>& keys);

  Hooks hooks_;
  mutable CSQLite3DB db_;  // reads compile statements too
  std::string path_;       // UTF-8
  mutable std::mutex errorLock_;
  mutable QString lastError_;  // under errorLock_
};

}  // namespace Orvex
