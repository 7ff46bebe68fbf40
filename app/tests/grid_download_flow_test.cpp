// A formula column of the watch list added before the stock's day bars were
// on this computer: MA's first line needs five bars, so 600000's cell shows
// "--"; the data download (".933", 沪深A股) then brings the day bars and the
// cell fills in by itself, with the mean of the last five closes. The market
// stands still here: no quote change can compute the cell again, only the
// bars' arrival.
#include <QImage>
#include <QRegularExpression>

#include <optional>

#include "testing/host_flow.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::VirtualDesktop;

TEST_F(HostFlow, AFormulaColumnAddedBeforeTheDownloadFillsInAfterIt) {
  keepMarketStill();
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_FALSE(frame.geometry.isEmpty());
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  desktop.waitForStill(frame.geometry, 500, kReactMs);

  // 新增指标列 at the title of 总量: 均线型 > MA, its first line.
  const QRect grid(fromLeft(frame, 0, 70), QSize(frame.geometry.width(), 90));
  ASSERT_TRUE(desktop.click(fromLeft(frame, 596, 84), 3));
  const auto menu = desktop.waitForNewWindow({frame.id}, kReactMs);
  ASSERT_TRUE(menu) << "no column menu: " << qPrintable(desktop.describeWindows());
  desktop.waitForStill(menu->geometry, 300, kReactMs);
  ASSERT_TRUE(desktop.click(fromLeft(frame, 653, 101)));
  const auto chooser = open(QStringLiteral("^选择指标$"), QStringLiteral("e2e_download_column_chooser"));
  ASSERT_TRUE(chooser) << qPrintable(desktop.describeWindows());
  const QImage before = desktop.grab(grid);
  // Groups 20 pixels apart from the root at 50: 均线型 is the sixth; its
  // formulas by code below it: EXPMA, MA, MA2.
  ASSERT_TRUE(desktop.click(chooser->geometry.topLeft() + QPoint(39, 170)));
  desktop.waitForStill(chooser->geometry, 300, kReactMs);
  ASSERT_TRUE(desktop.click(chooser->geometry.topLeft() + QPoint(100, 210)));
  desktop.waitForStill(chooser->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_download_column_ma"), chooser->geometry);
  ASSERT_TRUE(desktop.click(chooser->geometry.topLeft() + QPoint(387, 415)));  // 确定
  ASSERT_TRUE(desktop.waitForNoWindow(QStringLiteral("^选择指标$"), kReactMs));
  ASSERT_TRUE(desktop.waitForChange(grid, before, kReactMs)) << "no new column";
  desktop.waitForStill(grid, 500, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(QStringLiteral("e2e_download_column_before"), frame.geometry).isEmpty());

  const QString pufa = QString::number(orvex::testing::QuoteMarket::stockKey(1, "600000"));
  const QRegularExpression cell(QStringLiteral("formula cell:column=\\d+,stock=%1,value=(-?[0-9.]+)").arg(pufa));
  orvex::testing::settle(3000);  // its workers have had their turn
  ASSERT_FALSE(cell.match(host.log()).hasMatch()) << "600000 has a value before its day bars came";

  const int mark = host.log().size();
  ASSERT_NO_FATAL_FAILURE(downloadAShares(frame));

  // MA5 of 600000 (no dividend, so no adjustment): today's last price and
  // the closes of the four days before.
  const orvex::testing::MarketStock* stock = market().find(1, "600000");
  ASSERT_NE(stock, nullptr);
  const QVector<orvex::testing::CodedBar> days = market().dayBars(*stock);
  double sum = market().nowPrice(*stock) / 1000.0;
  for (int i = 1; i < 5; ++i)
    sum += days[days.size() - i].close / 1000.0;
  const std::optional<double> shown = waitForFormulaCell(orvex::testing::QuoteMarket::stockKey(1, "600000"), mark);
  ASSERT_TRUE(shown) << "600000's cell got no value after the download: "
                     << qPrintable(host.log().mid(mark).right(3000));
  EXPECT_NEAR(*shown, sum / 5, 0.0005);
  desktop.waitForStill(grid, 500, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(QStringLiteral("e2e_download_column_after"), frame.geometry).isEmpty());

  ASSERT_TRUE(quitThroughQuestion(frame));
  ASSERT_TRUE(host.waitForExit(kStartMs));
  EXPECT_EQ(host.exitCode(), 0);
  EXPECT_FALSE(host.output().contains(QStringLiteral("AddressSanitizer"))) << qPrintable(host.output().right(8000));
}
