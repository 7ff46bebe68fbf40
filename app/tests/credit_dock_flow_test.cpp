// The trade window floated out with 独立交易 and docked back with 融合交易,
// as a user does after make run: the credit tab's 买入 page keeps the look
// of its positions grid (持仓, right of the order form), pixel for pixel,
// and the standalone window draws that grid in the same font. Both shipped
// skins. Screenshots "e2e_dock_positions_<skin>_<step>".
#include <QRegularExpression>

#include "app/tests/credit_tab_flow.h"
#include "testing/image_colours.h"

namespace {

using credittest::CreditTabFlow;
using orvex::testing::VirtualDesktop;

// On the maximised frame, from the trade area's top left: the positions
// grid's header and rows from its frame's top left corner; the side
// menu's 独立交易 from the frame's left.
const QRect kDockedGrid(680, 67, 495, 190);
const QPoint kFloat(1232, 721);
// In the standalone window, from its top left: the strip the grid's first
// column stands in (the query result and 刷新 take lines of their own
// above the grid there, as many as the skin's button needs) and the side
// menu's 融合交易.
const QRect kFloatingStrip(680, 90, 98, 325);
const QPoint kFloatingDock(951, 244);
// The grid's first column (证券代码), header and rows inside its frame:
// whole in both windows.
const QRect kCodeColumn(0, 3, 98, 185);
// The grid's first row, from its top left corner.
const QRect kFirstRow(2, 36, 490, 28);
// Where the pointer rests while a grid is grabbed: the quote list's empty
// lower part, far from every grid row.
const QPoint kRest(600, 400);

class CreditDockFlow : public CreditTabFlow {
 protected:
  QString shot(const char* step) const {
    return QStringLiteral("e2e_dock_positions_%1_%2").arg(QLatin1String(GetParam()), QLatin1String(step));
  }
  // The area once it has stood still, the pointer away from it.
  QImage still(const VirtualDesktop::Window& frame, const QRect& area) {
    EXPECT_TRUE(desktop.movePointer(fromLeft(frame, kRest.x(), kRest.y())));
    return desktop.waitForStill(area, 1500, kReactMs);
  }
  // Whether `part` stands in `strip` as it is, at some height.
  static bool holds(const QImage& strip, const QImage& part) {
    const QImage same = strip.convertToFormat(part.format());
    for (int y = 0; y + part.height() <= same.height(); ++y)
      if (same.copy(0, y, part.width(), part.height()) == part) return true;
    return false;
  }
};

}  // namespace

TEST_P(CreditDockFlow, DockingBackKeepsThePositionsGridAsItWasDocked) {
  const QString skin = QString::fromLatin1(GetParam());
  ASSERT_NO_FATAL_FAILURE(chooseSkin(skin));
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  // 买入, the tree's first row; its positions grid filled from the book.
  ASSERT_TRUE(host.waitForLog(QStringLiteral("credit 2"), kReactMs, 0)) << qPrintable(host.log().right(3000));
  ASSERT_TRUE(desktop.click(treeRow(*frame, 0)));
  const QRect grid = kDockedGrid.translated(tradeArea(*frame).topLeft());
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQueryStockReq:420503"), kReactMs, 0))
      << qPrintable(host.log().right(3000));
  const QImage before = still(*frame, grid);
  ASSERT_GT(orvex::testing::colourCount(before.copy(kFirstRow)), 3) << "the positions grid lists the book";
  desktop.saveScreenshot(shot("docked"), tradeArea(*frame));

  // 独立交易: the trade window in its own frame, the same grid in it.
  const QList<unsigned long> shown = desktop.windowIds();
  ASSERT_TRUE(desktop.click(fromLeft(*frame, kFloat.x(), kFloat.y())));
  const auto window = desktop.waitForNewWindow(shown, kReactMs);
  ASSERT_TRUE(window) << qPrintable(desktop.describeWindows());
  const QImage floating = still(*frame, kFloatingStrip.translated(window->geometry.topLeft()));
  desktop.saveScreenshot(shot("standalone"), window->geometry);
  // Its codes and their caption as they were docked: one font for both.
  EXPECT_TRUE(holds(floating, before.copy(kCodeColumn)))
      << "the standalone window draws the positions grid in another font";

  // 融合交易: docked again, the grid pixel for pixel as before.
  ASSERT_TRUE(desktop.click(window->geometry.topLeft() + kFloatingDock));
  ASSERT_TRUE(desktop.waitForWindowGone(window->id, kReactMs)) << qPrintable(desktop.describeWindows());
  const QImage after = still(*frame, grid);
  desktop.saveScreenshot(shot("docked_again"), tradeArea(*frame));
  EXPECT_EQ(after, before) << "docking back changes how the positions grid is drawn";
  quit();
  EXPECT_FALSE(host.output().contains(QStringLiteral("AddressSanitizer"))) << qPrintable(host.output().right(8000));
}

INSTANTIATE_TEST_SUITE_P(Skins, CreditDockFlow, ::testing::Values("dark", "light"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The standalone window (1000×420) and the orders tab of its 买入 page,
// narrow there: every cancel button shows (only 撤单 fitted one line, the
// others were hidden), the row in more lines above the orders.
TEST_F(CreditTabFlow, TheStandaloneOrdersTabShowsEveryCancelButton) {
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  ASSERT_TRUE(host.waitForLog(QStringLiteral("credit 2"), kReactMs, 0)) << qPrintable(host.log().right(3000));
  ASSERT_TRUE(desktop.click(treeRow(*frame, 0)));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQueryStockReq:420503"), kReactMs, 0));
  desktop.waitForStill(tradeArea(*frame), 800, kReactMs);
  const QList<unsigned long> shown = desktop.windowIds();
  ASSERT_TRUE(desktop.click(fromLeft(*frame, kFloat.x(), kFloat.y())));
  const auto window = desktop.waitForNewWindow(shown, kReactMs);
  ASSERT_TRUE(window) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(window->geometry, 1000, kReactMs);
  // 委托, the container's second tab.
  const int mark = host.log().size();
  ASSERT_TRUE(desktop.click(window->geometry.topLeft() + QPoint(773, 77)));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQueryStockReq:420510"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  desktop.waitForStill(window->geometry, 1000, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_standalone_orders"), window->geometry);
  const QRegularExpression row(QStringLiteral("changeSize: 6 buttons in (\\d+) lines"));
  QRegularExpressionMatchIterator lines = row.globalMatch(host.log().mid(mark));
  int last = 0;
  while (lines.hasNext()) last = lines.next().captured(1).toInt();
  EXPECT_GE(last, 2) << "the narrow tab wraps its buttons" << qPrintable(host.log().mid(mark));
  quit();
}
