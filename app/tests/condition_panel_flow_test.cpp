// The condition stock-picking panel in the running program: "策略" >
// "智能选股" shows it above a quote list; 每股净资产 gets the range
// "5~10元" through the condition-choice dialog; "确定" with No to the
// download question refreshes the snapshots and, without local history,
// picks nothing; the question comes again (No marked nothing current),
// Yes brings the A shares' history, and the quote list below shows the
// picks.
#include <QRegularExpression>

#include "testing/host_flow.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::VirtualDesktop;

namespace {

constexpr int kStrategyMenuX = 486;  // 策略, before 帮助
constexpr int kEntryX = 438;         // 智能选股, after 条件选股
// The panel under the 70 px of caption and menu bars: its first tab's
// buttons (the second, 每股净资产), the OK strip's 确定 from the right.
const QPoint kNetAssets(155, 70 + 61);
constexpr int kOkFromRight = 91;
constexpr int kOkY = 70 + 142;
// In the 220 x 165 choice dialog: the range box and its 确定.
const QPoint kRangeBox(100, 92);
const QPoint kChoiceOk(137, 153);
const QString kChoice = QStringLiteral("^每股净资产的条件$");

}  // namespace

class ConditionPanelFlow : public HostFlow {
 protected:
  // The question box of the program (a new top-level window).
  std::optional<VirtualDesktop::Window> waitForBox(const QList<unsigned long>& known) {
    auto box = desktop.waitForNewWindow(known, kReactMs);
    if (box)
      desktop.waitForStill(box->geometry, 300, kReactMs);
    return box;
  }
  // "确定" of the panel, then the answer to the download question.
  void runAnswering(const VirtualDesktop::Window& frame, bool yes, const QString& shot) {
    ASSERT_TRUE(desktop.click(fromRight(frame, kOkFromRight, kOkY)));
    const auto box = waitForBox({frame.id});
    ASSERT_TRUE(box) << qPrintable(desktop.describeWindows());
    desktop.saveScreenshot(shot, box->geometry);
    // 是 and 否 side by side at the foot of the box.
    ASSERT_TRUE(clickBoxButton(*box, yes ? 0 : 1));
    ASSERT_TRUE(desktop.waitForWindowGone(box->id, kReactMs));
  }
  static QRegularExpressionMatch finished(const QString& log) {
    return QRegularExpression(QStringLiteral("condition panel picking finished:stocks=(\\d+),picked=(\\d+)"))
        .match(log);
  }
};

TEST_F(ConditionPanelFlow, ARangeChosenOnThePanelPicksIntoTheQuoteListBelow) {
  chooseSkin(QStringLiteral("dark"));
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  ASSERT_TRUE(openTopMenu(frame, kStrategyMenuX));
  desktop.saveScreenshot(QStringLiteral("e2e_condition_panel_menu"), frame.geometry);
  int mark = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(frame, kEntryX, 55)));
  ASSERT_TRUE(host.waitForLog(switchLine(90, 0), kReactMs, mark)) << qPrintable(host.log().mid(mark));
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_condition_panel_view"), frame.geometry);

  // The range through the condition-choice dialog.
  ASSERT_TRUE(desktop.click(fromLeft(frame, kNetAssets.x(), kNetAssets.y())));
  const auto choice = desktop.waitForWindow(kChoice, kReactMs);
  ASSERT_TRUE(choice) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(choice->geometry, 300, kReactMs);
  ASSERT_TRUE(desktop.click(choice->geometry.topLeft() + kRangeBox));
  orvex::testing::settle(300);
  ASSERT_TRUE(desktop.key(QStringLiteral("Down Down Return")));  // 5~10元
  orvex::testing::settle(300);
  desktop.saveScreenshot(QStringLiteral("e2e_condition_panel_choice"), choice->geometry);
  ASSERT_TRUE(desktop.click(choice->geometry.topLeft() + kChoiceOk));
  ASSERT_TRUE(desktop.waitForNoWindow(kChoice, kReactMs)) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(frame.geometry, 300, kReactMs);

  // The quote list below the panel, as it was before any pick.
  const QRect list(frame.geometry.x(), frame.geometry.y() + 70 + 300, frame.geometry.width(),
                   frame.geometry.height() - 70 - 300);
  const QImage empty = desktop.waitForStill(list, 300, kReactMs);

  // No: a snapshot refresh, then a run over no local history.
  mark = host.log().size();
  ASSERT_NO_FATAL_FAILURE(runAnswering(frame, false, QStringLiteral("e2e_condition_panel_question")));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("condition panel picking finished:"), 60000, mark))
      << qPrintable(host.log().mid(mark));
  QRegularExpressionMatch counts = finished(host.log().mid(mark));
  ASSERT_TRUE(counts.hasMatch());
  EXPECT_EQ(counts.captured(2).toInt(), 0);

  // Asked again; Yes downloads the history and the picks reach the list.
  mark = host.log().size();
  ASSERT_NO_FATAL_FAILURE(runAnswering(frame, true, QStringLiteral("e2e_condition_panel_question_again")));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("condition panel picking finished:"), 120000, mark))
      << qPrintable(host.log().mid(mark));
  counts = finished(host.log().mid(mark));
  ASSERT_TRUE(counts.hasMatch());
  EXPECT_GT(counts.captured(2).toInt(), 0);
  EXPECT_LT(counts.captured(2).toInt(), counts.captured(1).toInt());
  EXPECT_TRUE(desktop.waitForChange(list, empty, kReactMs)) << "the list shows the picks";
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(QStringLiteral("e2e_condition_panel_picks"), frame.geometry).isEmpty());

  EXPECT_TRUE(quitThroughQuestion(frame));
  EXPECT_TRUE(host.waitForExit(kStartMs));
  EXPECT_EQ(host.exitCode(), 0);
}
