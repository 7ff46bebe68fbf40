// The frame's frameless dialogs under openbox, as a user moves them: a
// small drag of the caption moves each by exactly the pointer's way, and
// the pop-ups they open stand at their controls, wherever the dialog is.
#include <QImage>

#include <optional>

#include "testing/desktop_gestures.h"
#include "testing/host_flow.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::VirtualDesktop;

namespace {

// Used both for the drag and for the expected place, so the two cannot drift apart. Both parts are
// non-zero, so a dialog that follows the pointer along one axis only fails the check: from 300,200
// it has to arrive at 370,245.
const QPoint kDrag(70, 45);

// Rectangles in failure messages, as "370,245 600x400".
QString text(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A Window holds the geometry it had when it was found. After a drag the test therefore goes on
// with the rectangle that dragged() returns, and uses the Window for its id alone.
class DialogDragFlow : public HostFlow {
 protected:
  // The dialog's caption dragged by kDrag from `grip` (dialog coordinates);
  // the dialog where it is then, or nothing.
  std::optional<QRect> dragged(const VirtualDesktop::Window& dialog, QPoint grip, const QString& shot) const {
    const QPoint from = dialog.geometry.topLeft() + grip;
    if (!orvex::testing::drag(desktop, from, from + kDrag)) return std::nullopt;
    std::optional<QRect> now;
    // The result of the wait is dropped on purpose: at a time-out `now` still holds the last place
    // read, so the caller can compare it again and print where the dialog stopped. It is empty if
    // the window could not be found at the last poll.
    orvex::testing::waitUntil(
        [&] {
          now = orvex::testing::windowGeometry(desktop, dialog.id);
          return now && now->topLeft() == dialog.geometry.topLeft() + kDrag;
        },
        kReactMs, 100);
    if (now) {
      desktop.waitForStill(*now, 300, kReactMs);
      desktop.saveScreenshot(shot, now->adjusted(-40, -40, 40, 40));
    }
    return now;
  }
  // What a click at `at` (dialog coordinates) opens: a pop-up or a dialog.
  std::optional<QRect> opened(const QRect& dialog, QPoint at, QSize minimum, const QString& shot) const {
    // Listed before the click; a pop-up that opened before the list was taken would count as known
    // and never be reported.
    const QList<unsigned long> known = orvex::testing::shownWindows(desktop);
    if (!desktop.click(dialog.topLeft() + at)) return std::nullopt;
    const std::optional<QRect> popup = orvex::testing::waitForPopup(desktop, known, minimum, kReactMs);
    if (popup) {
      desktop.waitForStill(*popup, 300, kReactMs);
      desktop.saveScreenshot(shot, popup->united(dialog).adjusted(-10, -10, 10, 10));
    }
    return popup;
  }
  // Escape, until the window is gone.
  bool closed(unsigned long id) const {
    // Escape is sent once, and a pop-up still open could take it in the dialog's stead. The test
    // closes pop-ups with anEscape of their own first.
    return desktop.key(QStringLiteral("Escape")) && desktop.waitForWindowGone(id, kReactMs);
  }
};

}  // namespace

// Each dialog goes through the same round: open it, wait until it is still, drag it, compare its
// place, close it before the next one opens. All but the last also open something from their new
// place, with click points counted from `place`.
TEST_F(DialogDragFlow, DraggedDialogsFollowThePointerAndOpenTheirPopUpsAtTheirControls) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));

  // 数据下载: its category list under the combo, its stock chooser over it.
  ASSERT_TRUE(chooseInWizard(QStringLiteral(".933")));
  auto download = desktop.waitForWindow(QStringLiteral("^数据下载$"), kReactMs, QSize(600, 300));
  ASSERT_TRUE(download) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(download->geometry, 500, kReactMs);
  std::optional<QRect> place = dragged(*download, QPoint(300, 15), QStringLiteral("e2e_drag_download"));
  ASSERT_TRUE(place && place->topLeft() == download->geometry.topLeft() + kDrag)
      << "from " << qPrintable(text(download->geometry)) << " to " << qPrintable(place ? text(*place) : "gone");
  // The combo where it is after the drag. A list opened at the dialog's former place would lie 70
  // pixels too far left, well past the 8 allowed below.
  const QRect combo(place->topLeft() + QPoint(352, 42), QSize(220, 26));
  std::optional<QRect> list = opened(*place, QPoint(460, 55), QSize(100, 40), QStringLiteral("e2e_drag_download_list"));
  ASSERT_TRUE(list) << "no category list";
  EXPECT_LE(std::abs(list->left() - combo.left()), 8) << qPrintable(text(*list)) << " for " << qPrintable(text(combo));
  // The band runs from 4 pixels above the combo to 40 below it, dialog rows 38 to 107. The list
  // only has to touch it, so its length does not matter.
  EXPECT_TRUE(list->intersects(combo.adjusted(0, -4, 0, 40))) << qPrintable(text(*list));
  // 自定义, the last category, opens the stock chooser "选择品种" over the
  // dialog.
  const QList<unsigned long> beforeChooser = orvex::testing::shownWindows(desktop);
  // The keys go to the list still open. It was on screen when beforeChooser was taken, so it
  // cannot be mistaken for the chooser.
  ASSERT_TRUE(desktop.key(QStringLiteral("Down Down Down Down Down Down Return")));
  std::optional<QRect> chooser = orvex::testing::waitForPopup(desktop, beforeChooser, QSize(300, 200), kReactMs);
  ASSERT_TRUE(chooser) << "no 选择品种";
  desktop.waitForStill(*chooser, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_drag_download_chooser"), chooser->united(*place).adjusted(-10, -10, 10, 10));
  // Only the centre has to lie inside, so a chooser larger than the dialog passes too.
  EXPECT_TRUE(place->contains(chooser->center()))
      << "选择品种 at " << qPrintable(text(*chooser)) << " for " << qPrintable(text(*place));
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  orvex::testing::settle(300);
  ASSERT_TRUE(closed(download->id));

  // 阶段统计: the start date's calendar under the date.
  ASSERT_TRUE(chooseInWizard(QStringLiteral(".935")));
  auto stage = desktop.waitForWindow(QStringLiteral("^阶段统计$"), kReactMs, QSize(500, 300));
  ASSERT_TRUE(stage) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(stage->geometry, 500, kReactMs);
  place = dragged(*stage, QPoint(300, 15), QStringLiteral("e2e_drag_stage"));
  ASSERT_TRUE(place && place->topLeft() == stage->geometry.topLeft() + kDrag)
      << "from " << qPrintable(text(stage->geometry)) << " to " << qPrintable(place ? text(*place) : "gone");
  std::optional<QRect> calendar = opened(*place, QPoint(350, 66), QSize(150, 120), QStringLiteral("e2e_drag_stage_calendar"));
  ASSERT_TRUE(calendar) << "no calendar";
  EXPECT_TRUE(place->contains(calendar->topLeft())) << qPrintable(text(*calendar)) << " for " << qPrintable(text(*place));
  // The click was at row 66, so the calendar may start at most 6 pixels above it.
  EXPECT_GE(calendar->top(), place->top() + 60) << "under the date";
  EXPECT_LE(calendar->bottom(), frame.geometry.bottom()) << "its last week on the screen";
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  orvex::testing::settle(300);
  ASSERT_TRUE(closed(stage->id));

  // 公式管理器: its 分组 dialog over it.
  ASSERT_TRUE(desktop.click(fromLeft(frame, 500, 400)));
  ASSERT_TRUE(desktop.key(QStringLiteral("ctrl+f")));
  auto manager = desktop.waitForWindow(QStringLiteral("^公式管理器$"), kReactMs);
  ASSERT_TRUE(manager) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(manager->geometry, 500, kReactMs);
  place = dragged(*manager, QPoint(200, 15), QStringLiteral("e2e_drag_manager"));
  ASSERT_TRUE(place && place->topLeft() == manager->geometry.topLeft() + kDrag)
      << "from " << qPrintable(text(manager->geometry)) << " to " << qPrintable(place ? text(*place) : "gone");
  std::optional<QRect> group = opened(*place, QPoint(335, 140), QSize(200, 80), QStringLiteral("e2e_drag_manager_group"));
  ASSERT_TRUE(group) << "no 分组";
  EXPECT_TRUE(place->contains(group->center())) << qPrintable(text(*group)) << " for " << qPrintable(text(*place));
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  orvex::testing::settle(300);
  // Counted from `place`: with the geometry from before the drag the click would miss the button
  // by 70 and 45 pixels.
  ASSERT_TRUE(desktop.click(place->topLeft() + QPoint(335, 437)));  // 退出
  ASSERT_TRUE(desktop.waitForWindowGone(manager->id, kReactMs));

  // 选股器 (策略 > 条件选股) moves by the drag too.
  ASSERT_TRUE(openTopMenu(frame, 486));
  ASSERT_TRUE(desktop.click(fromLeft(frame, 343, 55)));
  auto picker = desktop.waitForWindow(QStringLiteral("^选股器$"), kReactMs);
  ASSERT_TRUE(picker) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(picker->geometry, 500, kReactMs);
  place = dragged(*picker, QPoint(400, 15), QStringLiteral("e2e_drag_picker"));
  ASSERT_TRUE(place && place->topLeft() == picker->geometry.topLeft() + kDrag)
      << "from " << qPrintable(text(picker->geometry)) << " to " << qPrintable(place ? text(*place) : "gone");
  // Its 改变范围 opens the range dialog over it, every label apart.
  const QList<unsigned long> beforeRange = orvex::testing::shownWindows(desktop);
  std::optional<QRect> range = opened(*place, QPoint(215, 516), QSize(300, 250), QStringLiteral("e2e_drag_picker_range"));
  ASSERT_TRUE(range) << "no 改变范围";
  EXPECT_TRUE(place->contains(range->center())) << qPrintable(text(*range)) << " for " << qPrintable(text(*place));
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  // Compares the number of windows, not their ids; the tree clicks below need the range dialog out
  // of the way.
  EXPECT_TRUE(orvex::testing::waitUntil(
      [&] { return orvex::testing::shownWindows(desktop).size() <= beforeRange.size(); }, kReactMs, 50))
      << "改变范围 still open";
  // 指标选股 > 大势型 > its first indicator: the parameters in their group.
  const QRect parameters(place->topLeft() + QPoint(290, 49), QSize(191, 131));
  // Grabbed before anything in the tree is chosen, as the state the later change is measured
  // against.
  const QImage noParameters = desktop.grab(parameters);
  // Rows are taken as 20 pixels high from 79 down, so the three clicks hit the middles of the
  // first three, at 89, 109 and 129. The order matters: Right unfolds the clicked row, and only
  // then is its first child the next row down.
  ASSERT_TRUE(desktop.click(place->topLeft() + QPoint(80, 79 + 10)));
  ASSERT_TRUE(desktop.key(QStringLiteral("Right")));
  orvex::testing::settle(300);
  ASSERT_TRUE(desktop.click(place->topLeft() + QPoint(100, 79 + 30)));
  ASSERT_TRUE(desktop.key(QStringLiteral("Right")));
  orvex::testing::settle(300);
  ASSERT_TRUE(desktop.click(place->topLeft() + QPoint(130, 79 + 50)));
  EXPECT_TRUE(desktop.waitForChange(parameters, noParameters, kReactMs)) << "no parameters shown";
  desktop.waitForStill(*place, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_drag_picker_params"), *place);
  ASSERT_TRUE(closed(picker->id));

  // 批量操作: the list's row menu, its last entry "批量加入板块", 是 for
  // every stock of the list.
  ASSERT_TRUE(desktop.click(fromLeft(frame, 500, 400)));
  QList<unsigned long> known = desktop.windowIds();
  // Button 3 opens the row menu.
  ASSERT_TRUE(desktop.click(frame.geometry.topLeft() + QPoint(5, 100), 3));
  const auto menu = desktop.waitForNewWindow(known, kReactMs);
  ASSERT_TRUE(menu) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(menu->geometry, 300, kReactMs);
  // Taken again with the menu on screen, so that the next new window is the question.
  known = desktop.windowIds();
  // Measured from the menu's bottom edge, so the last entry is hit however many stand above it.
  ASSERT_TRUE(desktop.click(menu->geometry.bottomLeft() + QPoint(60, -15)));
  const auto question = desktop.waitForNewWindow(known, kReactMs);
  ASSERT_TRUE(question) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(question->geometry, 300, kReactMs);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  auto batch = desktop.waitForWindow(QStringLiteral("^批量操作$"), kReactMs);
  ASSERT_TRUE(batch) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(batch->geometry, 500, kReactMs);
  place = dragged(*batch, QPoint(150, 15), QStringLiteral("e2e_drag_batch"));
  // Not fatal, unlike the checks before: nothing below uses `place`, so the dialog is still closed
  // and the program still quits.
  EXPECT_TRUE(place && place->topLeft() == batch->geometry.topLeft() + kDrag)
      << "from " << qPrintable(text(batch->geometry)) << " to " << qPrintable(place ? text(*place) : "gone");
  ASSERT_TRUE(closed(batch->id));

  ASSERT_TRUE(quitThroughQuestion(frame));
  ASSERT_TRUE(host.waitForExit(kStartMs));
  // A crash while shutting down, after all these dialogs, fails the test here.
  EXPECT_EQ(host.exitCode(), 0);
}
