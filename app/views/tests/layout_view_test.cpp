// What a built market view does: its current stock and multi-stock pages
// (PageUp, PageDown, the wheel), the "NowStock" bus message, titles,
// attribute routing, the view scheme and the keyboard wizard.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QWheelEvent>

#include "app/views/tests/view_fixture.h"
#include "quote/services/keyguy/key_guy_dialog.h"
#include "quote/services/context/panel_json.h"
#include "testing/bus_observer.h"
#include "testing/fake_panel_factory.h"
#include "testing/log_capture.h"

using orvex::views::tests::ViewFixture;

namespace {

class LayoutView : public ViewFixture {
 protected:
  // View 5 (four panels) over the ten stocks, page size `page`, at `at`.
  CLayoutView* multiStock(int page, int at) {
    CLayoutView* view = container->switchToView(cmd(5));
    EXPECT_NE(view, nullptr);
    if (!view) return nullptr;
    view->setPanelAttributes({{4012, page}, {6001, stockJson(stocks[at])}});
    return view;
  }
  QStringList shown(CLayoutView* view) const {
    QStringList codes;
    for (QWidget* panel : view->panels()) codes.append(stockOf(panel).right(1));
    return codes;
  }
  int at(CLayoutView* view) const {
    return QString(view->builder()->currentStock().code).right(1).toInt();
  }
  static bool key(CLayoutView* view, int code, Qt::KeyboardModifiers mods = Qt::NoModifier,
                  const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, code, mods, text);
    return view->preEvent(&event);
  }
  static void wheel(CLayoutView* view, int delta) {
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &event);
  }
};

}  // namespace

TEST_F(LayoutView, PagesSpreadConsecutiveStocksAndWrapBothWays) {
  CLayoutView* view = multiStock(4, 8);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->builder()->range().size(), 10);
  EXPECT_EQ(shown(view), QStringList({"8", "9", "0", "1"}));
  EXPECT_TRUE(key(view, Qt::Key_PageDown));
  EXPECT_EQ(at(view), 2);
  EXPECT_EQ(shown(view), QStringList({"2", "3", "4", "5"}));
  view->builder()->scroll(-2);
  EXPECT_EQ(at(view), 0);
  EXPECT_TRUE(key(view, Qt::Key_PageUp));
  EXPECT_EQ(at(view), 6);
  EXPECT_EQ(shown(view), QStringList({"6", "7", "8", "9"}));
  EXPECT_EQ(view->windowTitle(), QString::fromUtf8("多股同列-600006(股票6)"));
}

TEST_F(LayoutView, PageSizesBeyondTheRangeNeverReadOutsideIt) {
  CLayoutView* view = multiStock(9, 1);
  ASSERT_NE(view, nullptr);
  view->setPanelAttribute(6003, Orvex::BuildStockArray(stocks.mid(0, 3)));
  ASSERT_EQ(view->builder()->range().size(), 3);
  EXPECT_TRUE(key(view, Qt::Key_PageUp));
  EXPECT_EQ(at(view), 1) << "(1 - 9) wrapped into 0..2";
  EXPECT_EQ(shown(view), QStringList({"1", "2", "0", "1"}));

  view->setPanelAttribute(6003, Orvex::BuildStockArray(stocks.mid(1, 1)));
  view->setPanelAttribute(4012, 2);
  EXPECT_EQ(shown(view), QStringList({"1", "1", "1", "1"}));
}

TEST_F(LayoutView, PageKeysAreConsumedEvenWithoutAPage) {
  CLayoutView* view = multiStock(0, 3);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(key(view, Qt::Key_PageUp));
  EXPECT_TRUE(key(view, Qt::Key_PageDown));
  EXPECT_EQ(at(view), 3);
  EXPECT_FALSE(key(view, Qt::Key_Home));

  // A view that does not page through stocks leaves the keys alone.
  CLayoutView* list = container->switchToView(cmd(1, 1));
  EXPECT_FALSE(key(list, Qt::Key_PageDown));
}

TEST_F(LayoutView, TheWheelMovesByPagesAndTruncatesSmallDeltas) {
  CLayoutView* view = container->switchToView(cmd(2, 501));
  ASSERT_NE(view, nullptr);
  view->setPanelAttribute(6001, stockJson(stocks[9]));
  ASSERT_EQ(view->builder()->pageSize(), 1);
  wheel(view, 120);
  EXPECT_EQ(at(view), 1) << "one notch up: 8 back";
  wheel(view, -120);
  EXPECT_EQ(at(view), 9);
  wheel(view, 14);
  EXPECT_EQ(at(view), 9) << "14 / 15 truncates to 0";

  // A current stock outside the range goes to the range's first stock.
  view->setPanelAttribute(6003, Orvex::BuildStockArray(stocks.mid(4, 3)));
  wheel(view, 14);
  EXPECT_EQ(at(view), 4);
}

// Every change of the current stock is announced on the frame's group;
// the same stock again is not, and asks for no scheme save.
TEST_F(LayoutView, NowStockCarriesTheCurrentStock) {
  orvex::testing::BusObserver bus(QCoreApplication::applicationDirPath());
  ASSERT_TRUE(bus.endpoint().subscribe(container->screenGroup(), QByteArray("Stock")));
  CLayoutView* view = container->switchToView(cmd(2, 501));
  ASSERT_NE(view, nullptr);
  const int savesBefore = saves;

  view->setPanelAttribute(6001, stockJson(stocks[2]));
  ASSERT_TRUE(bus.waitForCount(1));
  orvex::testing::BusMessage m = bus.messages().first();
  EXPECT_EQ(m.group, container->screenGroup());
  EXPECT_EQ(m.topic, "Stock");
  EXPECT_EQ(QJsonDocument::fromJson(m.msg).object(),
            (QJsonObject{{"cmd", "NowStock"}, {"setcode", 1}, {"code", "600002"}}));
  EXPECT_EQ(saves, savesBefore + 1);
  EXPECT_EQ(Orvex::CurrentVisitStock(*context).nkey, stocks[2].nkey);

  view->setPanelAttribute(6001, stockJson(stocks[2]));
  view->activeView();
  key(view, Qt::Key_PageDown);
  ASSERT_TRUE(bus.waitForCount(2));
  EXPECT_EQ(QJsonDocument::fromJson(bus.messages().at(1).msg).object().value("code"), "600003");
  EXPECT_EQ(saves, savesBefore + 2);

  // A stock the code list does not know is ignored through one attribute.
  view->setPanelAttribute(6001, QJsonObject{{"setcode", 1}, {"code", "999999"}});
  EXPECT_EQ(at(view), 3);
  EXPECT_EQ(bus.count(), 2);
}

TEST_F(LayoutView, TheSameStockOnlyReSpreadsAMultiStockPage) {
  CLayoutView* view = multiStock(4, 2);
  ASSERT_NE(view, nullptr);
  const int savesBefore = saves;
  host(view->panels()[0])->setPanelAttribute(6001, stockJson(stocks[9]));
  view->builder()->setCurrentStock(stocks[2]);
  EXPECT_EQ(shown(view), QStringList({"2", "3", "4", "5"}));
  EXPECT_EQ(saves, savesBefore);

  // A current stock outside the range: panels keep theirs.
  view->setPanelAttributes({{6003, Orvex::BuildStockArray(stocks.mid(0, 2))}, {6001, stockJson(stocks[7])}});
  EXPECT_EQ(at(view), 7);
  EXPECT_EQ(shown(view), QStringList({"2", "3", "4", "5"}));
}

TEST_F(LayoutView, PageSizeIsSetBeforeTheStockAndOtherAttributesGoToEveryPanel) {
  CLayoutView* view = container->switchToView(cmd(5));
  ASSERT_NE(view, nullptr);
  view->setPanelAttributes({{6001, stockJson(stocks[5])}, {4012, 4}, {3002, true}});
  EXPECT_EQ(view->builder()->pageSize(), 4);
  EXPECT_EQ(shown(view), QStringList({"5", "6", "7", "8"}));
  for (QWidget* panel : view->panels()) {
    EXPECT_EQ(host(panel)->panelAttribute(3002), QJsonValue(true));
    EXPECT_TRUE(host(panel)->panelAttribute(4012).isNull()) << "the view's own";
  }
  view->setPanelAttribute(3003, 7);
  for (QWidget* panel : view->panels()) EXPECT_EQ(host(panel)->panelAttribute(3003), QJsonValue(7));
}

TEST_F(LayoutView, TitlesFollowTheViewType) {
  CLayoutView* stock = container->switchToView(cmd(2, 300));
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(stock->windowTitle(), QString::fromUtf8("技术分析-"));
  stock->setPanelAttribute(6001, stockJson(stocks[0]));
  EXPECT_EQ(stock->windowTitle(), QString::fromUtf8("技术分析-600000(股票0)"));

  const QHash<int, QString>& categories = context->config().getGPType();
  ASSERT_FALSE(categories.isEmpty());
  const int known = categories.constBegin().key();
  CLayoutView* list = container->switchToView(cmd(1, known));
  EXPECT_EQ(list->windowTitle(), QString::fromUtf8("行情报价-") + categories.value(known));
  ASSERT_FALSE(categories.contains(-123456));
  container->switchToView(cmd(1, -123456));
  EXPECT_EQ(list->windowTitle(), QString::fromUtf8("行情报价"));

  CLayoutView* chips = container->switchToView(cmd(29));
  chips->setPanelAttribute(6001, stockJson(stocks[1]));
  EXPECT_EQ(chips->windowTitle(), QString::fromUtf8("筹码分布-600001(股票1)"));
  EXPECT_EQ(container->switchToView(cmd(18))->windowTitle(), QString::fromUtf8("多周期同列"));
}

TEST_F(LayoutView, TheViewSchemeRoundTrips) {
  CLayoutView* view = container->switchToView(cmd(40));
  ASSERT_NE(view, nullptr);
  view->setProperty("mark", qint64(1) << 60);
  view->setPanelAttributes({{4012, 2}, {6001, stockJson(stocks[4])}, {3002, true}});
  auto* tabs = view->findChild<QWidget*>("tabs");
  ASSERT_NE(tabs, nullptr);
  container->switchBarFactory()->SetCurSel(tabs, 1, true);
  const QJsonObject scheme = view->viewScheme();
  EXPECT_EQ(scheme.value("cmd").toObject(), BuildViewCommand(cmd(40)));
  EXPECT_EQ(scheme.value("page"), QJsonValue(2));
  EXPECT_EQ(scheme.value("stock").toObject(), stockJson(stocks[4]));
  EXPECT_EQ(scheme.value("selection").toObject(), (QJsonObject{{"tabs", 1}}));
  EXPECT_EQ(scheme.value("panels").toArray().size(), 2);

  delete view;
  CLayoutView* again = container->loadView(scheme, true);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->property("mark").toLongLong(), qint64(1) << 60);
  EXPECT_EQ(again->builder()->pageSize(), 2);
  EXPECT_EQ(at(again), 4);
  EXPECT_EQ(container->switchBarFactory()->GetCurSel(again->findChild<QWidget*>("tabs")), 1);
  for (QWidget* panel : again->panels())
    EXPECT_EQ(host(panel)->panelAttribute(3002), QJsonValue(true));
  const QJsonObject restored = again->viewScheme();
  for (const char* member : {"cmd", "page", "stock", "propertys", "selection"})
    EXPECT_EQ(restored.value(member), scheme.value(member)) << member;
  const QJsonArray before = scheme.value("panels").toArray(), after = restored.value("panels").toArray();
  ASSERT_EQ(after.size(), before.size());
  for (int i = 0; i < before.size(); ++i)
    EXPECT_EQ(Orvex::ParsePanelAttibutes(after[i].toObject().value("attrs").toArray()),
              Orvex::ParsePanelAttibutes(before[i].toObject().value("attrs").toArray()));
}

TEST_F(LayoutView, ASchemeSkipsPanelsThatChangedAndDefaultsThePage) {
  CLayoutView* view = container->switchToView(cmd(2, 501));
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->viewScheme().contains("stock")) << "no current stock";
  QJsonObject scheme = view->viewScheme();
  QJsonArray panels = scheme.value("panels").toArray();
  QJsonObject first = panels[0].toObject();
  first["style"] = 10;
  first["attrs"] = QJsonArray{QJsonObject{{"key", 3002}, {"value", true}}};
  QJsonObject second = panels[1].toObject();
  second["attrs"] = QJsonArray{QJsonObject{{"key", 3002}, {"value", true}}};
  panels[0] = first;
  panels[1] = second;
  panels.append(second);
  scheme["panels"] = panels;
  scheme.remove("page");
  scheme["selection"] = QJsonObject{{"nobar", 1}};
  scheme["propertys"] = QJsonObject{{"enabled", false}, {"minimumWidth", 500}, {"note", "kept"}};
  orvex::testing::LogCapture log;
  view->setViewScheme(scheme);
  EXPECT_TRUE(view->isEnabled()) << "declared properties are not scheme state";
  EXPECT_EQ(view->minimumWidth(), 0);
  EXPECT_EQ(view->property("note").toString(), "kept");
  EXPECT_TRUE(log.contains("property enabled is not a dynamic property"));
  EXPECT_TRUE(host(view->panels()[0])->panelAttribute(3002).isNull());
  EXPECT_EQ(host(view->panels()[1])->panelAttribute(3002), QJsonValue(true));
  EXPECT_EQ(view->builder()->pageSize(), 0);
}

TEST_F(LayoutView, TypingOpensTheKeyboardWizardAndItsChoiceGoesToTheContainer) {
  CLayoutView* view = container->switchToView(cmd(1, 1));
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(key(view, Qt::Key_6, Qt::ControlModifier, "6"));
  EXPECT_FALSE(view->keyGuy()->isVisible());
  EXPECT_TRUE(key(view, Qt::Key_6, Qt::NoModifier, "6"));
  EXPECT_TRUE(view->keyGuy()->isVisible());
  view->keyGuy()->hide();

  QInputMethodEvent typed;
  typed.setCommitString(QString::fromUtf8("浦"));
  EXPECT_TRUE(view->preEvent(&typed));
  EXPECT_TRUE(view->keyGuy()->isVisible());
  view->keyGuy()->hide();
  QInputMethodEvent nothing;
  EXPECT_FALSE(view->preEvent(&nothing));

  emit view->keyGuy()->keyguyFinished(
      {{"content_type", 3}, {"setcode", 1}, {"code", "600008"}, {"nkey", 0}});
  CLayoutView* stock = container->view(2);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(front(), stock);
  EXPECT_EQ(at(stock), 8);
}

// Input events go to the panels from the focused one outwards; a panel
// that takes one ends the dispatch.
TEST_F(LayoutView, PanelsGetTheFirstSayOnEvents) {
  orvex::testing::FakePanelFactory panels;
  container->setPanelFactory(&panels);
  container->setSwitchBarFactory(&panels);
  CLayoutView* view = container->switchToView(cmd(5));
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(panels.panels.size(), 4);
  QWidget* second = panels.panels[1].host;
  frame->show();
  second->setFocus();
  ASSERT_EQ(view->focusWidget(), second);

  panels.takesEvents = [second](QWidget* h, QEvent*) { return h == second; };
  EXPECT_TRUE(key(view, Qt::Key_6, Qt::NoModifier, "6"));
  EXPECT_FALSE(view->keyGuy()->isVisible());
  EXPECT_EQ(panels.panels[1].preEvents, 1);
  EXPECT_EQ(panels.panels[0].preEvents, 0);

  // Other events go to every panel.
  panels.takesEvents = nullptr;
  QEvent other(QEvent::User);
  EXPECT_FALSE(view->preEvent(&other));
  for (const auto& p : panels.panels) EXPECT_GE(p.preEvents, 1);
  container->closeAll();
  container->setPanelFactory(nullptr);
  container->setSwitchBarFactory(nullptr);
}
