// Reading the local history store back: bars, money flow, fund history and
// ticks by stock (market and lower-case code), combined into the asked
// period. A row whose blob is not a whole record is skipped.
#include "quote/comm/history_tables.h"
#include "quote/comm/quote_caches.h"
#include "quote/comm/quote_history.h"
#include "quote/services/combine_analy.h"

#include <algorithm>
#include <string>
#include <thread>

namespace Orvex {

using namespace history_tables;

namespace {

// Appends the rows of the statement's first column that hold whole
// records; a row without data ends the read when `stopAtEmpty`.
template <class Record>
void appendRows(CSQLite3Statement& statement, std::vector<Record>& rows, bool stopAtEmpty = false) {
  // New records go behind those already in rows, one blob holding one record or several.
  CSQLite3Query query = statement.execQuery();
  for (; !query.eof(); query.nextRow()) {
    int length = 0;
    const auto* blob = static_cast<const char*>(query.getBlobField(0, length));
    // The rows gathered so far are kept. Without stopAtEmpty an empty row is only skipped by the
    // check below.
    if (length == 0 && stopAtEmpty) return;
    // If a record took 40 bytes, a blob of 80 would add two records and one of 90 none.
    if (!blob || length <= 0 || length % int(sizeof(Record)) != 0) continue;
    const size_t n = size_t(length) / sizeof(Record);
    const size_t at = rows.size();
    rows.resize(at + n);
    // Copied while the row is current, because SQLite's blob pointer does not outlast the step to
    // the next row.
    std::memcpy(static_cast<void*>(rows.data() + at), blob, size_t(length));
  }
}

// The periods that have a bar table of their own; their bars are returned as stored, without
// combining.
bool keepsBase(short period) { return period == 0 || period == 4 || period == 7; }

}  // namespace

// Reads the base bars of a period in time order; from and to count only when section is set. The
// rows are gathered aside and swapped in at the end, so an unknown period, a closed database or an
// error part of the way leaves out empty.
void CQuoteHistory::readBars(const tagCodeWithNkey& stock, short period, bool section, int from, int to,
                             std::vector<AnalyData>& out) {
  out.clear();
  const char* table = barTable(period, false);
  if (!table) return;
  const StockText s(stock.setcode, stock.code);
  std::vector<AnalyData> rows;
  // Taken before the reader, so on every way out the reader is put back or closed before this lock
  // is released.
  std::shared_lock<std::shared_mutex> open(openLock_);
  std::unique_ptr<BarReader> reader = takeBarReader();
  if (!reader) return;
  try {
    std::string sql = std::string("select data from ") + table + " where setcode=? and code2=?";
    if (section) sql += " and time>=? and time<=?";
    sql += " order by time asc";
    CSQLite3Statement sectionSelect;
    CSQLite3Statement* select = &sectionSelect;
    if (section) {
      sectionSelect = reader->db.compileStatement(sql.c_str());
    } else {
      // The whole-stock select is compiled once per table and kept with its reader. SQLite takes
      // no new bindings on a statement that is still stepping, hence the reset after the read. The
      // section select is compiled anew each time.
      auto kept = reader->selects.find(table);
      if (kept == reader->selects.end())
        kept = reader->selects.emplace(table, reader->db.compileStatement(sql.c_str())).first;
      select = &kept->second;
    }
    select->bind(1, int(stock.setcode));
    // Matching is on the lower-case code, so "RB2101" and "rb2101" read the same rows.
    select->bind(2, s.code2.constData());
    if (section) {
      // Both ends belong to the section, after conversion to the time form the rows are compared
      // in.
      select->bind(3, static_cast<long long>(Date2Time_t(from)));
      select->bind(4, static_cast<long long>(Date2Time_t(to)));
    }
    appendRows(*select, rows);
    select->reset();  // ends the read
  } catch (const CSQLite3Exception& e) {
    qCritical("history database error %d: %s", e.code(), e.message());
    return;  // the reader goes
  }
  // Reached only when the read went through; a reader that threw is closed instead of being used
  // again.
  keepBarReader(std::move(reader));
  out.swap(rows);
}

// Hands out an idle connection, or opens another when none is idle, and gives null when the store
// is closed or the opening fails. The caller owns the reader and returns it through keepBarReader.
std::unique_ptr<CQuoteHistory::BarReader> CQuoteHistory::takeBarReader() {
  if (!historyDb.isDbOpen()) return nullptr;
  {
    // The lock covers only the list; a new connection is opened after it is released, so other
    // threads need not wait for that.
    std::lock_guard<std::mutex> lock(readersLock_);
    if (!idleReaders_.empty()) {
      std::unique_ptr<BarReader> reader = std::move(idleReaders_.back());
      idleReaders_.pop_back();
      return reader;
    }
  }
  auto reader = std::make_unique<BarReader>();
  try {
    reader->db.open(historyPath_.c_str());
    // From here on SQLite refuses changes to the database through this connection.
    reader->db.execDML("pragma query_only=1");
  } catch (const CSQLite3Exception& e) {
    qCritical("history database error %d: %s", e.code(), e.message());
    return nullptr;
  }
  return reader;
}

void CQuoteHistory::keepBarReader(std::unique_ptr<BarReader> reader) {
  // Enough for the threads that read at once; more are closed. (Asking for
  // the processor count reads a file: once is enough.)
  static const size_t kept = std::max(4u, std::thread::hardware_concurrency());
  std::lock_guard<std::mutex> lock(readersLock_);
  // The limit is at least 4, even where the processor count is unknown and reported as 0. A reader
  // above it stays in the parameter and is closed when the call ends, after the lock is released.
  if (idleReaders_.size() < kept) idleReaders_.push_back(std::move(reader));
}

// Closes idle readers only. One in use is not in the list and comes back later, but readBars holds
// openLock_ shared meanwhile, so whoever needs them all closed must hold that lock exclusively.
void CQuoteHistory::dropBarReaders() {
  std::lock_guard<std::mutex> lock(readersLock_);
  idleReaders_.clear();
}

void CQuoteHistory::GetRawAnalyData(const tagCodeWithNkey& stock, short period, std::vector<AnalyData>& out) {
  readBars(stock, period, false, 0, 0, out);
}

void CQuoteHistory::GetSectionRawAnalyData(const tagCodeWithNkey& stock, short period, std::vector<AnalyData>& out,
                                           int from, int to) {
  readBars(stock, period, true, from, to, out);
}

void CQuoteHistory::combined(const tagCodeWithNkey& stock, short period, int multiplier,
                             std::vector<AnalyData>& bars) {
  if (keepsBase(period) || bars.empty()) return;
  tagCodeWithNkey key = stock;
  // The key is worked out again from the code, cut at 32 bytes, so the caller's nkey does not
  // matter here.
  key.nkey = GetNKey(stock.setcode, StockText(stock.setcode, stock.code).code.constData());
  // Combines in place: the result overwrites the base bars from the front, and the vector is then
  // cut to the count returned. A negative count leaves it empty.
  const int n = CombineAnalyWith(caches_, key, bars.begin(), bars.end(), bars.begin(), Period(period), multiplier);
  bars.resize(size_t(std::max(n, 0)));
}

void CQuoteHistory::GetAnalyData(const tagCodeWithNkey& stock, short period, std::vector<AnalyData>& out,
                                 int multiplier) {
  GetRawAnalyData(stock, period, out);
  combined(stock, period, multiplier, out);
}

void CQuoteHistory::GetAnalyData(const tagCodeWithNkey& stock, short period, std::vector<AnalyData>& out, int from,
                                 int to, int multiplier) {
  // The range cuts the base bars before they are combined, so a combined bar at either edge is
  // built only from the base bars inside the range.
  GetSectionRawAnalyData(stock, period, out, from, to);
  combined(stock, period, multiplier, out);
}

int CQuoteHistory::GetAnalyData(const tagCodeWithNkey& stock, short period, AnalyData* out, int max,
                                int multiplier) {
  if (!out || max <= 0) return 0;
  std::vector<AnalyData> bars;
  GetAnalyData(stock, period, bars, multiplier);
  // Keeps the newest bars, still oldest first: with 300 bars and a max of 100, those at 200 to 299
  // are copied.
  const int n = std::min(int(bars.size()), max);
  std::copy(bars.end() - n, bars.end(), out);
  return n;
}

// Shared by the three kinds of flow, which differ only in the column. The column name is pasted
// into the SQL, as names cannot be bound, so it must come from a constant such as those below.
// Unlike bars, flows are read through historyDb itself, inside transact.
void CQuoteHistory::readFlows(const tagCodeWithNkey& stock, short period, const char* column,
                              std::vector<tagMONEY_FLOW>& out) {
  out.clear();
  const char* table = flowTable(period, false);
  if (!table) return;
  const StockText s(stock.setcode, stock.code);
  std::vector<tagMONEY_FLOW> rows;
  std::shared_lock<std::shared_mutex> open(openLock_);
  const bool read = transact(historyDb, [&] {
    CSQLite3Statement select = historyDb.compileStatement(
        (std::string("select ") + column + " from " + table + " where setcode=? and code2=? order by time asc")
            .c_str());
    select.bind(1, int(stock.setcode));
    select.bind(2, s.code2.constData());
    appendRows(select, rows);
  });
  // When transact reports failure, rows already read are dropped and out stays empty.
  if (read) out.swap(rows);
}

void CQuoteHistory::combineFlows(const tagCodeWithNkey& stock, short period, std::vector<tagMONEY_FLOW>& flows) {
  if (keepsBase(period) || flows.empty()) return;
  // Works in place, as for bars, and cuts the vector to the count returned.
  const int n = CombineMoneyflowWith(caches_, stock, flows.begin(), flows.end(), flows.begin(), Period(period));
  flows.resize(size_t(std::max(n, 0)));
}

void CQuoteHistory::GetRawMoneyFlowData(const tagCodeWithNkey& stock, short period, std::vector<tagMONEY_FLOW>& out) {
  readFlows(stock, period, "data", out);
}

void CQuoteHistory::GetRawMoneyFlowDataVol(const tagCodeWithNkey& stock, short period,
                                           std::vector<tagMONEY_FLOW>& out) {
  readFlows(stock, period, "voldata", out);
}

void CQuoteHistory::GetRawTickCountData(const tagCodeWithNkey& stock, short period, std::vector<tagMONEY_FLOW>& out) {
  readFlows(stock, period, "tickcount", out);
}

void CQuoteHistory::GetMoneyFlowData(const tagCodeWithNkey& stock, short period, std::vector<tagMONEY_FLOW>& out) {
  GetRawMoneyFlowData(stock, period, out);
  combineFlows(stock, period, out);
}

void CQuoteHistory::GetMoneyFlowDataVol(const tagCodeWithNkey& stock, short period, std::vector<tagMONEY_FLOW>& out) {
  GetRawMoneyFlowDataVol(stock, period, out);
  combineFlows(stock, period, out);
}

void CQuoteHistory::GetMoneyFlowTickCount(const tagCodeWithNkey& stock, short period,
                                          std::vector<tagMONEY_FLOW>& out) {
  GetRawTickCountData(stock, period, out);
  combineFlows(stock, period, out);
}

// A from of -1 reads the whole history and to is then ignored; a to of -1 leaves the end open.
void CQuoteHistory::GetHisFundData(const tagCode& stock, std::vector<FundHisDat>& out, int from, int to) {
  out.clear();
  const StockText s(stock.setcode, stock.code);
  std::vector<FundHisDat> rows;
  std::shared_lock<std::shared_mutex> open(openLock_);
  const bool read = transact(historyDb, [&] {
    std::string sql = "select data from his_fund where setcode=? and code2=?";
    if (from != -1) sql += " and date>=?";
    if (from != -1 && to != -1) sql += " and date<=?";
    CSQLite3Statement select = historyDb.compileStatement((sql + " order by date asc").c_str());
    select.bind(1, int(stock.setcode));
    select.bind(2, s.code2.constData());
    // The positions follow the conditions added above: the fourth placeholder exists only when the
    // third does.
    if (from != -1) select.bind(3, from);
    if (from != -1 && to != -1) select.bind(4, to);
    appendRows(select, rows);
  });
  if (read) out.swap(rows);
}

void CQuoteHistory::GetTickData(const tagCode& stock, std::vector<TickData_new>& out, int date) {
  out.clear();
  // Any date below 1 means the server's current day.
  if (date < 1) date = caches_.GetServerDate();
  const StockText s(stock.setcode, stock.code);
  std::vector<TickData_new> rows;
  std::shared_lock<std::shared_mutex> open(openLock_);
  const bool read = transact(historyDb, [&] {
    CSQLite3Statement select = historyDb.compileStatement(
        "select data from tick where setcode=? and code2=? and date=? order by offset desc");
    select.bind(1, int(stock.setcode));
    select.bind(2, s.code2.constData());
    select.bind(3, date);
    // Rows come from the highest offset down, and the first empty one ends the read: with offsets
    // 4000, 2000 and 0 and no data at 2000, only the ticks of 4000 are returned.
    appendRows(select, rows, true);
  });
  if (read) out.swap(rows);
}

}  // namespace Orvex
