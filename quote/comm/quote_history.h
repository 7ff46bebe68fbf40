#pragma once
// The local history store: the SQLite file "history" in the user's data
// folder with bars (1-minute, 5-minute, day), money flow (1-minute, day),
// fund history and trade ticks as the quote servers sent them, read back by
// stock (market and code, the code ignoring case) and period, combined into
// longer periods on reading; and the four stock text files written from the
// code list. The communicator is one (it derives from this class); the
// answer dispatch stores through IHistoryStore.
//
// A damaged "history" is set aside beside the new one and the store starts
// empty (common/sqlite/sqlite3_store.h), with one warning in the log: when
// opening finds it, when its quick check finds it (run on a thread of its
// own once the start-up's stores are open, so a large store does not hold
// up the start), or when a store meets it, and then the store is made on
// the new file.
//
// Threads: any thread. Every statement runs inside a transaction of the
// connection's transaction lock, so one operation runs at a time and a
// concurrent one waits (up to the busy time-out) instead of failing or
// joining another's transaction; opening and closing wait for running
// operations. Bar reads are the exception: each runs on a read-only
// connection of its own, kept for the next read, so reads on several
// threads run side by side; a read sees the store as last committed.
// Failures are logged (code and SQLite's text, never a payload): a store
// returns false with nothing stored, a reader leaves its output empty. A
// store into a closed database fails; a read finds nothing.

#include "common/sqlite/sqlite3_db.h"
#include "common/sqlite/sqlite3_store.h"

#include <quote/comm/history_store.h>
#include <quote/comm/quote_records.h>
#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>

#include <QDir>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

namespace Orvex {

class CQuoteCaches;

class ORVEX_EXPORT CQuoteHistory : public IHistoryStore {
 public:
  // Bar times and stock lists come from `caches` (not owned), which must
  // outlive the store.
  explicit CQuoteHistory(const CQuoteCaches& caches);
  ~CQuoteHistory() override;
  CQuoteHistory(const CQuoteHistory&) = delete;
  CQuoteHistory& operator=(const CQuoteHistory&) = delete;

  // Opens "history" in `folder` (created when missing) and creates or
  // migrates its twelve tables, their code2 indexes and the bar tables'
  // read indexes; false, with the
  // database closed and the file and reason logged, when it can be neither
  // opened nor made afresh. (The communicator's LoadDB opens it with the
  // user-block database.)
  bool OpenHistoryDB(const QDir& folder);
  // Starts the quick check of the file OpenHistoryDB opened intact, on a
  // thread of its own (LoadDB does so once both stores are open); nothing
  // when the store was made afresh, reopened or closed since.
  void StartHistoryCheck();
  static void CreateIndex(CSQLite3DB& db, const char* table);
  // The index bar reads use: setcode, code2, time.
  static void CreateReadIndex(CSQLite3DB& db, const char* table);
  // How "history" is made: empty, its tables and indexes created or brought
  // to their column lists in one transaction.
  static CSQLite3StoreRecipe HistoryRecipe();
  // False when the connection could not be closed (it stays open).
  bool CloseHistoryDB();
  bool isHistoryOpen() const;
  // Waits until the quick check of the file opened last has ended (tests).
  void waitForHistoryCheck();

  // Stores. Periods: bars 0 (5-minute), 4 (day), 7 (1-minute); money flow
  // 4 and 7; any other period stores nothing and gives true. A bar, flow
  // or fund record saved again for the same stock and time replaces the
  // row. The array form first turns a minute of 0xFFFF into 900 (15:00) in
  // the caller's array; the money-flow form rewrites the packed times of
  // day records into yyyymmdd in the caller's array. A null db means the
  // history database.
  bool SaveAnalyData(short setcode, const char* code, short period, const std::vector<AnalyData>& bars);
  bool SaveAnalyData(short setcode, const char* code, short period, AnalyData* bars, int count, CSQLite3DB* db);
  bool SaveMoneyflowData(short setcode, const char* code, short period, tagMONEY_FLOW_VOL* records, int count,
                         CSQLite3DB* db);
  bool SaveFundData(short setcode, const char* code, const FundHisDat* records, int count) override;
  // One chunk of a day's ticks as one row; `offset` orders the chunks.
  bool SaveTickData(short setcode, const char* code, const std::vector<TickData_new>& ticks, int date, int offset);
  // Day bars of several stocks; bars[i] belongs to stocks[i].
  bool SaveDownloadData(const std::vector<tagCode>& stocks, const std::vector<std::vector<AnalyData>>& bars);

  // IHistoryStore, for the answer dispatch: the caller's records stay as
  // they are.
  bool SaveAnalyData(short setcode, const char* code, short period, const AnalyData* bars, int count) override;
  bool SaveMoneyflowData(short setcode, const char* code, short period, const tagMONEY_FLOW_VOL* records,
                         int count) override;
  // "sh_stkinfo.txt", "sh_stkother.txt", "sz_stkinfo.txt" and
  // "sz_stkother.txt" in the configured stock-text folder: a UTF-8 mark,
  // then "code,name,traditional name,English name;" per stock.
  void WriteStockTxt() override;

  // Bars, oldest first. Raw: as stored in the period's base table (5-minute
  // for periods 0-3 and 8, day for 4-6 and 9-11, 1-minute for 7; none for
  // others). The others combine the raw bars into the period.
  void GetRawAnalyData(const tagCodeWithNkey& stock, short period, std::vector<AnalyData>& out);
  void GetAnalyData(const tagCodeWithNkey& stock, short period, std::vector<AnalyData>& out, int multiplier);
  // The newest min(n, max) bars into out, oldest first; how many.
  int GetAnalyData(const tagCodeWithNkey& stock, short period, AnalyData* out, int max, int multiplier);
  // Only the bars from date `from` to date `to` (yyyymmdd), both included.
  void GetSectionRawAnalyData(const tagCodeWithNkey& stock, short period, std::vector<AnalyData>& out, int from,
                              int to);
  void GetAnalyData(const tagCodeWithNkey& stock, short period, std::vector<AnalyData>& out, int from, int to,
                    int multiplier);

  // Money flow (data, voldata and tickcount columns), oldest first; the
  // non-raw forms combine into the period.
  void GetRawMoneyFlowData(const tagCodeWithNkey& stock, short period, std::vector<tagMONEY_FLOW>& out);
  void GetRawMoneyFlowDataVol(const tagCodeWithNkey& stock, short period, std::vector<tagMONEY_FLOW>& out);
  void GetRawTickCountData(const tagCodeWithNkey& stock, short period, std::vector<tagMONEY_FLOW>& out);
  void GetMoneyFlowData(const tagCodeWithNkey& stock, short period, std::vector<tagMONEY_FLOW>& out);
  void GetMoneyFlowDataVol(const tagCodeWithNkey& stock, short period, std::vector<tagMONEY_FLOW>& out);
  void GetMoneyFlowTickCount(const tagCodeWithNkey& stock, short period, std::vector<tagMONEY_FLOW>& out);

  // Fund history, oldest first: all with from -1, from `from` on with to
  // -1, else from `from` to `to`.
  void GetHisFundData(const tagCode& stock, std::vector<FundHisDat>& out, int from, int to);
  // The stored ticks of a day (below 1: the server's date).
  void GetTickData(const tagCode& stock, std::vector<TickData_new>& out, int date);

 protected:
  CSQLite3DB historyDb;

 private:
  // Runs `work` in a transaction of `db`; false (rolled back, logged) when
  // anything failed. A failure that says the file is damaged is kept in
  // `damage`.
  bool transact(CSQLite3DB& db, const std::function<void()>& work,
                std::optional<CSQLite3Exception>* damage = nullptr);
  // transact under the open lock; when the history file turned out
  // damaged, it is made afresh and `work` runs once more on the new file.
  bool write(CSQLite3DB& db, const std::function<void()>& work);
  // Sets the damaged history file aside unless it was reopened since
  // `generation`; whether a history database is open afterwards.
  bool setAsideDamaged(std::uint64_t generation, const CSQLite3Exception& error);
  bool storeBars(short setcode, const char* code, short period, const AnalyData* bars, int count, CSQLite3DB& db);
  bool storeFlows(short setcode, const char* code, short period, const tagMONEY_FLOW_VOL* records, int count,
                  CSQLite3DB& db);
  void readFlows(const tagCodeWithNkey& stock, short period, const char* column, std::vector<tagMONEY_FLOW>& out);
  void combineFlows(const tagCodeWithNkey& stock, short period, std::vector<tagMONEY_FLOW>& flows);
  void readBars(const tagCodeWithNkey& stock, short period, bool section, int from, int to,
                std::vector<AnalyData>& out);
  void combined(const tagCodeWithNkey& stock, short period, int multiplier, std::vector<AnalyData>& bars);

  // A read-only connection for bar reads with its compiled selects by
  // table; the statements go before the connection.
  struct BarReader {
    CSQLite3DB db;
    std::map<std::string, CSQLite3Statement> selects;
  };
  // An idle reader or a new one; null when the store is closed or the
  // file cannot be opened. The caller holds openLock_ until it gives the
  // reader back.
  std::unique_ptr<BarReader> takeBarReader();
  void keepBarReader(std::unique_ptr<BarReader> reader);
  // Under openLock_ held exclusively: the file is about to change.
  void dropBarReaders();

  const CQuoteCaches& caches_;
  mutable std::shared_mutex openLock_;  // exclusive while opening or closing
  // The quick check of the open file; only the opening and closing thread
  // touches it, outside openLock_ (its report takes the lock).
  std::unique_ptr<CSQLite3StoreCheck> check_;
  std::string historyPath_;             // guarded by openLock_
  std::uint64_t generation_ = 0;        // guarded by openLock_; one more at each open or close
  std::uint64_t checkDue_ = 0;          // guarded by openLock_; the opening whose check has not started
  std::mutex readersLock_;
  std::vector<std::unique_ptr<BarReader>> idleReaders_;  // guarded by readersLock_
};

}  // namespace Orvex
