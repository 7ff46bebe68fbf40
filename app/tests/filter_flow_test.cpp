// The filter panel in the running program, in both shipped skins:
// "策略" > "条件过滤" shows the panel above a quote list, "设置" >
// "添加行情条件" > "涨幅" adds a range, 0 to 10 typed into it, "过滤" asks
// to download (a fresh home has no history), No refreshes the A shares'
// snapshots only, and the list below shows the stocks that pass.
#include <QRegularExpression>

#include "testing/host_flow.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::VirtualDesktop;

namespace {

constexpr int kStrategyMenuX = 486;  // 策略, before 帮助
constexpr int kFilterEntryX = 541;   // 条件过滤, the sixth entry of its bar, after 智能选股
// The strip at the top of the view (the view starts 70 pixels down): 设置,
// 过滤, the status field, then the range's lower and upper edits.
constexpr int kStripY = 70 + 17;
constexpr int kSettingX = 34;
constexpr int kFilterX = 96;
constexpr int kLowerX = 285;

}  // namespace

class FilterFlow : public HostFlow, public ::testing::WithParamInterface<const char*> {
 protected:
  // The served A shares (Shanghai 60xxxx and 68xxxx, Shenzhen 00xxxx and
  // 30xxxx) whose rise today is between 0 and 10 percent.
  int risingAShares() const {
    int n = 0;
    for (const orvex::testing::MarketStock& s : market().stocks) {
      const bool aShare = (s.setcode == 1 && (s.code.startsWith("60") || s.code.startsWith("68"))) ||
                          (s.setcode == 0 && (s.code.startsWith("00") || s.code.startsWith("30")));
      if (!aShare || s.lastClose <= 0)
        continue;
      const double rise = double(market().nowPrice(s) - s.lastClose) * 100.0 / double(s.lastClose);
      n += rise >= 0 && rise <= 10;
    }
    return n;
  }
  QString shot(const char* name) const { return QStringLiteral("e2e_filter_%1_%2").arg(QLatin1String(name), GetParam()); }
};

TEST_P(FilterFlow, ARiseRangeFiltersTheASharesIntoTheListBelow) {
  const QString skin = QString::fromLatin1(GetParam());
  keepMarketStill();  // the stocks that pass are counted on market()
  ASSERT_NO_FATAL_FAILURE(chooseSkin(skin));
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));

  ASSERT_TRUE(openTopMenu(frame, kStrategyMenuX));
  desktop.saveScreenshot(shot("menu"), frame.geometry);
  int mark = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(frame, kFilterEntryX, 55)));
  ASSERT_TRUE(host.waitForLog(switchLine(44, 0), kReactMs, mark)) << qPrintable(host.log().mid(mark));
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  desktop.saveScreenshot(shot("view"), frame.geometry);

  // 设置 opens the menu below the button; the keys walk to 添加行情条件 and
  // its thirteenth entry, 涨幅.
  ASSERT_TRUE(desktop.click(fromLeft(frame, kSettingX, kStripY)));
  const auto menu = desktop.waitForNewWindow({frame.id}, kReactMs);
  ASSERT_TRUE(menu) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(menu->geometry, 300, kReactMs);
  ASSERT_TRUE(desktop.key(QStringLiteral("Down Down Right")));
  orvex::testing::settle(300);
  desktop.saveScreenshot(shot("conditions"), frame.geometry);
  for (int i = 0; i < 12; ++i)
    ASSERT_TRUE(desktop.key(QStringLiteral("Down")));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(menu->id, kReactMs));
  orvex::testing::settle(500);

  // 0 <= 涨幅(%) <= 10: the lower edit, then Tab to the upper one.
  ASSERT_TRUE(desktop.click(fromLeft(frame, kLowerX, kStripY)));
  ASSERT_TRUE(desktop.type(QStringLiteral("0")));
  ASSERT_TRUE(desktop.key(QStringLiteral("Tab")));
  ASSERT_TRUE(desktop.type(QStringLiteral("10")));
  orvex::testing::settle(300);
  desktop.saveScreenshot(shot("range"), frame.geometry);

  mark = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(frame, kFilterX, kStripY)));
  // 本周期的本地数据不全，是否下载数据?: No (the box's second button).
  const auto box = desktop.waitForNewWindow({frame.id}, kReactMs);
  ASSERT_TRUE(box) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(box->geometry, 500, kReactMs);
  desktop.saveScreenshot(shot("question"), box->geometry);
  ASSERT_TRUE(clickBoxButton(*box, 1));  // 否
  ASSERT_TRUE(host.waitForLog(QStringLiteral("filter finished:"), 120000, mark)) << qPrintable(host.log().mid(mark));
  const QString done = host.log().mid(mark);
  EXPECT_TRUE(done.contains(QRegularExpression(QStringLiteral("download started:stocks=\\d+,day=0,snapshot=1"))))
      << "No refreshes the snapshots only: " << qPrintable(done);
  const QRegularExpressionMatch counts =
      QRegularExpression(QStringLiteral("filter finished:candidates=(\\d+),passed=(\\d+)")).match(done);
  ASSERT_TRUE(counts.hasMatch()) << qPrintable(done);
  EXPECT_EQ(counts.captured(2).toInt(), risingAShares()) << qPrintable(done);
  EXPECT_GT(counts.captured(2).toInt(), 0);
  EXPECT_LT(counts.captured(2).toInt(), counts.captured(1).toInt());
  orvex::testing::settle(1500);
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(shot("result"), frame.geometry).isEmpty());

  EXPECT_TRUE(quitThroughQuestion(frame));
  EXPECT_TRUE(host.waitForExit(kStartMs));
  EXPECT_EQ(host.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Skins, FilterFlow, ::testing::Values("dark", "light"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
