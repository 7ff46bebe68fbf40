// The user-block store: the shipped database, member order, named blocks
// and the change announcements, checked against the sqlite3 tool.
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstring>
#include <utility>

#include "quote/comm/block_store.h"
#include "quote/comm/quote_comm.h"
#include "testing/damaged_store.h"
#include "testing/log_capture.h"
#include "testing/listed_stock.h"
#include "testing/sqlite_tool.h"
#include "testing/test_files.h"

using namespace Orvex;
using orvex::testing::Damage;
using orvex::testing::damageFile;
using orvex::testing::keptAside;
using orvex::testing::LogCapture;
using orvex::testing::readFile;

namespace {

// What the sqlite3 tool prints for `sql` on the database at `path`.
QString sqliteTool(const QString& path, const QString& sql) {
  // The tool reads the database file itself, so a check made through it sees what was written to
  // disk and not what the store reports about itself.
  return QString::fromUtf8(orvex::testing::sqliteOutput(path, sql));
}

const auto stock = orvex::testing::listedStock;

struct Announcement {
  int id;
  QVector<int64_t> keys;
};

// Gives each test its own folder and a store that is not yet open. The store's four callbacks lead
// into the fixture's members, so a test can supply the code list and read back what was announced
// or set aside.
class BlockStore : public ::testing::Test {
 protected:
  // The date callback returns a fixed day, which makes the date of an added member predictable:
  // 20240305 in the tests below.
  BlockStore()
      : store({[] { return 20240305; },
               [this](long long key, tagCodeWithMultiNames& out) {
                 // A key missing from `listed` is reported as unknown. The list starts empty, so a
                 // test that needs members by name has to fill it first.
                 for (const auto& s : listed)
                   if (s.nkey == key) {
                     out = s;
                     return true;
                   }
                 return false;
               },
               [this](int id, const QVector<int64_t>& keys) {
                 // The call is recorded before the hook runs, so a hook already finds its own
                 // announcement in the list. The hook is optional; calling an empty std::function
                 // would throw.
                 announced.append({id, keys});
                 if (onChange)
                   onChange();
               },
               [this](const QString& file, const QString& keptAs) {
                 setAside.append({file, keptAs});
               }}) {}

  QString path() const { return dir.filePath("block"); }
  // A fresh database (no shipped rows).
  void openEmpty() { ASSERT_TRUE(store.OpenBlockDB(path())); }
  // A copy of the shipped database, writable as the configuration leaves it.
  void openShipped() {
    // A failed assertion here leaves only this helper, not the test that called it.
    ASSERT_TRUE(QFile::copy(":/res/block", path()));
    // Qt resource files are read-only and a copy takes over their permissions, so without this
    // step the store could not write to the database.
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(store.OpenBlockDB(path()));
  }
  // Stocks s1..sn in list `id`, in order.
  QVector<tagCodeWithMultiNames> fill(int id, int n) {
    // The code is the number padded to six digits: 1 becomes "000001", and 12 becomes "0000012",
    // whose last six characters are "000012". All stocks get setcode 0, which matters where the
    // shipped list holds the same code under setcode 1.
    QVector<tagCodeWithMultiNames> stocks;
    for (int i = 1; i <= n; ++i)
      stocks.append(stock(0, QByteArray::number(i).prepend("00000").right(6).constData()));
    // One call adds the whole batch, so it causes one announcement and not n. Tests that count
    // announcements clear them after filling.
    EXPECT_TRUE(store.AddZXG(stocks.constData(), n, id));
    return stocks;
  }
  // "xh:code" of a list, in order, from the tool.
  QString order(int id) {
    // The tool prints one member per line; joining the lines gives text such as "1:000001
    // 2:000002", or an empty string for an empty list.
    return sqliteTool(path(),
                      QString("select xh||':'||code from stock where id=%1 order by xh").arg(id))
        .split('\n', Qt::SkipEmptyParts)
        .join(' ');
  }

  // Declared before the store, so the folder is removed only after the store has been destroyed.
  QTemporaryDir dir;
  QVector<tagCodeWithMultiNames> listed;
  QList<Announcement> announced;
  QList<QPair<QString, QString>> setAside;  // path, kept as
  std::function<void()> onChange;
  // Must stay the last member: its callbacks use the members above, which therefore exist before
  // it and outlive it.
  CBlockStore store;
};

// Runs each of its tests once per kind of damage, with the kind taken from GetParam().
class DamagedBlockStore : public BlockStore, public ::testing::WithParamInterface<Damage> {
 protected:
  // The shipped database with one more watch-list member and a user block,
  // closed and damaged.
  QByteArray damagedShipped() {
    // The extra member and the block are not in the shipped database, so their absence later shows
    // that the store started afresh. Closing comes before the damage, so that the store no longer
    // has the file open when its bytes change.
    openShipped();
    const tagCodeWithMultiNames extra = stock(0, "000002");
    EXPECT_TRUE(store.AddZXG(&extra, 1, 9002));
    EXPECT_EQ(store.CreateBlock("mine", "m"), 10000);
    EXPECT_TRUE(store.CloseBlockDB());
    return damageFile(path(), GetParam());
  }
  QString keptPath() const {
    // Unless exactly one file was kept, the result is a text such as "(2 kept)". It equals no
    // path, so the comparison fails and shows the count.
    const QStringList kept = keptAside(dir.path(), "block");
    return kept.size() == 1 ? dir.filePath(kept[0]) : QString("(%1 kept)").arg(kept.size());
  }
};

}  // namespace

// Reads a plain copy through the tool without opening the store, so the rows are the shipped ones,
// untouched by anything the store does on opening.
TEST_F(BlockStore, ShippedDatabaseRows) {
  QFile shipped(":/res/block");
  ASSERT_TRUE(shipped.exists());
  ASSERT_TRUE(shipped.copy(path()));
  EXPECT_EQ(sqliteTool(path(), "select id, name, key from block order by id"),
            QString::fromUtf8("9002|自选股|自选股\n9999|条件股|条件股\n"));
  EXPECT_EQ(sqliteTool(path(), "select count(*) from lzjy") +
                sqliteTool(path(), "select count(*) from lzjydetail"),
            "0\n0\n");
  const QString members =
      sqliteTool(path(), "select id, setcode, code, nkey, date, xh from stock order by xh");
  const QStringList rows = members.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(rows.size(), 3) << qPrintable(members);
  const struct {
    short setcode;
    const char* code;
  } expected[] = {{1, "600000"}, {1, "000001"}, {0, "399001"}};
  for (int i = 0; i < 3; ++i) {
    // The stock key is computed, not written out, so the stored one must agree with GetNKey. The
    // first row becomes "9002|1|600000|key|20200609|1", with the order number counting from 1.
    const QString row = QString("9002|%1|%2|%3|20200609|%4")
                            .arg(expected[i].setcode)
                            .arg(expected[i].code)
                            .arg(GetNKey(expected[i].setcode, expected[i].code))
                            .arg(i + 1);
    EXPECT_EQ(rows[i], row) << "each member carries its stock key";
  }
}

TEST_F(BlockStore, OpeningTheShippedDatabaseKeepsItsRowsAndKey) {
  openShipped();
  EXPECT_EQ(store.GetZXGCount(kWatchListBlock), 3);
  QVector<tagCodeWithNkey> members;
  // The type of the vector selects the overload: this one fills in code, setcode and key, while
  // the ZxgItem one below also gives the date.
  store.GetZXG(kWatchListBlock, members);
  ASSERT_EQ(members.size(), 3);
  EXPECT_STREQ(members[0].code, "600000");
  EXPECT_EQ(int(members[2].setcode), 0);
  EXPECT_EQ(qint64(members[2].nkey), GetNKey(0, "399001"));
  // A table rebuilt on opening could lose this key definition, so its text is looked up in the
  // schema.
  EXPECT_TRUE(sqliteTool(path(), ".schema stock").contains("primary key(id,code,nkey)"))
      << "same column names: the table is kept";
  QVector<ZxgItem> items;
  store.GetZXG(kWatchListBlock, items);
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(int(items[1].date), 20200609);
  EXPECT_STREQ(items[1].code, "000001");
}

TEST_F(BlockStore, CreateBlockOnTheShippedDatabase) {
  openShipped();
  // The highest shipped id is 9999, so the first user block gets 10000. The two refused creations
  // below use up no id, which is why the third success gets 10002.
  EXPECT_EQ(store.CreateBlock("我的板块", "wdbk"), 10000);
  EXPECT_EQ(store.CreateBlock("O'Neil's picks", "o'neil"), 10001);
  EXPECT_EQ(store.CreateBlock("自选股", "other"), -1) << "name taken";
  EXPECT_EQ(store.CreateBlock("other", "条件股"), -1) << "key taken";
  // The name must be stored as plain text. If it were pasted into the statement it could end it
  // early; the count of 5 below, two shipped blocks plus three new ones, shows the table survived.
  EXPECT_EQ(store.CreateBlock("x'); drop table block; --", "k2"), 10002);
  EXPECT_EQ(sqliteTool(path(), "select id, name, key from block where id >= 10000 order by id"),
            QString::fromUtf8("10000|我的板块|wdbk\n10001|O'Neil's picks|o'neil\n"
                              "10002|x'); drop table block; --|k2\n"));
  EXPECT_EQ(sqliteTool(path(), "select count(*) from block"), "5\n");

  QVector<UserBlock> blocks;
  store.GetBlock(blocks);
  ASSERT_EQ(blocks.size(), 5);
  // The blocks come in id order: 9002, 9999, 10000, 10001, 10002. That puts the second user block
  // at index 3.
  EXPECT_EQ(int(blocks[0].id), 9002);
  EXPECT_STREQ(blocks[0].name, "自选股");
  EXPECT_EQ(int(blocks[3].id), 10001);
  EXPECT_STREQ(blocks[3].key, "o'neil");
  UserBlock one;
  EXPECT_TRUE(store.GetBlock(10000, one));
  EXPECT_STREQ(one.name, "我的板块");
  EXPECT_FALSE(store.GetBlock(4711, one));
}

// Abbreviations are typed into the keyboard wizard in any case: one that
// differs from a block's only in case is taken, on creation and on renaming.
TEST_F(BlockStore, AbbreviationsAreUniqueIgnoringCase) {
  openShipped();
  const int bk1 = store.CreateBlock("板块一", "BK1");
  ASSERT_EQ(bk1, 10000);
  const int other = store.CreateBlock("板块二", "BK2");
  ASSERT_EQ(other, 10001);
  // The first two rows clash by key in another case, the third by name with an unused key. Only
  // the last is free in both, and it becomes block 10002.
  const struct {
    const char* name;
    const char* key;
    bool created;
  } creations[] = {
      {"板块三", "bk1", false}, {"板块三", "Bk1", false}, {"板块一", "bk9", false},
      {"板块三", "bk3", true},
  };
  for (const auto& c : creations)
    EXPECT_EQ(store.CreateBlock(c.name, c.key) != -1, c.created) << c.name << " " << c.key;
  EXPECT_FALSE(store.ModifyBlock(other, "板块二", "bk1")) << "onto BK1";
  EXPECT_FALSE(store.ModifyBlock(other, "板块一", "BK2")) << "onto 板块一's name";
  EXPECT_TRUE(store.ModifyBlock(other, "板块二", "bk2")) << "its own abbreviation in another case";
  // Keeping the key while changing the name must work, so a block is not compared with itself.
  EXPECT_TRUE(store.ModifyBlock(bk1, "新名", "BK1"));
  EXPECT_EQ(sqliteTool(path(), "select id, name, key from block where id >= 10000 order by id"),
            QString::fromUtf8("10000|新名|BK1\n10001|板块二|bk2\n10002|板块三|bk3\n"));
}

TEST_F(BlockStore, AddingAppendsAndAnnounces) {
  openEmpty();
  const tagCodeWithMultiNames a = stock(1, "600000");
  EXPECT_TRUE(store.AddZXG(&a, 1, -1));
  EXPECT_EQ(sqliteTool(path(), "select id, setcode, code, nkey, date, xh from stock"),
            QString("9002|1|600000|%1|20240305|1\n").arg(a.nkey));
  ASSERT_EQ(announced.size(), 1);
  EXPECT_EQ(announced[0].id, 9002) << "-1 names the watch list";
  EXPECT_EQ(announced[0].keys, QVector<int64_t>{a.nkey});
  EXPECT_EQ(store.GetZXGCount(-1), 0) << "counting takes the id unchanged";
  EXPECT_TRUE(store.IsInZXG(a.nkey, -1));
  EXPECT_EQ(store.GetZXGDate(a.nkey, -1), 20240305);

  fill(10000, 5);
  const tagCodeWithMultiNames more[] = {stock(0, "300001"), stock(0, "300002"), stock(0, "300003")};
  // New members follow the highest order number in array order: after 5 come 6, 7 and 8.
  EXPECT_TRUE(store.AddZXG(more, 3, 10000));
  EXPECT_EQ(order(10000),
            "1:000001 2:000002 3:000003 4:000004 5:000005 6:300001 7:300002 8:300003");

  announced.clear();
  // A null pointer is accepted as long as the count is zero. With a count of 2, or with a negative
  // count, the call is refused.
  EXPECT_TRUE(store.AddZXG(nullptr, 0, 10000));
  ASSERT_EQ(announced.size(), 1) << "adding nothing still announces";
  EXPECT_TRUE(announced[0].keys.isEmpty());
  EXPECT_FALSE(store.AddZXG(nullptr, 2, 10000));
  EXPECT_FALSE(store.AddZXG(more, -1, 10000));
}

TEST_F(BlockStore, ReAddingAMemberMovesItToTheEndWithoutSharingANumber) {
  openEmpty();
  const QVector<tagCodeWithMultiNames> s = fill(9002, 3);
  // The member gives up number 1 and gets the highest number plus one, 4. Adding does not close
  // the gap, so the list now starts at 2.
  EXPECT_TRUE(store.AddZXG(&s[0], 1, 9002));
  EXPECT_EQ(order(9002), "2:000002 3:000003 4:000001");
  const tagCodeWithMultiNames d = stock(1, "600036");
  // The list has three members but its highest number is 4. Numbering by count would give 4 a
  // second time; numbering by the highest gives 5.
  EXPECT_TRUE(store.AddZXG(&d, 1, 9002));
  EXPECT_EQ(order(9002), "2:000002 3:000003 4:000001 5:600036");
  QVector<long long> keys;
  store.GetZXG(9002, keys);
  EXPECT_EQ(keys, (QVector<long long>{s[1].nkey, s[2].nkey, s[0].nkey, d.nkey}));
}

TEST_F(BlockStore, RemovingOneMemberClosesTheGap) {
  openEmpty();
  const QVector<tagCodeWithMultiNames> s = fill(9002, 5);
  announced.clear();
  // Number 2 goes, and 3, 4 and 5 move down to 2, 3 and 4.
  EXPECT_TRUE(store.DeleteZXG(s[1].nkey, 9002));
  EXPECT_EQ(order(9002), "1:000001 2:000003 3:000004 4:000005");
  ASSERT_EQ(announced.size(), 1);
  EXPECT_EQ(announced[0].keys, QVector<int64_t>{s[1].nkey});

  announced.clear();
  // Captures messages from here on, so the logged query error belongs to the failed removal and
  // not to the successful one before it.
  LogCapture log;
  EXPECT_FALSE(store.DeleteZXG(s[1].nkey, 9002)) << "no longer a member";
  EXPECT_TRUE(announced.isEmpty());
  EXPECT_TRUE(log.contains(QtCriticalMsg, "Invalid scalar query"));
  EXPECT_EQ(store.GetZXGDate(s[1].nkey, 9002), -1);
  EXPECT_EQ(order(9002), "1:000001 2:000003 3:000004 4:000005");
}

TEST_F(BlockStore, RemovingSeveralMembersRenumbersTheRest) {
  openEmpty();
  const QVector<tagCodeWithMultiNames> s = fill(10000, 4);
  announced.clear();
  // The keys are given as third, then first. The remaining members, 2 and 4, keep their relative
  // order and become 1 and 2.
  EXPECT_TRUE(store.DeleteZXG(QVector<long long>{s[2].nkey, s[0].nkey}, 10000));
  EXPECT_EQ(order(10000), "1:000002 2:000004");
  ASSERT_EQ(announced.size(), 1);
  EXPECT_EQ(announced[0].keys, (QVector<int64_t>{s[2].nkey, s[0].nkey})) << "in the given order";

  announced.clear();
  // With a list id alone, this overload empties the list. It announces the removed keys in list
  // order, and an already empty list counts as success without an announcement, unlike adding
  // nothing.
  EXPECT_TRUE(store.DeleteZXG(10000));
  EXPECT_EQ(store.GetZXGCount(10000), 0);
  ASSERT_EQ(announced.size(), 1);
  EXPECT_EQ(announced[0].keys, (QVector<int64_t>{s[1].nkey, s[3].nkey}));
  announced.clear();
  EXPECT_TRUE(store.DeleteZXG(10000)) << "an empty list";
  EXPECT_TRUE(announced.isEmpty());
}

TEST_F(BlockStore, ArrangeMovesAMemberToAnothersPlace) {
  openEmpty();
  const QVector<tagCodeWithMultiNames> s = fill(9002, 5);
  // Moving up: the fifth member takes place 2, and those at 2 to 4 each move down by one.
  EXPECT_TRUE(store.ArrangeBlockCode(9002, s[4], s[1]));
  EXPECT_EQ(order(9002), "1:000001 2:000005 3:000002 4:000003 5:000004");
  // Moving down: the member now at 2 takes place 5, and those at 3 to 5 each move up by one, which
  // restores the first order.
  EXPECT_TRUE(store.ArrangeBlockCode(9002, s[4], s[3]));
  EXPECT_EQ(order(9002), "1:000001 2:000002 3:000003 4:000004 5:000005");
  EXPECT_TRUE(store.ArrangeBlockCode(9002, s[1], s[4]));
  EXPECT_EQ(order(9002), "1:000001 2:000003 3:000004 4:000005 5:000002");
  EXPECT_TRUE(store.ArrangeBlockCode(9002, s[2], s[2]));
  EXPECT_EQ(order(9002), "1:000001 2:000003 3:000004 4:000005 5:000002");
  // Both stocks have to be in the given list. Here the first is no member, and below list 9999 is
  // empty; neither call may change the order.
  EXPECT_FALSE(store.ArrangeBlockCode(9002, stock(1, "600000"), s[2]));
  EXPECT_FALSE(store.ArrangeBlockCode(9999, s[0], s[2]));
  EXPECT_EQ(order(9002), "1:000001 2:000003 3:000004 4:000005 5:000002");
}

TEST_F(BlockStore, MembersByNameLeaveOutStocksTheCodeListLost) {
  openEmpty();
  const QVector<tagCodeWithMultiNames> s = fill(10000, 3);
  // Holds the third and first stock, in reverse. The result must still follow the list's own order
  // and drop the second, which the lookup cannot find.
  listed = {s[2], s[0]};
  QVector<tagCodeWithMultiNames> members;
  store.GetZXG(10000, members);
  ASSERT_EQ(members.size(), 2);
  EXPECT_EQ(qint64(members[0].nkey), qint64(s[0].nkey));
  EXPECT_EQ(qint64(members[1].nkey), qint64(s[2].nkey));
}

TEST_F(BlockStore, NamedBlocks) {
  openShipped();
  const int id = store.CreateBlock("科技", "kj");
  // These are 000001 and 000002 with setcode 0. The shipped watch list has 000001 with setcode 1,
  // which is another stock, so adding the shared one below makes a fourth member instead of moving
  // an old one.
  const QVector<tagCodeWithMultiNames> s = fill(id, 2);
  const tagCodeWithMultiNames shared = s[0];
  EXPECT_TRUE(store.AddZXG(&shared, 1, 9002));
  QVector<UserBlock> holding;
  store.GetBlock(shared, holding);
  ASSERT_EQ(holding.size(), 2);
  EXPECT_EQ(int(holding[0].id), 9002);
  EXPECT_EQ(int(holding[1].id), id);

  EXPECT_TRUE(store.ModifyBlock(id, "科技股", "kjg"));
  EXPECT_FALSE(store.ModifyBlock(id, "自选股", "new")) << "the name is another block's";
  // Returns the clashing name or key as it is stored, or an empty string if there is none. The
  // third argument leaves one block out of the comparison; without it, "KJG" meets the stored
  // "kjg".
  EXPECT_EQ(store.TakenBlockName("自选股", "new", id), "自选股");
  EXPECT_EQ(store.TakenBlockName("科技股", "KJG", id), "") << "its own name and key are no clash";
  EXPECT_EQ(store.TakenBlockName("其他", "KJG"), "kjg");
  EXPECT_FALSE(store.ModifyBlock(4711, "无", "none"));
  EXPECT_EQ(sqliteTool(path(), QString("select name, key from block where id=%1").arg(id)),
            QString::fromUtf8("科技股|kjg\n"));

  // The members go first, announced while the block row still exists.
  announced.clear();
  bool rowPresent = false;
  // The hook reads from the store in the middle of the deletion, so the store has to allow queries
  // while it announces.
  onChange = [&] {
    UserBlock b;
    rowPresent = store.GetBlock(id, b);
  };
  EXPECT_TRUE(store.DeleteBlock(id));
  ASSERT_EQ(announced.size(), 1);
  EXPECT_EQ(announced[0].keys, (QVector<int64_t>{s[0].nkey, s[1].nkey}));
  EXPECT_TRUE(rowPresent);
  EXPECT_EQ(sqliteTool(path(), QString("select count(*) from stock where id=%1").arg(id)), "0\n");
  EXPECT_FALSE(store.DeleteBlock(id)) << "gone";
  EXPECT_FALSE(store.DeleteBlock(9002)) << "the watch list is no user block";
  // Three shipped members plus the shared stock: deleting a block does not touch the same stock in
  // another list.
  EXPECT_EQ(store.GetZXGCount(9002), 4);
}

TEST_F(BlockStore, WithoutADatabaseEveryOperationFailsQuietlyAndLogs) {
  LogCapture log;
  const tagCodeWithMultiNames a = stock(1, "600000");
  EXPECT_FALSE(store.AddZXG(&a, 1, 9002));
  EXPECT_TRUE(announced.isEmpty());
  EXPECT_EQ(store.GetZXGCount(9002), 0);
  EXPECT_EQ(store.CreateBlock("x", "y"), -1);
  EXPECT_FALSE(store.IsInZXG(a.nkey, 9002));
  // The vectors start filled to show that a failed read empties them, so a caller never takes old
  // contents for a result.
  QVector<long long> keys{1, 2};
  store.GetZXG(9002, keys);
  EXPECT_TRUE(keys.isEmpty());
  QVector<UserBlock> blocks(3);
  store.GetBlock(blocks);
  EXPECT_TRUE(blocks.isEmpty());
  EXPECT_TRUE(log.contains(QtCriticalMsg, "Database not open"));
}

TEST_P(DamagedBlockStore, IsKeptAsideAndStartsAgainFromTheShippedDatabase) {
  const QByteArray damaged = damagedShipped();
  LogCapture log;
  // Opening succeeds although the file is damaged: the old file is moved aside, byte for byte, and
  // a new copy of the shipped database takes its place.
  ASSERT_TRUE(store.OpenBlockDB(path()));
  ASSERT_EQ(setAside.size(), 1);
  EXPECT_EQ(setAside[0].first, path());
  EXPECT_EQ(setAside[0].second, keptPath());
  EXPECT_EQ(readFile(keptPath()), damaged);
  EXPECT_EQ(log.count("block store " + path() + " was damaged"), 1);
  EXPECT_TRUE(log.contains(QtWarningMsg, "kept as " + keptPath()));

  // The new store is the shipped one, and takes changes.
  EXPECT_EQ(sqliteTool(path(), "select id from block order by id"), "9002\n9999\n");
  const tagCodeWithMultiNames added = stock(1, "600519");
  EXPECT_TRUE(store.AddZXG(&added, 1, 9002));
  // Number 4 had belonged to 000002 before the damage. That it now goes to 600519 shows that
  // nothing was carried over from the old file; for the same reason id 10000 is free again below.
  EXPECT_EQ(sqliteTool(path(), "select xh||':'||code from stock where id=9002 order by xh"),
            "1:600000\n2:000001\n3:399001\n4:600519\n");
  EXPECT_EQ(store.CreateBlock("mine", "m"), 10000);
  EXPECT_EQ(sqliteTool(path(), "pragma quick_check"), "ok\n");
  EXPECT_EQ(setAside.size(), 1) << "told once";
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedBlockStore,
                         ::testing::ValuesIn(orvex::testing::damageCases()),
                         orvex::testing::damageCaseName);

// The open connection sees a damaged header at its next statement.
TEST_F(BlockStore, AChangeThatMeetsTheDamageGoesToTheNewStore) {
  openShipped();
  // Damages the file while the store has it open, so the damage is met by the next change and not
  // on opening.
  const QByteArray damaged = damageFile(path(), Damage::RandomBytes);
  const tagCodeWithMultiNames added = stock(1, "600519");
  announced.clear();
  // The change still succeeds: the damaged file is set aside and the addition lands in the new
  // store. The checks below make sure that it was stored and announced once.
  EXPECT_TRUE(store.AddZXG(&added, 1, 9002));
  ASSERT_EQ(setAside.size(), 1);
  const QStringList kept = keptAside(dir.path(), "block");
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(readFile(dir.filePath(kept[0])), damaged);
  EXPECT_EQ(sqliteTool(path(), "select count(*) from stock where id=9002 and code='600519'"), "1\n");
  ASSERT_EQ(announced.size(), 1);
  EXPECT_EQ(announced[0].keys, QVector<int64_t>{added.nkey}) << "announced once, with its key once";
}

TEST_F(BlockStore, AnIntactStoreIsNeverSetAside) {
  openShipped();
  // Adds 000001 and 000002 with setcode 0. The shipped 000001 has setcode 1, so both are new and
  // the count below is 3 + 2 = 5.
  fill(9002, 2);
  EXPECT_TRUE(store.CloseBlockDB());
  // Taken after closing, when the file is complete. The comparison at the end shows that opening,
  // counting and closing again change no byte.
  const QByteArray before = readFile(path());
  ASSERT_TRUE(store.OpenBlockDB(path()));
  EXPECT_TRUE(setAside.isEmpty());
  EXPECT_TRUE(keptAside(dir.path(), "block").isEmpty());
  EXPECT_EQ(store.GetZXGCount(9002), 5);
  EXPECT_TRUE(store.CloseBlockDB());
  EXPECT_EQ(readFile(path()), before);
}

TEST_F(BlockStore, ADamagedStoreInAReadOnlyFolderStaysAndFails) {
  QFile junk(path());
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  // Lacks the header text that SQLite expects at the start of a database, so the file counts as
  // damaged.
  junk.write(QByteArray(4096, 'x'));
  junk.close();
  LogCapture log;
  {
    // Setting the file aside means renaming it, which needs write access to the folder. The inner
    // scope keeps the folder read-only for the opening attempt alone.
    orvex::testing::ReadOnlyFolder readOnly(dir.path());
    EXPECT_FALSE(store.OpenBlockDB(path()));
  }
  EXPECT_FALSE(store.IsBlockDBOpen());
  EXPECT_TRUE(setAside.isEmpty());
  EXPECT_TRUE(log.contains(QtCriticalMsg, "cannot open block store " + path() + ": cannot move"));
  EXPECT_TRUE(log.contains(QtCriticalMsg, "Permission denied"));
  EXPECT_EQ(readFile(path()), QByteArray(4096, 'x')) << "nothing is overwritten";
  EXPECT_TRUE(keptAside(dir.path(), "block").isEmpty());
}

TEST_F(BlockStore, AFreshFileGetsTheTables) {
  openEmpty();
  EXPECT_EQ(sqliteTool(path(), ".tables").simplified(), "block lzjy lzjydetail stock");
  // The next id is derived from those present, so an empty table starts at 1 and not at 10000.
  EXPECT_EQ(store.CreateBlock("first", "f"), 1) << "without the built-in rows the ids start at 1";
}

TEST(CommunicatorBlocks, ChangesAreSignalled) {
  QTemporaryDir dir;
  CQuoteComm comm;
  ASSERT_TRUE(comm.OpenBlockDB(dir.filePath("block")));
  QSignalSpy changed(&comm, &CQuoteComm::zxgChanged);
  const tagCodeWithMultiNames s[] = {stock(1, "600000"), stock(0, "000001")};
  // Two stocks added in one call give one signal with both keys in array order, and it carries
  // 9002 in place of the -1 passed in.
  EXPECT_TRUE(comm.AddZXG(s, 2, -1));
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed[0][0].toInt(), 9002);
  EXPECT_EQ(changed[0][1].value<QVector<int64_t>>(), (QVector<int64_t>{s[0].nkey, s[1].nkey}));
  EXPECT_TRUE(comm.DeleteZXG(s[0].nkey, 9002));
  EXPECT_EQ(changed.size(), 2);
  QVector<tagCodeWithMultiNames> named;
  // The second stock is still in the list, but without a code list its key cannot be turned into a
  // named stock, so the result is empty.
  comm.GetZXG(9002, named);
  EXPECT_TRUE(named.isEmpty()) << "no code list yet";
  EXPECT_TRUE(comm.CloseBlockDB());
}
