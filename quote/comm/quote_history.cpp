// The local history store: opening and closing, the stores and the stock
// text files. The reads are in history_reads.cpp.
#include "quote/comm/quote_history.h"

#include "common/platform/user_file.h"

#include "quote/comm/comm_config.h"
#include "quote/comm/history_tables.h"
#include "quote/comm/quote_caches.h"
#include "quote/services/bar_time.h"
#include "quote/services/create_table.h"
#include "quote/services/stock_type.h"

#include <QDebug>
#include <QFile>
#include <QSet>

#include <cstring>
#include <system_error>

namespace Orvex {

using namespace history_tables;

// Opens nothing: until OpenHistoryDB succeeds, historyDb is closed and transact answers false for
// each store.
CQuoteHistory::CQuoteHistory(const CQuoteCaches& caches) : caches_(caches) {}

// The check's callback captures this and uses members declared after check_, such as idleReaders_,
// which C++ destroys earlier. Dropping the check here first keeps it from outliving them.
CQuoteHistory::~CQuoteHistory() { check_.reset(); }

void CQuoteHistory::waitForHistoryCheck() {
  if (check_) check_->wait();
}

// The shared lock waits out a running open or close; the answer can be outdated as soon as the
// lock is released.
bool CQuoteHistory::isHistoryOpen() const {
  std::shared_lock<std::shared_mutex> open(openLock_);
  return historyDb.isDbOpen();
}

// Takes no lock itself: the caller holds openLock_, so the file cannot be swapped while work runs.
// The exception is copied into damage only when a caller passes one and SQLite's code means a
// damaged file; other failures are just logged and give false.
bool CQuoteHistory::transact(CSQLite3DB& db, const std::function<void()>& work,
                             std::optional<CSQLite3Exception>* damage) {
  if (!db.isDbOpen()) return false;
  bool began = false;
  try {
    began = db.begin();
    work();
    db.commit();
    return true;
  } catch (const CSQLite3Exception& e) {
    qCritical("history database error %d: %s", e.code(), e.message());
    if (damage && IsSQLite3Damage(e)) damage->emplace(e);
  } catch (const std::system_error& e) {
    qCritical("system error:%s", e.what());
  }
  // began stays false when begin() itself throws, so there is nothing of this call's to undo. A
  // failing rollback is logged and goes no further; the result is false either way.
  if (began) {
    try {
      db.rollback();  // only the transaction this call began
    } catch (const CSQLite3Exception& e) {
      qCritical("history database error %d: %s", e.code(), e.message());
    }
  }
  return false;
}

// Work may run twice, so it must compile its own statements and leave its input unchanged. The
// retry passes no damage pointer, so a second failure ends in false instead of another new file.
bool CQuoteHistory::write(CSQLite3DB& db, const std::function<void()>& work) {
  std::optional<CSQLite3Exception> damage;
  std::uint64_t generation = 0;
  {
    // This scope must end before setAsideDamaged, which takes the same mutex exclusively and would
    // deadlock against a shared hold. The generation is read under the hold that covers the
    // attempt, so it names the very file that failed.
    std::shared_lock<std::shared_mutex> open(openLock_);
    generation = generation_;
    if (transact(db, work, &damage)) return true;
  }
  // Only the history file is this store's to set aside.
  if (!damage || &db != &historyDb || !setAsideDamaged(generation, *damage)) return false;
  std::shared_lock<std::shared_mutex> open(openLock_);
  return transact(db, work);
}

namespace {

void logHistoryStore(const std::string& path, const CSQLite3StoreOutcome& outcome) {
  const std::string line = DescribeSQLite3Store("history store", path, outcome);
  // A recreated store is usable again and gets a warning; any other outcome with a text is logged
  // as critical, and an empty text logs nothing.
  if (outcome.recreated())
    qWarning("%s", line.c_str());
  else if (!line.empty())
    qCritical("%s", line.c_str());
}

}  // namespace

CSQLite3StoreRecipe CQuoteHistory::HistoryRecipe() {
  CSQLite3StoreRecipe recipe;
  recipe.prepare = [](CSQLite3DB& db) {
    RunSQLite3Transaction(db, [&db] {
      // The table comes first in each round because both indexes name its columns. An error at a
      // later table rolls back the earlier ones too.
      for (const Table& table : kTables) {
        CreateTable(db, table.name, table.columns, false);
        CreateIndex(db, table.name);
        if (hasReadIndex(table)) CreateReadIndex(db, table.name);
      }
    });
  };
  return recipe;
}

// Reached from a failed write and from the check's callback. Example: two writers fail on
// generation 3; the first moves it to 4 and makes the new file, the second finds 3 != 4, touches
// nothing and just repeats its work on that file.
bool CQuoteHistory::setAsideDamaged(std::uint64_t generation, const CSQLite3Exception& error) {
  std::unique_lock<std::shared_mutex> open(openLock_);
  // Another store met the same damage first, or the store was closed.
  if (generation != generation_) return historyDb.isDbOpen();
  // Moving the number also voids a check that is due but not started, since checkDue_ still holds
  // the old one.
  ++generation_;
  // Idle readers are connections to the old file and have to go before it is replaced.
  dropBarReaders();
  const CSQLite3StoreOutcome outcome =
      RecreateDamagedSQLite3Store(historyDb, historyPath_, HistoryRecipe(), error);
  logHistoryStore(historyPath_, outcome);
  return outcome.open;
}

// For kline_day the index is index_kline_day_code2. The statement has no "if not exists", so the
// lookup by name is what lets a store be opened again.
void CQuoteHistory::CreateIndex(CSQLite3DB& db, const char* table) {
  const std::string name = std::string("index_") + table + "_code2";
  if (db.indexExists(name.c_str())) return;
  // Table names come from the fixed list of tables, never from outside.
  db.execDML(("create index " + name + " on " + table + "(code2)").c_str());
}

// Stores made before this index gain it when they open (building it once
// over the rows they hold).
void CQuoteHistory::CreateReadIndex(CSQLite3DB& db, const char* table) {
  // With setcode and code2 fixed, having time last lets SQLite walk one stock's rows in time
  // order, or over a span of time, without sorting.
  db.execDML((std::string("create index if not exists index_") + table + "_stock_time on " + table +
              "(setcode,code2,time)")
                 .c_str());
}

bool CQuoteHistory::OpenHistoryDB(const QDir& folder) {
  // Done before taking the lock: a check that reports damage waits for openLock_ in
  // setAsideDamaged, so ending it while holding the lock could deadlock.
  check_.reset();
  std::unique_lock<std::shared_mutex> open(openLock_);
  const std::uint64_t generation = ++generation_;
  dropBarReaders();
  // SQLite expects file names in UTF-8, whatever the system's own encoding.
  historyPath_ = folder.absoluteFilePath(QStringLiteral("history")).toUtf8().toStdString();
  const CSQLite3StoreOutcome outcome = OpenSQLite3Store(historyDb, historyPath_, HistoryRecipe(), false);
  logHistoryStore(historyPath_, outcome);
  // Zero means no check is due; it cannot be mistaken for an opening, as the number is raised
  // before its first use. Example: a first intact opening sets 1, a close moves generation_ to 2,
  // and StartHistoryCheck then sees 1 != 2 and returns.
  checkDue_ = outcome.open && !outcome.recreated() ? generation : 0;
  return outcome.open;
}

// Checking a large store takes long: the check runs beside the store, and
// damage it finds is handled as damage a store meets.
void CQuoteHistory::StartHistoryCheck() {
  check_.reset();
  std::uint64_t generation = 0;
  std::string path;
  {
    std::shared_lock<std::shared_mutex> open(openLock_);
    // Made afresh, reopened or closed since: nothing to check.
    if (checkDue_ == 0 || checkDue_ != generation_) return;
    generation = generation_;
    path = historyPath_;
    // Each opening is checked once: a second call drops the earlier check above and returns
    // without starting another.
    checkDue_ = 0;
  }
  // Created after the lock is released, because the callback takes it exclusively. The generation
  // is captured by value, so a report arriving after a close or reopen no longer matches and
  // changes nothing.
  check_ = std::make_unique<CSQLite3StoreCheck>(
      path, [this, generation](const CSQLite3Exception& damage) { setAsideDamaged(generation, damage); });
}

bool CQuoteHistory::CloseHistoryDB() {
  check_.reset();
  std::unique_lock<std::shared_mutex> open(openLock_);
  // Raised even if close() then fails, so a due check or a late damage report for this opening is
  // ignored.
  ++generation_;
  dropBarReaders();
  try {
    historyDb.close();
    return true;
  } catch (const CSQLite3Exception& e) {
    qCritical("history database error %d: %s", e.code(), e.message());
    return false;
  }
}

bool CQuoteHistory::storeBars(short setcode, const char* code, short period, const AnalyData* bars, int count,
                              CSQLite3DB& db) {
  // The period is judged before the arguments, so a period without a table gives true even for a
  // null code. A count of 0 passes with null bars and commits an empty transaction.
  const char* table = barTable(period, true);
  if (!table) return true;
  if (!code || (count > 0 && !bars)) return false;
  const StockText stock(setcode, code);
  return write(db, [&] {
    // Compiled inside the work, so the statement is gone before the commit and a retry compiles it
    // anew against the new file.
    CSQLite3Statement insert = db.compileStatement(
        (std::string("insert into ") + table + "(setcode,code,time,data,code2) values(?,?,?,?,?)").c_str());
    for (int i = 0; i < count; ++i) {
      insert.bind(1, int(setcode));
      insert.bind(2, stock.code.constData());
      // The time column holds the converted time, while the blob below keeps the bar's own time
      // value unchanged.
      insert.bind(3, static_cast<long long>(
                         AnalyTimeWith(caches_, stock.record, Period(period), bars[i].time, 1, false)));
      // The whole 80-byte struct is the stored format, so a change to AnalyData's layout would
      // make existing rows unreadable.
      insert.bind(4, &bars[i], int(sizeof(AnalyData)));
      insert.bind(5, stock.code2.constData());
      insert.execDML();
    }
  });
}

bool CQuoteHistory::SaveAnalyData(short setcode, const char* code, short period, const std::vector<AnalyData>& bars) {
  return storeBars(setcode, code, period, bars.data(), int(bars.size()), historyDb);
}

bool CQuoteHistory::SaveAnalyData(short setcode, const char* code, short period, const AnalyData* bars, int count) {
  return storeBars(setcode, code, period, bars, count, historyDb);
}

bool CQuoteHistory::SaveAnalyData(short setcode, const char* code, short period, AnalyData* bars, int count,
                                  CSQLite3DB* db) {
  for (int i = 0; bars && i < count; ++i)
    if ((bars[i].time & 0xFFFF) == 0xFFFF) bars[i].time = (bars[i].time & 0xFFFF0000u) | 900u;
  return storeBars(setcode, code, period, bars, count, db ? *db : historyDb);
}

// Follows storeBars, but splits each 108-byte record into three 36-byte blobs, each with its own
// time; the row's time is taken from the amounts part.
bool CQuoteHistory::storeFlows(short setcode, const char* code, short period, const tagMONEY_FLOW_VOL* records,
                               int count, CSQLite3DB& db) {
  const char* table = flowTable(period, true);
  if (!table) return true;
  if (!code || (count > 0 && !records)) return false;
  const StockText stock(setcode, code);
  return write(db, [&] {
    CSQLite3Statement insert = db.compileStatement(
        (std::string("insert into ") + table + "(setcode,code,time,data,voldata,tickcount,code2) values(?,?,?,?,?,?,?)")
            .c_str());
    constexpr int kPart = sizeof(tagMONEY_FLOW);
    for (int i = 0; i < count; ++i) {
      const tagMONEY_FLOW_VOL& r = records[i];
      insert.bind(1, int(setcode));
      insert.bind(2, stock.code.constData());
      insert.bind(3, static_cast<long long>(
                         AnalyTimeWith(caches_, stock.record, Period(period), r.amounts.time, 1, false)));
      insert.bind(4, &r.amounts, kPart);
      insert.bind(5, &r.counts, kPart);
      insert.bind(6, &r.volumes, kPart);
      insert.bind(7, stock.code2.constData());
      insert.execDML();
    }
  });
}

bool CQuoteHistory::SaveMoneyflowData(short setcode, const char* code, short period, tagMONEY_FLOW_VOL* records,
                                      int count, CSQLite3DB* db) {
  // All three parts are converted because each is stored as a blob of its own. The array keeps the
  // converted days, so passing it in again would convert them a second time.
  if (period == PERIOD_DAY)
    for (int i = 0; records && i < count; ++i)
      for (tagMONEY_FLOW* part : {&records[i].amounts, &records[i].counts, &records[i].volumes})
        part->time = PackedDayToDate(part->time);
  return storeFlows(setcode, code, period, records, count, db ? *db : historyDb);
}

bool CQuoteHistory::SaveMoneyflowData(short setcode, const char* code, short period,
                                      const tagMONEY_FLOW_VOL* records, int count) {
  // The conversion for day records works on this copy. Null records or a count below 1 give an
  // empty copy, so storeFlows sees a count of 0.
  std::vector<tagMONEY_FLOW_VOL> copy(records, records + (records && count > 0 ? count : 0));
  return SaveMoneyflowData(setcode, code, period, copy.data(), int(copy.size()), nullptr);
}

bool CQuoteHistory::SaveFundData(short setcode, const char* code, const FundHisDat* records, int count) {
  if (!code || (count > 0 && !records)) return false;
  const StockText stock(setcode, code);
  return write(historyDb, [&] {
    CSQLite3Statement insert =
        historyDb.compileStatement("insert into his_fund(setcode,code,date,data,code2) values(?,?,?,?,?)");
    for (int i = 0; i < count; ++i) {
      insert.bind(1, int(setcode));
      insert.bind(2, stock.code.constData());
      // Fund rows are keyed by the date as it came, with no conversion through the caches as for
      // bars.
      insert.bind(3, int(records[i].date));
      insert.bind(4, &records[i], int(sizeof(FundHisDat)));
      insert.bind(5, stock.code2.constData());
      insert.execDML();
    }
  });
}

bool CQuoteHistory::SaveTickData(short setcode, const char* code, const std::vector<TickData_new>& ticks, int date,
                                 int offset) {
  if (!code) return false;
  const StockText stock(setcode, code);
  // One statement, yet inside a transaction of the lock, so it never runs
  // within another thread's transaction and is not lost with its rollback.
  return write(historyDb, [&] {
    CSQLite3Statement insert = historyDb.compileStatement(
        "insert into tick(setcode,code,date,offset,data,code2) values(?,?,?,?,?,?)");
    insert.bind(1, int(setcode));
    insert.bind(2, stock.code.constData());
    insert.bind(3, date);
    insert.bind(4, offset);
    // The row stores no tick count; the blob's length gives it, at 26 bytes a tick: 100 ticks make
    // 2600 bytes.
    insert.bind(5, ticks.data(), int(ticks.size() * sizeof(TickData_new)));
    insert.bind(6, stock.code2.constData());
    insert.execDML();
  });
}

bool CQuoteHistory::SaveDownloadData(const std::vector<tagCode>& stocks,
                                     const std::vector<std::vector<AnalyData>>& bars) {
  // One transaction covers all stocks, so a failure at the last one also undoes the rows of those
  // before it.
  return write(historyDb, [&] {
    CSQLite3Statement insert =
        historyDb.compileStatement("insert into kline_day(setcode,code,time,data,code2) values(?,?,?,?,?)");
    // Stops at the shorter list: with three stocks and two bar lists, the third stock gets no
    // rows.
    for (size_t i = 0; i < stocks.size() && i < bars.size(); ++i) {
      const StockText stock(stocks[i].setcode, stocks[i].code);
      for (const AnalyData& bar : bars[i]) {
        insert.bind(1, int(stocks[i].setcode));
        insert.bind(2, stock.code.constData());
        // These bars are always day bars, so the yyyymmdd date is converted directly, without the
        // period and the stock's record that storeBars needs.
        insert.bind(3, static_cast<long long>(Date2Time_t(int(bar.time))));
        insert.bind(4, &bar, int(sizeof bar));
        insert.bind(5, stock.code2.constData());
        insert.execDML();
      }
    }
  });
}

void CQuoteHistory::WriteStockTxt() {
  const QString folder = commConfig()->stockTextFolder();
  if (folder.isEmpty()) return;
  QVector<tagCodeWithMultiNames> stocks;
  caches_.GetAllStockCode(stocks);
  QSet<long long> szShares;
  QSet<long long> shShares;
  QVector<tagCodeWithMultiNames> matched;
  caches_.FilterStockCode(StockKinds({1, 5}), matched);  // Shenzhen A and B shares
  for (const auto& s : matched) szShares.insert(s.nkey);
  caches_.FilterStockCode(StockKinds({104, 161}), matched);  // Shanghai A and B shares
  for (const auto& s : matched) shShares.insert(s.nkey);

  // The order is binding, as the loop below picks by index: 0 and 1 for setcode 1, 2 and 3 for
  // setcode 0, the share file before the other.
  struct Out {
    const char* name;
    QByteArray bytes;
  } files[4] = {{"sh_stkinfo.txt", {}}, {"sh_stkother.txt", {}}, {"sz_stkinfo.txt", {}}, {"sz_stkother.txt", {}}};
  for (Out& f : files) {
    // 80 bytes a stock is only an estimate to save regrowing; a line can reach 4 * 32 + 4 = 132
    // bytes, and the array then grows. The 3 is for the UTF-8 mark.
    f.bytes.reserve(80 * stocks.size() + 3);
    f.bytes.append("\xEF\xBB\xBF");
  }
  // A text that fills its whole field has no closing zero, so the length is capped at the field's
  // size.
  auto field = [](const char* text, int size) { return QByteArray(text, int(strnlen(text, size_t(size)))); };
  for (const tagCodeWithMultiNames& s : stocks) {
    Out* target = nullptr;
    if (s.setcode == 0) target = &files[szShares.contains(s.nkey) ? 2 : 3];
    else if (s.setcode == 1) target = &files[shShares.contains(s.nkey) ? 0 : 1];
    // Stocks with any other setcode go into no file.
    if (!target) continue;
    target->bytes += field(s.code, 32) + ',' + field(s.name, 32) + ',' + field(s.traditionalName, 32) + ',' +
                     field(s.englishName, 32) + ';';
  }
  orvex::platform::UserFileOptions cache;
  cache.durable = false;  // made again from the next stock list
  // Each file is written on its own: one that fails is logged and the rest are still tried. With
  // no stocks, the files hold just the mark.
  for (const Out& f : files) {
    const QString path = QDir(folder).filePath(QString::fromLatin1(f.name));
    QString error;
    if (!orvex::platform::writeUserFile(path, f.bytes, &error, cache))
      qWarning().noquote() << "stock list" << path << "not written:" << error;
  }
}

}  // namespace Orvex
