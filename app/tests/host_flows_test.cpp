// The program as a user meets it: host started on a desktop of its own
// against the loopback quote server, driven by real keys and clicks, and
// checked by what can be seen from outside: its windows, its log, the quote
// server's requests and the screen.
#include <QImage>
#include <QRegularExpression>
#include <QSet>

#include <csignal>

#include "testing/host_flow.h"
#include "testing/image_colours.h"
#include "testing/wait.h"

using orvex::testing::BareHostFlow;
using orvex::testing::colourCount;
using orvex::testing::HostFlow;
using orvex::testing::HostSession;
using orvex::testing::QuoteRequestFrame;
using orvex::testing::VirtualDesktop;

namespace {

constexpr qint16 kMarketRequest = 31;
constexpr qint16 kCodeListRequest = 1111;
constexpr qint16 kBlocksRequest = 1360;
constexpr qint16 kMinutesRequest = 1369;
const QString kWizard = QStringLiteral("^CKeyGuyDialog$");
// The quote link's TCP keep-alive notices a silent server within 7 s idle
// and 5 probes 1 s apart; a closed one at once.
constexpr int kKeepAliveMs = (7 + 5 * 1) * 1000;

int countOf(const QList<QuoteRequestFrame>& requests, qint16 type) {
  int n = 0;
  for (const QuoteRequestFrame& r : requests) n += r.type == type;
  return n;
}

// The status bar and its quote indicator at its right end.
QRect statusBar(const VirtualDesktop::Window& frame) {
  return QRect(frame.geometry.left(), frame.geometry.bottom() - 31, frame.geometry.width(), 32);
}
QRect quoteIndicator(const VirtualDesktop::Window& frame) {
  return QRect(frame.geometry.right() - 30, frame.geometry.bottom() - 24, 28, 20);
}
// The view area, where a click selects nothing that matters.
QPoint viewArea(const VirtualDesktop::Window& frame) { return frame.geometry.center(); }

// Typing a code over the quote list opens that stock's view: the wizard
// takes the keyboard, shows what was typed with the matching row selected,
// and Return opens the stock and gives the keyboard back to the frame.
void typeCodeOpensTheStock(const VirtualDesktop& desktop, const HostSession& host,
                           const VirtualDesktop::Window& frame, const QString& shot) {
  const int mark = host.log().size();
  ASSERT_TRUE(desktop.type(QStringLiteral("600000")));
  const auto wizard = desktop.waitForWindow(kWizard, HostFlow::kReactMs);
  ASSERT_TRUE(wizard) << qPrintable(desktop.describeWindows());
  EXPECT_TRUE(desktop.waitForFocus(wizard->id, HostFlow::kReactMs))
      << qPrintable(desktop.describeWindows());
  desktop.waitForStill(wizard->geometry, 500, HostFlow::kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(shot, wizard->geometry).isEmpty());
  desktop.saveScreenshot(shot + QStringLiteral("_screen"));

  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  EXPECT_TRUE(host.waitForLog(HostFlow::switchLine(2, 0, QStringLiteral("1"), QStringLiteral("600000")),
                              HostFlow::kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  EXPECT_TRUE(desktop.waitForNoWindow(kWizard, HostFlow::kReactMs));
  EXPECT_TRUE(desktop.waitForFocus(frame.id, HostFlow::kReactMs))
      << "the keyboard is back with the frame\n" << qPrintable(desktop.describeWindows());
}

}  // namespace

TEST_F(HostFlow, StartUpReachesTheConnectedMainFrame) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_FALSE(frame.geometry.isEmpty());
  EXPECT_EQ(frame.geometry.size(), desktop.size()) << "the frame opens maximised";
  // The start-up chain ran against the loopback market, up to the blocks.
  const QList<QuoteRequestFrame> requests = quoteServer()->requests();
  EXPECT_GE(countOf(requests, kMarketRequest), 1);
  EXPECT_GE(countOf(requests, kCodeListRequest), 1);
  EXPECT_GE(countOf(requests, kBlocksRequest), 1);
  // The default scheme's watch list is the first view.
  EXPECT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs)) << qPrintable(host.log());
  EXPECT_TRUE(host.log().contains(QStringLiteral("程序启动")));
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(QStringLiteral("e2e_main_frame")).isEmpty());
}

TEST_F(HostFlow, TypingACodeOpensThatStocksView) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  typeCodeOpensTheStock(desktop, host, frame, QStringLiteral("e2e_wizard_600000"));
}

// Nothing focuses the wizard's window here but the program itself.
TEST_F(BareHostFlow, TypingACodeOpensThatStocksViewWithoutAWindowManager) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  // No manager activates the frame either: the user clicks into it.
  ASSERT_TRUE(desktop.click(viewArea(frame)));
  ASSERT_TRUE(desktop.waitForFocus(frame.id, kReactMs)) << qPrintable(desktop.describeWindows());
  typeCodeOpensTheStock(desktop, host, frame, QStringLiteral("e2e_wizard_600000_bare"));
}

// The stock view opened by typing a code holds the intraday chart: it asks
// for the day's minutes and paints its price line.
TEST_F(HostFlow, AStockOpenedByItsCodePaintsItsIntradayChart) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  const int asked = countOf(quoteServer()->requests(), kMinutesRequest);
  typeCodeOpensTheStock(desktop, host, frame, QStringLiteral("e2e_wizard_600000_chart"));
  EXPECT_TRUE(orvex::testing::waitUntil(
      [&] { return countOf(quoteServer()->requests(), kMinutesRequest) > asked; }, kReactMs, 100));
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  const QString shot = desktop.saveScreenshot(QStringLiteral("e2e_intraday_600000"), frame.geometry);
  ASSERT_FALSE(shot.isEmpty());
  // The price line in either shipped skin's colour.
  const QImage image = QImage(shot).convertToFormat(QImage::Format_RGB32);
  int line = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y) & 0xffffff;
      line += c == 0xe8ecf4 || c == 0x2050a0;
    }
  EXPECT_GT(line, 60) << "no price line in " << qPrintable(shot);
}

// The full intraday chart has its two switch bars: "集合竞价" in the lower
// one asks the server for the call auction and opens the auction strip.
// The keyboard then drives the cross cursor from the first minute to the
// last one.
TEST_F(HostFlow, TheIntradayChartsSwitchBarsAndKeyboardCursor) {
  constexpr qint16 kAuctionRequest = 10029;
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  typeCodeOpensTheStock(desktop, host, frame, QStringLiteral("e2e_wizard_600000_bars"));
  // The price and volume areas of the chart, left of the quote panels.
  const QRect chart(fromLeft(frame, 70, 110), QSize(800, 800));
  desktop.waitForStill(chart, 500, kReactMs);
  const QImage plain = desktop.grab(chart);

  // The lower bar's first item, left in the row above the status bar.
  const int asked = countOf(quoteServer()->requests(), kAuctionRequest);
  ASSERT_TRUE(desktop.click(QPoint(frame.geometry.left() + 45, frame.geometry.bottom() - 45)));
  EXPECT_TRUE(orvex::testing::waitUntil(
      [&] { return countOf(quoteServer()->requests(), kAuctionRequest) > asked; }, kReactMs, 100))
      << "the auction switch asked nothing";
  EXPECT_TRUE(desktop.waitForChange(chart, plain, kReactMs)) << "no auction strip";
  const QImage auction = desktop.waitForStill(chart, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_intraday_bars"), frame.geometry);

  // Home puts the cursor on the first minute, End on the last one.
  ASSERT_TRUE(desktop.click(fromLeft(frame, 500, 600)));
  ASSERT_TRUE(desktop.key(QStringLiteral("Home")));
  EXPECT_TRUE(desktop.waitForChange(chart, auction, kReactMs)) << "no cursor after Home";
  const QImage first = desktop.waitForStill(chart, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_intraday_cursor_home"), frame.geometry);
  // The information box stands at the plot's left edge, 20 below the
  // chart's top: its rows on either skin's "PopInfoBg".
  const QRect boxRows(fromLeft(frame, 74, 118), QSize(170, 140));
  EXPECT_GT(pixelsOf(desktop.grab(boxRows), {0x1E2026, 0xF7F8FA}), boxRows.width() * boxRows.height() / 2)
      << "no information box at the plot's left edge";
  const QRect boxTime(fromLeft(frame, 74, 92), QSize(170, 22));
  const QImage homeTime = desktop.grab(boxTime);
  ASSERT_TRUE(desktop.key(QStringLiteral("End")));
  EXPECT_TRUE(desktop.waitForChange(chart, first, kReactMs)) << "the cursor stayed after End";
  EXPECT_TRUE(desktop.waitForChange(boxTime, homeTime, kReactMs)) << "the box kept its time after End";
  desktop.saveScreenshot(QStringLiteral("e2e_intraday_info_box_end"), frame.geometry);
  const QImage last = desktop.waitForStill(chart, 300, kReactMs);
  ASSERT_TRUE(desktop.key(QStringLiteral("Left")));
  EXPECT_TRUE(desktop.waitForChange(chart, last, kReactMs)) << "the cursor stayed after Left";
  desktop.waitForStill(chart, 300, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(QStringLiteral("e2e_intraday_cursor_end"), frame.geometry).isEmpty());
}

// Up and Down move the wizard's selection; Escape or a click elsewhere
// closes it and the keys go to the view again: F1, F2 and Escape switch
// views.
TEST_F(HostFlow, WizardKeysAndFunctionKeys) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));

  int mark = host.log().size();
  ASSERT_TRUE(desktop.type(QStringLiteral("600")));
  ASSERT_TRUE(desktop.waitForWindow(kWizard, kReactMs));
  ASSERT_TRUE(desktop.key(QStringLiteral("Down Down Up Return")));
  EXPECT_TRUE(host.waitForLog(switchLine(2, 0, QStringLiteral("1"), QStringLiteral("600028")),
                              kReactMs, mark))
      << "the second row of \"600\" " << qPrintable(host.log().mid(mark));
  ASSERT_TRUE(desktop.waitForNoWindow(kWizard, kReactMs));

  ASSERT_TRUE(desktop.type(QStringLiteral("6")));
  ASSERT_TRUE(desktop.waitForWindow(kWizard, kReactMs));
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  EXPECT_TRUE(desktop.waitForNoWindow(kWizard, kReactMs));
  EXPECT_TRUE(desktop.waitForFocus(frame.id, kReactMs)) << qPrintable(desktop.describeWindows());

  // A click elsewhere closes it too.
  ASSERT_TRUE(desktop.type(QStringLiteral("6")));
  const auto wizard = desktop.waitForWindow(kWizard, kReactMs);
  ASSERT_TRUE(wizard);
  ASSERT_TRUE(desktop.waitForFocus(wizard->id, kReactMs));
  ASSERT_TRUE(desktop.click(viewArea(frame)));
  EXPECT_TRUE(desktop.waitForNoWindow(kWizard, kReactMs));

  mark = host.log().size();
  ASSERT_TRUE(desktop.key(QStringLiteral("F1")));
  EXPECT_TRUE(host.waitForLog(switchLine(2, 502, QStringLiteral("1"), QStringLiteral("600028")),
                              kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  mark = host.log().size();
  ASSERT_TRUE(desktop.key(QStringLiteral("F2")));
  EXPECT_TRUE(host.waitForLog(switchLine(2, 503, QStringLiteral("1"), QStringLiteral("600028")),
                              kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  // Escape goes back along the views shown: F1's, then the first stock's,
  // then the watch list.
  for (const QString& line :
       {switchLine(2, 502, QStringLiteral("1"), QStringLiteral("600028")),
        switchLine(2, 0, QStringLiteral("1"), QStringLiteral("600028")), switchLine(1, 9002)}) {
    mark = host.log().size();
    ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
    EXPECT_TRUE(host.waitForLog(line, kReactMs, mark))
        << qPrintable(line) << "\n" << qPrintable(host.log().mid(mark));
  }
  EXPECT_TRUE(desktop.windows(kWizard).isEmpty()) << "Escape over a view opens no wizard";
}

// The navigation bars and the settings menu, by mouse.
TEST_F(HostFlow, MenusByMouse) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));

  int mark = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(frame, 122, 55)));  // 行情 > 沪深Ａ股
  EXPECT_TRUE(host.waitForLog(switchLine(1, 6), kReactMs, mark))
      << qPrintable(host.log().mid(mark));

  const QRect subBar(frame.geometry.left(), frame.geometry.top() + 41, 400, 28);
  const QImage quoteItems = desktop.grab(subBar);
  ASSERT_TRUE(desktop.click(fromLeft(frame, 396, 21)));  // 分析
  ASSERT_TRUE(desktop.waitForChange(subBar, quoteItems, kReactMs)) << "its own second bar";
  desktop.waitForStill(subBar, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_menu_analysis"), frame.geometry.adjusted(0, 0, 0, -900));
  mark = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(frame, 140, 55)));  // 分析 > K线分析
  // No stock was chosen yet: the view shows the first stock of the list.
  EXPECT_TRUE(host.waitForLog(switchLine(2, 300, QStringLiteral("0"), QStringLiteral("000001")),
                              kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  // The K-line chart comes up framed: most of the view is its inner
  // background (either shipped skin's), which no earlier view paints.
  const QRect chartArea = frame.geometry.adjusted(60, 80, -380, -60);
  const int area = chartArea.width() * chartArea.height();
  const bool framed = orvex::testing::waitUntil(
      [&] { return pixelsOf(desktop.grab(chartArea), {0x1D2027, 0xFCFCFD}) > area / 2; }, kReactMs, 250);
  desktop.saveScreenshot(QStringLiteral("e2e_kline_view"), chartArea);
  EXPECT_TRUE(framed) << "no K-line frame in the view";

  ASSERT_TRUE(desktop.click(fromRight(frame, 66, 19)));  // the settings button
  const QRect menuArea(fromRight(frame, 140, 30), QSize(140, 80));
  desktop.waitForStill(menuArea, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_menu_settings"), menuArea);
  ASSERT_TRUE(desktop.click(fromRight(frame, 60, 62)));  // 关于本系统
  const auto about = desktop.waitForWindow(QStringLiteral("^关于本系统$"), kReactMs);
  ASSERT_TRUE(about);
  desktop.waitForStill(about->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_about"), about->geometry);
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  EXPECT_TRUE(desktop.waitForNoWindow(QStringLiteral("^关于本系统$"), kReactMs));
}

// As make run gives it to a newcomer: the trade side links to the loopback
// gateway and market-data service; the close button asks, Yes ends the
// program with 0 and every peer of the script with it.
TEST_F(HostFlow, ClosingAsksAndMakeRunStopsThePeers) {
  ASSERT_TRUE(host.startLikeMakeRun());
  const auto frame = desktop.waitForWindow(mainFrameTitle(), kStartMs, QSize(1024, 700));
  ASSERT_TRUE(frame) << qPrintable(host.output());
  QList<pid_t> peers;
  for (const char* label : {"quote server", "trading gateway", "market-data service"}) {
    peers.append(peerPid(label));
    ASSERT_GT(peers.last(), 0) << label << qPrintable(host.output());
    ASSERT_EQ(::kill(peers.last(), 0), 0) << label;
  }
  EXPECT_TRUE(host.waitForLog(QStringLiteral("启动行情成功!"), kReactMs)) << qPrintable(host.log());
  EXPECT_TRUE(orvex::testing::waitUntil(
      [&] { return host.output().contains(QStringLiteral("links ready 2")); }, kStartMs, 40))
      << "the DIVEZ and RUZUR links: " << qPrintable(host.output());

  ASSERT_TRUE(quitThroughQuestion(*frame)) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(host.waitForExit(kStartMs)) << qPrintable(host.output());
  EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(host.exitCode(), 0) << qPrintable(host.output());
  for (const char* label : {"quote server", "trading gateway", "market-data service"})
    EXPECT_TRUE(host.output().contains(QStringLiteral("%1 stopped").arg(label))) << qPrintable(host.output());
  for (pid_t peer : peers) EXPECT_NE(::kill(peer, 0), 0) << "the peer " << peer << " still runs";
}

// The quote server goes away and comes back: the status bar shows the lost
// link within the keep-alive time and the link again after the
// reconnection, which asks for no code list whose stamp is unchanged.
TEST_F(HostFlow, QuoteServerDropsAndComesBack) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  const QRect indicator = quoteIndicator(frame);
  // Under load the frame can stay unpainted, one colour, for longer than a
  // still period: the reference is the painted indicator.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return colourCount(desktop.grab(indicator)) > 1; }, kReactMs, 100));
  const QImage connected = desktop.waitForStill(indicator, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_status_connected"), statusBar(frame));

  stopQuoteServer();
  ASSERT_TRUE(desktop.waitForChange(indicator, connected, kKeepAliveMs + 3000));
  desktop.waitForStill(indicator, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_status_disconnected"), statusBar(frame));

  restartQuoteServer();
  // The link cycle pauses 10 s after finding no server, then probes again.
  ASSERT_TRUE(desktop.waitForImage(indicator, connected, kReactMs)) << qPrintable(host.log());
  desktop.saveScreenshot(QStringLiteral("e2e_status_reconnected"), statusBar(frame));
  ASSERT_TRUE(orvex::testing::waitUntil(
      [&] { return countOf(quoteServer()->requests(), kMarketRequest) >= 1; }, kReactMs, 40));
  orvex::testing::settle(1000);
  EXPECT_EQ(countOf(quoteServer()->requests(), kCodeListRequest), 0)
      << "the code lists' stamps did not change";
}
