// The drawn-lines list: numbering, period and candle texts, the watch-list
// tab and the double click that replaces a stock's lines and switches view.

#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QMetaMethod>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTabWidget>
#include <QTableWidget>

#include <cstring>

#include "quote/facade/period.h"
#include "quote/kline/line_code_dlg.h"
#include "quote/kline/tests/kline_fixture.h"
#include "quote/services/context/dialog_opener.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/pinyin.h"
#include "testing/bus_observer.h"
#include "testing/wait.h"

namespace klinetest {
namespace {

using namespace Orvex;

// Feeds the dialog entries and drawn lines by hand and checks the table texts, the configuration's
// line vector and the SwitchView message on the bus. setCodeList() fills the full table and, for
// stocks in the watch list, a second one. A double click in either acts like ShowDrawline() with
// the entry's index in the full list: it drops the stock's present lines, adds those from
// setDrawLine() that belong to it and sends the message. The vector and the watch list live in the
// context, so tests set their contents before the step that reads them.
class KLineLineList : public KLineFixture {
 protected:
  void SetUp() override {
    startMarket();
    // The tests choose the watch list's members themselves.
    for (const char* code : {"600000", "600036"}) {
      const qint64 key = stockOf(1, code).nkey;
      // Asks again after each deletion until the stock is reported gone. The assertion also ends
      // the loop: a failed deletion leaves SetUp() instead of repeating forever.
      while (context->quoteLink().IsInZXG(key, -1))
        ASSERT_TRUE(context->quoteLink().DeleteZXG(key, 9002));
    }
  }
  QString nameOf(const char* code) const { return GetStockNameByLocale(stockOf(1, code), QLocale()); }

  // info packs the period and the candle into one decimal number. As the expected texts show, the
  // millions are the period and the next two digits the candle: 4020000 is period 4 (day) with
  // candle 2 (阴线), and 12010000 is period 12 (120 minutes) with candle 1 (阳线).
  LineCodeInfo entry(short setcode, const char* code, quint32 info) const {
    LineCodeInfo e;
    const tagCodeWithMultiNames s = stockOf(setcode, code);
    e.key = s.nkey;
    e.market = setcode;
    std::strncpy(e.code, code, sizeof e.code - 1);
    e.info = info;
    return e;
  }
  static QStringList column(QTableWidget* table, int c) {
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
      out << (table->item(r, c) ? table->item(r, c)->text() : QStringLiteral("<none>"));
    return out;
  }
  // A line as the configuration holds it. The start price differs between the lines of a test and
  // serves to tell them apart.
  static DRAWLINE drawn(short setcode, const char* code, int period, int kind, double price) {
    DRAWLINE line = newDrawLine();
    line.SetCode = qint8(setcode);
    std::strncpy(line.Code, code, sizeof line.Code - 1);
    line.nPeriod = qint16(period);
    line.nWay = kind;
    line.fPriceS = price;
    return line;
  }
  // A line as it is handed to the dialog. Prices and ratio carry more than two decimals on
  // purpose, so that rounding on the way into the configuration shows: 10.256 must arrive as
  // 10.26, 11.004 as 11.0 and 0.3333 as 0.33.
  DRAWLINEEX handed(short setcode, const char* code, int period, int kind) const {
    DRAWLINEEX in;
    in.key = stockOf(setcode, code).nkey;
    in.market = qint8(setcode);
    std::strncpy(in.code, code, sizeof in.code - 1);
    std::strncpy(in.acCode, "MA2", sizeof in.acCode - 1);
    in.period = qint16(period);
    in.kind = kind;
    in.timeS = 20240102;
    in.priceS = 10.256f;
    in.ratio = 0.3333f;
    in.timeE = 20240110;
    in.priceE = 11.004f;
    // Fills the further points for every kind, so a test can see for which kind they are carried
    // over. The last one, i = 9, has time 20240120 and price 21.5.
    for (int i = 0; i < 10; ++i) {
      in.timeR[i] = 20240111 + i;
      in.priceR[i] = 12.5f + float(i);
    }
    in.color = 0xff00ffu;
    return in;
  }
};

TEST_F(KLineLineList, FormTablesAndRegistration) {
  CLineCodeDlg dialog(*context, "screen1", "msg1", nullptr);
  EXPECT_EQ(dialog.objectName(), QStringLiteral("CLineCodeDlg"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("画线结果"));
  EXPECT_EQ(dialog.size(), QSize(481, 503));
  EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(dialog.screenGroup(), QByteArray("screen1"));
  EXPECT_EQ(dialog.msgGroup(), QByteArray("msg1"));
  QTabWidget* tabs = dialog.tabs();
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("全部"));
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("自选"));
  // The watch-list tab is in front from the start, which the screenshot test relies on.
  EXPECT_EQ(tabs->currentIndex(), 1);
  for (QTableWidget* table : {dialog.allTable(), dialog.watchTable()}) {
    SCOPED_TRACE(table->objectName().toStdString());
    ASSERT_EQ(table->columnCount(), 6);
    QStringList headers;
    for (int c = 0; c < 6; ++c)
      headers << table->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, QStringList({"编号", "品种代码", "品种名称", "分组", "周期", "阴阳"}));
    EXPECT_EQ(table->horizontalHeader()->defaultSectionSize(), 70);
    EXPECT_FALSE(table->horizontalHeader()->sectionsClickable());
    EXPECT_EQ(table->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(table->rowCount(), 0);  // nothing hands entries in
  }
  EXPECT_EQ(dialog.allTable()->objectName(), QStringLiteral("tableWidget"));
  EXPECT_EQ(dialog.watchTable()->objectName(), QStringLiteral("tableWidget2"));
  // Layouts find it by class name, with the groups' constructor.
  const QMetaObject* meta = CDialogOpener::find("Orvex::CLineCodeDlg");
  // Comparing addresses is enough, since a class has a single static meta-object.
  ASSERT_EQ(meta, &CLineCodeDlg::staticMetaObject);
  bool invokable = false;
  // Qt lists only constructors marked Q_INVOKABLE here. The one looked for takes the two groups
  // and a parent but no context, unlike the one the tests call.
  for (int i = 0; i < meta->constructorCount(); ++i)
    invokable |= meta->constructor(i).parameterTypes() ==
                 QList<QByteArray>({"QByteArray", "QByteArray", "QWidget*"});
  EXPECT_TRUE(invokable);
}

TEST_F(KLineLineList, RowsNumberedPerStockWithPeriodAndCandleTexts) {
  CLineCodeDlg dialog(*context, "screen1", "msg1", nullptr);
  // The first part of a number is the stock's rank by first appearance, the second counts its
  // entries. The last entry returns to 600000 after 600036 and so continues as 1-4. Period 13 has
  // no text, candle 0 has none either, and the low digits of 5000123 change neither.
  dialog.setCodeList({entry(1, "600000", 4020000), entry(1, "600000", 4010000), entry(1, "600000", 13000000),
                      entry(1, "600036", 5000123), entry(1, "600000", 12010000)});
  QTableWidget* all = dialog.allTable();
  ASSERT_EQ(all->rowCount(), 5);
  EXPECT_EQ(column(all, 0), QStringList({"1-1", "1-2", "1-3", "2-1", "1-4"}));
  EXPECT_EQ(column(all, 1), QStringList({"600000", "600000", "600000", "600036", "600000"}));
  const QString a = nameOf("600000"), b = nameOf("600036");
  ASSERT_FALSE(a.isEmpty());
  ASSERT_NE(a, b);
  EXPECT_EQ(column(all, 2), QStringList({a, a, a, b, a}));
  EXPECT_EQ(column(all, 3), QStringList({"4020000", "4010000", "13000000", "5000123", "12010000"}));
  const QString day = context->config().getPeriodString(PERIOD_DAY);
  const QString week = context->config().getPeriodString(PERIOD_WEEK);
  const QString min120 = context->config().getPeriodString(PERIOD_MIN120);
  // Guards the comparison below: with an empty or repeated period text, a wrong row could still
  // match.
  ASSERT_FALSE(day.isEmpty());
  ASSERT_NE(day, week);
  EXPECT_EQ(column(all, 4), QStringList({day, day, "", week, min120}));
  EXPECT_EQ(column(all, 5), QStringList({"阴线", "阳线", "", "", "阳线"}));
  // Nothing in the watch list: the second tab stays empty.
  EXPECT_EQ(dialog.watchTable()->rowCount(), 0);
  // A new list replaces the rows.
  dialog.setCodeList({entry(1, "600036", 1000000)});
  EXPECT_EQ(column(all, 0), QStringList({"1-1"}));
  EXPECT_EQ(column(all, 4), QStringList({context->config().getPeriodString(PERIOD_MIN15)}));
}

TEST_F(KLineLineList, WatchTabNumbersAfreshAndAppliesTheStoredIndex) {
  const tagCodeWithMultiNames b = stockOf(1, "600036");
  // Added before setCodeList(), so that the second table has rows to show.
  ASSERT_TRUE(context->quoteLink().AddZXG(&b, 1, -1));
  CLineCodeDlg dialog(*context, "screen7", "msg7", nullptr);
  dialog.setCodeList({entry(1, "600000", 4020000), entry(1, "600036", 5010000), entry(1, "600000", 4010000),
                      entry(1, "600036", 6020000)});
  QTableWidget* watch = dialog.watchTable();
  ASSERT_EQ(watch->rowCount(), 2);
  EXPECT_EQ(column(watch, 0), QStringList({"1-1", "1-2"}));
  EXPECT_EQ(column(watch, 1), QStringList({"600036", "600036"}));
  EXPECT_EQ(column(watch, 5), QStringList({"阳线", "阴线"}));
  // The first cell keeps the entry's index in the full list under Qt::UserRole. Rows 0 and 1 here
  // are entries 1 and 3, so the row number alone would pick the wrong entry.
  EXPECT_EQ(watch->item(0, 0)->data(Qt::UserRole).toInt(), 1);
  EXPECT_EQ(watch->item(1, 0)->data(Qt::UserRole).toInt(), 3);
  EXPECT_EQ(column(dialog.allTable(), 0), QStringList({"1-1", "2-1", "1-2", "2-2"}));

  orvex::testing::BusObserver observer(context->RouterName());
  // Subscribing and settling come before the click, because a message sent before the subscription
  // takes hold would be missed.
  ASSERT_TRUE(observer.endpoint().subscribe("screen7", "SwitchView"));
  orvex::testing::settle(100);
  // Row 1 of the watch tab is entry 3 (period 6), not entry 1.
  emit watch->cellDoubleClicked(1, 2);
  ASSERT_TRUE(observer.waitForCount(1));
  const QJsonObject got = QJsonDocument::fromJson(observer.messages().first().msg).object();
  EXPECT_EQ(got.value("param2").toInt(), 6);
  EXPECT_EQ(got.value("type").toInt(), 2);
}

TEST_F(KLineLineList, DoubleClickLeavesExactlyTheHandedInLinesAndSwitchesView) {
  // A reference to the configuration's own vector, so changes made through the dialog are visible
  // here without fetching it again.
  QVector<DRAWLINE>& live = context->config().getAllDrawLineData();
  live.clear();
  // Kept as separate copies, because the originals shift position in the vector once lines are
  // removed.
  const DRAWLINE otherStock = drawn(1, "600036", PERIOD_DAY, 1, 30);
  const DRAWLINE otherMarket = drawn(0, "600000", PERIOD_DAY, 1, 31);
  live << drawn(1, "600000", PERIOD_DAY, 1, 10) << otherStock << drawn(1, "600000", PERIOD_WEEK, 2, 11)
       << otherMarket << drawn(1, "600000", PERIOD_MIN5, 3, 12);
  CLineCodeDlg dialog(*context, "screen3", "msg3", nullptr);
  dialog.setCodeList({entry(1, "600036", 4010000), entry(1, "600000", 5020000)});
  DRAWLINEEX fan = handed(1, "600000", PERIOD_DAY, 25);
  DRAWLINEEX plain = handed(1, "600000", PERIOD_WEEK, 1);
  DRAWLINEEX wrongKey = handed(1, "600000", PERIOD_DAY, 1);
  // Market and code still match but the key doesn't, so this line must not be added: the key
  // decides which stock a handed-in line belongs to.
  wrongKey.key += 1;
  dialog.setDrawLine({fan, handed(1, "600036", PERIOD_DAY, 1), plain, wrongKey});

  orvex::testing::BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("screen3", "SwitchView"));
  orvex::testing::settle(100);
  // Row 1 of the full table is entry 1, 600000 with info 5020000, hence param2 is 5 in the
  // message.
  emit dialog.allTable()->cellDoubleClicked(1, 0);
  ASSERT_TRUE(observer.waitForCount(1));
  const QJsonObject got = QJsonDocument::fromJson(observer.messages().first().msg).object();
  const QJsonObject wanted{
      {"type", 2},
      {"param1", 300},
      {"param2", 5},
      {"attrs", QJsonArray{QJsonObject{{"key", 6001}, {"value", BuildStock(stockOf(1, "600000"))}}}}};
  // Compares the whole object, so an additional or missing field fails as well. The stock travels
  // as attribute 6001, the same one that gives a chart its stock.
  EXPECT_EQ(got, wanted);

  // The other stock's and the other market's lines stay; the stock's three
  // lines of every period are gone; the two handed-in ones were added.
  ASSERT_EQ(live.size(), 4);
  EXPECT_EQ(live[0], otherStock);
  EXPECT_EQ(live[1], otherMarket);
  // This reference and the next point into the vector, so they must be used before ShowDrawline()
  // changes it again below.
  const DRAWLINE& a = live[2];
  EXPECT_STREQ(a.Code, "600000");
  EXPECT_EQ(a.SetCode, 1);
  EXPECT_STREQ(a.acCode, "MA2");
  EXPECT_EQ(a.nWay, 25);
  EXPECT_EQ(a.nPeriod, PERIOD_DAY);
  EXPECT_EQ(a.TimeS, 20240102);
  EXPECT_EQ(a.TimeE, 20240110);
  EXPECT_DOUBLE_EQ(a.fPriceS, 10.26);
  EXPECT_DOUBLE_EQ(a.fPriceE, 11.0);
  EXPECT_DOUBLE_EQ(a.fRatio, 0.33);
  EXPECT_EQ(a.color, 0xff00ffu);
  EXPECT_EQ(a.TimeR[9], 20240120);
  EXPECT_DOUBLE_EQ(a.fPriceR[9], 21.5);
  const DRAWLINE& b = live[3];
  EXPECT_EQ(b.nWay, 1);
  EXPECT_EQ(b.nPeriod, PERIOD_WEEK);
  // Only the point fan carries the further points.
  EXPECT_EQ(b.TimeR[0], 0);
  EXPECT_EQ(b.fPriceR[0], 0.0);

  // No handed-in lines for a stock: its lines are simply gone.
  dialog.setDrawLine({});
  // Entry 0 is 600036, whose single line goes, leaving three. The observer's count runs on from
  // the first message, hence the wait for 2.
  dialog.ShowDrawline(0);
  ASSERT_TRUE(observer.waitForCount(2));
  ASSERT_EQ(live.size(), 3);
  EXPECT_EQ(live[0], otherMarket);
}

TEST_F(KLineLineList, IndexesOutsideTheEntriesDoNothing) {
  QVector<DRAWLINE>& live = context->config().getAllDrawLineData();
  live.clear();
  live << drawn(1, "600000", PERIOD_DAY, 1, 10);
  CLineCodeDlg dialog(*context, "screen4", "msg4", nullptr);
  dialog.setCodeList({entry(1, "600000", 4010000)});
  orvex::testing::BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("screen4", "SwitchView"));
  orvex::testing::settle(100);
  // With one entry, index 1 is the first past the end, the closest miss above the range as -1 is
  // below it.
  for (int index : {-1, 1, 100})
    dialog.ShowDrawline(index);
  emit dialog.watchTable()->cellDoubleClicked(0, 0);  // the watch tab has no rows
  dialog.ParseCodeList("600000");
  // Gives a wrongly sent message time to arrive; without the pause a count of zero would prove
  // nothing.
  orvex::testing::settle(200);
  EXPECT_EQ(observer.count(), 0);
  EXPECT_EQ(live.size(), 1);
  EXPECT_EQ(dialog.allTable()->rowCount(), 1);
}

TEST_F(KLineLineList, Screenshot) {
  const tagCodeWithMultiNames b = stockOf(1, "600036");
  // Puts one stock in the watch list, so the first picture has a row to show.
  ASSERT_TRUE(context->quoteLink().AddZXG(&b, 1, -1));
  CLineCodeDlg dialog(*context, "screen1", "msg1", nullptr);
  dialog.setCodeList({entry(1, "600000", 4020000), entry(1, "600000", 4010000), entry(1, "600000", 13000000),
                      entry(1, "600036", 5010000), entry(1, "600000", 7020000)});
  dialog.show();
  // Saving an image doesn't create missing directories, so the path is made first. The pictures
  // aren't compared with anything; only a failed save fails the test.
  QDir().mkpath(SCREENSHOT_DIR);
  EXPECT_TRUE(dialog.grab().save(QStringLiteral(SCREENSHOT_DIR "/kline_line_list_watch.png")));
  dialog.tabs()->setCurrentIndex(0);
  EXPECT_TRUE(dialog.grab().save(QStringLiteral(SCREENSHOT_DIR "/kline_line_list_all.png")));
}

}  // namespace
}  // namespace klinetest
