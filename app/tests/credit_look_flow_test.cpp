// What the trade window shows a reader after `make run`, in both shipped
// skins at 1280x1024, docked in the frame and standalone: the ordinary
// tab's stand-in page, the credit tab's pages (the balance sheet, today's
// orders, the history orders with a typed start date, the batch export,
// the collateral transfer's account chooser, the subscription results,
// the reservation form); standalone also the order form's code completion,
// the batch export, the chooser, the subscription page with its batch
// frame and confirmation, and both allotment tabs. Each fault of the look
// is a step a user takes: the page area follows the tab, typed digits
// reach a date field, the chooser paints its whole window, the
// subscription page's fields stay inside the standalone window. Screenshots
// "e2e_look_<page>_<skin>_<mode>".
#include <QDate>

#include "app/tests/credit_tab_flow.h"
#include "testing/image_colours.h"

namespace {

using orvex::testing::VirtualDesktop;

// Rows of the credit tree (groups closed), and places on the maximised
// frame's pages.
constexpr int kBusinessGroup = 6, kTodayGroup = 7, kHistoryGroup = 9, kReserveGroup = 10;
const QPoint kOrdinaryTab(70, 533), kCreditTab(209, 533);
const QPoint kStartDate(300, 594), kQueryButton(798, 594), kExportButton(872, 595);
const QPoint kCollateralCode(348, 606);
// The page body's top left; the subscription page's second and third tabs
// (配号查询, 中签查询), from the page body, and in the standalone window its
// 批量申购 button, which stands below 申购 there.
const QPoint kPageBody(230, 545);
const QPoint kIssuesTab(440, 18), kNumbersTab(533, 18), kWinningsTab(627, 18), kBatchButton(124, 301);
// In the standalone window, the subscription page's top right beside its
// right edge, above its grid: the status and the date fields stand clear
// of it (the end date and its 查询 go to a line below where the page is
// narrow).
const QRect kFloatingPageEdge(866, 93, 26, 58);
// In the standalone window, from its top left: the tree's first row, the
// row pitch and the side menu's "融合交易".
const QPoint kFloatingTree(60, 72);
// The standalone window holds the docked pages 487 pixels higher up; its
// order form's code field.
const QPoint kFloatingShift(0, 487), kFloatingOrderCode(297, 110);
constexpr int kFloatingRowPitch = 23;
const QPoint kFloatingDock(951, 244);
// The side menu's "独立交易" on the maximised frame.
const QPoint kFloat(1232, 721);

class CreditLookFlow : public credittest::CreditTabFlow {
 protected:
  QString shot(const QString& page, const char* mode) const {
    return QStringLiteral("e2e_look_%1_%2_%3").arg(page, QLatin1String(GetParam()), QLatin1String(mode));
  }
  // Clicks a tree row and waits until the page area changed and is still.
  bool showRow(const VirtualDesktop::Window& frame, int row) {
    const QImage before = desktop.waitForStill(pageArea(frame), 300, kReactMs);
    if (!desktop.click(treeRow(frame, row))) return false;
    const bool changed = desktop.waitForChange(pageArea(frame), before, kReactMs);
    desktop.waitForStill(pageArea(frame), 1000, kReactMs);
    return changed;
  }
  // The colours in an area of the screen.
  int coloursIn(const QRect& area) const { return orvex::testing::colourCount(desktop.grab(area)); }
};

}  // namespace

TEST_P(CreditLookFlow, TheTradePagesReadWholeDockedAndStandalone) {
  const QString skin = QString::fromLatin1(GetParam());
  ASSERT_NO_FATAL_FAILURE(chooseSkin(skin));
  auto frame = startAsMakeRun();
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
  ASSERT_NO_FATAL_FAILURE(logIn(*frame));
  ASSERT_NO_FATAL_FAILURE(openCreditTab(frame));
  const QRect pages = pageArea(*frame);
  desktop.saveScreenshot(shot("credit_first_page", "docked"));

  // A group pressed last, the ordinary tab, the credit tab again: the page
  // area shows the credit tab's page, not the ordinary tab's stand-in.
  ASSERT_TRUE(toggleGroup(*frame, kTodayGroup)) << "当日查询 opens";
  const QImage credit = desktop.waitForStill(pages, 500, kReactMs);
  ASSERT_TRUE(desktop.click(fromLeft(*frame, kOrdinaryTab.x(), kOrdinaryTab.y())));
  ASSERT_TRUE(desktop.waitForChange(pages, credit, kReactMs)) << "the ordinary tab's page shows";
  const QImage ordinary = desktop.waitForStill(pages, 800, kReactMs);
  desktop.saveScreenshot(shot("ordinary_standin", "docked"));
  ASSERT_TRUE(desktop.click(fromLeft(*frame, kCreditTab.x(), kCreditTab.y())));
  ASSERT_TRUE(desktop.waitForChange(pages, ordinary, kReactMs))
      << "switching to 信用交易 leaves the ordinary tab's page in the page area";
  desktop.waitForStill(pages, 800, kReactMs);
  desktop.saveScreenshot(shot("credit_again", "docked"));

  // 当日查询 > 资产负债 and 当日委托.
  int mark = host.log().size();
  ASSERT_TRUE(openPage(*frame, kTodayGroup + 3)) << qPrintable(host.log().right(3000));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQueryBalanceSheetReq"), kReactMs, mark));
  desktop.waitForStill(pages, 1000, kReactMs);
  desktop.saveScreenshot(shot("balance", "docked"));
  ASSERT_TRUE(openPage(*frame, kTodayGroup + 1));
  desktop.waitForStill(pages, 1000, kReactMs);
  desktop.saveScreenshot(shot("orders_today", "docked"));
  ASSERT_TRUE(toggleGroup(*frame, kTodayGroup)) << "当日查询 closes";

  // 历史查询 > 历史委托: a start date three months back typed into the
  // field; the query walks more than one page of the book.
  ASSERT_TRUE(toggleGroup(*frame, kHistoryGroup));
  mark = host.log().size();
  ASSERT_TRUE(openPage(*frame, kHistoryGroup + 1));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQueryFundReq:411511"), kReactMs, mark));
  desktop.waitForStill(pages, 1000, kReactMs);
  ASSERT_TRUE(desktop.click(fromLeft(*frame, kStartDate.x(), kStartDate.y())));
  desktop.waitForStill(pages, 300, kReactMs);
  ASSERT_TRUE(desktop.type(QDate::currentDate().addMonths(-3).toString(QStringLiteral("yyyyMMdd"))));
  desktop.waitForStill(pages, 500, kReactMs);
  desktop.saveScreenshot(shot("history_orders_typed", "docked"));
  mark = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(*frame, kQueryButton.x(), kQueryButton.y())));
  ASSERT_TRUE(orvex::testing::waitUntil(
      [&] { return host.log().mid(mark).count(QStringLiteral("sendQueryFundReq:411511")) >= 2; }, kReactMs, 40))
      << "the typed start date reached the query: " << qPrintable(host.log().mid(mark).right(3000));
  desktop.waitForStill(pages, 1000, kReactMs);
  desktop.saveScreenshot(shot("history_orders", "docked"));
  // Its batch export over the page, closed again with its "×".
  ASSERT_TRUE(desktop.click(fromLeft(*frame, kExportButton.x(), kExportButton.y())));
  const auto exporter = desktop.waitForWindow(QStringLiteral("^数据批量导出$"), kReactMs);
  ASSERT_TRUE(exporter) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(exporter->geometry, 500, kReactMs);
  desktop.saveScreenshot(shot("export", "docked"));
  ASSERT_TRUE(desktop.click(QPoint(exporter->geometry.right() - 16, exporter->geometry.top() + 10)));
  ASSERT_TRUE(desktop.waitForNoWindow(QStringLiteral("^数据批量导出$"), kReactMs));
  ASSERT_TRUE(toggleGroup(*frame, kHistoryGroup));

  // 业务办理 > 担保品转出, 600000: both Shanghai credit accounts to choose
  // from, in a chooser painted over its whole window.
  ASSERT_NO_FATAL_FAILURE(openGroupPage(*frame, kBusinessGroup, kBusinessGroup + 4, 1000));
  ASSERT_TRUE(desktop.click(fromLeft(*frame, kCollateralCode.x(), kCollateralCode.y())));
  ASSERT_TRUE(desktop.type(QStringLiteral("600000")));
  const auto chooser = desktop.waitForWindow(QStringLiteral("^选择证券代码$"), kReactMs);
  ASSERT_TRUE(chooser) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(chooser->geometry, 800, kReactMs);
  desktop.saveScreenshot(shot("chooser", "docked"), chooser->geometry);
  // Between the table and the button row only the window's own colour.
  const QRect gap(chooser->geometry.left() + 10, chooser->geometry.bottom() - 68, 190, 24);
  EXPECT_EQ(coloursIn(gap), 1) << "the chooser paints its lower part";
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForNoWindow(QStringLiteral("^选择证券代码$"), kReactMs));
  desktop.waitForStill(pages, 800, kReactMs);
  desktop.saveScreenshot(shot("collateral_out", "docked"));

  // 业务办理 > 新股申购, its allotments tab.
  mark = host.log().size();
  ASSERT_TRUE(openPage(*frame, kBusinessGroup + 7));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("CNewStock-OnReqCanBuy"), kReactMs, mark));
  desktop.waitForStill(pages, 1000, kReactMs);
  mark = host.log().size();
  ASSERT_TRUE(desktop.click(pageBody(*frame).topLeft() + kWinningsTab));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("CNewStock-OnclickedQuery_win :"), kReactMs, mark));
  desktop.waitForStill(pages, 1000, kReactMs);
  desktop.saveScreenshot(shot("allotments", "docked"));
  ASSERT_TRUE(toggleGroup(*frame, kBusinessGroup));

  // 预约与展期 > 融券预约.
  ASSERT_NO_FATAL_FAILURE(openGroupPage(*frame, kReserveGroup, kReserveGroup + 1, 1000));
  desktop.saveScreenshot(shot("reservation", "docked"));

  // Standalone: the window floats out with the reservation form, which
  // scrolls to its remark; the positions, the tab's first page, today's
  // orders, the balance sheet and the history orders in it.
  const QList<unsigned long> shown = desktop.windowIds();
  ASSERT_TRUE(desktop.click(fromLeft(*frame, kFloat.x(), kFloat.y())));
  const auto window = desktop.waitForNewWindow(shown, kReactMs);
  ASSERT_TRUE(window) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(window->geometry, 1000, kReactMs);
  desktop.saveScreenshot(shot("reservation", "standalone"), window->geometry);
  const auto floatingRow = [&](int row) {
    return window->geometry.topLeft() + kFloatingTree + QPoint(0, row * kFloatingRowPitch);
  };
  // Each step a tree row clicked; a named step's page shot once still.
  // Groups open and close as they do docked (预约与展期 is open).
  const std::pair<int, const char*> steps[] = {
      {3, "positions"},  {0, "credit_first_page"}, {kReserveGroup, nullptr},     {kTodayGroup, nullptr},
      {kTodayGroup + 1, "orders_today"}, {kTodayGroup + 3, "balance"}, {kTodayGroup, nullptr},
      {kHistoryGroup, nullptr}, {kHistoryGroup + 1, "history_orders"}, {kHistoryGroup, nullptr}};
  for (const auto& [row, name] : steps) {
    const QImage before = desktop.waitForStill(window->geometry, 300, kReactMs);
    ASSERT_TRUE(desktop.click(floatingRow(row)));
    EXPECT_TRUE(desktop.waitForChange(window->geometry, before, kReactMs))
        << "the standalone window changes after row " << row << " " << (name ? name : "(group)");
    desktop.waitForStill(window->geometry, name ? 1000 : 300, kReactMs);
    if (name) desktop.saveScreenshot(shot(QLatin1String(name), "standalone"), window->geometry);
  }
  const auto inWindow = [&](QPoint at) { return window->geometry.topLeft() + at; };
  const auto clickRow = [&](int row) {
    const QImage before = desktop.waitForStill(window->geometry, 300, kReactMs);
    if (!desktop.click(floatingRow(row))) return false;
    const bool changed = desktop.waitForChange(window->geometry, before, kReactMs);
    desktop.waitForStill(window->geometry, 800, kReactMs);
    return changed;
  };

  // 买入: "60" in the code field lists the codes that begin with it.
  ASSERT_TRUE(clickRow(0)) << "the tab's first page";
  ASSERT_TRUE(desktop.click(inWindow(kFloatingOrderCode)));
  QImage before = desktop.waitForStill(window->geometry, 300, kReactMs);
  ASSERT_TRUE(desktop.type(QStringLiteral("60")));
  EXPECT_TRUE(desktop.waitForChange(window->geometry, before, kReactMs)) << "the completion list opens";
  desktop.waitForStill(window->geometry, 500, kReactMs);
  desktop.saveScreenshot(shot("completion", "standalone"), window->geometry);
  before = desktop.waitForStill(window->geometry, 300, kReactMs);
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  EXPECT_TRUE(desktop.waitForChange(window->geometry, before, kReactMs)) << "Escape closes the completion list";

  // 历史委托's batch export over the standalone window.
  ASSERT_TRUE(clickRow(kHistoryGroup));
  ASSERT_TRUE(clickRow(kHistoryGroup + 1));
  ASSERT_TRUE(desktop.click(inWindow(kExportButton - kFloatingShift)));
  const auto floatingExport = desktop.waitForWindow(QStringLiteral("^数据批量导出$"), kReactMs);
  ASSERT_TRUE(floatingExport) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(floatingExport->geometry, 500, kReactMs);
  desktop.saveScreenshot(shot("export", "standalone"));
  ASSERT_TRUE(desktop.click(QPoint(floatingExport->geometry.right() - 16, floatingExport->geometry.top() + 10)));
  ASSERT_TRUE(desktop.waitForNoWindow(QStringLiteral("^数据批量导出$"), kReactMs));
  ASSERT_TRUE(clickRow(kHistoryGroup));

  // 担保品转出's account chooser.
  ASSERT_TRUE(clickRow(kBusinessGroup));
  ASSERT_TRUE(clickRow(kBusinessGroup + 4));
  ASSERT_TRUE(desktop.click(inWindow(kCollateralCode - kFloatingShift)));
  ASSERT_TRUE(desktop.key(QStringLiteral("ctrl+a")));
  ASSERT_TRUE(desktop.type(QStringLiteral("600000")));
  const auto floatingChooser = desktop.waitForWindow(QStringLiteral("^选择证券代码$"), kReactMs);
  ASSERT_TRUE(floatingChooser) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(floatingChooser->geometry, 800, kReactMs);
  desktop.saveScreenshot(shot("chooser", "standalone"));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForNoWindow(QStringLiteral("^选择证券代码$"), kReactMs));

  // 新股申购: the page, its batch subscription frame with two issues ticked
  // and the first confirmation (declined: nothing is sent), the allotment
  // numbers and the allotments.
  ASSERT_TRUE(clickRow(kBusinessGroup + 7)) << "新股申购 shows";
  desktop.waitForStill(window->geometry, 1000, kReactMs);
  desktop.saveScreenshot(shot("subscription", "standalone"), window->geometry);
  const QRect pageEdge = kFloatingPageEdge.translated(window->geometry.topLeft());
  EXPECT_EQ(coloursIn(pageEdge), 1) << "a field of the subscription page runs into its right edge";
  const QPoint floatingBody = kPageBody - kFloatingShift;
  // The page left on its allotments tab when docked: today's issues first.
  before = desktop.waitForStill(window->geometry, 300, kReactMs);
  ASSERT_TRUE(desktop.click(inWindow(floatingBody + kIssuesTab)));
  desktop.waitForChange(window->geometry, before, kReactMs);
  desktop.waitForStill(window->geometry, 800, kReactMs);
  ASSERT_TRUE(desktop.click(inWindow(floatingBody + kBatchButton)));
  const auto batch = desktop.waitForWindow(QStringLiteral("^一键批量申购新股$"), kReactMs);
  ASSERT_TRUE(batch) << qPrintable(desktop.describeWindows());
  for (const int row : {2, 3}) ASSERT_TRUE(desktop.click(batch->geometry.topLeft() + QPoint(36, 99 + 31 * row)));
  desktop.waitForStill(batch->geometry, 500, kReactMs);
  desktop.saveScreenshot(shot("batch", "standalone"));
  // Settled, the frame is as wide as its remarks need: the screen has room.
  const auto settled = desktop.waitForWindow(QStringLiteral("^一键批量申购新股$"), kReactMs);
  ASSERT_TRUE(settled) << qPrintable(desktop.describeWindows());
  EXPECT_GT(settled->geometry.width(), 1024) << "the frame keeps its first width";
  ASSERT_TRUE(desktop.click(QPoint(batch->geometry.center().x() - 21, batch->geometry.bottom() - 14)));
  const auto confirmation = desktop.waitForWindow(QStringLiteral("^确认一键申购$"), kReactMs);
  ASSERT_TRUE(confirmation) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(confirmation->geometry, 500, kReactMs);
  desktop.saveScreenshot(shot("batch_confirmation", "standalone"));
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  ASSERT_TRUE(desktop.waitForWindowGone(confirmation->id, kReactMs)) << qPrintable(desktop.describeWindows());
  EXPECT_FALSE(host.output().contains(QStringLiteral("ipo batch"))) << "a declined batch sends nothing";
  ASSERT_TRUE(desktop.click(QPoint(batch->geometry.right() - 16, batch->geometry.top() + 10)));
  ASSERT_TRUE(desktop.waitForWindowGone(batch->id, kReactMs)) << qPrintable(desktop.describeWindows());
  const std::pair<QPoint, const char*> tabs[] = {{kNumbersTab, "allotment_numbers"}, {kWinningsTab, "allotments"}};
  for (const auto& [tab, name] : tabs) {
    mark = host.log().size();
    ASSERT_TRUE(desktop.click(inWindow(floatingBody + tab)));
    ASSERT_TRUE(host.waitForLog(QStringLiteral("CNewStock-OnclickedQuery"), kReactMs, mark)) << name;
    desktop.waitForStill(window->geometry, 1000, kReactMs);
    desktop.saveScreenshot(shot(QLatin1String(name), "standalone"), window->geometry);
    EXPECT_EQ(coloursIn(pageEdge), 1) << "a date field of " << name << " runs into the page's right edge";
  }
  ASSERT_TRUE(clickRow(kBusinessGroup));

  ASSERT_TRUE(desktop.click(window->geometry.topLeft() + kFloatingDock));
  ASSERT_TRUE(desktop.waitForWindowGone(window->id, kReactMs)) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(tradeArea(*frame), 1000, kReactMs);
  desktop.saveScreenshot(shot("docked_again", "docked"));
  quit();
  EXPECT_FALSE(host.output().contains(QStringLiteral("AddressSanitizer"))) << qPrintable(host.output().right(8000));
}

INSTANTIATE_TEST_SUITE_P(Skins, CreditLookFlow, ::testing::Values("dark", "light"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
