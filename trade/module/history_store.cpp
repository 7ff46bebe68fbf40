// The trade-history store: "zotrade.db" in the home, the month walk that
// fetches history-trade pages (411513) for the span a query misses, and the
// reads that answer history queries. Every value reaches SQL as a bound
// parameter. GUI thread only.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <vector>

#include "common/controls/trade_interface.h"
#include "common/platform/apphome.h"
#include "common/platform/file_kind.h"
#include "common/sqlite/sqlite3_db.h"
#include "common/sqlite/sqlite3_store.h"
#include "trade/module/mem_cache.h"
#include "trade/module/month_dates.h"
#include "trade/module/trade_mng.h"
#include "trade/module/trade_settings.h"
#include "trade/module/window_shell.h"

namespace {

// Without IF NOT EXISTS this fails on a store that already has the table; InitSqLiteDb then
// returns false but keeps the open database. All columns are text, so dates compare as strings,
// which puts yyyyMMdd values of equal length in calendar order.
const char kCreateTrades[] =
    "create table t_hisbs(stkcode text, stkname text, bsflag text, matchtime text, matchcode text, "
    "matchprice text, matchqty text, matchamt text, market text, gdcode text, bizdate text)";
// Each funcid, custid and fundid has one row with one unbroken span of fetched dates. The primary
// key makes a second insert for the same three fail.
const char kCreateSpans[] =
    "create table t_hisbs_mng(funcid text, custid text, fundid text, earliest text, latest text, "
    "primary key(funcid, custid, fundid))";
// The eleven placeholders follow kTradeFields; storeTrades binds field c to placeholder c + 1, so
// both lists must change together.
const char kInsertTrade[] =
    "INSERT INTO t_hisbs(stkcode, stkname, bsflag, matchtime, matchcode, matchprice, matchqty, matchamt, "
    "market, gdcode, bizdate) VALUES(?,?,?,?,?,?,?,?,?,?,?)";
// The column order is the argument order of rowKey in storeTrades, which reads these fields by
// position.
const char kStoredKeys[] =
    "SELECT stkcode, bizdate, matchcode, market, gdcode FROM t_hisbs WHERE bizdate >= ? AND bizdate <= ?";
const char kSelectSpan[] =
    "SELECT earliest, latest FROM t_hisbs_mng WHERE funcid = ? AND custid = ? AND fundid = ?";
const char kInsertSpan[] =
    "INSERT INTO t_hisbs_mng(funcid, custid, fundid, earliest, latest) VALUES(?, ?, ?, ?, ?)";
const char kUpdateSpan[] =
    "UPDATE t_hisbs_mng SET earliest = ?, latest = ? WHERE funcid = ? AND custid = ? AND fundid = ?";
const char kSelectTrades[] =
    "SELECT stkcode, stkname, bsflag, matchtime, matchcode, matchprice, matchqty, matchamt, market, bizdate "
    "FROM t_hisbs WHERE stkcode = ? AND bizdate >= ? AND bizdate <= ?";

// Must equal the "count" sent by sendHisTradeRTS: a page with exactly this many rows is taken as a
// sign that more may follow.
constexpr int kPageRows = 200;
// Answer fields in column order; gdcode takes "secuid".
const char* const kTradeFields[] = {"stkcode", "stkname", "bsflag",   "matchtime", "matchcode", "matchprice",
                                    "matchqty", "matchamt", "market", "secuid",    "bizdate"};
// JSON names for the columns of kSelectTrades, matched by position in getHisBsFromdb.
const char* const kReadColumns[] = {"stkcode",  "stkname",  "bsflag", "matchtime", "matchcode",
                                    "matchprice", "matchqty", "matchamt", "market", "bizdate"};
// Positions within kTradeFields of the fields that identify a trade.
enum { kStk = 0, kMatchcode = 4, kMarket = 8, kGdcode = 9, kBizdate = 10 };

// The rows of an answer body's "data" array; false when there is none.
bool dataRows(const std::string& body, QJsonArray& rows) {
  // Text that does not parse gives a null document, which is no object, so it fails here too; rows
  // is then left untouched.
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(body));
  if (!doc.isObject() || !doc.object().value(QLatin1String("data")).isArray()) return false;
  rows = doc.object().value(QLatin1String("data")).toArray();
  return true;
}

// Null texts (absent fields) stay apart from empty ones in the row key.
std::string keyPart(const QByteArray& text) {
  // The separator after each part keeps neighbours from running together: "ab","c" and "a","bc"
  // give different keys. A null part adds one more byte, which an empty part lacks.
  return text.isNull() ? std::string("\x1e\x1f") : text.toStdString() + '\x1f';
}

void bindText(CSQLite3Statement& statement, int n, const QString& value) {
  const QByteArray bytes = value.toUtf8();
  statement.bind(n, bytes.constData(), bytes.size());
}

// SQLite counts placeholders from 1, so the list must be in the order of the question marks in the
// statement.
void bindAll(CSQLite3Statement& statement, std::initializer_list<QString> values) {
  int n = 1;
  for (const QString& value : values) bindText(statement, n++, value);
}

// The store file, made owner-only. Anything else at the path (a pipe would
// hold the open) is left to the store's opening, which sets it aside.
void createPrivate(const QString& path) {
  using orvex::platform::PathKind;
  const PathKind kind = orvex::platform::pathKind(path);
  if (kind != PathKind::Missing && kind != PathKind::File) return;
  const QByteArray native = QFile::encodeName(path);
  // Mode 0600 applies from the moment the file is made, and without O_TRUNC an existing store
  // keeps its content. O_NONBLOCK keeps the open from waiting if the path has become a pipe since
  // the check.
  const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
  if (fd >= 0) ::close(fd);
  // The mode given to open counts only for a new file; this narrows one that was already there.
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

// Also demands a <= b, so a later day of the same month as a gives false. For 20230105 and
// 20230320 the years match, but months 1 and 3 differ. Texts that are not numbers read as 0, and
// two of them count as the same month.
bool isSameMonth(const QString& a, const QString& b) {
  const int x = a.toInt(), y = b.toInt();
  return x <= y && x / 10000 == y / 10000 && x / 100 % 100 == y / 100 % 100;
}

QString CMemCache::storePath() const {
  return QDir(orvex::platform::applicationHomePath()).filePath(QStringLiteral("zotrade.db"));
}

bool CMemCache::storeOpen() const { return db_ && db_->isDbOpen(); }

// Returns true only when both tables were created in this call. Whether the store can be used is
// told by storeOpen, not by this result.
bool CMemCache::InitSqLiteDb() {
  qDebug("sqlite driver: %s", sqlite3_libversion());
  db_ = std::make_unique<CSQLite3DB>();
  const QString path = storePath();
  // Runs before SQLite opens the path, so the database starts in a file that already has its
  // narrow permissions; SQLite takes an empty file as a new database.
  createPrivate(path);
  // A damaged file is set aside and a fresh one made (owner-only as well).
  CSQLite3StoreRecipe recipe;
  recipe.seed = [](const std::string& fresh) { createPrivate(QFile::decodeName(fresh.c_str())); };
  const CSQLite3StoreOutcome outcome = OpenSQLite3Store(*db_, QFile::encodeName(path).toStdString(), recipe);
  const std::string line = DescribeSQLite3Store("trade history store", QFile::encodeName(path).toStdString(), outcome);
  if (!line.empty()) qWarning("%s", line.c_str());
  if (!outcome.open) {
    qDebug("connect db error");
    db_.reset();
    return false;
  }
  try {
    db_->setBusyTimeout(2000);
    db_->execDML(kCreateTrades);
    db_->execDML(kCreateSpans);
    qDebug("create t_hisbs succee");
    return true;
  } catch (const CSQLite3Exception&) {
    qDebug("connect db error");
    // A failed create leaves the handle in place while the database is open, so the reads and
    // writes below still work on an existing store.
    if (!db_->isDbOpen()) db_.reset();
    return false;
  }
}

// Null when the screen has no window, no current customer, or there is no trader. The customer is
// written to custid before the session is looked up, so it can be set even if the result is null.
QelmTrade::ILoginSession* CMemCache::screenSession(const QString& screenId, QString* custid) {
  zocomm::WindowShell& shell = zocomm::windowShell();
  if (!shell.getMainWnd(screenId, false, 0)) return nullptr;
  const QString id = shell.getWndCurCustid(screenId);
  QelmTrade::ITrade* trader = CTradeMng::GetInstance()->trader();
  if (id.isEmpty() || !trader) return nullptr;
  if (custid) *custid = id;
  return trader->GetSession(id.toUtf8().constData());
}

// Compares the asked dates with the stored span and walks only what is missing. With 20230201 to
// 20230331 stored, asking for 20230105 to 20230420 gives two walks, one up to 20230201 and one
// from 20230331. A walk always reaches the stored edge, even when the asked range lies wholly
// outside, so the stored span never gets a gap.
void CMemCache::checkDBCache(const QString& funcid, const QString& custid, const QString& fundid,
                             const QString&, const QString& start, const QString& end,
                             const QString& screenId) {
  if (!isPlainDate(start) || !isPlainDate(end) || start > end) {
    qWarning("checkDBCache: refused, dates are not an ordered yyyyMMdd pair");
    return;
  }
  bool stored = false;
  QString earliest, latest;
  try {
    if (!storeOpen()) throw CSQLite3Exception(-1, "no store");
    CSQLite3Statement select = db_->compileStatement(kSelectSpan);
    bindAll(select, {funcid, custid, fundid});
    CSQLite3Query row = select.execQuery();
    if (!row.eof()) {
      stored = true;
      earliest = QString::fromUtf8(row.getStringField(0));
      latest = QString::fromUtf8(row.getStringField(1));
    }
  } catch (const CSQLite3Exception&) {
    qDebug("checkDBCache query error");
    return;
  }
  // Without a stored row E and L are 0, which is why the stored flag is tested first. The next two
  // tests take ranges wholly before or after the span; the rest overlap it.
  const int s = start.toInt(), e = end.toInt(), E = earliest.toInt(), L = latest.toInt();
  std::list<Span> walks;
  if (!stored)
    walks = {{start, end}};
  else if (e < E)
    walks = {{start, earliest}};
  else if (s > L)
    walks = {{latest, end}};
  else if (s < E && e > L)
    walks = {{start, earliest}, {latest, end}};
  else if (s < E)
    walks = {{start, earliest}};
  else if (e > L)
    walks = {{latest, end}};
  // Nothing is missing, so the pending query goes on at once, by the same call that ends the last
  // walk.
  if (walks.empty()) {
    qInfo("已缓存请求的数据");
    sendMsg(pendingCode_, pendingStart_, pendingEnd_, screenId);
    return;
  }
  // Every span is checked before the first is started, so a refusal sends nothing and leaves the
  // queue alone. The limit holds for each walk, not for their sum.
  for (const Span& span : walks) {
    if (monthsSpanned(span.start, span.end) > zocomm::tradeSettings().historyWalkMonths) {
      qWarning("checkDBCache: refused, the span to fetch is longer than %d months",
               zocomm::tradeSettings().historyWalkMonths);
      return;
    }
  }
  // The first walk starts now; finishWalk takes the others one by one, so the fetch fields serve a
  // single walk at a time.
  queuedWalks_ = walks;
  const Span first = queuedWalks_.front();
  queuedWalks_.pop_front();
  startWalk(first, screenId);
}

// fetchStart_ and fetchEnd_ stay fixed, since finishWalk records them; fetchMonth_ moves forward
// month by month. walkMonths_ starts at 1 because the first month is requested here.
void CMemCache::startWalk(const Span& span, const QString& screenId) {
  fetchStart_ = span.start;
  fetchEnd_ = span.end;
  fetchMonth_ = span.start;
  walkMonths_ = 1;
  sendHisTradeRTS(span.start, QString(), screenId);
}

// Asks for one page from date to the end of its month, even if the walk ends earlier in it. A walk
// from 20230105 to 20230320 asks from 20230105 to 20230131 first, and in March up to the 31st.
// Returns -1 with nothing sent when there is no session or request.
int CMemCache::sendHisTradeRTS(const QString& date, const QString& poststr, const QString& screenId) {
  const QString monthEnd = GetMonthLastDay(date);
  qDebug().noquote() << "查询: " << date << monthEnd;
  QelmTrade::ILoginSession* session = screenSession(screenId);
  if (!session) return -1;
  QelmTrade::IRequest* request = session->PrepareRequest("411513", 1);
  if (!request) return -1;
  request->setProperty("screenId", screenId);
  const std::string fundid = session->GetUserInfo()->fundid;
  // Named copies keep the pointers passed to SetParam valid until the request has been handed
  // over.
  const QByteArray from = date.toUtf8(), to = monthEnd.toUtf8(), after = poststr.toUtf8();
  request->SetParam("strdate", from.constData(), false);
  request->SetParam("enddate", to.constData(), false);
  request->SetParam("fundid", fundid.c_str(), false);
  for (const char* name : {"market", "secuid", "stkcode", "bankcode"}) request->SetParam(name, "", false);
  request->SetParam("qryflag", "1", false);
  request->SetParam("count", "200", false);
  // Empty for the first page of a month, otherwise the poststr of the last row of the page before.
  request->SetParam("poststr", after.constData(), false);
  // Connected before the request is sent, so an answer cannot arrive unheard.
  connect(request, &QelmTrade::IRequest::OnResponse, this, &CMemCache::OnMessage);
  return CTradeMng::GetInstance()->trader()->RequestAsyn(request);
}

// Each answer drives the walk one step: the next page of this month, else the next month, else
// finishWalk. Rows are stored before the step is chosen.
void CMemCache::onHistoryAnswer(const QelmTrade::IResponse* answer, const QString& screenId) {
  cacheHisTrade(answer);
  const int rows = answer->GetArraySize();
  // A month with exactly 200 trades also gets here and costs one more request, whose short page
  // then ends the month.
  if (rows == kPageRows) {
    const char* next = answer->GetArrayStringField(kPageRows - 1, "poststr", "");
    const QString poststr = QString::fromUtf8(next ? next : "");
    // A page that names no new position would be asked for again forever.
    if (!poststr.isEmpty() && poststr != lastPoststr_) {
      lastPoststr_ = poststr;
      sendHisTradeRTS(fetchMonth_, poststr, screenId);
      return;
    }
  }
  // The position belongs to the month just finished; kept, it could be mistaken for a repeat in
  // the next one.
  lastPoststr_.clear();
  if (isSameMonth(fetchMonth_, fetchEnd_)) {
    finishWalk(screenId);
    return;
  }
  // With a limit of 12 the twelfth month is still fetched; the counter then reaches 13, and 12 is
  // logged. The stop comes before finishWalk, so the walked span is not recorded.
  if (++walkMonths_ > zocomm::tradeSettings().historyWalkMonths) {
    qWarning("history walk stopped after %d months", walkMonths_ - 1);
    return;
  }
  fetchMonth_ = NextMonth(fetchMonth_);
  sendHisTradeRTS(fetchMonth_, QString(), screenId);
}

// Reached only after the walk's last month has been answered. Without a session the remaining
// walks are dropped, since they could not be sent.
void CMemCache::finishWalk(const QString& screenId) {
  QString custid;
  QelmTrade::ILoginSession* session = screenSession(screenId, &custid);
  if (!session) {
    queuedWalks_.clear();
    return;
  }
  // Recorded only now: a walk broken off halfway leaves the span as it was, its months are fetched
  // again later, and storeTrades skips the trades already there.
  updateHisMngTable(QStringLiteral("411513"), custid, QString::fromStdString(session->GetUserInfo()->fundid),
                    fetchStart_, fetchEnd_);
  if (!queuedWalks_.empty()) {
    const Span next = queuedWalks_.front();
    queuedWalks_.pop_front();
    startWalk(next, screenId);
    return;
  }
  // The pending query goes on only when no walk is left, so it sees both ends of a two-sided
  // extension.
  sendMsg(pendingCode_, pendingStart_, pendingEnd_, screenId);
}

void CMemCache::cacheHisTrade(const QelmTrade::IResponse* answer) {
  if (!storeOpen() || !answer || !answer->success()) {
    qDebug("cacheHisTrade: rsp error");
    return;
  }
  // A negative size would turn into a huge unsigned count, hence the lower bound of 0. Absent
  // fields stay null and become SQL NULL.
  std::vector<TradeRow> rows(static_cast<size_t>(std::max(answer->GetArraySize(), 0)));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < kColumns; ++c)
      if (const char* value = answer->GetArrayStringField(static_cast<int>(r), kTradeFields[c], nullptr))
        rows[r][c] = QByteArray(value);
  storeTrades(rows);
}

void CMemCache::cacheHisTrade(const std::string& body) {
  if (!storeOpen()) {
    qDebug("db connect not exists");
    return;
  }
  QJsonArray data;
  if (!dataRows(body, data)) {
    qDebug("json parse error");
    return;
  }
  std::vector<TradeRow> rows;
  for (const QJsonValue& value : data) {
    const QJsonObject row = value.toObject();
    TradeRow trade;
    for (size_t c = 0; c < kColumns; ++c) {
      const QJsonValue field = row.value(QLatin1String(kTradeFields[c]));
      // Only JSON strings are taken; a number or null leaves the field null. An element that is no
      // object still makes a row, with every field null.
      if (field.isString()) trade[c] = field.toString().toUtf8();
    }
    rows.push_back(trade);
  }
  storeTrades(rows);
}

// One transaction for the page. Span extensions fetch their edge months
// again: a trade equal to a stored one in stock, date, trade number, market
// and shareholder account is not stored twice.
void CMemCache::storeTrades(const std::vector<TradeRow>& rows) {
  if (rows.empty() || !storeOpen()) return;
  auto rowKey = [](const QByteArray& stk, const QByteArray& date, const QByteArray& match, const QByteArray& market,
                   const QByteArray& gd) {
    return keyPart(stk) + keyPart(date) + keyPart(match) + keyPart(market) + keyPart(gd);
  };
  // The page's lowest and highest dates bound the stored keys that must be read for comparison,
  // instead of the whole table.
  QByteArray first = rows[0][kBizdate], last = first;
  for (const TradeRow& row : rows) {
    first = std::min(first, row[kBizdate]);
    last = std::max(last, row[kBizdate]);
  }
  try {
    std::set<std::string> stored;
    CSQLite3Statement keys = db_->compileStatement(kStoredKeys);
    keys.bind(1, first.constData(), first.size());
    keys.bind(2, last.constData(), last.size());
    for (CSQLite3Query q = keys.execQuery(); !q.eof(); q.nextRow()) {
      QByteArray k[5];
      for (int i = 0; i < 5; ++i)
        if (const char* v = q.fieldValue(i)) k[i] = QByteArray(v);
      stored.insert(rowKey(k[0], k[1], k[2], k[3], k[4]));
    }
    db_->begin();
    CSQLite3Statement insert = db_->compileStatement(kInsertTrade);
    for (const TradeRow& row : rows) {
      // insert reports whether the key was new, and adds it, so a trade repeated within the page
      // is skipped as well as one already stored.
      if (!stored.insert(rowKey(row[kStk], row[kBizdate], row[kMatchcode], row[kMarket], row[kGdcode])).second)
        continue;
      for (size_t c = 0; c < kColumns; ++c) {
        const int n = static_cast<int>(c) + 1;
        // Null is stored as NULL and read back as null above, so the key of a row is the same on
        // both sides.
        if (row[c].isNull())
          insert.bindNull(n);
        else
          insert.bind(n, row[c].constData(), row[c].size());
      }
      insert.execDML();
      // Readies the compiled statement for the next row.
      insert.reset();
    }
    db_->commit();
  } catch (const CSQLite3Exception&) {
    qWarning("cacheHisTrade: the page was not stored");
    // The error may have come before begin, when SQLite has no transaction to roll back and
    // reports that as an error too.
    try {
      db_->rollback();
    } catch (const CSQLite3Exception&) {
    }
  }
}

bool CMemCache::insertHisBs2db(const std::list<std::string>&) {
  Lock lock(lock_);
  return false;
}

QString CMemCache::getHisBsDetailFromdb(const QString&, const QString&, const QString&) { return QString(); }

// Turns a closed store and any SQL error into false. An update that matches no row still gives
// true.
bool CMemCache::runStatement(const char* sql, std::initializer_list<QString> values) {
  if (!storeOpen()) return false;
  try {
    CSQLite3Statement statement = db_->compileStatement(sql);
    bindAll(statement, values);
    statement.execDML();
    return true;
  } catch (const CSQLite3Exception&) {
    return false;
  }
}

bool CMemCache::insertHisMngTable(const QString& funcid, const QString& custid, const QString& fundid,
                                  const QString& earliest, const QString& latest) {
  return runStatement(kInsertSpan, {funcid, custid, fundid, earliest, latest});
}

// Only ever widens the span: 20230201 to 20230331 joined with a walk from 20230105 to 20230201
// becomes 20230105 to 20230331. This is right only because checkDBCache makes each walk touch the
// stored span.
bool CMemCache::updateHisMngTable(const QString& funcid, const QString& custid, const QString& fundid,
                                  const QString& earliest, const QString& latest) {
  if (!storeOpen()) return false;
  QString storedEarliest, storedLatest;
  try {
    CSQLite3Statement select = db_->compileStatement(kSelectSpan);
    bindAll(select, {funcid, custid, fundid});
    CSQLite3Query row = select.execQuery();
    if (row.eof()) return insertHisMngTable(funcid, custid, fundid, earliest, latest);
    storedEarliest = QString::fromUtf8(row.getStringField(0));
    storedLatest = QString::fromUtf8(row.getStringField(1));
  } catch (const CSQLite3Exception&) {
    return false;
  }
  const QString newEarliest = earliest.toInt() < storedEarliest.toInt() ? earliest : storedEarliest;
  const QString newLatest = latest.toInt() > storedLatest.toInt() ? latest : storedLatest;
  // The new dates come before the three key values, as the SET clause precedes WHERE in
  // kUpdateSpan.
  return runStatement(kUpdateSpan, {newEarliest, newLatest, funcid, custid, fundid});
}

// Both dates are included, and without ORDER BY the rows have no promised order. A closed store
// gives an empty array; an error midway gives the rows read so far.
QJsonArray CMemCache::getHisBsFromdb(const QString& stkcode, const QString& start, const QString& end) {
  QJsonArray trades;
  if (!storeOpen()) return trades;
  try {
    CSQLite3Statement select = db_->compileStatement(kSelectTrades);
    bindAll(select, {stkcode, start, end});
    for (CSQLite3Query q = select.execQuery(); !q.eof(); q.nextRow()) {
      QJsonObject trade;
      for (int i = 0; i < 10; ++i)
        trade.insert(QLatin1String(kReadColumns[i]), QString::fromUtf8(q.getStringField(i)));
      trades.append(trade);
    }
  } catch (const CSQLite3Exception&) {
    qWarning("getHisBsFromdb: query failed");
  }
  return trades;
}
