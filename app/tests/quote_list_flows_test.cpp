// The quote list of the running program: the first view's list gets its
// rows from the loopback market and its first page answer selects the
// first row. A STAR-market stock typed over it opens the stock view, whose
// main quote board polls the stock's after-hours trades.
#include <QColor>
#include <QImage>

#include "testing/host_flow.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::VirtualDesktop;

namespace {

// The dark skin's "GRIDSELLINE", which fills the selected row's band.
const QColor kSelectedRow(0x2E, 0x33, 0x40);
// A place at the left end of the list's first row, from the frame's corner.
constexpr QPoint kFirstRow(5, 100);

}  // namespace

TEST_F(HostFlow, TheFirstViewsQuoteListSelectsItsFirstRow) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_FALSE(frame.geometry.isEmpty());
  ASSERT_TRUE(host.waitForLog(QStringLiteral("SwitchView:class=CLayoutView,type=1,param1=9002"), kReactMs))
      << qPrintable(host.log());
  const QRect probe(frame.geometry.topLeft() + kFirstRow, QSize(1, 1));
  QColor seen;
  const bool selected = orvex::testing::waitUntil(
      [&] {
        seen = desktop.grab(probe).pixelColor(0, 0);
        return seen == kSelectedRow;
      },
      kReactMs, 100);
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(QStringLiteral("e2e_quote_list"), frame.geometry).isEmpty());
  EXPECT_TRUE(selected) << "the first row is not selected: " << qPrintable(seen.name());
  // The rows came from the market: their snapshots were asked for.
  bool asked = false;
  for (const auto& r : quoteServer()->requests())
    asked = asked || r.type == 1728 || r.type == 1727 || r.type == 2015;
  EXPECT_TRUE(asked);
}

TEST_F(HostFlow, AStarStocksViewHasItsMainBoardPollTheAfterHoursTrades) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_FALSE(frame.geometry.isEmpty());
  ASSERT_TRUE(host.waitForLog(QStringLiteral("SwitchView:class=CLayoutView,type=1,param1=9002"), kReactMs));
  const int mark = host.log().size();
  ASSERT_TRUE(desktop.type(QStringLiteral("688001")));
  ASSERT_TRUE(desktop.waitForWindow(QStringLiteral("^CKeyGuyDialog$"), kReactMs))
      << qPrintable(desktop.describeWindows());
  orvex::testing::settle(300);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(host.waitForLog(
      QStringLiteral("SwitchView:class=CLayoutView,type=2,param1=0,setcode=1,code=688001"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  // Asked at once and again a second later, for the stock shown.
  const auto asks = [this] {
    int n = 0;
    for (const auto& r : quoteServer()->requests())
      n += r.type == 10032 && r.payload.mid(2, 6) == "688001";
    return n;
  };
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return asks() >= 2; }, kReactMs, 100));
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(QStringLiteral("e2e_quote_board_star"), frame.geometry).isEmpty());
}
