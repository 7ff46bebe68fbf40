// Composite views: a command for an open view reshapes it. Stock views swap
// their main panel between the intraday chart, the K-line chart, trade
// lists and level-2 panels (stand-in panels of the quote library); quote
// lists take a new block, sort column, direction or column set.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "app/views/tests/view_fixture.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/grid/report_grid.h"
#include "quote/services/context/stock_json.h"
#include "quote/strategy/tj_info_title.h"
#include "testing/wait.h"

using orvex::views::tests::ViewFixture;
using Orvex::ViewCommand;

namespace {

class ComView : public ViewFixture {
 protected:
  // The stock view, open and showing `stock` in every panel.
  CLayoutView* stockView(const Orvex::tagCodeWithMultiNames& stock) {
    CLayoutView* view = container->switchToView(cmd(2, 501));
    EXPECT_NE(view, nullptr);
    if (view) view->setPanelAttribute(6001, stockJson(stock));
    return view;
  }
  static QWidget* mainOf(CLayoutView* view) { return view->panel(0, 2); }
  // The class name the main panel's stand-in stands for.
  static QString mainClass(CLayoutView* view) { return panelClass(mainOf(view)); }
};

}  // namespace

TEST_F(ComView, AStockViewSwitchesItsMainPanelAndKeepsItsStock) {
  CLayoutView* view = stockView(stocks[3]);
  ASSERT_NE(view, nullptr);
  QWidget* main = mainOf(view);
  EXPECT_EQ(mainClass(view), "CPTDynPanel");

  const struct {
    int code;
    int type;
    const char* panel;
  } steps[] = {
      {502, 5, "CPTTick"},       {503, 9, "CPTFJPanel"}, {504, 6, "CPTLV2Tick"},
      {505, 4, "CPTLV2MMPanel"}, {300, 8, "CPTChart"},   {501, 7, "CPTDynPanel"},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(container->switchToView(cmd(2, step.code, 5)), view);
    EXPECT_EQ(mainOf(view), main) << "the same host, a new panel";
    EXPECT_EQ(host(main)->panelType(), step.type) << step.code;
    EXPECT_EQ(host(main)->panelStyle(), 2) << step.code;
    EXPECT_EQ(mainClass(view), step.panel) << step.code;
    EXPECT_EQ(stockOf(main), "600003") << step.code;
    EXPECT_EQ(view->viewCommand(), cmd(2, step.code, 5)) << step.code;
  }
  EXPECT_EQ(view->windowTitle(), QString::fromUtf8("分时走势-600003(股票3)"));
  // The other panels kept theirs.
  EXPECT_EQ(stockOf(view->panel(2)), "600003");
}

TEST_F(ComView, KLineCodesSetPeriodsAndDrawingTools) {
  CLayoutView* view = stockView(stocks[1]);
  ASSERT_NE(view, nullptr);
  container->switchToView(cmd(2, 300, 5));
  QWidget* main = mainOf(view);
  EXPECT_EQ(host(main)->panelType(), 8);
  EXPECT_EQ(host(main)->panelAttribute(4004), QJsonValue(5));
  EXPECT_EQ(view->windowTitle(), QString::fromUtf8("技术分析-600001(股票1)"));

  // Already a K-line chart: the period goes to the whole view; -1 keeps it.
  container->switchToView(cmd(2, 300, 4));
  EXPECT_EQ(host(main)->panelAttribute(4004), QJsonValue(4));
  EXPECT_EQ(host(view->panel(2))->panelAttribute(4004), QJsonValue(4));
  container->switchToView(cmd(2, 300, -1));
  EXPECT_EQ(host(main)->panelAttribute(4004), QJsonValue(4));

  // Code 8 steps the period: day, week, month.
  Orvex::VisitStock(*context, stocks[1]);
  container->switchToView(cmd(2, 8));
  EXPECT_EQ(host(main)->panelAttribute(4004), QJsonValue(5));
  container->switchToView(cmd(2, 8));
  EXPECT_EQ(host(main)->panelAttribute(4004), QJsonValue(6));

  container->switchToView(cmd(2, 9));
  EXPECT_EQ(host(main)->panelAttribute(3009), QJsonValue(true));
}

TEST_F(ComView, CodeFiveTogglesIntradayAndDayChart) {
  CLayoutView* view = stockView(stocks[2]);
  ASSERT_NE(view, nullptr);
  container->switchToView(cmd(2, 5));
  EXPECT_EQ(host(mainOf(view))->panelType(), 8);
  EXPECT_EQ(host(mainOf(view))->panelAttribute(4004), QJsonValue(4));
  container->switchToView(cmd(2, 5));
  EXPECT_EQ(host(mainOf(view))->panelType(), 7);
  EXPECT_EQ(stockOf(mainOf(view)), "600002");
}

TEST_F(ComView, AnIndexCodeShowsTheIndexEverywhere) {
  const Orvex::tagCodeWithMultiNames index = quotes->add(0, "399001", "深证成指");
  CLayoutView* view = stockView(stocks[2]);
  ASSERT_NE(view, nullptr);
  container->switchToView(cmd(2, 300, 4));
  ASSERT_EQ(host(mainOf(view))->panelType(), 8);
  container->switchToView(cmd(2, 108));
  EXPECT_EQ(host(mainOf(view))->panelType(), 7);
  for (QWidget* panel : view->panels()) EXPECT_EQ(stockOf(panel), "399001");
  EXPECT_EQ(view->builder()->currentStock().nkey, index.nkey);
}

TEST_F(ComView, StoredOnlyCodesAndTheDefaultView) {
  CLayoutView* view = stockView(stocks[2]);
  ASSERT_NE(view, nullptr);
  container->switchToView(cmd(2, 502));
  container->switchToView(cmd(2, 310));
  EXPECT_EQ(host(mainOf(view))->panelType(), 5) << "310 only stores the command";
  EXPECT_EQ(view->viewCommand(), cmd(2, 310));
  container->switchToView(cmd(2, 6));
  EXPECT_EQ(host(mainOf(view))->panelType(), 7) << "6 gives the default view";
  container->switchToView(cmd(2, 300));
  container->switchToView(cmd(2, 6));
  EXPECT_EQ(host(mainOf(view))->panelType(), 8) << "a chart stays";
}

// A main panel without a stock of its own takes the current visited stock,
// and so does the whole view.
TEST_F(ComView, APanelWithoutStockTakesTheVisitedOne) {
  CLayoutView* view = container->switchToView(cmd(2, 501));
  ASSERT_NE(view, nullptr);
  Orvex::VisitStock(*context, stocks[6]);
  container->switchToView(cmd(2, 502));
  EXPECT_EQ(host(mainOf(view))->panelType(), 5);
  for (QWidget* panel : view->panels()) EXPECT_EQ(stockOf(panel), "600006");
}

TEST_F(ComView, AViewWithoutMainPanelIsLeftAlone) {
  CLayoutView* view = container->switchToView(cmd(2, 501));
  ASSERT_NE(view, nullptr);
  container->implement()->switchToBigOther(view, 5);
  // The variant-2 panel is the only main panel; a view without one:
  CLayoutView* list = container->switchToView(cmd(1, 1));
  container->implement()->switchToBigChart(list, 4, true, true);
  container->implement()->switchToBigOther(list, 5);
  container->implement()->switchToDefalutComView(list);
  EXPECT_EQ(host(list->panel(1))->panelType(), 1);
  EXPECT_TRUE(host(list->panel(1))->panelAttribute(4004).isNull());
}

// The shipped layout's stock view.
TEST_F(ComView, TheShippedStockViewSwitchesToo) {
  QFile::remove(folders.appFile("config/layout.xml"));
  ASSERT_TRUE(QFile::copy(ORVEX_BIN_DIR "/config/layout.xml", folders.appFile("config/layout.xml")));
  ASSERT_TRUE(container->loadConfigure());
  CLayoutView* view = stockView(stocks[0]);
  ASSERT_NE(view, nullptr);
  for (int code : {502, 503, 504, 505, 300, 501}) {
    container->switchToView(cmd(2, code));
    EXPECT_EQ(panelClass(mainOf(view)),
              QString::fromLatin1(Orvex::FindPanelKind(host(mainOf(view))->panelType())->className));
    EXPECT_EQ(stockOf(mainOf(view)), "600000");
  }
  EXPECT_EQ(host(mainOf(view))->panelType(), 7);
}

// The shipped layout's quote list: column set 1, the markets on its bar with
// "沪深Ａ股" current, both scroll bars; a command's block moves the tab.
TEST_F(ComView, TheShippedQuoteListShowsAMarket) {
  QFile::remove(folders.appFile("config/layout.xml"));
  ASSERT_TRUE(QFile::copy(ORVEX_BIN_DIR "/config/layout.xml", folders.appFile("config/layout.xml")));
  ASSERT_TRUE(container->loadConfigure());
  CLayoutView* view = container->switchToView(cmd(1, -1, -1, 0, 0));
  ASSERT_NE(view, nullptr);
  auto* grid = qobject_cast<Orvex::CReportGrid*>(host(view->panel(1))->panel());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->gridId(), 1);  // its columns: the grid's test of the shipped sets
  EXPECT_EQ(grid->GetDomain(), 6);
  EXPECT_NE(grid->verticalScrollBar(), nullptr);
  EXPECT_NE(grid->horizontalScrollBar(), nullptr);
  ASSERT_NE(grid->switchBar(), nullptr);
  EXPECT_EQ(grid->switchBar()->objectName(), "bottomSwitch");
  EXPECT_EQ(grid->switchBar()->GetCurItem(), grid->switchItem(6));

  container->switchToView(cmd(1, 9002, -1, 0, 0));
  EXPECT_EQ(grid->GetDomain(), 9002);
  EXPECT_EQ(grid->switchBar()->GetCurItem(), grid->switchItem(9002));
}

// The shipped stage-statistics view: the strip names what the list below
// it shows, also after the user moved the list to a block of their own,
// and a new calculation of the same range brings the list back to it.
TEST_F(ComView, TheStageStripFollowsItsList) {
  QFile::remove(folders.appFile("config/layout.xml"));
  ASSERT_TRUE(QFile::copy(ORVEX_BIN_DIR "/config/layout.xml", folders.appFile("config/layout.xml")));
  ASSERT_TRUE(container->loadConfigure());
  quotes->addUserBlock(10001, {stocks[1].nkey, stocks[2].nkey}, "我的板块", "wdbk");
  Orvex::TJInfo calculation;
  calculation.name = QString::fromUtf8("沪深Ａ股");
  calculation.start = QDate(2019, 1, 2);
  calculation.end = QDate(2019, 3, 29);
  // As the frame hands on the calculator's message: the command, then the figures.
  auto calculate = [&] {
    CLayoutView* v = container->switchToView(cmd(37, 6, 14, 1, 9018));
    if (v) v->setPanelAttribute(6015, Orvex::BuildTJInfo(calculation));
    return v;
  };
  CLayoutView* view = calculate();
  ASSERT_NE(view, nullptr);
  auto* grid = qobject_cast<Orvex::CReportGrid*>(host(view->panel(1))->panel());
  auto* strip = qobject_cast<Orvex::TJInfoTitle*>(host(view->panel(80))->panel());
  ASSERT_TRUE(grid && strip);
  EXPECT_EQ(grid->GetDomain(), 6);
  const QString span = QString::fromUtf8(" (2019.01.02-2019.03.29)阶段统计结果");
  EXPECT_EQ(strip->titleText(), QString::fromUtf8("  沪深Ａ股") + span);

  // 板块 > 用户板块 > 我的板块 of the list's menu.
  grid->OnSwitchContentAction(10001);
  EXPECT_EQ(grid->GetDomain(), 10001);
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return strip->name() == QString::fromUtf8("我的板块"); }))
      << qPrintable(strip->titleText());
  EXPECT_EQ(strip->titleText(), QString::fromUtf8("  我的板块") + span);

  ASSERT_EQ(calculate(), view);
  EXPECT_EQ(grid->GetDomain(), 6) << "the list shows the calculated range again";
  EXPECT_EQ(strip->titleText(), QString::fromUtf8("  沪深Ａ股") + span);
}

TEST_F(ComView, QuoteListsChangeOnlyWhatTheCommandChanges) {
  // The stand-in, not the quote list, so that what reaches the panel is recorded.
  struct StandInGrid {
    Orvex::PanelMaker real = Orvex::SetPanelMaker(1, nullptr);
    ~StandInGrid() { Orvex::SetPanelMaker(1, real); }
  } standInGrid;
  CLayoutView* view = container->switchToView(cmd(1, 9002, 14, 1, 3));
  ASSERT_NE(view, nullptr);
  QWidget* grid = view->panel(1);
  EXPECT_EQ(host(grid)->panelAttribute(4008), QJsonValue(9002));
  EXPECT_EQ(host(grid)->panelAttribute(4007), QJsonValue(14));
  EXPECT_EQ(host(grid)->panelAttribute(3005), QJsonValue(true));
  EXPECT_EQ(host(grid)->panelAttribute(4009), QJsonValue(3));

  const int before = standIn(grid)->deliveries().size();
  for (ViewCommand c : {cmd(1, 9002, 14, 1, 3), cmd(1, 9002, 396, 1, 3), cmd(1, 9002, -1, 1, 3),
                        cmd(1, 9002, 14, 0, 3), cmd(1, 9002, 14, 3, 3), cmd(1, -1, 14, 1, 0)}) {
    container->switchToView(c);
    EXPECT_EQ(view->viewCommand(), cmd(1, 9002, 14, 1, 3));
  }
  EXPECT_EQ(standIn(grid)->deliveries().size(), before) << "nothing delivered";

  container->switchToView(cmd(1, 9002, 14, 2, 3));
  EXPECT_EQ(host(grid)->panelAttribute(3005), QJsonValue(false));
  container->switchToView(cmd(1, 9005, -1, 0, 0));
  EXPECT_EQ(host(grid)->panelAttribute(4008), QJsonValue(9005));
  EXPECT_EQ(view->viewCommand(), cmd(1, 9005, 14, 2, 3)) << "only param1 changed";
  EXPECT_EQ(view->windowTitle(), QString::fromUtf8("行情报价"));

  // Type 33 has no column set.
  CLayoutView* v33 = container->switchToView(cmd(33, 1, 2, 1, 7));
  EXPECT_TRUE(host(v33->panel(1))->panelAttribute(4009).isNull());
  EXPECT_EQ(v33->viewCommand(), cmd(33, 1, 2, 1, 0));
}

TEST_F(ComView, OtherTypesPassTheirParameterOn) {
  CLayoutView* ranking = container->switchToView(cmd(8, 5));
  EXPECT_EQ(host(ranking->panel(26))->panelAttribute(4008), QJsonValue(5));
  container->switchToView(cmd(8, -1));
  EXPECT_EQ(ranking->viewCommand(), cmd(8, 5));

  CLayoutView* v17 = container->switchToView(cmd(17, 3));
  EXPECT_EQ(host(v17->panel(31))->panelAttribute(4028), QJsonValue(3));
  EXPECT_EQ(v17->viewCommand(), cmd(17)) << "type 17 keeps its command";

  CLayoutView* v27 = container->switchToView(cmd(27, 0, 8));
  EXPECT_TRUE(host(v27->panel(29))->panelAttribute(4022).isNull());
  EXPECT_EQ(v27->viewCommand(), cmd(27));
  container->switchToView(cmd(27, 1, 8));
  EXPECT_EQ(host(v27->panel(29))->panelAttribute(4022), QJsonValue(8));
  EXPECT_EQ(v27->viewCommand(), cmd(27, 1, 8));

  Orvex::VisitStock(*context, stocks[5]);
  CLayoutView* periods = container->switchToView(cmd(18, 4));
  EXPECT_EQ(stockOf(periods->panel(34)), "600005");
  EXPECT_EQ(periods->viewCommand(), cmd(18, 4));
}

TEST_F(ComView, AReshapedViewTakesTheFocusWhenNothingInsideHasIt) {
  frame->show();
  CLayoutView* view = container->switchToView(cmd(2, 501));
  ASSERT_NE(view, nullptr);
  QApplication::setActiveWindow(frame.get());
  container->switchToView(cmd(2, 502));
  EXPECT_EQ(QApplication::focusWidget(), view->panels().first());
  view->panels().last()->setFocus();
  container->switchToView(cmd(2, 503));
  EXPECT_EQ(QApplication::focusWidget(), view->panels().last()) << "focus inside stays";
}
