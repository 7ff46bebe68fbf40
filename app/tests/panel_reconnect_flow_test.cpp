// Panels after a lost quote server in the running program: the stock view
// of 600000 (intraday chart, trade list), then its chart switched to the
// K-line; the quote server stops and comes back on the same port with ten
// more minutes of trading. The K-line loads its bars and the trade list its
// page from the new server, though the markets did not change; the list's
// newest row is the new server's newest trade, and each stock's push
// subscription reaches the new server exactly once; the intraday chart,
// shown again, asks the new server for its minutes.
#include "testing/host_flow.h"
#include "testing/wait.h"

#include <QMap>
#include <QTime>

#include <cstring>

using orvex::testing::HostFlow;
using orvex::testing::QuoteRequestFrame;
using orvex::testing::VirtualDesktop;

namespace {

// Requests of `type` naming 600000: its code at byte `codeAt` of the
// payload (-1: any request of the type).
int asksFor(const orvex::testing::LoopbackQuoteServer& server, qint16 type, int codeAt) {
  int n = 0;
  for (const QuoteRequestFrame& r : server.requests())
    n += r.type == type && (codeAt < 0 || r.payload.mid(codeAt, 6) == "600000");
  return n;
}

// How often each key was subscribed with 134.
QMap<qint64, int> subscriptions(const orvex::testing::LoopbackQuoteServer& server) {
  QMap<qint64, int> out;
  for (const QuoteRequestFrame& r : server.requests()) {
    if (r.type != 134)
      continue;
    for (int at = 2; at + 8 <= r.payload.size(); at += 8) {
      qint64 key = 0;
      std::memcpy(&key, r.payload.constData() + at, 8);
      ++out[key];
    }
  }
  return out;
}

}  // namespace

TEST_F(HostFlow, PanelsLoadAgainFromAQuoteServerThatCameBack) {
  keepMarketStill();  // the newest trade of each server is checked
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_FALSE(frame.geometry.isEmpty());
  ASSERT_TRUE(host.waitForLog(QStringLiteral("SwitchView:class=CLayoutView,type=1,param1=9002"), kReactMs));

  // The stock view of 600000: intraday chart and trade list.
  int mark = host.log().size();
  ASSERT_TRUE(desktop.type(QStringLiteral("600000")));
  ASSERT_TRUE(desktop.waitForWindow(QStringLiteral("^CKeyGuyDialog$"), kReactMs));
  orvex::testing::settle(300);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(host.waitForLog(switchLine(2, 0, QStringLiteral("1"), QStringLiteral("600000")), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return asksFor(*quoteServer(), 1369, -1) >= 1; }, kReactMs, 100));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return asksFor(*quoteServer(), 4069, 2) >= 1; }, kReactMs, 100));
  desktop.waitForStill(frame.geometry, 500, kReactMs);

  // The K-line view beside it: 分析 > K线分析, then 600000 typed over it.
  const QRect subBar(frame.geometry.left(), frame.geometry.top() + 41, 400, 28);
  const QImage items = desktop.grab(subBar);
  ASSERT_TRUE(desktop.click(frame.geometry.topLeft() + QPoint(396, 21)));
  ASSERT_TRUE(desktop.waitForChange(subBar, items, kReactMs));
  desktop.waitForStill(subBar, 300, kReactMs);
  mark = host.log().size();
  ASSERT_TRUE(desktop.click(frame.geometry.topLeft() + QPoint(140, 55)));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("SwitchView:class=CLayoutView,type=2,param1=300,"), kReactMs, mark));
  if (!host.log().mid(mark).contains(QStringLiteral("code=600000"))) {
    mark = host.log().size();
    ASSERT_TRUE(desktop.type(QStringLiteral("600000")));
    ASSERT_TRUE(desktop.waitForWindow(QStringLiteral("^CKeyGuyDialog$"), kReactMs));
    orvex::testing::settle(300);
    ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
    ASSERT_TRUE(host.waitForLog(QStringLiteral("code=600000"), kReactMs, mark)) << qPrintable(host.log().mid(mark));
  }
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return asksFor(*quoteServer(), 1366, 2) >= 1; }, kReactMs, 100));
  desktop.waitForStill(frame.geometry, 500, kReactMs);

  // The server goes and comes back on the same port.
  mark = host.log().size();
  stopQuoteServer();
  ASSERT_TRUE(waitForQuoteLinkLost(mark)) << qPrintable(host.log().mid(mark));
  orvex::testing::settle(3000);  // several push-state steps without a link
  // Trading went on during the outage: the new server has ten more minutes.
  orvex::testing::QuoteMarket later = market();
  later.serverClock = later.serverClock.addSecs(10 * 60);
  const auto trades = later.dayTrades(*later.find(1, "600000"), later.tradingDate);
  ASSERT_FALSE(trades.isEmpty());
  const QString newest = QStringLiteral("trade list of 600000 loaded: newest trade %1")
                             .arg(QTime(0, 0).addSecs(trades.last().minute * 60 + trades.last().second).toString("HH:mm:ss"));
  ASSERT_FALSE(host.log().contains(newest)) << "the old server had no such trade";
  restartQuoteServer(later);
  const orvex::testing::LoopbackQuoteServer& fresh = *quoteServer();
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return asksFor(fresh, 1366, 2) >= 1; }, kStartMs, 100))
      << "the K-line's bars from the new server";
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return asksFor(fresh, 4069, 2) >= 1; }, kStartMs, 100))
      << "the trade list's page from the new server";
  EXPECT_TRUE(host.waitForLog(newest, kReactMs, mark)) << "the trade list's newest row is the server's newest trade\n"
                                                       << qPrintable(host.log().mid(mark));
  orvex::testing::settle(2000);
  const QMap<qint64, int> subscribed = subscriptions(fresh);
  EXPECT_FALSE(subscribed.isEmpty());
  for (auto it = subscribed.cbegin(); it != subscribed.cend(); ++it)
    EXPECT_EQ(it.value(), 1) << "key " << it.key();
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(QStringLiteral("e2e_reconnect_kline"), frame.geometry).isEmpty());

  // 分析 > 分时走势: the intraday chart shows the new server's day.
  mark = host.log().size();
  ASSERT_TRUE(desktop.click(frame.geometry.topLeft() + QPoint(47, 55)));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("SwitchView:class=CLayoutView,type=2,param1=501,"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return asksFor(fresh, 1369, -1) >= 1; }, kReactMs, 100))
      << "the intraday chart's minutes from the new server";
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(QStringLiteral("e2e_reconnect_intraday"), frame.geometry).isEmpty());
}
