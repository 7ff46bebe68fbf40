// The view container: one view per type, the right one in front, back
// navigation, forgetting closed contents, dialogs, web views and user pages,
// and the keyboard wizard's choices.
#include <gtest/gtest.h>

#include <QDialog>
#include <QKeyEvent>

#include "app/views/his_dlg.h"
#include "app/views/tests/view_fixture.h"
#include "testing/dialog_responder.h"

using orvex::views::tests::ContentWidget;
using orvex::views::tests::ViewFixture;
using Orvex::ViewCommand;

namespace {

// Drives a view container through its public calls and checks each effect from several sides: the
// widget in front, the index of views by type, the recent commands, the frame's own view list, and
// the created and activated counters. A command's type selects the view: switchToView reuses the
// open view of that type or builds one, goToView only reuses, and openNewView builds another that
// takes over the type's entry. Tests often delete a widget directly in place of a user closing it,
// and the container must then drop it from its records. The later tests pass the keyboard wizard's
// choices as JSON objects together with the widget they were made over.
class Container : public ViewFixture {};

// Gives a brace list the type of recentCommands(), since EXPECT_EQ cannot deduce one from bare
// braces.
QList<ViewCommand> commands(std::initializer_list<ViewCommand> list) { return list; }

}  // namespace

TEST_F(Container, SwitchingKeepsOneViewPerTypeAndTheRightOneInFront) {
  CLayoutView* list1 = container->switchToView(cmd(1, 9002, 14, 1));
  ASSERT_NE(list1, nullptr);
  EXPECT_EQ(front(), list1);
  CLayoutView* stock = container->switchToView(cmd(2, 501));
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(front(), stock);

  // Same type, other parameters: the open view is reshaped and comes back.
  EXPECT_EQ(container->switchToView(cmd(1, 9001, 15, 2)), list1);
  EXPECT_EQ(front(), list1);
  EXPECT_EQ(list1->viewCommand(), cmd(1, 9001, 15, 2));
  // goToView finds the open view of type 2, reshapes it and records the command just as
  // switchToView does.
  EXPECT_EQ(container->goToView(cmd(2, 502)), stock);
  EXPECT_EQ(front(), stock);

  EXPECT_EQ(stack->count(), 2);
  EXPECT_EQ(list.views(), (QList<QWidget*>{list1, stock}));
  // Four commands, but only two types among them, so two views were built.
  EXPECT_EQ(created, 2);
  EXPECT_EQ(container->views().size(), 2);
  // The list runs from oldest to newest and compares whole commands: both commands of type 1 stay,
  // although the one view now shows the second.
  EXPECT_EQ(container->recentCommands(),
            commands({cmd(1, 9002, 14, 1), cmd(2, 501), cmd(1, 9001, 15, 2), cmd(2, 502)}));
}

TEST_F(Container, NothingOpenOrNothingToBuildLeavesNoTrace) {
  // goToView does not build a view, so with nothing open it answers null even for a type the
  // layout has.
  EXPECT_EQ(container->goToView(cmd(2, 501)), nullptr);
  EXPECT_EQ(container->switchToView(cmd(77)), nullptr) << "no View 77";
  EXPECT_EQ(container->openDialog(77, {}), nullptr);
  EXPECT_EQ(container->openDialog(42, {}), nullptr) << "a Dialog that builds nothing";
  // One sum covers both counters: nothing was built and nothing was brought forward.
  EXPECT_EQ(created + activated, 0);
  EXPECT_TRUE(container->recentCommands().isEmpty());
  EXPECT_TRUE(container->views().isEmpty());
}

TEST_F(Container, AViewOpenedBehindIsIndexedButNotRecordedOrActivated) {
  CLayoutView* view = container->openNewView(cmd(8, 3), false);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(activated, 0);
  EXPECT_TRUE(view->isHidden());
  EXPECT_EQ(container->view(8), view);
  // Left out of the recent commands, this view is no place that back navigation would return to.
  EXPECT_TRUE(container->recentCommands().isEmpty());
}

TEST_F(Container, RecentCommandsKeepTheTenNewestWithoutRepeats) {
  // Eleven commands with parameters 0 to 10 all go to the one view of type 1. The list holds ten,
  // so (1, 0) drops out and (1, 1) becomes the first.
  for (int i = 0; i < 11; ++i) container->switchToView(cmd(1, i));
  QList<ViewCommand> recent = container->recentCommands();
  ASSERT_EQ(recent.size(), 10);
  EXPECT_EQ(recent.first(), cmd(1, 1));
  EXPECT_EQ(recent.last(), cmd(1, 10));
  // A command already in the list moves to its end. The order becomes 1, 2, 3, 5 to 10, 4, and
  // since the size stays ten, (1, 1) is not pushed out.
  container->switchToView(cmd(1, 4));
  recent = container->recentCommands();
  EXPECT_EQ(recent.size(), 10);
  EXPECT_EQ(recent.count(cmd(1, 4)), 1);
  EXPECT_EQ(recent.last(), cmd(1, 4));
}

TEST_F(Container, BackNavigationStepsThroughTheRecentCommands) {
  CLayoutView* a = container->switchToView(cmd(1, 1));
  EXPECT_FALSE(container->activatePrev(a)) << "one command: nowhere to go";
  CLayoutView* b = container->switchToView(cmd(2, 501));
  CLayoutView* c = container->switchToView(cmd(8, 3));
  ASSERT_TRUE(a && b && c);

  // The newest command, (8, 3), belongs to the view being left. It is dropped, and the one before
  // it, (2, 501), decides what comes to the front.
  EXPECT_TRUE(container->activatePrev(c));
  EXPECT_EQ(front(), b);
  EXPECT_EQ(container->recentCommands(), commands({cmd(1, 1), cmd(2, 501)}));
  EXPECT_TRUE(container->activatePrev(b));
  EXPECT_EQ(front(), a);
  // With one command left the step is refused and the list is not emptied.
  EXPECT_FALSE(container->activatePrev(a));
  EXPECT_EQ(container->recentCommands(), commands({cmd(1, 1)}));

  // From a web view: to the newest command, which stays.
  QWidget* web = container->openWebView({}, true);
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(front(), web);
  EXPECT_TRUE(container->activatePrev(web));
  EXPECT_EQ(front(), a);
  EXPECT_EQ(container->recentCommands(), commands({cmd(1, 1)}));

  // Neither a market view nor a web view, nor the user-page container.
  QWidget* pages = container->switchToCustomView({}, true);
  EXPECT_FALSE(container->activatePrev(pages));
  QWidget stranger;
  EXPECT_FALSE(container->activatePrev(&stranger));
  EXPECT_FALSE(container->activatePrev(nullptr));
}

TEST_F(Container, BackToATypeNoLongerOpenIsTrueAndBringsNothing) {
  CLayoutView* a = container->switchToView(cmd(1, 1));
  CLayoutView* b = container->switchToView(cmd(2, 501));
  // Deleting the view does not remove its command (1, 1) from the recent list, so the step back
  // below still finds an entry but no view for it.
  delete a;
  const int before = activated;
  // The answer is true because there was an earlier command to go to. The missing view is not
  // built again, so b stays in front and the counter does not move.
  EXPECT_TRUE(container->activatePrev(b));
  EXPECT_EQ(activated, before);
  EXPECT_EQ(front(), b);
}

// A view the user closes is forgotten by the container and by the frame's
// list; the next command of its type builds a new one.
TEST_F(Container, AClosedViewIsForgotten) {
  CLayoutView* view = container->switchToView(cmd(2, 501));
  ASSERT_NE(view, nullptr);
  delete view;
  EXPECT_EQ(container->view(2), nullptr);
  EXPECT_TRUE(list.views().isEmpty());
  EXPECT_EQ(stack->count(), 0);
  EXPECT_EQ(container->goToView(cmd(2, 501)), nullptr);
  CLayoutView* again = container->switchToView(cmd(2, 501));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(list.views(), QList<QWidget*>{again});

  QWidget stranger;
  // Neither a widget the container does not hold nor null may have an effect. The stranger lives
  // on the stack, so an attempt to delete it would be an invalid free.
  container->closeIt(&stranger);
  container->closeIt(nullptr);
  EXPECT_EQ(container->view(2), again);
}

// An older view of a type, replaced in the index by openNewView, must not
// take the newer view's entry with it when it closes.
TEST_F(Container, ClosingAReplacedViewKeepsTheNewerOne) {
  CLayoutView* older = container->openNewView(cmd(1, 1), true);
  CLayoutView* newer = container->openNewView(cmd(1, 2), true);
  ASSERT_TRUE(older && newer && older != newer);
  // Both views are of type 1 and both exist, but the index has one entry per type and the later
  // view took it.
  EXPECT_EQ(container->view(1), newer);
  delete older;
  EXPECT_EQ(container->view(1), newer);
  // The entry that survived is fully usable: goToView still finds the newer view and reshapes it.
  EXPECT_EQ(container->goToView(cmd(1, 3)), newer);
}

TEST_F(Container, CloseAllDeletesEveryContentAndForgetsTheCommands) {
  // QPointer turns null when its object is destroyed, so the check after closeAll shows real
  // deletion and not mere forgetting.
  QPointer<CLayoutView> older = container->openNewView(cmd(1, 1), true);
  // The open view of type 1 is reused, so this pointer and the one above hold the same widget.
  QPointer<CLayoutView> view = container->switchToView(cmd(1, 2));
  // Builds a second view of type 1, which takes over the index entry. closeAll therefore also has
  // to reach the first view, which the index no longer holds.
  QPointer<CLayoutView> replaced = container->openNewView(cmd(1, 5), false);
  QPointer<QWidget> web = container->openWebView({{"url", "https://a.test/"}}, false);
  QPointer<QWidget> page = container->switchToEditWidget("我的页面");
  QPointer<QWidget> pages = container->switchToCustomView({}, false);
  QPointer<QWidget> f10 = container->switchToF10(false);
  QPointer<QDialog> dialog = container->openDialog(41, {});
  ASSERT_TRUE(older && view && replaced && web && page && pages && f10 && dialog);

  container->closeAll();
  // The pointers are null right after the call, without the test delivering any posted events.
  EXPECT_TRUE(!older && !view && !replaced && !web && !page && !pages && !f10 && !dialog);
  EXPECT_TRUE(container->recentCommands().isEmpty());
  EXPECT_TRUE(container->views().isEmpty());
  EXPECT_TRUE(container->webViews().isEmpty());
  EXPECT_EQ(container->currentF10(), nullptr);
  EXPECT_EQ(container->currentCustomView(), nullptr);
  EXPECT_TRUE(list.views().isEmpty());
  // The layout stays known.
  EXPECT_NE(container->switchToView(cmd(2, 501)), nullptr);
}

TEST_F(Container, LoadViewRestoresOnceAndLeavesAnOpenViewAlone) {
  // A stored view is its command plus the state to restore: the page value 2 comes back as the
  // builder's page size, and the stock reaches the panels.
  QJsonObject scheme{{"cmd", BuildViewCommand(cmd(5))},
                     {"page", 2},
                     {"stock", stockJson(stocks[3])}};
  CLayoutView* view = container->loadView(scheme, false);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->builder()->pageSize(), 2);
  EXPECT_EQ(stockOf(view->panels()[0]), "600003");
  EXPECT_EQ(activated, 0);

  scheme["page"] = 4;
  EXPECT_EQ(container->loadView(scheme, true), view);
  EXPECT_EQ(view->builder()->pageSize(), 2) << "an open view is returned unchanged";
  // Passing true makes no difference for a view that is already open: it is not activated either.
  EXPECT_EQ(activated, 0);
}

TEST_F(Container, DialogsAreOnePerIdUntilTheyFinish) {
  const orvex::views::PanelAttributes attributes{{3002, true}};
  QDialog* dialog = container->openDialog(41, attributes);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
  EXPECT_FALSE(dialog->isVisible()) << "the caller shows it";
  // Attributes given to openDialog end up on the panel host inside the dialog.
  EXPECT_EQ(host(dialog->findChild<QWidget*>("dlgboard"))->panelAttribute(3002), QJsonValue(true));
  EXPECT_EQ(container->openDialog(41, {{3002, false}}), dialog);
  EXPECT_EQ(host(dialog->findChild<QWidget*>("dlgboard"))->panelAttribute(3002), QJsonValue(true))
      << "attributes are not applied to an open dialog";

  QPointer<QDialog> finished = dialog;
  dialog->reject();
  // The entry goes as soon as the dialog finishes, while the object itself waits for its deferred
  // delete. A new dialog with the same id can therefore be opened while the old one still exists.
  EXPECT_EQ(container->dialog(41), nullptr);
  QDialog* next = container->openDialog(41, {});
  ASSERT_NE(next, nullptr);
  // No event loop runs in the test, so the deferred delete is delivered by hand. The old dialog is
  // now destroyed after its successor was entered, and must not take that entry with it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(finished.isNull()) << "delete on close";
  EXPECT_EQ(container->dialog(41), next) << "the old dialog's end leaves the new entry";

  // Destroyed without finishing: forgotten all the same.
  delete next;
  EXPECT_EQ(container->dialog(41), nullptr);
  EXPECT_NE(container->openDialog(41, {}), nullptr);
}

TEST_F(Container, DialogNineHundredIsTheFormulaManager) {
  // Cleared first so that the "editor:tree" entry below can only come from this call.
  journal.clear();
  // Null is no sign of failure for this id: the editor was opened, but there is no dialog object
  // to hand out or to keep in the index.
  EXPECT_EQ(container->openDialog(900, {}), nullptr);
  EXPECT_TRUE(journal.calls().contains("editor:tree"));
  EXPECT_EQ(container->dialog(900), nullptr);
}

TEST_F(Container, TheHistoryDialogPagesItsBoardAndClosesOnEscape) {
  QDialog* dialog = container->openDialog(32, {{6001, stockJson(stocks[2])}});
  auto* history = qobject_cast<CHisDlg*>(dialog);
  ASSERT_NE(history, nullptr);
  QWidget* board = history->findChild<QWidget*>("his_board");
  ASSERT_NE(board, nullptr);
  // The stock given as attribute 6001 to the dialog is passed on to its board.
  EXPECT_EQ(stockOf(board), "600002");

  // The basic-data board holds its date in 4001 and steps it on PageDown.
  host(board)->setPanelAttribute(4001, 20210305);
  QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
  QCoreApplication::sendEvent(history, &down);
  EXPECT_TRUE(down.isAccepted());
  // The title is put together from the board's stock and its 4001 value: the number 20210305 is
  // written as 2021年03月05日.
  EXPECT_EQ(history->windowTitle(),
            QString::fromUtf8("600002(股票2)-2021年03月05日 PageUp(Fn+↑)/Down(Fn+↓):前后日"));

  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(history, &enter);
  // 0 is the result a dialog starts with, so Return has not accepted it.
  EXPECT_EQ(history->result(), 0);
  QPointer<QDialog> alive = history;
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(history, &escape);
  // The dialog may still be asked for its result, because delete on close only schedules the
  // deletion and no events are processed in between.
  ASSERT_TRUE(alive);
  // Escape ends this dialog as accepted, unlike a plain QDialog, where Escape rejects.
  EXPECT_EQ(history->result(), int(QDialog::Accepted));
  EXPECT_EQ(container->dialog(32), nullptr);
}

TEST_F(Container, WebViewsUserPagesAndTheirContainer) {
  QWidget* web = container->openWebView({{"url", "https://a.test/"}}, true);
  QWidget* second = container->openWebView({}, false);
  ASSERT_TRUE(web && second && web != second);
  EXPECT_EQ(web->parentWidget(), stack);
  // The cast is unchecked and relies on the fixture's content factory making ContentWidget
  // objects.
  auto* first = static_cast<ContentWidget*>(web);
  const QList<QJsonObject> given{QJsonObject{{"url", "https://a.test/"}}};
  EXPECT_EQ(first->configurations, given);
  // An empty configuration is not handed on at all, so the second view has recorded none.
  EXPECT_TRUE(static_cast<ContentWidget*>(second)->configurations.isEmpty());
  EXPECT_EQ(container->webViews(), (QList<QWidget*>{web, second}));
  delete web;
  EXPECT_EQ(container->webViews(), QList<QWidget*>{second});

  EXPECT_EQ(container->switchToEditWidget("无此模板"), nullptr);
  // The template exists, but goToEditWidget finds only a page that is already open;
  // switchToEditWidget below builds it.
  EXPECT_EQ(container->goToEditWidget("我的页面"), nullptr);
  QWidget* page = container->switchToEditWidget("我的页面");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(front(), page);
  EXPECT_EQ(container->switchToEditWidget("我的页面"), page);
  // Pages are known by their label, so loading one that is open returns the same widget.
  EXPECT_EQ(container->loadEditWidget({{"label", "我的页面"}}, false), page);
  delete page;
  EXPECT_EQ(container->editWidget("我的页面"), nullptr);

  QWidget* pages = container->switchToCustomView({{"current", 0}}, false);
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(content.customParent, frame.get()) << "the frame is its parent";
  EXPECT_EQ(container->switchToCustomView({{"current", 1}}, true), pages);
  EXPECT_EQ(front(), pages);
  // An open user-page container is given the new configuration as well, so both calls were
  // recorded. This differs from loadView, which leaves an open view unchanged.
  EXPECT_EQ(static_cast<ContentWidget*>(pages)->configurations.size(), 2);
  delete pages;
  EXPECT_EQ(container->currentCustomView(), nullptr);
}

TEST_F(Container, WithoutAContentFactoryWebViewsAndPagesAreNotAvailable) {
  container->setContentFactory(nullptr);
  EXPECT_EQ(container->openWebView({}, true), nullptr);
  EXPECT_EQ(container->switchToF10(true), nullptr);
  EXPECT_EQ(container->switchToEditWidget("我的页面"), nullptr);
  EXPECT_EQ(container->switchToCustomView({}, true), nullptr);
  // Each call answers null early enough that the counter of created contents stays at zero.
  EXPECT_EQ(created, 0);
}

TEST_F(Container, TheCompanyInformationViewFollowsTheCurrentStock) {
  // The view is given no stock in the call; its title comes from the stock last visited in the
  // context.
  Orvex::VisitStock(*context, stocks[0]);
  QWidget* f10 = container->switchToF10(false);
  ASSERT_NE(f10, nullptr);
  EXPECT_EQ(front(), f10) << "activated whatever front was";
  EXPECT_EQ(f10->windowTitle(), QString::fromUtf8("个股资料-600000(股票0)"));
  auto* web = static_cast<ContentWidget*>(f10);
  EXPECT_EQ(web->configurations.last(), (QJsonObject{{"web", "F10"}}));

  Orvex::VisitStock(*context, stocks[1]);
  // There is one company information view. The second call makes no new web view but brings the
  // title up to date with the stock visited since.
  EXPECT_EQ(container->switchToF10(true), f10);
  EXPECT_EQ(content.webViewsMade, 1);
  EXPECT_EQ(f10->windowTitle(), QString::fromUtf8("个股资料-600001(股票1)"));
  EXPECT_EQ(container->currentF10(), f10);

  // A stock chosen in the wizard over it goes to the page.
  container->doKeyguyCommand(f10, {{"content_type", 3}, {"setcode", 1}, {"code", "600005"}});
  EXPECT_EQ(web->stocks, QStringList{"600005"});
  delete f10;
  EXPECT_EQ(container->currentF10(), nullptr);
}

// The same fixture with an address configuration whose web element is empty. The company
// information view depends on an entry there, so it cannot be opened.
class ContainerWithoutF10 : public ViewFixture {
 protected:
  QByteArray addrXml() const override {
    return "<config><menu title=\"root\"/><web/><rights/><special/></config>";
  }
};

TEST_F(ContainerWithoutF10, NoWebFunctionNoCompanyInformationView) {
  EXPECT_EQ(container->switchToF10(true), nullptr);
  // The factory is not even asked for a web view.
  EXPECT_EQ(content.webViewsMade, 0);
  EXPECT_EQ(created + activated, 0);
}

// The keyboard wizard's choices.
TEST_F(Container, AFunctionKeyOpensItsViewOrRunsItsDialog) {
  // The function key below carries no stock, so the view it opens has to take the one visited
  // here.
  Orvex::VisitStock(*context, stocks[4]);
  container->doKeyguyCommand(nullptr, {{"content_type", 1}, {"cmd", "F5"}, {"type", 2},
                                       {"param1", 501}, {"param2", 0}, {"param3", 0},
                                       {"param4", 0}});
  CLayoutView* stock = container->view(2);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(front(), stock);
  EXPECT_EQ(stock->builder()->currentStock().nkey, stocks[4].nkey);

  // The type has no View in the layout, so the choice is passed over without an error.
  container->doKeyguyCommand(nullptr, {{"content_type", 1}, {"type", 16}, {"param1", 7}});
  EXPECT_EQ(container->view(16), nullptr) << "no View 16 in this layout";

  orvex::testing::DialogResponder responder;
  // The dialog runs modally and would block the test, so its answer has to be queued before the
  // command is given.
  responder.answer(QDialog::Rejected);
  // Type 0 asks for a dialog instead of a view, with its id in param1.
  container->doKeyguyCommand(nullptr, {{"content_type", 1}, {"type", 0}, {"param1", 41}});
  EXPECT_EQ(responder.pending(), 0) << "the dialog ran modally";
  EXPECT_EQ(container->dialog(41), nullptr);
}

TEST_F(Container, AStockStaysInAMultiStockViewAndOpensTheStockViewElsewhere) {
  const QJsonObject chosen{{"content_type", 3}, {"setcode", 1}, {"code", "600007"}, {"nkey", 1}};
  // A view of type 18 takes the chosen stock itself, so no stock view is opened.
  CLayoutView* periods = container->switchToView(cmd(18));
  container->doKeyguyCommand(periods, chosen);
  EXPECT_EQ(periods->builder()->currentStock().nkey, stocks[7].nkey);
  EXPECT_EQ(container->view(2), nullptr);

  CLayoutView* list1 = container->switchToView(cmd(1, 1));
  container->doKeyguyCommand(list1, chosen);
  CLayoutView* stock = container->view(2);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(front(), stock);
  EXPECT_EQ(stockOf(stock->panel(0, 2)), "600007");
  // The stock travels separately from the command, which stays the plain one of type 2.
  EXPECT_EQ(stock->viewCommand(), cmd(2));

  // Over the user-page container or an unknown widget: nothing.
  const int before = activated;
  // Opened with false so that the opening itself adds no activation and the counter stays
  // comparable.
  QWidget* pages = container->switchToCustomView({}, false);
  container->doKeyguyCommand(pages, chosen);
  container->doKeyguyCommand(nullptr, chosen);
  EXPECT_EQ(activated, before);
}

TEST_F(Container, FormulasAndBlocksOpenTheirViews) {
  container->doKeyguyCommand(nullptr, {{"content_type", 4}, {"whichType", 9003}});
  ASSERT_NE(container->view(1), nullptr);
  // The block's whichType becomes the first parameter of the list view's command; the other
  // numbers do not come from the choice.
  EXPECT_EQ(container->view(1)->viewCommand(), cmd(1, 9003, 14, 2, 0));

  const QJsonObject formula{{"content_type", 2}, {"set", 0}, {"offset", 3}, {"code", "MACD"}};
  container->doKeyguyCommand(nullptr, formula);
  CLayoutView* stock = container->view(2);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(stock->viewCommand(), cmd(2, 300, -1));
  EXPECT_EQ(host(stock->panel(0, 2))->panelType(), 8) << "K-line chart for the formula";
  // Every panel of the view gets the whole choice object as attribute 6005, not just the formula's
  // code.
  for (QWidget* panel : stock->panels()) EXPECT_EQ(host(panel)->panelAttribute(6005), formula);

  const int before = created + activated;
  // An unknown content type and an empty object are both ignored.
  container->doKeyguyCommand(nullptr, {{"content_type", 9}});
  container->doKeyguyCommand(nullptr, {});
  EXPECT_EQ(created + activated, before);
}

TEST_F(Container, TheFramesViewListNeverHoldsADestroyedView) {
  CFrameViewList views;
  auto* a = new QWidget;
  auto* b = new QWidget;
  views.append(a);
  views.append(b);
  views.append(a);
  views.append(nullptr);
  // Neither the second append of a nor the null left an entry.
  EXPECT_EQ(views.views(), (QList<QWidget*>{a, b}));
  delete a;
  EXPECT_EQ(views.views(), QList<QWidget*>{b});
  EXPECT_EQ(views.size(), 1);
  // The pointer is dangling by now, so contains() may compare it but must not look through it.
  EXPECT_FALSE(views.contains(a));
  // Removing takes b off the list without deleting it; the test still owns it and deletes it
  // below. A second removal finds nothing and answers false.
  EXPECT_TRUE(views.remove(b));
  EXPECT_FALSE(views.remove(b));
  delete b;
  EXPECT_TRUE(views.isEmpty());

  // The frame's list follows views the container closes.
  container->switchToView(cmd(1, 1));
  container->switchToView(cmd(2, 501));
  ASSERT_EQ(list.size(), 2);
  container->closeAll();
  EXPECT_TRUE(list.views().isEmpty());
}

TEST_F(Container, TheLayoutFileDecidesWhatCanBeBuilt) {
  writeApp("config/layout.xml", "<layout><View id=\"1\"");
  // A file cut off in the middle makes loading fail, and the layout known before is not kept as a
  // fallback: views and dialogs that could be built earlier now answer null.
  EXPECT_FALSE(container->loadConfigure());
  EXPECT_EQ(container->switchToView(cmd(1)), nullptr);
  EXPECT_EQ(container->openDialog(41, {}), nullptr);
  writeApp("config/layout.xml", orvex::views::tests::kTestLayout);
  // The same container recovers once a readable file is loaded; it need not be made anew.
  EXPECT_TRUE(container->loadConfigure());
  EXPECT_NE(container->switchToView(cmd(1)), nullptr);
}
