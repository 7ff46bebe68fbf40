// The quote list of the running program: the first view's list gets its
// rows from the loopback market and its first page answer selects the
// first row.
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
