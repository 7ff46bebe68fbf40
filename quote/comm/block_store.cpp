/*
 * Turns calls on stock lists into SQL on two tables: "block" holds one row per list, "stock" one
 * row per member, joined by the block id. Reads run through guarded, which turns exceptions into a
 * failure value; changes run through changing, which adds a second run of the same operation when
 * the file proves damaged. OpenBlockDB has to come first, since it sets the connection and the
 * path that changing needs to rebuild the store. Member order lives in xh alone, so additions,
 * deletions and moves have to keep those numbers in step. The changed hook is called after the
 * wrapper has returned success.
 */
#include "quote/comm/block_store.h"

#include <QDebug>
#include <QFile>

#include <sqlite3.h>

#include <cstring>
#include <system_error>
#include <utility>

#include "quote/services/create_table.h"

namespace Orvex {

namespace {

// The replace rule on (id,nkey) is what makes re-adding work: inserting a stock the list already
// has drops its old row and writes the new one, so the member takes the new date and number and no
// second row appears.
const char kStockColumns[] =
    "[id] integer not null,[setcode] integer not null,[code] char(32) not null,[nkey] bigint not "
    "null,"
    "[date] integer not null,[xh] integer, primary key(id,nkey) on conflict replace";
// An integer primary key is SQLite's rowid, so an insert without an id gets one from the database,
// and CreateBlock can read it back through lastRowId. The unique rules here compare letter case
// exactly; BLOCK_CLASH adds the looser comparison.
const char kBlockColumns[] =
    "[id] integer unique not null,[name] char(32) unique not null,[key] char(32) unique not null, "
    "primary key(id) on conflict replace";
const char kLzjyColumns[] =
    "[zhcode] integer primary key autoincrement,[zhname] char(32),[date] integer,[username] "
    "char(32)";
const char kLzjyDetailColumns[] = "[zhcode] integer ,[code] char(32),[stocknum] integer";

// readBlocks takes these columns by position, so their order must stay id, name, key. The callers
// append their own where and order clauses.
const char kBlockRow[] = "select id,name,[key] from block";

int watchListFor(int id) { return id == -1 ? kWatchListBlock : id; }

// At most `size` bytes of a column's text, NUL-padded.
void copyText(char* out, size_t size, const char* text) {
  // A text of `size` bytes or more fills the field with no closing NUL, so whoever reads it must
  // bound the length, as AddZXG does with qstrnlen. The cut counts bytes and can split a UTF-8
  // character.
  std::memset(out, 0, size);
  if (text)
    std::memcpy(out, text, qstrnlen(text, uint(size)));
}

// The first column of the statement's first row; no row is the wrapper's
// scalar failure.
long long scalar(CSQLite3Statement& statement) {
  CSQLite3Query query = statement.execQuery();
  if (query.eof() || query.numFields() < 1)
    throw CSQLite3Exception(CPPSQLITE_ERROR, "Invalid scalar query");
  const long long value = query.getInt64Field(0);
  query.finalize();
  // Ends the read before the caller goes on, so that AddZXG's max(xh) query is not still open when
  // its transaction begins.
  statement.reset();
  return value;
}

QVector<UserBlock> readBlocks(CSQLite3Statement& statement) {
  QVector<UserBlock> blocks;
  for (CSQLite3Query q = statement.execQuery(); !q.eof(); q.nextRow()) {
    UserBlock block;
    block.id = q.getIntField(0);
    copyText(block.name, sizeof block.name, q.getStringField(1));
    copyText(block.key, sizeof block.key, q.getStringField(2));
    blocks.append(block);
  }
  return blocks;
}

}  // namespace

CBlockStore::CBlockStore(Hooks hooks) : hooks_(std::move(hooks)) {}

CBlockStore::~CBlockStore() = default;

// Only database and system errors are caught; other exceptions pass through. A later success does
// not clear lastError_, so the text is meaningful only right after a failed call.
template <typename R, typename Op>
R CBlockStore::guarded(R failure, Op op, std::optional<CSQLite3Exception>* damage) const {
  try {
    return op();
  } catch (const CSQLite3Exception& e) {
    qCritical().noquote() << e.code() << e.message();
    std::lock_guard<std::mutex> lock(errorLock_);
    lastError_ = QString::fromUtf8(e.message());
    if (damage && IsSQLite3Damage(e))
      damage->emplace(e);
  } catch (const std::system_error& e) {
    qCritical().noquote() << "system error:" << e.what();
    std::lock_guard<std::mutex> lock(errorLock_);
    lastError_ = QString::fromLocal8Bit(e.what());
  }
  // Runs after either kind of error, whether or not `op` had begun a transaction. An error from
  // the rollback itself is logged but not stored, so LastStoreError still names the first cause.
  try {
    db_.rollback();
  } catch (const CSQLite3Exception& e) {
    qCritical().noquote() << e.code() << e.message();
  }
  return failure;
}

// `op` may run twice, so whatever it captures by reference must be set afresh on each run. The
// second run sees the packaged rows, not the user's earlier ones: deleting one stock that is
// absent there ends in the failure value. That run passes no `damage`, so the store is rebuilt at
// most once per call.
template <typename R, typename Op>
R CBlockStore::changing(R failure, Op op) {
  std::optional<CSQLite3Exception> damage;
  const R result = guarded(failure, op, &damage);
  if (!damage)
    return result;
  const CSQLite3StoreOutcome outcome =
      RecreateDamagedSQLite3Store(db_, path_, BlockRecipe(), *damage);
  report(outcome);
  return outcome.open ? guarded(failure, op) : result;
}

QString CBlockStore::LastStoreError() const {
  std::lock_guard<std::mutex> lock(errorLock_);
  return lastError_;
}

// QFile::copy does not overwrite, so an existing file at `path` gives false. A file copied out of
// the Qt resources is read-only, and SQLite could not write to it without the permissions set
// here.
bool CBlockStore::CopyPackagedBlockDB(const QString& path) {
  const bool copied = QFile::copy(QStringLiteral(":/res/block"), path);
  if (copied)
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  return copied;
}

CSQLite3StoreRecipe CBlockStore::BlockRecipe() {
  CSQLite3StoreRecipe recipe;
  recipe.seed = [](const std::string& path) {
    if (!CopyPackagedBlockDB(QString::fromStdString(path)))
      throw CSQLite3Exception(SQLITE_CANTOPEN, "cannot copy the packaged block database");
  };
  recipe.prepare = [](CSQLite3DB& db) {
    RunSQLite3Transaction(db, [&db] {
      CreateTable(db, "lzjy", kLzjyColumns, false);
      CreateTable(db, "lzjydetail", kLzjyDetailColumns, false);
      CreateTable(db, "stock", kStockColumns, false);
      CreateTable(db, "block", kBlockColumns, false);
    });
  };
  return recipe;
}

// A replaced store is a warning and reaches the setAside hook; any other outcome with a text is
// logged as critical, and an empty text logs nothing.
void CBlockStore::report(const CSQLite3StoreOutcome& outcome) {
  const std::string line = DescribeSQLite3Store("block store", path_, outcome);
  if (outcome.recreated()) {
    qWarning("%s", line.c_str());
    if (hooks_.setAside)
      hooks_.setAside(QString::fromStdString(path_), QString::fromStdString(outcome.keptAs));
  } else if (!line.empty()) {
    qCritical("%s", line.c_str());
  }
}

bool CBlockStore::OpenBlockDB(const QString& path) {
  // Kept even when opening fails. It is UTF-8 because the seed and the setAside hook turn it back
  // into a QString with fromStdString.
  path_ = path.toUtf8().toStdString();
  const CSQLite3StoreOutcome outcome = OpenSQLite3Store(db_, path_, BlockRecipe());
  if (outcome.open)
    qDebug().noquote() << "block:" << path;
  report(outcome);
  return outcome.open;
}

bool CBlockStore::CloseBlockDB() {
  return guarded(false, [&] {
    db_.close();
    return true;
  });
}

void CBlockStore::announce(int id, const QVector<int64_t>& keys) {
  if (hooks_.changed)
    hooks_.changed(id, keys);
}

int CBlockStore::sequenceOf(int id, long long key, bool required) const {
  CSQLite3Statement st = db_.compileStatement("select xh from stock where id=? and nkey=?");
  st.bind(1, id);
  st.bind(2, key);
  // The required form throws when there is no row, which makes guarded roll back and log; the
  // other form lets ArrangeBlockCode treat a non-member as an ordinary result.
  if (required)
    return int(scalar(st));
  CSQLite3Query q = st.execQuery();
  return q.eof() ? -1 : q.getIntField(0);
}

// New members follow the largest sequence number in use rather than the
// member count: re-adding a member leaves a gap, and counting would then
// hand two members the same number.
bool CBlockStore::AddZXG(const tagCodeWithMultiNames* stocks, int count, int id) {
  // A null array is accepted with count 0; that adds nothing but still announces an empty key
  // list.
  if (count < 0 || (count > 0 && !stocks))
    return false;
  id = watchListFor(id);
  QVector<int64_t> keys;
  const bool ok = changing(false, [&] {
    keys.clear();  // a second run on a new store starts over
    const int date = hooks_.serverDate ? hooks_.serverDate() : 0;
    // max over no rows is NULL, which ifnull turns into 0, so the first member of an empty list
    // gets number 1.
    CSQLite3Statement last = db_.compileStatement("select ifnull(max(xh),0) from stock where id=?");
    last.bind(1, id);
    const long long n = scalar(last);
    CSQLite3Statement insert =
        db_.compileStatement("insert into stock(id,setcode,code,nkey,date,xh) values(?,?,?,?,?,?)");
    db_.begin();
    for (int i = 0; i < count; ++i) {
      const tagCodeWithMultiNames& s = stocks[i];
      keys.append(s.nkey);
      insert.bind(1, id);
      insert.bind(2, int(s.setcode));
      // The length is passed explicitly because a code may fill its whole array without a NUL.
      insert.bind(3, s.code, int(qstrnlen(s.code, sizeof s.code)));
      insert.bind(4, static_cast<long long>(s.nkey));
      insert.bind(5, date);
      // With members numbered 1, 2, 3, re-adding the second and adding a new stock gives them 4
      // and 5, leaving 1, 3, 4, 5. A stock given twice in the array ends with its later number.
      insert.bind(6, n + 1 + i);
      insert.execDML();
    }
    db_.commit();
    return true;
  });
  if (ok)
    announce(id, keys);
  return ok;
}

int CBlockStore::GetZXGCount(int id) const {
  return guarded(0, [&] {
    CSQLite3Statement st = db_.compileStatement("select count(*) from stock where id=?");
    st.bind(1, id);
    return int(scalar(st));
  });
}

bool CBlockStore::DeleteZXG(long long key, int id) {
  int removed = 0;
  const bool ok = changing(false, [&] {
    db_.begin();
    // The number has to be read before the row is gone. Deleting number 2 of 1, 2, 3 then moves 3
    // down to 2. A key that is not a member throws here, so the call is rolled back and returns
    // false without an announcement.
    const int s = sequenceOf(id, key, true);
    CSQLite3Statement del = db_.compileStatement("delete from stock where id=? and nkey=?");
    del.bind(1, id);
    del.bind(2, key);
    removed = del.execDML();
    CSQLite3Statement close = db_.compileStatement("update stock set xh=xh-1 where id=? and xh>?");
    close.bind(1, id);
    close.bind(2, s);
    close.execDML();
    db_.commit();
    return true;
  });
  if (!ok)
    return false;
  announce(id, {key});
  return removed > 0;
}

bool CBlockStore::DeleteZXG(const QVector<long long>& keys, int id) {
  const bool ok = changing(false, [&] {
    QVector<long long> remaining;
    // Read before begin because GetZXG has its own guarded, whose rollback on an error would end a
    // transaction opened here.
    GetZXG(id, remaining);
    CSQLite3Statement del = db_.compileStatement("delete from stock where id=? and nkey=?");
    db_.begin();
    for (long long key : keys) {
      remaining.removeAll(key);
      del.bind(1, id);
      del.bind(2, key);
      del.execDML();
    }
    // The survivors are renumbered from 1 in their old order, which also closes gaps left by
    // re-adding: deleting B and D from A, B, C, D leaves A as 1 and C as 2.
    if (!remaining.isEmpty()) {
      CSQLite3Statement number =
          db_.compileStatement("update stock set xh=? where id=? and nkey=?");
      for (int i = 0; i < remaining.size(); ++i) {
        number.bind(1, i + 1);
        number.bind(2, id);
        number.bind(3, remaining[i]);
        number.execDML();
      }
    }
    db_.commit();
    return true;
  });
  if (ok)
    announce(id, QVector<int64_t>(keys.begin(), keys.end()));
  return ok;
}

bool CBlockStore::DeleteZXG(int id) {
  QVector<long long> keys;
  // The keys are collected first because the announcement needs them after the rows are gone. A
  // list with no keys counts as done and is not announced.
  GetZXG(id, keys);
  if (keys.isEmpty())
    return true;
  int removed = 0;
  const bool ok = changing(false, [&] {
    CSQLite3Statement del = db_.compileStatement("delete from stock where id=?");
    del.bind(1, id);
    removed = del.execDML();
    return true;
  });
  if (!ok)
    return false;
  announce(id, QVector<int64_t>(keys.begin(), keys.end()));
  return removed > 0;
}

// `sql` must have exactly one parameter, the block id. Rows gathered before an error are dropped,
// so a caller never gets part of a list.
template <typename T, typename Row>
void CBlockStore::readMembers(int id, const char* sql, QVector<T>& out, Row row) const {
  out.clear();
  const bool ok = guarded(false, [&] {
    CSQLite3Statement st = db_.compileStatement(sql);
    st.bind(1, id);
    for (CSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow())
      out.append(row(q));
    return true;
  });
  if (!ok)
    out.clear();
}

void CBlockStore::GetZXG(int id, QVector<long long>& keys) const {
  keys.clear();
  keys.reserve(GetZXGCount(id));  // kept by the reader's clear
  readMembers(id, "select nkey from stock where id=? order by xh,rowid", keys,
              [](CSQLite3Query& q) { return static_cast<long long>(q.getInt64Field(0)); });
}

void CBlockStore::GetZXG(int id, QVector<tagCodeWithNkey>& out) const {
  readMembers(id, "select setcode,code,nkey from stock where id=? order by xh,rowid", out,
              [](CSQLite3Query& q) {
                tagCodeWithNkey s;
                std::memset(&s, 0, sizeof s);
                s.setcode = int8_t(q.getIntField(0));
                copyText(s.code, sizeof s.code, q.getStringField(1));
                s.nkey = q.getInt64Field(2);
                return s;
              });
}

void CBlockStore::GetZXG(int id, QVector<tagCodeWithMultiNames>& out) const {
  out.clear();
  QVector<long long> keys;
  GetZXG(id, keys);
  // The keys are fully read before the hook is asked, so no query is open while it runs. Without a
  // stock hook the result is empty.
  for (long long key : keys) {
    tagCodeWithMultiNames s;
    if (hooks_.stock && hooks_.stock(key, s))
      out.append(s);
  }
}

void CBlockStore::GetZXG(int id, QVector<ZxgItem>& out) const {
  readMembers(id, "select setcode,code,date from stock where id=? order by xh,rowid", out,
              [](CSQLite3Query& q) {
                ZxgItem item;
                std::memset(&item, 0, sizeof item);
                item.setcode = int8_t(q.getIntField(0));
                copyText(item.code, sizeof item.code, q.getStringField(1));
                item.date = q.getIntField(2);
                return item;
              });
}

// A stock that is not a member has no row, which scalar reports as an error: the result is -1, and
// the lookup is logged and kept as the last error.
int CBlockStore::GetZXGDate(long long key, int id) const {
  return guarded(-1, [&] {
    CSQLite3Statement st = db_.compileStatement("select date from stock where id=? and nkey=?");
    st.bind(1, watchListFor(id));
    st.bind(2, key);
    return int(scalar(st));
  });
}

// count(*) yields a row even for a non-member, so unlike GetZXGDate a plain "no" does not pass
// through the error path.
bool CBlockStore::IsInZXG(long long key, int id) const {
  return guarded(false, [&] {
    CSQLite3Statement st = db_.compileStatement("select count(*) from stock where id=? and nkey=?");
    st.bind(1, watchListFor(id));
    st.bind(2, key);
    return scalar(st) > 0;
  });
}

bool CBlockStore::ArrangeBlockCode(int id, const tagCodeWithNkey& moved,
                                   const tagCodeWithNkey& target) {
  return changing(false, [&] {
    db_.begin();
    const int a = sequenceOf(id, moved.nkey, false);
    const int b = sequenceOf(id, target.nkey, false);
    // Nothing was changed and nothing is thrown, so the transaction is closed by hand and
    // lastError_ stays as it was.
    if (a < 0 || b < 0) {
      db_.rollback();
      return false;
    }
    // For A, B, C, D numbered 1 to 4, moving D to B (a=4, b=2) raises B and C to 3 and 4, and D
    // takes 2: A, D, B, C. Moving A to C (a=1, b=3) lowers B and C to 1 and 2, and A takes 3: B,
    // C, A. With a equal to b the range is empty and the order stays.
    CSQLite3Statement shift =
        db_.compileStatement(b < a ? "update stock set xh=xh+1 where id=? and xh>=? and xh<?"
                                   : "update stock set xh=xh-1 where id=? and xh>? and xh<=?");
    shift.bind(1, id);
    shift.bind(2, b < a ? b : a);
    shift.bind(3, b < a ? a : b);
    shift.execDML();
    CSQLite3Statement place = db_.compileStatement("update stock set xh=? where id=? and nkey=?");
    place.bind(1, b);
    place.bind(2, id);
    place.bind(3, static_cast<long long>(moved.nkey));
    place.execDML();
    db_.commit();
    return true;
  });
}

// Another block (not `id`) with the name or the abbreviation, letter case
// aside: the one rule of creating and renaming.
#define BLOCK_CLASH "select 1 from block where id<>? and (name=? collate nocase or [key]=? collate nocase)"

int CBlockStore::CreateBlock(const char* name, const char* key) {
  if (!name || !key)
    return -1;
  // Test and insert are one statement, so no other write can fall between them. The excluded id is
  // -1, which leaves the existing blocks open to comparison. Names are compared with names and
  // keys with keys; nocase folds ASCII letters only.
  return changing(-1, [&] {
    CSQLite3Statement st =
        db_.compileStatement("insert into block(name,[key]) select ?,? where not exists(" BLOCK_CLASH ")");
    st.bind(1, name);
    st.bind(2, key);
    st.bind(3, -1);
    st.bind(4, name);
    st.bind(5, key);
    return st.execDML() == 1 ? int(db_.lastRowId()) : -1;
  });
}

bool CBlockStore::ModifyBlock(int id, const char* name, const char* key) {
  if (!name || !key)
    return false;
  // The block itself is excluded from the clash test, so changing only the letter case of its own
  // name works. An unknown id updates no row and gives false.
  return changing(false, [&] {
    CSQLite3Statement st =
        db_.compileStatement("update block set name=?,[key]=? where id=? and not exists(" BLOCK_CLASH ")");
    st.bind(1, name);
    st.bind(2, key);
    st.bind(3, id);
    st.bind(4, id);
    st.bind(5, name);
    st.bind(6, key);
    return st.execDML() == 1;
  });
}

QString CBlockStore::TakenBlockName(const char* name, const char* key, int except) const {
  if (!name || !key)
    return {};
  return guarded(QString(), [&] {
    CSQLite3Statement st = db_.compileStatement(
        "select case when name=? collate nocase then name else [key] end from block"
        " where id<>? and (name=? collate nocase or [key]=? collate nocase) order by id limit 1");
    st.bind(1, name);
    st.bind(2, except);
    st.bind(3, name);
    st.bind(4, key);
    CSQLite3Query q = st.execQuery();
    return q.eof() ? QString() : QString::fromUtf8(q.getStringField(0));
  });
}

#undef BLOCK_CLASH

bool CBlockStore::DeleteBlock(int id) {
  if (id == kWatchListBlock || id == kPickResultBlock)
    return false;
  // Members go first, as a change of their own that is committed and announced before the block
  // row is touched; if that fails, the row stays.
  if (GetZXGCount(id) > 0 && !DeleteZXG(id))
    return false;
  return changing(false, [&] {
    CSQLite3Statement st = db_.compileStatement("delete from block where id=?");
    st.bind(1, id);
    return st.execDML() > 0;
  });
}

bool CBlockStore::GetBlock(int id, UserBlock& out) const {
  return guarded(false, [&] {
    CSQLite3Statement st =
        db_.compileStatement((QByteArray(kBlockRow) + " where id=?").constData());
    st.bind(1, id);
    const QVector<UserBlock> blocks = readBlocks(st);
    // When the block is not found or the read fails, `out` keeps what the caller had in it.
    if (blocks.isEmpty())
      return false;
    out = blocks.first();
    return true;
  });
}

void CBlockStore::GetBlock(QVector<UserBlock>& out) const {
  out = guarded(QVector<UserBlock>(), [&] {
    CSQLite3Statement st =
        db_.compileStatement((QByteArray(kBlockRow) + " order by id").constData());
    return readBlocks(st);
  });
}

void CBlockStore::GetBlock(const tagCodeWithNkey& stock, QVector<UserBlock>& out) const {
  // Only nkey of `stock` is used; its market and code are not compared. Member rows whose id has
  // no row in "block" do not show up.
  out = guarded(QVector<UserBlock>(), [&] {
    CSQLite3Statement st = db_.compileStatement(
        (QByteArray(kBlockRow) + " where id in (select id from stock where nkey=?) order by id")
            .constData());
    st.bind(1, static_cast<long long>(stock.nkey));
    return readBlocks(st);
  });
}

}  // namespace Orvex
