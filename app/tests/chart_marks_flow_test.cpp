// The chart trade marks in the running program, as make run gives it: the
// demo account logs in, the day K-line of 600036 shows, "显示" >
// "买卖点" marks the days on which the loopback gateway's account dealt
// in it, and a click on a mark lists that day's fills. Order marks: a
// cancel from the mark, a mark below the chart, the K-line reached with
// F5, and marks chosen before the login.
#include <QElapsedTimer>
#include <QImage>
#include <QMap>
#include <QSet>

#include <optional>

#include "testing/gateway_signon.h"
#include "testing/host_flow.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::SignOnNames;
using orvex::testing::VirtualDesktop;

namespace {

const QString kLoginTitle = QStringLiteral("^登录$");

class ChartMarksFlow : public HostFlow, public ::testing::WithParamInterface<const char*> {
 protected:
  // The marks are found where the chart changed: the market stands still.
  std::optional<VirtualDesktop::Window> startAsMakeRun() {
    keepMarketStill();
    if (!host.startLikeMakeRun()) return std::nullopt;
    const auto frame = desktop.waitForWindow(mainFrameTitle(), kStartMs, QSize(1024, 700));
    if (!frame) return std::nullopt;
    if (!orvex::testing::waitUntil([&] { return host.output().contains(QStringLiteral("links ready 2")); },
                                   kStartMs, 40))
      return std::nullopt;
    return frame;
  }

  static QRect tradeArea(const VirtualDesktop::Window& frame) {
    return QRect(frame.geometry.left(), frame.geometry.center().y(), frame.geometry.width(),
                 frame.geometry.height() / 2 - 40);
  }

  // F12, the demo fund account placed in its branch, the password; done
  // once the trade window changed the frame's lower half.
  void logIn(const VirtualDesktop::Window& frame) {
    const QImage before = desktop.waitForStill(tradeArea(frame), 500, kReactMs);
    ASSERT_TRUE(desktop.key(QStringLiteral("F12")));
    const auto login = desktop.waitForWindow(kLoginTitle, kReactMs);
    ASSERT_TRUE(login) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(4000));
    ASSERT_TRUE(desktop.waitForFocus(login->id, kReactMs)) << qPrintable(desktop.describeWindows());
    desktop.waitForStill(login->geometry, 500, kReactMs);
    ASSERT_TRUE(desktop.type(QString::fromLatin1(SignOnNames::kPlain)));
    ASSERT_TRUE(desktop.key(QStringLiteral("Tab")));
    desktop.waitForStill(login->geometry, 800, kReactMs);
    ASSERT_TRUE(desktop.type(QString::fromLatin1(SignOnNames::kPassword)));
    ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
    ASSERT_TRUE(desktop.waitForNoWindow(kLoginTitle, kStartMs))
        << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(4000));
    QElapsedTimer clock;
    clock.start();
    QImage after = desktop.waitForStill(tradeArea(frame), 1500, kStartMs);
    while (after == before && clock.elapsed() < kStartMs &&
           desktop.waitForChange(tradeArea(frame), before, int(kStartMs - clock.elapsed())))
      after = desktop.waitForStill(tradeArea(frame), 1500, kStartMs);
    ASSERT_NE(after, before) << "the trade window docks in the frame" << qPrintable(host.log().right(8000));
  }

  // 分析 > K线分析, then 600036 from the keyboard wizard; the period bar's
  // right arrow brings 日线 in beside "显示". The chart shows day bars
  // already (K线分析 keeps the period), and 日线 keeps them.
  void openDayChart(const VirtualDesktop::Window& frame) {
    ASSERT_TRUE(openTopMenu(frame, 396));
    int mark = host.log().size();
    ASSERT_TRUE(desktop.click(fromLeft(frame, 140, 55)));
    ASSERT_TRUE(host.waitForLog(switchLine(2, 300, QStringLiteral("0"), QStringLiteral("000001")), kReactMs, mark));
    desktop.waitForStill(frame.geometry, 500, kReactMs);
    mark = host.log().size();
    ASSERT_TRUE(chooseInWizard(QStringLiteral("600036")));
    ASSERT_TRUE(host.waitForLog(QStringLiteral("code=600036"), kReactMs, mark));
    desktop.waitForStill(frame.geometry, 500, kReactMs);
    ASSERT_TRUE(desktop.click(fromLeft(frame, 493, 78)));
    desktop.waitForStill(QRect(fromLeft(frame, 0, 60), QSize(900, 40)), 300, kReactMs);
    ASSERT_TRUE(desktop.click(fromLeft(frame, 425, 78)));  // 日线
    desktop.waitForStill(frame.geometry, 800, kReactMs);
  }

  // With the trade window docked: the quote side takes the keys, and 000001
  // from the wizard opens its intraday chart.
  void openIntradayAfterLogin(const VirtualDesktop::Window& frame) {
    ASSERT_TRUE(desktop.click(fromLeft(frame, 500, 300)));
    desktop.waitForStill(frame.geometry, 500, kReactMs);
    const int mark = host.log().size();
    ASSERT_TRUE(chooseInWizard(QStringLiteral("000001")));
    ASSERT_TRUE(host.waitForLog(switchLine(2, 0, QStringLiteral("0"), QStringLiteral("000001")), kReactMs, mark))
        << qPrintable(host.log().mid(mark));
    desktop.waitForStill(frame.geometry, 800, kReactMs);
  }

  // The icon of the order at 10:12 on the intraday chart: what changed in
  // its columns, between 09:30 and 10:30.
  static QRect orderIcon(const QImage& before, const QImage& now) {
    QRect icon;
    for (int x = 90; x < 230; ++x)
      for (int y = 0; y < now.height() && y < before.height(); ++y)
        if (now.pixel(x, y) != before.pixel(x, y)) icon |= QRect(x, y, 1, 1);
    return icon;
  }
  // The first query only has the trade module fetch the orders; the
  // object's refresh asks again ten seconds on. A change elsewhere (the
  // menu closing) comes first on a loaded machine.
  bool waitForOrderIcon(const QRect& chart, const QImage& before) const {
    return orvex::testing::waitUntil([&] { return !orderIcon(before, desktop.grab(chart)).isEmpty(); }, kReactMs, 200);
  }
};

}  // namespace

TEST_P(ChartMarksFlow, BuySellPointsMarkTheAccountsTradeDaysAndListTheirFills) {
  const QString skin = QString::fromLatin1(GetParam());
  ASSERT_NO_FATAL_FAILURE(chooseSkin(skin));
  const auto frame = startAsMakeRun();
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
  ASSERT_NO_FATAL_FAILURE(logIn(*frame));

  ASSERT_NO_FATAL_FAILURE(openDayChart(*frame));
  const QRect chart(fromLeft(*frame, 60, 100), QSize(860, 400));
  QImage before;
  desktop.saveScreenshot("e2e_marks_" + skin + "_day", frame->geometry);
  before = desktop.grab(chart);

  // "显示" > "买卖点", its first entry. The marks come with the answer of
  // the trade module's history walk (a request a month to the gateway),
  // after the menu has gone: only then is a change of the chart theirs.
  const QList<unsigned long> beforeMenu = desktop.windowIds();
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 541, 78)));
  const auto shown = desktop.waitForNewWindow(beforeMenu, kReactMs);
  ASSERT_TRUE(shown) << "no 显示 menu" << qPrintable(desktop.describeWindows());
  orvex::testing::settle(800);
  desktop.saveScreenshot("e2e_marks_" + skin + "_menu");
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 562, 104)));
  ASSERT_TRUE(desktop.waitForWindowGone(shown->id, kReactMs)) << qPrintable(desktop.describeWindows());
  // The repaint where the menu was comes first, and on a loaded machine
  // the uncovered spot may differ for a while: the marks are the columns
  // that changed beside the menu's.
  const QRect menuSpan = shown->geometry.translated(-chart.topLeft());
  const auto changedColumns = [&before, &menuSpan](const QImage& now) {
    int columns = 0;
    for (int x = 0; x < now.width() && x < before.width(); ++x) {
      if (x >= menuSpan.left() && x <= menuSpan.right()) continue;
      for (int y = 0; y < now.height() && y < before.height(); ++y)
        if (now.pixel(x, y) != before.pixel(x, y)) {
          ++columns;
          break;
        }
    }
    return columns;
  };
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return changedColumns(desktop.grab(chart)) >= 60; }, kStartMs, 200))
      << "no marks drawn";
  desktop.waitForStill(frame->geometry, 800, kReactMs);
  desktop.saveScreenshot("e2e_marks_" + skin + "_marked", frame->geometry);
  const QImage after = desktop.grab(chart);
  // The marks: the columns where the chart changed, with the lowest
  // changed pixel of each (an icon's foot stands on its bar's high).
  QMap<int, int> feet;
  QSet<QRgb> colours;
  for (int x = 0; x < after.width(); ++x)
    for (int y = 0; y < after.height(); ++y)
      if (after.pixel(x, y) != before.pixel(x, y)) {
        feet[x] = y;
        colours << (after.pixel(x, y) & 0xF0F0F0);
      }
  ASSERT_GE(feet.size(), 100) << "icons over the gateway's trade days of three months";
  // Buy, sell and both-sides icons differ in colour.
  EXPECT_GE(colours.size(), 3);

  // A click on a mark's foot lists that day's fills in a menu.
  QList<unsigned long> known = desktop.windowIds();
  std::optional<VirtualDesktop::Window> menu;
  QPoint at;
  const QList<int> xs = feet.keys();
  for (int k = 4; k < xs.size() && k < 64 && !menu; k += 3) {
    at = chart.topLeft() + QPoint(xs[k], feet.value(xs[k]));
    ASSERT_TRUE(desktop.click(at));
    menu = desktop.waitForNewWindow(known, 1500);
  }
  ASSERT_TRUE(menu) << "no fill list" << qPrintable(desktop.describeWindows());
  desktop.waitForStill(menu->geometry, 300, kReactMs);
  desktop.saveScreenshot("e2e_marks_" + skin + "_fills",
                         menu->geometry.united(QRect(at, QSize(1, 1))).adjusted(-60, -60, 60, 60));
  EXPECT_GE(menu->geometry.height(), 60) << "the day's three fills of the stock";
  // Dismissed with a click beside it, on the chart's empty lower part.
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 700, 880)));
  EXPECT_TRUE(desktop.waitForWindowGone(menu->id, kReactMs)) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(frame->geometry, 500, kReactMs);

  ASSERT_TRUE(quitThroughQuestion(*frame)) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(host.waitForExit(kStartMs)) << qPrintable(host.output().right(8000));
  EXPECT_EQ(host.exitCode(), 0);
  EXPECT_FALSE(host.output().contains(QStringLiteral("AddressSanitizer"))) << qPrintable(host.output().right(8000));
}

// The order marks on the intraday chart of SZ000001, where the gateway's
// account has an order pending: its icon, its details on a click, a
// declined cancel that sends nothing, a confirmed one that sends one
// 410413 for its number, and the gateway's answer in a box.
TEST_P(ChartMarksFlow, OrderMarksListThePendingOrderAndCancelItOnConfirmation) {
  const QString skin = QString::fromLatin1(GetParam());
  ASSERT_NO_FATAL_FAILURE(chooseSkin(skin));
  const auto frame = startAsMakeRun();
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
  ASSERT_NO_FATAL_FAILURE(logIn(*frame));
  ASSERT_NO_FATAL_FAILURE(openIntradayAfterLogin(*frame));
  desktop.saveScreenshot("e2e_order_marks_" + skin + "_intraday", frame->geometry);
  const QRect chart(fromLeft(*frame, 60, 100), QSize(860, 520));
  const QImage before = desktop.grab(chart);

  ASSERT_TRUE(desktop.click(fromLeft(*frame, 760, 78)));  // 显示
  orvex::testing::settle(800);
  desktop.saveScreenshot("e2e_order_marks_" + skin + "_menu");
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 785, 155)));  // 委托标记, the third entry
  ASSERT_TRUE(waitForOrderIcon(chart, before)) << "no order mark drawn";
  desktop.waitForStill(frame->geometry, 800, kReactMs);
  desktop.saveScreenshot("e2e_order_marks_" + skin + "_marked", frame->geometry);
  const QImage after = desktop.grab(chart);
  const QRect icon = orderIcon(before, after);
  ASSERT_FALSE(icon.isEmpty());
  EXPECT_LE(icon.width(), 40);
  const QPoint at = chart.topLeft() + icon.center();

  // A new window of any size (the menu of one entry is one line tall).
  const auto anyNewWindow = [&](const QList<unsigned long>& known) {
    std::optional<VirtualDesktop::Window> found;
    orvex::testing::waitUntil(
        [&] {
          for (const VirtualDesktop::Window& w : desktop.windows(QStringLiteral(".*")))
            if (!known.contains(w.id) && w.geometry.width() > 20 && w.geometry.height() > 10) found = w;
          return found.has_value();
        },
        kReactMs, 50);
    return found;
  };
  // Opens the order's menu and takes its one entry; the box asking to cancel.
  const auto askToCancel = [&](const QString& shot) -> std::optional<VirtualDesktop::Window> {
    QList<unsigned long> known = desktop.windowIds();
    if (!desktop.click(at)) return std::nullopt;
    const auto menu = anyNewWindow(known);
    if (!menu) return std::nullopt;
    desktop.waitForStill(menu->geometry, 300, kReactMs);
    desktop.saveScreenshot(shot + "_details", menu->geometry.adjusted(-80, -80, 80, 80));
    known << menu->id;
    if (!desktop.click(menu->geometry.center())) return std::nullopt;
    const auto box = desktop.waitForNewWindow(known, kReactMs);
    if (!box) return std::nullopt;
    desktop.waitForStill(box->geometry, 300, kReactMs);
    desktop.saveScreenshot(shot + "_question", box->geometry);
    return box;
  };
  const QString shot = "e2e_order_marks_" + skin;
  const auto declined = askToCancel(shot + "_decline");
  ASSERT_TRUE(declined) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  ASSERT_TRUE(desktop.waitForWindowGone(declined->id, kReactMs));
  orvex::testing::settle(1500);
  EXPECT_FALSE(host.output().contains(QStringLiteral("cancel order"))) << "declining sends no 410413";

  const auto confirmed = askToCancel(shot + "_confirm");
  ASSERT_TRUE(confirmed) << qPrintable(desktop.describeWindows());
  QList<unsigned long> known = desktop.windowIds();
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));  // 是, the default
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return host.output().contains(QStringLiteral("cancel order")); },
                                        kReactMs, 100));
  const auto alert = desktop.waitForNewWindow(known, kReactMs);
  ASSERT_TRUE(alert) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(alert->geometry, 300, kReactMs);
  desktop.saveScreenshot(shot + "_answer", alert->geometry);
  EXPECT_EQ(host.output().count(QStringLiteral("cancel order")), 1);
  EXPECT_TRUE(host.output().contains(QStringLiteral("cancel order 600002\n"))) << qPrintable(host.output().right(2000));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(alert->id, kReactMs));

  // The cancel's answer has the account's orders asked again, and the
  // mark follows them: the cancelled order has no icon, long before the
  // chart's own ten-second refresh.
  const int cancelled = host.output().indexOf(QStringLiteral("cancel order 600002"));
  ASSERT_TRUE(orvex::testing::waitUntil(
      [&] { return host.output().indexOf(QStringLiteral("ordinary today orders"), cancelled) > 0; }, kReactMs, 40))
      << "410510 asked again after the cancel" << qPrintable(host.output().mid(cancelled));
  // The icon as drawn before the cancel, against the spot now.
  const QRect iconArea = icon.translated(chart.topLeft());
  const QImage marked = after.copy(icon);
  const bool gone = orvex::testing::waitUntil([&] { return desktop.grab(iconArea) != marked; }, kReactMs, 100);
  desktop.waitForStill(frame->geometry, 800, kReactMs);
  desktop.saveScreenshot(shot + "_after_cancel", frame->geometry);
  ASSERT_TRUE(gone) << "the cancelled order's icon goes";
  // Nothing left to cancel there: a press on the spot opens no menu.
  const QList<unsigned long> shown = desktop.windowIds();
  ASSERT_TRUE(desktop.click(at));
  EXPECT_FALSE(desktop.waitForNewWindow(shown, 1500)) << qPrintable(desktop.describeWindows());

  ASSERT_TRUE(quitThroughQuestion(*frame)) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(host.waitForExit(kStartMs)) << qPrintable(host.output().right(8000));
  EXPECT_EQ(host.exitCode(), 0);
  EXPECT_FALSE(host.output().contains(QStringLiteral("AddressSanitizer"))) << qPrintable(host.output().right(8000));
}

// An order priced below what the intraday chart shows: its mark sits on
// the price pane's lower edge, not in the volume pane below it, and a
// press on it opens the order's menu as for any other mark.
TEST_P(ChartMarksFlow, AMarkBelowTheChartSitsAtItsEdgeAndAnswersAPress) {
  const QString skin = QString::fromLatin1(GetParam());
  ASSERT_NO_FATAL_FAILURE(chooseSkin(skin));
  host.setEnvironment(QStringLiteral("ORVEX_GATEWAY_ORDER_PRICE"), QStringLiteral("600002=10.50"));
  const auto frame = startAsMakeRun();
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
  ASSERT_NO_FATAL_FAILURE(logIn(*frame));
  ASSERT_NO_FATAL_FAILURE(openIntradayAfterLogin(*frame));
  const QRect chart(fromLeft(*frame, 60, 100), QSize(860, 360));
  const QImage before = desktop.grab(chart);
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 760, 78)));  // 显示
  orvex::testing::settle(800);
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 785, 155)));  // 委托标记
  ASSERT_TRUE(waitForOrderIcon(chart, before)) << "no order mark drawn";
  desktop.waitForStill(frame->geometry, 800, kReactMs);
  desktop.saveScreenshot("e2e_order_marks_" + skin + "_below", frame->geometry);
  const QRect icon = orderIcon(before, desktop.grab(chart));
  ASSERT_FALSE(icon.isEmpty()) << "the 10:12 order's icon";
  const QRect shown = icon.translated(chart.topLeft());
  // The price pane ends where the volume pane begins, 351 px down the frame.
  const int paneBottom = fromLeft(*frame, 0, 351).y();
  EXPECT_LE(shown.bottom(), paneBottom) << "inside the price pane: " << shown.top() << ".." << shown.bottom();
  EXPECT_GE(shown.top(), paneBottom - 40) << "at its lower edge: " << shown.top() << ".." << shown.bottom();

  const QList<unsigned long> known = desktop.windowIds();
  ASSERT_TRUE(desktop.click(shown.center()));
  std::optional<VirtualDesktop::Window> menu;
  orvex::testing::waitUntil(
      [&] {
        for (const VirtualDesktop::Window& w : desktop.windows(QStringLiteral(".*")))
          if (!known.contains(w.id) && w.geometry.width() > 20 && w.geometry.height() > 10) menu = w;
        return menu.has_value();
      },
      kReactMs, 50);
  ASSERT_TRUE(menu) << "the order's menu" << qPrintable(desktop.describeWindows());
  desktop.waitForStill(menu->geometry, 300, kReactMs);
  desktop.saveScreenshot("e2e_order_marks_" + skin + "_below_menu", menu->geometry.adjusted(-80, -80, 80, 80));
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 760, 200)));
  ASSERT_TRUE(desktop.waitForWindowGone(menu->id, kReactMs)) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(quitThroughQuestion(*frame)) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(host.waitForExit(kStartMs)) << qPrintable(host.output().right(8000));
  EXPECT_EQ(host.exitCode(), 0);
}

// The K-line reached from the intraday chart with F5 offers the chart
// marks as the one opened from the menu does: its "显示" menu opens.
TEST_P(ChartMarksFlow, TheKLineReachedWithF5OffersTheMarksMenu) {
  const QString skin = QString::fromLatin1(GetParam());
  ASSERT_NO_FATAL_FAILURE(chooseSkin(skin));
  const auto frame = startAsMakeRun();
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
  ASSERT_NO_FATAL_FAILURE(logIn(*frame));
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 500, 300)));
  desktop.waitForStill(frame->geometry, 500, kReactMs);
  int mark = host.log().size();
  ASSERT_TRUE(chooseInWizard(QStringLiteral("600036")));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("code=600036"), kReactMs, mark)) << qPrintable(host.log().mid(mark));
  desktop.waitForStill(frame->geometry, 800, kReactMs);
  const QRect chart(fromLeft(*frame, 60, 100), QSize(860, 400));
  const QImage intraday = desktop.grab(chart);
  ASSERT_TRUE(desktop.key(QStringLiteral("F5")));
  ASSERT_TRUE(desktop.waitForChange(chart, intraday, kReactMs)) << "the K-line replaces the intraday chart";
  desktop.waitForStill(frame->geometry, 800, kReactMs);
  // The period bar's right arrow, then "显示", as on the menu's K-line.
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 493, 78)));
  desktop.waitForStill(QRect(fromLeft(*frame, 0, 60), QSize(900, 40)), 300, kReactMs);
  desktop.saveScreenshot("e2e_marks_" + skin + "_f5_kline", frame->geometry);
  const QList<unsigned long> known = desktop.windowIds();
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 541, 78)));
  const auto menu = desktop.waitForNewWindow(known, kReactMs);
  ASSERT_TRUE(menu) << "the \"显示\" menu" << qPrintable(desktop.describeWindows());
  desktop.waitForStill(menu->geometry, 300, kReactMs);
  desktop.saveScreenshot("e2e_marks_" + skin + "_f5_menu", menu->geometry.adjusted(-120, -60, 60, 60));
  EXPECT_GE(menu->geometry.height(), 60) << "买卖点, 持仓成本 and 委托标记";
  // A press beside the menu puts it away.
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 760, 200)));
  ASSERT_TRUE(desktop.waitForWindowGone(menu->id, kReactMs)) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(quitThroughQuestion(*frame)) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(host.waitForExit(kStartMs)) << qPrintable(host.output().right(8000));
  EXPECT_EQ(host.exitCode(), 0);
}

// Marks switched on before the login (as a restored menu does) fill once
// the account logs in, without the chart being touched.
TEST_P(ChartMarksFlow, MarksChosenBeforeTheLoginFillAfterIt) {
  const QString skin = QString::fromLatin1(GetParam());
  ASSERT_NO_FATAL_FAILURE(chooseSkin(skin));
  const auto frame = startAsMakeRun();
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
  ASSERT_NO_FATAL_FAILURE(openDayChart(*frame));
  const QRect chart(fromLeft(*frame, 60, 100), QSize(860, 400));
  // "显示" > "买卖点" with no account: nothing to mark yet.
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 541, 78)));
  orvex::testing::settle(800);
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 562, 104)));
  desktop.waitForStill(frame->geometry, 1500, kReactMs);
  desktop.saveScreenshot("e2e_marks_" + skin + "_before_login", frame->geometry);

  // The login: the trade window docks below; the marks come by themselves,
  // the chart untouched. Switched off, they go: the difference is them.
  const int login = host.log().size();
  ASSERT_NO_FATAL_FAILURE(logIn(*frame));
  EXPECT_TRUE(host.waitForLog(QStringLiteral("trade marks: chart queries asked again"), kStartMs, login))
      << "the queries of the charts made before the login" << qPrintable(host.log().mid(login).right(3000));
  desktop.waitForStill(chart, 1500, kStartMs);
  const QImage marked = desktop.grab(chart);
  desktop.saveScreenshot("e2e_marks_" + skin + "_after_login", frame->geometry);
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 541, 78)));
  orvex::testing::settle(800);
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 562, 104)));
  desktop.waitForStill(chart, 1500, kReactMs);
  const QImage off = desktop.grab(chart);
  desktop.saveScreenshot("e2e_marks_" + skin + "_switched_off", frame->geometry);
  QSet<int> columns;
  for (int x = 0; x < marked.width() && x < off.width(); ++x)
    for (int y = 0; y < marked.height() && y < off.height(); ++y)
      if (marked.pixel(x, y) != off.pixel(x, y)) columns << x;
  EXPECT_GE(columns.size(), 100) << "icons over the account's trade days of three months";
  ASSERT_TRUE(quitThroughQuestion(*frame)) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(host.waitForExit(kStartMs)) << qPrintable(host.output().right(8000));
  EXPECT_EQ(host.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Skins, ChartMarksFlow, ::testing::Values("dark", "light"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
