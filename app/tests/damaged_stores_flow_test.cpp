// A user's home whose stores were damaged (a crash, a bad copy): the
// program still reaches the connected main frame, tells the user of the two
// stores that held their own data, and keeps every damaged file beside the
// new one.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include "quote/comm/history_tables.h"
#include "testing/damaged_store.h"
#include "testing/host_flow.h"
#include "testing/sqlite_tool.h"
#include "testing/test_files.h"
#include "testing/wait.h"

using orvex::testing::Damage;
using orvex::testing::HostFlow;
using orvex::testing::VirtualDesktop;

namespace {

class DamagedStoresFlow : public HostFlow, public ::testing::WithParamInterface<Damage> {
 protected:
  // The notice holding the keyboard: a window of the program (the notices
  // carry its name) that is neither the frame nor the start-up window.
  std::optional<VirtualDesktop::Window> focusedNotice() const {
    const std::optional<VirtualDesktop::Window> focused = desktop.focusedWindow();
    if (!focused || desktop.windows(mainFrameTitle()).isEmpty())
      return std::nullopt;
    for (const VirtualDesktop::Window& w : desktop.windows(mainFrameTitle()))
      if (w.id == focused->id && w.geometry.width() < 1024 && w.geometry.size() != kStartWindow)
        return w;
    return std::nullopt;
  }
  static constexpr QSize kStartWindow{556, 341};
};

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
  // The notices come while the start-up window waits for them, one over the
  // other; each is answered with Return on its default button once it
  // holds the keyboard. The frame shows once they are answered.
  int answered = 0;
  for (; answered < 2; ++answered) {
    std::optional<VirtualDesktop::Window> box;
    orvex::testing::waitUntil(
        [&] {
          box = focusedNotice();
          return box.has_value();
        },
        answered == 0 ? kStartMs : kReactMs, 40);
    if (!box) break;
    desktop.waitForStill(box->geometry, 300, kReactMs);
    EXPECT_FALSE(desktop.saveScreenshot(QStringLiteral("e2e_damaged_%1_notice%2").arg(name).arg(answered + 1))
                     .isEmpty());
    ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
    ASSERT_TRUE(orvex::testing::waitUntil(
        [&] {
          for (const VirtualDesktop::Window& w : desktop.windows(mainFrameTitle()))
            if (w.id == box->id) return false;
          return true;
        },
        kReactMs, 40))
        << qPrintable(desktop.describeWindows());
  }
  EXPECT_EQ(answered, 2) << qPrintable(desktop.describeWindows()) << qPrintable(host.log());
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
    if (store.name != QLatin1String("userlab.dat"))
      EXPECT_TRUE(host.waitForLog(store.path() + " was damaged", kReactMs)) << qPrintable(host.log());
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

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStoresFlow,
                         ::testing::ValuesIn(orvex::testing::damageCases()),
                         orvex::testing::damageCaseName);
