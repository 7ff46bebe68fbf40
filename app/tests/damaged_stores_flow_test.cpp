// A user's home whose stores were damaged (a crash, a bad copy): the
// program still reaches the connected main frame, tells the user of the two
// stores that held their own data, and keeps every damaged file beside the
// new one.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <optional>

#include "quote/comm/history_tables.h"
#include "testing/damaged_store.h"
#include "testing/host_flow.h"
#include "testing/non_files.h"
#include "testing/sqlite_tool.h"
#include "testing/test_files.h"
#include "testing/wait.h"

using orvex::testing::Damage;
using orvex::testing::HostFlow;
using orvex::testing::VirtualDesktop;

namespace {

class StoresFlow : public HostFlow {
 protected:
  // The notices shown: windows of the program (they carry its name) that
  // are neither the frame nor the start-up window.
  QList<unsigned long> notices() const {
    QList<unsigned long> ids;
    for (const VirtualDesktop::Window& w : desktop.windows(mainFrameTitle()))
      if (w.geometry.width() < 1024 && w.geometry.size() != kStartWindow) ids << w.id;
    return ids;
  }
  std::optional<VirtualDesktop::Window> focusedNotice() const {
    const std::optional<VirtualDesktop::Window> focused = desktop.focusedWindow();
    if (focused && notices().contains(focused->id)) return focused;
    return std::nullopt;
  }
  static constexpr QSize kStartWindow{556, 341};

  // Starts host, answers the start's one notice (`what`; screenshots under
  // `name`) and returns the frame once it is still; empty, the test failed,
  // when it does not come.
  std::optional<VirtualDesktop::Window> startPastOneNotice(const QString& name, const char* what) {
    if (!host.start()) {
      ADD_FAILURE() << "host did not start";
      return std::nullopt;
    }
    QSet<unsigned long> seen;
    QList<unsigned long> shown;
    EXPECT_EQ(answerNotices(1, name, seen, shown), 1) << what << qPrintable(host.log());
    const auto frame = desktop.waitForWindow(mainFrameTitle(), kStartMs, QSize(1024, 700));
    if (!frame) {
      ADD_FAILURE() << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(4000))
                    << qPrintable(host.log().right(4000));
      return frame;
    }
    desktop.waitForStill(frame->geometry, 500, kReactMs);
    return frame;
  }

  // The notices come over the start-up window, which waits for them; the
  // frame shows once they are answered. One may come over the other at any
  // moment: Return (the default button) goes to whichever holds the
  // keyboard, and the flow waits for the set of notices to change. Returns
  // how many were answered; waits until `expected` were and none shows.
  int answerNotices(int expected, const QString& name, QSet<unsigned long>& seen, QList<unsigned long>& shown) {
    int answered = 0;
    orvex::testing::waitUntil(
        [&] {
          shown = notices();
          seen.unite(QSet<unsigned long>(shown.begin(), shown.end()));
          if (shown.isEmpty()) return answered >= expected;
          const std::optional<VirtualDesktop::Window> box = focusedNotice();
          if (!box) return false;
          desktop.waitForStill(box->geometry, 300, kReactMs);
          desktop.saveScreenshot(QStringLiteral("e2e_damaged_%1_notice%2").arg(name).arg(++answered));
          EXPECT_TRUE(desktop.key(QStringLiteral("Return")));
          orvex::testing::waitUntil([&] { return notices() != shown; }, kReactMs, 40);
          return false;
        },
        kStartMs, 40);
    return answered;
  }
};

class DamagedStoresFlow : public StoresFlow, public ::testing::WithParamInterface<Damage> {};

struct Store {
  QString folder, name;
  QByteArray damaged;
  QString path() const { return QDir(folder).filePath(name); }
};

// A database of several pages, as a store that has been used for a while:
// the history store with the program's tables (opening adds any missing),
// the others with a table of their own.
void makeStore(const QString& path) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  QString sql;
  if (QFileInfo(path).fileName() == QLatin1String("history")) {
    for (const Orvex::history_tables::Table& table : Orvex::history_tables::kTables)
      sql += QStringLiteral("create table %1(%2); create index index_%1_code2 on %1(code2);")
                 .arg(QLatin1String(table.name), QLatin1String(table.columns));
    sql += "with recursive n(i) as (select 1 union all select i + 1 from n where i < 40)"
           " insert into kline_day select 1, '600000', 20200000 + i, zeroblob(800), '600000' from n;";
  } else {
    sql = "create table data(id integer primary key, value blob);"
          "with recursive n(i) as (select 1 union all select i + 1 from n where i < 40)"
          " insert into data select i, zeroblob(800) from n;";
  }
  EXPECT_EQ(orvex::testing::sqliteOutput(path, sql), QByteArray());
}

}  // namespace

TEST_P(DamagedStoresFlow, StartReachesTheFrameTellsOfOwnDataAndKeepsTheFiles) {
  const QString userdata = QDir(host.home()).filePath("userdata");
  Store stores[] = {{userdata, "block", {}},
                    {userdata, "history", {}},
                    {userdata, "info", {}},
                    {host.home(), "userlab.dat", {}}};
  for (Store& store : stores) {
    makeStore(store.path());
    store.damaged = orvex::testing::damageFile(store.path(), GetParam());
  }
  const QString name = QString::fromStdString(orvex::testing::damageCaseName({GetParam(), 0}));

  ASSERT_TRUE(host.start());
  QSet<unsigned long> seen;
  QList<unsigned long> shown;
  const int answered = answerNotices(2, name, seen, shown);
  // A notice that comes up just as Return is pressed can take the key
  // before a poll sees it, so the answers count the notices.
  EXPECT_GE(answered, 2) << qPrintable(desktop.describeWindows()) << qPrintable(host.log());
  EXPECT_GE(seen.size(), 1);
  EXPECT_LE(seen.size(), 2);
  EXPECT_TRUE(shown.isEmpty()) << qPrintable(desktop.describeWindows());
  const auto frame = desktop.waitForWindow(mainFrameTitle(), kStartMs, QSize(1024, 700));
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output());
  EXPECT_FALSE(quoteServer()->requests().isEmpty()) << "the frame shows once the quote link is up";
  EXPECT_EQ(desktop.windows(mainFrameTitle()).size(), 1) << "no further notice\n"
                                                         << qPrintable(desktop.describeWindows());
  desktop.waitForStill(frame->geometry, 500, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(QStringLiteral("e2e_damaged_%1_frame").arg(name)).isEmpty());

  // The program's stores log what they set aside (the formula store tells
  // only the user); the history store's check runs once start-up has
  // opened it.
  for (const Store& store : stores) {
    if (store.name != QLatin1String("userlab.dat")) {
      EXPECT_TRUE(host.waitForLog(store.path() + " was damaged", kReactMs)) << qPrintable(host.log());
    }
    const QStringList kept = orvex::testing::keptAside(store.folder, store.name);
    ASSERT_EQ(kept.size(), 1) << qPrintable(store.name);
    EXPECT_EQ(orvex::testing::readFile(QDir(store.folder).filePath(kept[0])), store.damaged)
        << qPrintable(store.name);
    EXPECT_EQ(orvex::testing::sqliteOutput(store.path(), "pragma quick_check;"), QByteArray("ok\n"))
        << qPrintable(store.name);
  }
  // The new block store is the shipped one.
  EXPECT_EQ(orvex::testing::sqliteOutput(stores[0].path(), "select id from block order by id;"),
            QByteArray("9002\n9999\n"));
}

// Folders where the stores belong, and an empty block file: the start
// reaches the frame instead of ending, the folders are kept aside, the
// stores made afresh, and the block store holds the shipped lists.
TEST_F(StoresFlow, StoresInTheWayAreSetAsideAndTheStartGoesOn) {
  const QString userdata = QDir(host.home()).filePath("userdata");
  const Store folders[] = {{userdata, "history", {}}, {host.home(), "userlab.dat", {}}};
  for (const Store& store : folders) ASSERT_TRUE(QDir().mkpath(store.path() + "/inner"));
  orvex::testing::writeFile(QDir(userdata).filePath("block"), QByteArray());

  const auto frame = startPastOneNotice(QStringLiteral("in_the_way"), "the formula store's notice");
  ASSERT_TRUE(frame);
  EXPECT_FALSE(host.output().contains("AddressSanitizer"));
  desktop.saveScreenshot(QStringLiteral("e2e_stores_in_the_way_frame"));
  for (const Store& store : folders) {
    const QStringList kept = orvex::testing::keptAside(store.folder, store.name);
    ASSERT_EQ(kept.size(), 1) << qPrintable(store.name);
    EXPECT_TRUE(QFileInfo(QDir(store.folder).filePath(kept[0]) + "/inner").isDir()) << qPrintable(store.name);
    EXPECT_EQ(orvex::testing::sqliteOutput(store.path(), "pragma quick_check;"), QByteArray("ok\n"))
        << qPrintable(store.name);
  }
  EXPECT_TRUE(host.waitForLog(folders[0].path() + " was damaged (not a plain file)", kReactMs))
      << qPrintable(host.log());
  EXPECT_EQ(orvex::testing::sqliteOutput(QDir(userdata).filePath("block"), "select id from block order by id;"),
            QByteArray("9002\n9999\n"));
  EXPECT_TRUE(quitThroughQuestion(*frame)) << qPrintable(desktop.describeWindows());
  EXPECT_TRUE(host.waitForExit(kStartMs));
  EXPECT_EQ(host.exitCode(), 0) << qPrintable(host.output().right(4000));
}

// Named pipes where the program reads and writes its files (opening a
// pipe waits for its other end): the start reaches the frame within the
// usual bound, and by the end every pipe is kept aside with a log line
// naming it.
TEST_F(StoresFlow, PipesInTheWayAreSetAsideAndTheStartGoesOn) {
  const QStringList pipes = {"zotrade.db",          "config/system_settings.ini", "userdata/block",
                             "userdata/history",    "userdata/info",              "userdata/custom.xml",
                             "userdata/setting.xml", "userdata/UserSetting.xml", "data/codechain_sh.dat",
                             "data/codechain_sz.dat", "rts/conf/mv_local.ini"};
  for (const QString& relative : pipes)
    orvex::testing::makeNonFile(QDir(host.home()).filePath(relative), orvex::testing::NonFile::Pipe);

  const auto frame = startPastOneNotice(QStringLiteral("pipes"), "the block store's notice");
  ASSERT_TRUE(frame);
  desktop.saveScreenshot(QStringLiteral("e2e_pipes_in_the_way_frame"));
  EXPECT_TRUE(quitThroughQuestion(*frame)) << qPrintable(desktop.describeWindows());
  EXPECT_TRUE(host.waitForExit(kStartMs));
  EXPECT_EQ(host.exitCode(), 0) << qPrintable(host.output().right(4000));
  const QString log = host.log();
  for (const QString& relative : pipes) {
    SCOPED_TRACE(relative.toStdString());
    const QFileInfo at(QDir(host.home()).filePath(relative));
    const QStringList kept = orvex::testing::keptAside(at.path(), at.fileName());
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(orvex::testing::isPipe(QDir(at.path()).filePath(kept[0])));
    EXPECT_FALSE(orvex::testing::isPipe(at.filePath()));
    EXPECT_TRUE(log.contains(QRegularExpression(QRegularExpression::escape(at.filePath()) + "[^\n]* kept as ")))
        << qPrintable(log.right(4000));
  }
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStoresFlow,
                         ::testing::ValuesIn(orvex::testing::damageCases()),
                         orvex::testing::damageCaseName);
