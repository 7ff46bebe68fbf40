// The trade list of the running program: a stock typed over the quote list
// opens the stock view, whose trade list ("分笔" tab) loads the stock's last
// trades from the loopback market once the stock's snapshot arrives.
#include "testing/host_flow.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::VirtualDesktop;

TEST_F(HostFlow, AStocksViewShowsItsTradeList) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_FALSE(frame.geometry.isEmpty());
  ASSERT_TRUE(host.waitForLog(QStringLiteral("SwitchView:class=CLayoutView,type=1,param1=9002"), kReactMs));
  const int mark = host.log().size();
  ASSERT_TRUE(desktop.type(QStringLiteral("600000")));
  ASSERT_TRUE(desktop.waitForWindow(QStringLiteral("^CKeyGuyDialog$"), kReactMs))
      << qPrintable(desktop.describeWindows());
  orvex::testing::settle(300);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(host.waitForLog(
      QStringLiteral("SwitchView:class=CLayoutView,type=2,param1=0,setcode=1,code=600000"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  // The list's first page: the 40 trades before none held.
  const auto pages = [this] {
    int n = 0;
    for (const auto& r : quoteServer()->requests())
      n += r.type == 4069 && r.payload.mid(2, 6) == "600000" && r.payload.mid(34, 2) == QByteArray("\0\0", 2);
    return n;
  };
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return pages() >= 1; }, kReactMs, 100));
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(QStringLiteral("e2e_tick_list"), frame.geometry).isEmpty());
}
