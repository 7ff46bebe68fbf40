// The one-click list and the page's batch order: default quantities by
// quota, choosing rows, the summary and hints of both confirmations, the
// hand-over, the batch order 410338 and its answers, and dragging.
#include <gtest/gtest.h>

#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "skin/skin.h"
#include "testing/wait.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/ipo/new_stock_widget.h"
#include "trade/credit/ipo/tests/new_stock_fixture.h"

namespace {

using namespace newstocktest;
using orvex::testing::settle;
using orvex::testing::waitUntil;
using Issue = QMap<QString, QString>;

// Builds an issue with the keys SetTableData reads. The unit is fixed at 500 and the price
// defaults to 10.00, so a test without a price has to pass an empty one.
Issue row(const QString& code, const QString& name, const QString& market, const QString& kind,
          const QString& maxqty, const QString& price = "10.00") {
  return {{"stkcode", code},   {"stkname", name},   {"market", market}, {"substktype", kind},
          {"maxqty", maxqty},  {"price", price},    {"newminqty", "500"}, {"secuid", "E1"},
          {"stktype", "股票"}, {"ps", ""}};
}

QList<Issue> rows(int n) {
  QList<Issue> out;
  // The index is padded to five digits, so row 7 has code 600007. With market "1" and no kind the
  // Shanghai quota applies, and the limit of 1000 lies above the 800 of fill(), so each default
  // quantity is 800.
  for (int i = 0; i < n; ++i) out << row(QString("6%1").arg(i, 5, 10, QChar('0')), QString("股%1").arg(i), "1", "", "1000");
  return out;
}

class OneClickList : public ::testing::Test {
 protected:
  // Quotas go in before the rows, which take their default quantities from them: 800 for Shanghai,
  // 500 for Shenzhen and 300 for STAR.
  void fill(const QList<Issue>& issues) {
    list.SetMoney("800", "500", "300");
    list.SetTableData(issues);
  }
  QString cell(int r, int c) { return list.model()->getData(r, c); }
  // Writes the ticks straight into the model, so no cellClicked signal is counted for them.
  void tick(const QList<int>& chosen) {
    for (int r : chosen) list.model()->setData(r, 0, "1");
  }
  // Declared before the list, so it is destroyed after it.
  DialogResponder responder;
  CNewStockWidget list;
};

TEST_F(OneClickList, DefaultQuantitiesByTheMarketsQuota) {
  // One row for each branch of quotaOf. Traced: min(500, 300) × 32.50 = 9750.00, min(900, 800) ×
  // 5.66 = 4528.00 and min(200, 500) × 12.36 = 2472.00. Market "3" has no quota and gets 0. Kind
  // "6" shares the STAR quota, and the last row stays at its own limit of 100.
  fill({row("787001", "科创(科)", "1", "5", "500", "32.50"), row("732101", "沪市", "1", "", "900", "5.66"),
        row("001201", "深市", "2", "3", "200", "12.36"), row("900001", "他市", "3", "", "700", "1.00"),
        row("787002", "科CDR", "1", "6", "5000", ""), row("603001", "沪市二", "1", "", "100", "2.00")});
  EXPECT_EQ(list.form()->label_hu_v->text(), "800");
  struct Expect {
    const char *qty, *amount;
  } expected[] = {{"300", "9750.00"}, {"800", "4528.00"}, {"200", "2472.00"}, {"0", "0.00"},
                  {"300", "--"},  // no price: no amount
                  {"100", "200.00"}};
  for (int r = 0; r < 6; ++r) {
    EXPECT_EQ(cell(r, 5), expected[r].qty) << r;
    EXPECT_EQ(cell(r, 6), expected[r].amount) << r;
    EXPECT_EQ(cell(r, 0), "0");
  }
  // Quotas that are no numbers count 0; a refill replaces every row.
  list.SetMoney("abc", "", "300");
  // The same issue that got 800 before now gets min(900, 0) = 0, while the label goes on showing
  // the text it was given.
  list.SetTableData({row("732101", "沪市", "1", "", "900")});
  EXPECT_EQ(list.model()->rowCount(), 1);
  EXPECT_EQ(cell(0, 5), "0");
  EXPECT_EQ(list.form()->label_hu_v->text(), "abc");
}

// The quota on the left and the hint on the right stand clear of the
// frame's edges, as the buttons below the list do.
TEST_F(OneClickList, TheQuotaAndTheHintKeepClearOfTheEdges) {
  fill(rows(2));
  list.resize(900, 420);
  // Shown so that the layouts run; before that the children have no final positions to measure.
  list.show();
  const auto* form = list.form();
  // The outer layout adds 1 px to each row's own margin: 8 for the quota row and 6 for the
  // buttons. Both therefore start past the 6 px asked for here.
  EXPECT_GE(form->label_limit->mapTo(&list, QPoint()).x(), 6);
  EXPECT_GE(form->pushButton_all->mapTo(&list, QPoint()).x(), 6);
  EXPECT_LE(form->label_2->mapTo(&list, QPoint(form->label_2->width(), 0)).x(), list.width() - 6);
}

TEST_F(OneClickList, ChoosingByCellsAndButtons) {
  fill(rows(3));
  QSignalSpy clicks(&list, &CNewStockWidget::cellClicked);
  list.onCellClicked(list.model()->index(1, 0));
  EXPECT_EQ(cell(1, 0), "1");
  // A second click on the same cell takes the tick back.
  list.onCellClicked(list.model()->index(1, 0));
  EXPECT_EQ(cell(1, 0), "0");
  list.onCellClicked(list.model()->index(2, 3));
  EXPECT_EQ(cell(2, 0), "0") << "another column only signals";
  // Two clicks on the tick column and one on column 3: the signal does not depend on whether a
  // tick changed.
  ASSERT_EQ(clicks.size(), 3);
  EXPECT_EQ(clicks.last().at(0).toInt(), 2);
  EXPECT_EQ(clicks.last().at(1).toInt(), 3);

  // Starting from one ticked row shows that the inversion works in both directions: row 0 loses
  // its tick, and rows 1 and 2 gain one.
  tick({0});
  list.OnclickedNotAll();
  EXPECT_EQ(QStringList({cell(0, 0), cell(1, 0), cell(2, 0)}), QStringList({"0", "1", "1"}));
  list.OnclickedAll();
  EXPECT_EQ(QStringList({cell(0, 0), cell(1, 0), cell(2, 0)}), QStringList({"1", "1", "1"}));
  // The plain keys A and U.
  EXPECT_EQ(list.form()->pushButton_all->shortcut(), QKeySequence(Qt::Key_A));
  EXPECT_EQ(list.form()->pushButton_notall->shortcut(), QKeySequence(Qt::Key_U));
}

TEST_F(OneClickList, NothingOrTooManyChosen) {
  // One row more than a batch may hold, so that ticking all of them goes over the limit.
  fill(rows(51));
  QList<QHash<QString, int>> handed;
  QObject::connect(&list, &CNewStockWidget::SendCodeBuy, [&](QHash<QString, int> codes) { handed << codes; });
  QString title, text;
  // Keeps what the dialog shows before closing it, as its texts are needed after OnclickBuy has
  // returned.
  auto record = [&](QDialog* d) {
    title = d->windowTitle();
    text = qobject_cast<CZoDialog*>(d)->form()->msg_lbl->text();
    d->done(QDialog::Accepted);
  };
  // Has to be registered before the call, because the dialog opens and is answered inside
  // OnclickBuy.
  responder.act(record);
  list.OnclickBuy();
  EXPECT_EQ(title, "确认一键申购");
  EXPECT_EQ(text, "请选择至少一只股票");
  list.OnclickedAll();
  responder.act(record);
  list.OnclickBuy();
  EXPECT_EQ(text, "单次批量申购笔不能超过50笔,请重新选择");
  EXPECT_EQ(cell(50, 0), "1") << "the choice stays";
  EXPECT_EQ(handed.size(), 0);
  // 50 reach the confirmations.
  list.model()->setData(50, 0, "0");
  // The first confirmation is recorded and accepted, the second rejected. The title checked below
  // is therefore the first one's, and nothing may be handed over.
  responder.act(record);
  responder.answer(QDialog::Rejected);
  list.OnclickBuy();
  EXPECT_EQ(title, "确认一键申购");
  EXPECT_TRUE(text.contains("是否确认申购 50 只股票？")) << text.toStdString();
  EXPECT_EQ(handed.size(), 0);
}

TEST_F(OneClickList, TheSummaryBreaksBeforeEveryThirdRowOfTheGrid) {
  fill(rows(6));
  auto summary = [&](const QList<int>& chosen) {
    // Sets every row, so ticks of an earlier call cannot leak into the next summary.
    for (int r = 0; r < 6; ++r) list.model()->setData(r, 0, chosen.contains(r) ? "1" : "0");
    QString text;
    responder.act([&](QDialog* d) {
      text = qobject_cast<CZoDialog*>(d)->form()->msg_lbl->text();
      // Rejecting the first confirmation ends OnclickBuy there, so one handler is enough for each
      // summary.
      d->done(QDialog::Rejected);
    });
    list.OnclickBuy();
    // The list of issues ends at the first blank line; the notes and the question after it are cut
    // off.
    return text.section("\n\n", 0, 0);
  };
  // None of the rows 1, 2 and 4 has an index divisible by 3, so no break appears, although three
  // issues are listed.
  EXPECT_EQ(summary({1, 2, 4}), "股1 [800]  股2 [800]  股4 [800]  ");
  // Rows 0 and 3 each put a break before themselves, so the text begins with one.
  EXPECT_EQ(summary({0, 1, 2, 3, 4, 5}), "\n股0 [800]  股1 [800]  股2 [800]  \n股3 [800]  股4 [800]  股5 [800]  ");
}

TEST_F(OneClickList, RiskHintsByTheChosenMarks) {
  struct Case {
    QStringList names;
    const char* hint;
  } cases[] = {{{"甲(科)", "乙(创CDR)"}, "小提示：您申购的新股包含注册制创业板和科创板标的，请注意投资风险"},
               {{"甲(科CDR)"}, "小提示：您申购的新股包含科创板标的，请注意投资风险"},
               {{"甲(创企)"}, "小提示：您申购的新股包含注册制创业板标的，请注意投资风险"},
               {{"甲", "乙科创"}, ""}};
  for (const Case& c : cases) {
    QList<Issue> issues;
    // The index in the code gives each issue of a case its own code.
    for (const QString& name : c.names) issues << row("60000" + QString::number(issues.size()), name, "1", "", "100");
    fill(issues);
    list.OnclickedAll();
    QString text, style;
    responder.act([&](QDialog* d) {
      text = qobject_cast<CZoDialog*>(d)->form()->msg_lbl->text();
      style = qobject_cast<CZoDialog*>(d)->form()->op_lbl->styleSheet();
      d->done(QDialog::Rejected);
    });
    list.OnclickBuy();
    // The fixed notes ahead of the question contain 小提示 as well, so only the text after the
    // question can show that a hint is absent.
    const QString tail = text.section("是否确认申购", 1);
    // An empty hint stands for a case in which none may appear; its second name has both
    // characters, but no bracket.
    if (*c.hint)
      EXPECT_TRUE(tail.endsWith(QString::fromUtf8(c.hint))) << c.names.join(",").toStdString();
    else
      EXPECT_FALSE(tail.contains("小提示")) << c.names.join(",").toStdString();
    EXPECT_TRUE(style.contains("36, 143, 231")) << "kind 3: blue";
  }
}

TEST_F(OneClickList, BothConfirmationsBeforeTheHandOver) {
  // STAR and Shenzhen rows whose limits lie above their quotas, so 300 and 500 are what must be
  // handed over.
  fill({row("787001", "科创(科)", "1", "5", "500"), row("301101", "创业(创)", "2", "7", "900")});
  list.OnclickedAll();
  QList<QHash<QString, int>> handed;
  QObject::connect(&list, &CNewStockWidget::SendCodeBuy, [&](QHash<QString, int> codes) { handed << codes; });
  QStringList titles;
  auto answer = [&](int result) {
    // The result is captured by value because the handler runs after answer() has returned and its
    // parameter is gone; the list of titles lives on in the test.
    responder.act([&, result](QDialog* d) {
      titles << d->windowTitle() + "|" + qobject_cast<CZoDialog*>(d)->form()->op_lbl->text();
      d->done(result);
    });
  };
  // Three runs: rejected at once, rejected at the second question, accepted twice. They open 1 + 2
  // + 2 dialogs, which are the five titles compared below, and only the last run hands anything
  // over.
  answer(QDialog::Rejected);
  list.OnclickBuy();
  answer(QDialog::Accepted);
  answer(QDialog::Rejected);
  list.OnclickBuy();
  EXPECT_EQ(handed.size(), 0);
  answer(QDialog::Accepted);
  answer(QDialog::Accepted);
  list.OnclickBuy();
  EXPECT_EQ(titles, QStringList({"确认一键申购|一键申购", "确认一键申购|一键申购", "再次确认一键申购|一键申购",
                                 "确认一键申购|一键申购", "再次确认一键申购|一键申购"}));
  ASSERT_EQ(handed.size(), 1);
  const auto codes = handed.first();
  EXPECT_EQ(codes.value("787001"), 300);
  EXPECT_EQ(codes.value("301101"), 500);
  EXPECT_EQ(codes.size(), 2);
}

TEST_F(OneClickList, ATypedQuantityIsHandedOverAndTheAmountStays) {
  // The default is min(900, 800) = 800, so the planned amount is 800 × 5.00 = 4000.00.
  fill({row("732101", "沪市", "1", "", "900", "5.00")});
  list.resize(866, 396);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list, orvex::testing::kEventMs));
  list.adjustTable();
  CreditGrid::GridView* view = list.form()->newStockTable;
  QDoubleSpinBox* spin = nullptr;
  // Connected after the widget's own handler. Qt calls directly connected slots in the order of
  // connection, so the row's step is already set when this one stores the editor.
  QObject::connect(view, &CreditGrid::GridView::editorCreated, [&](QWidget* e, const QModelIndex&) {
    spin = qobject_cast<QDoubleSpinBox*>(e);
  });
  // The cell button opens the editor; its step is the row's unit.
  emit view->column(5)->buttonClicked(list.model()->index(0, 5));
  ASSERT_TRUE(waitUntil([&] { return spin != nullptr; }));
  // The row's unit of 500 has replaced the 100 set for the whole column.
  EXPECT_EQ(spin->singleStep(), 500);
  EXPECT_EQ(spin->maximum(), 100000000);
  EXPECT_EQ(spin->decimals(), 0);
  // Selected so that the typed digits replace the 800 in the editor instead of joining it.
  spin->selectAll();
  QTest::keyClicks(spin, "600");
  QTest::keyClick(spin, Qt::Key_Return);
  // The edit is waited for in the model, because OnclickBuy reads the quantity from there and not
  // from the editor.
  ASSERT_TRUE(waitUntil([&] { return list.model()->getData(0, 5) == "600"; }));
  EXPECT_EQ(list.model()->getData(0, 6), "4000.00") << "the planned amount of the default";
  list.OnclickedAll();
  QList<QHash<QString, int>> handed;
  QObject::connect(&list, &CNewStockWidget::SendCodeBuy, [&](QHash<QString, int> codes) { handed << codes; });
  // One answer for each of the two confirmations.
  responder.answer(QDialog::Accepted);
  responder.answer(QDialog::Accepted);
  list.OnclickBuy();
  ASSERT_EQ(handed.size(), 1);
  EXPECT_EQ(handed.first().value("732101"), 600);
}

TEST_F(OneClickList, DraggingOnlyFromTheTopBand) {
  list.resize(400, 400);
  list.move(100, 100);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list, orvex::testing::kEventMs));
  const QPoint start = list.pos();
  auto drag = [&](int below) {
    // The widget measures from pos(), which includes the window frame, while mapToGlobal starts at
    // the client area. Subtracting the difference puts the press exactly the given number of
    // pixels below the frame's top; without a frame it is zero.
    const QPoint press = list.mapToGlobal(QPoint(50, 0)) + QPoint(0, below) - (list.mapToGlobal(QPoint()) - list.pos());
    QMouseEvent down(QEvent::MouseButtonPress, list.mapFromGlobal(press), press, Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    // Events are sent straight to the widget, so the test does not depend on where the real
    // pointer is.
    QCoreApplication::sendEvent(&list, &down);
    QMouseEvent move(QEvent::MouseMove, list.mapFromGlobal(press + QPoint(40, 25)), press + QPoint(40, 25),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&list, &move);
  };
  // Lies beyond the band of 44 px. It runs first, so the second drag still begins at the recorded
  // position.
  drag(50);
  EXPECT_EQ(list.pos(), start) << "50 px below the top: no drag";
  drag(30);
  // The window moves by just as much as the pointer did, wherever in the band it was pressed.
  EXPECT_EQ(list.pos(), start + QPoint(40, 25));
}

// The page's side: the hand-over becomes one batch order.
class BatchOrder : public ::testing::Test, public NewStockPage {
 protected:
  // The answers are scripted before the page is made and refreshed. Waiting for all three means
  // each test starts with today's issues in place.
  void SetUp() override {
    trade.answer("410225", ScriptedTrade::rows({issue("787001", "科创新材", "1", "5", "32.50"),
                                                issue("301101", "创业智能", "2", "7", "18.88")}));
    trade.answer("420410", ScriptedTrade::rows({}));
    trade.answer("410224", ScriptedTrade::rows({}));
    make();
    page->RefreshFormInfo();
    ASSERT_TRUE(trade.waitForAnswers(3));
  }
  // The codes arrive in a QHash, whose order is not fixed, so the entries are compared as a set.
  // The detail ends with a semicolon, and skipping empty parts drops the piece after it.
  QSet<QString> entries() {
    const QStringList parts = sentOf("410338").last().param("detail").split(';', Qt::SkipEmptyParts);
    return QSet<QString>(parts.begin(), parts.end());
  }
};

TEST_F(BatchOrder, TwoCodesMakeOneOrderOfTwoEntries) {
  // This test looks only at the request that was sent, so the answer is held back.
  trade.setDelivery("410338", ScriptedTrade::Delivery::Held);
  // The first two codes are among the issues scripted in SetUp; 999999 is not and must drop out of
  // both the count and the detail.
  page->OnHandleBuys({{"787001", 500}, {"301101", 600}, {"999999", 100}});
  ASSERT_EQ(trade.sentCount("410338"), 1);
  const auto sent = sentOf("410338").first();
  EXPECT_EQ(sent.names(), QStringList({"fundid", "bankcode", "bsflag", "num", "ordergroup", "remark", "detail"}));
  EXPECT_EQ(sent.param("fundid"), "880001");
  EXPECT_EQ(sent.param("bsflag"), "0B");
  EXPECT_EQ(sent.param("num"), "2") << "a code no longer of today is left out";
  EXPECT_EQ(sent.param("ordergroup"), "0");
  EXPECT_TRUE(sent.param("detail").endsWith(";"));
  // Each entry holds market, code, account, price and quantity. The price comes from today's issue
  // and the quantity from the hand-over, and the account differs by market: E1 for "1", S1 for
  // "2".
  EXPECT_EQ(entries(), (QSet<QString>{"1,787001,E1,32.50,500", "2,301101,S1,18.88,600"}));
  page->OnHandleBuys({{"999999", 100}});
  EXPECT_EQ(trade.sentCount("410338"), 1) << "none left: nothing sent";
}

// The one-click list offers only what is still to subscribe: an issue
// subscribed already ("1", or no status, both shown 已申购) is no choice.
TEST_F(BatchOrder, TheOneClickListLeavesOutWhatIsSubscribedAlready) {
  // Three issues with the status "1", "0" and empty; only the one with "0" may reach the list.
  trade.answer("410225", ScriptedTrade::rows({issue("787001", "科创新材", "1", "5", "32.50", "1"),
                                              issue("301101", "创业智能", "2", "7", "18.88", "0"),
                                              issue("001201", "深市新股", "2", "3", "9.10", "")}));
  // SetUp has already brought answers in, so the wait has to count from here.
  const int before = trade.answered();
  page->RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(before + 3));
  ASSERT_EQ(page->todayModel()->rowCount(), 3) << "the grid lists every issue";
  page->OnclickedBuys();
  ASSERT_FALSE(page->batchFrames().isEmpty());
  auto* list = page->batchFrames().last()->findChild<CNewStockWidget*>();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->model()->rowCount(), 1);
  EXPECT_EQ(list->model()->getData(0, 1), "301101");
  page->batchFrames().last()->close();
}

TEST_F(BatchOrder, AnswersHideTheFrameAndAskTodaysIssuesAgain) {
  // The messages are compared to the letter. With no failure the text ends in 全部委托成功. With a
  // failure the last error follows, its markup kept as it came. An answer without rows takes the
  // failure form with its values empty.
  struct Case {
    ScriptedTrade::Answer answer;
    const char* message;
  } cases[] = {
      {ScriptedTrade::rows({{{"orderedcnt", "3"}, {"failedcnt", "0"}}}),
       "新股申购成功数：3,失败数:0\n全部委托成功\n\n委托结果情况当日委托中查看"},
      {ScriptedTrade::rows({{{"orderedcnt", "1"}, {"failedcnt", "1"}, {"errdetail", "<b>超限</b>"}}}),
       "新股申购成功数：1,失败数: 1\n最后一笔错误信息:\n<b>超限</b>\n\n委托结果情况当日委托中查看"},
      {ScriptedTrade::rows({}), "新股申购成功数：,失败数: \n最后一笔错误信息:\n\n\n委托结果情况当日委托中查看"},
  };
  for (const Case& c : cases) {
    responder.act([](QDialog*) {});  // the window-modal frame stays open
    page->OnclickedBuys();
    const QList<QWidget*> frames = page->batchFrames();
    ASSERT_FALSE(frames.isEmpty());
    QWidget* frame = frames.last();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->height(), 480);
    EXPECT_EQ(frame->windowTitle(), "一键批量申购新股");
    EXPECT_EQ(frame->windowModality(), Qt::WindowModal);
    auto* list = frame->findChild<CNewStockWidget*>();
    ASSERT_TRUE(list);
    // As wide as its columns (the remarks last), up to the screen.
    const int screen = frame->screen()->availableGeometry().width();
    EXPECT_LE(frame->width(), screen);
    // Nothing may be missing unless the frame already fills the screen, where it cannot grow
    // further.
    EXPECT_TRUE(list->missingWidth() == 0 || frame->width() == screen) << frame->width();
    EXPECT_EQ(list->model()->rowCount(), 2);
    trade.answer("410338", c.answer);
    Shown shown;
    answerZo(shown, QDialog::Accepted);
    // Counted before the order goes out, so that exactly one new request for today's issues can be
    // checked afterwards.
    const int today = trade.sentCount("410225");
    page->OnHandleBuys({{"787001", 500}});
    ASSERT_TRUE(waitUntil([&] { return !frame->isVisible(); })) << "the frame hides";
    EXPECT_EQ(shown.title, "批量委托应答");
    EXPECT_EQ(shown.msg, QString::fromUtf8(c.message));
    ASSERT_TRUE(waitUntil([&] { return trade.sentCount("410225") == today + 1; }));
    // Lets the refresh finish, so its answer does not arrive in the middle of the next case.
    ASSERT_TRUE(trade.waitForAllAnswers());
  }
}

// The width of the batch frame when it is first shown.
struct MappedSize : QObject {
  // Filters the events of the whole application, because the frame does not exist yet when the
  // watcher is set up; the destructor takes the filter off again.
  MappedSize() { qApp->installEventFilter(this); }
  ~MappedSize() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The negative starting width marks that nothing has been seen, so only the first show of a
    // widget with this name counts.
    if (event->type() == QEvent::Show && width < 0 && watched->objectName() == QLatin1String("newStockBatch"))
      width = static_cast<QWidget*>(watched)->width();
    // False lets every event go on to its receiver; the filter only watches.
    return false;
  }
  int width = -1;
};

// A ChiNext issue's remarks are longer than the rest of the list: the frame
// widens until they show, never past the screen, and stands centred on the
// page, in each shipped skin alike.
TEST(BatchFrame, WidensToItsRemarksUpToTheScreen) {
  ASSERT_TRUE(OrvexSkin::CSkin::Instance()->Load(ORVEX_BIN_DIR "/skin"));
  for (const char* skin : {"dark", "light"}) {
    SCOPED_TRACE(skin);
    ASSERT_TRUE(OrvexSkin::CSkin::Instance()->ChangeSkin(skin));
    NewStockPage fixture;
    QJsonObject registered = issue("301101", "创业智能", "2", "7", "18.88");
    // Each of the four flags brings one part of the long remark expected below.
    for (const char* flag : {"gaintype", "voterighttype", "vieflag", "zczflag"}) registered.insert(flag, "1");
    fixture.trade.answer("410225", ScriptedTrade::rows({issue("787001", "科创新材", "1", "5", "32.50"), registered}));
    fixture.trade.answer("420410", ScriptedTrade::rows({}));
    fixture.trade.answer("410224", ScriptedTrade::rows({}));
    CNewStock* page = fixture.make();
    page->resize(900, 600);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page, orvex::testing::kEventMs));
    page->RefreshFormInfo();
    ASSERT_TRUE(fixture.trade.waitForAnswers(3));
    fixture.responder.act([](QDialog*) {});
    // In place before the click, because the frame is first shown while OnclickedBuys runs.
    MappedSize mapped;
    page->OnclickedBuys();
    ASSERT_FALSE(page->batchFrames().isEmpty());
    QWidget* frame = page->batchFrames().last();
    auto* list = frame->findChild<CNewStockWidget*>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame, orvex::testing::kEventMs));
    settle(50);
    const QString remark = list->model()->getData(1, 10);
    ASSERT_EQ(remark, "目前未盈利,存在投票权差异,具有协议控制架构,注册制");
    const int screen = frame->screen()->availableGeometry().width();
    EXPECT_LE(frame->width(), screen);
    const auto* table = list->findChild<CreditGrid::GridView*>();
    ASSERT_TRUE(table);
    const int remarkWidth = table->columnWidth(10);
    const int needed = table->fontMetrics().horizontalAdvance(remark);
    // On a narrow screen the frame stops at the screen's width and the list may have to scroll, so
    // these checks hold only for a frame that still had room.
    if (frame->width() < screen) {
      EXPECT_EQ(list->missingWidth(), 0) << frame->width();
      EXPECT_GE(remarkWidth, needed) << "the remark shows whole in a frame " << frame->width() << " wide";
      EXPECT_FALSE(table->horizontalScrollBar()->isVisible()) << "no scroll bar under the list";
    }
    EXPECT_TRUE(frame->width() > 1024 || frame->width() == screen)
        << "the frame widened past its first width: " << frame->width();
    // A window manager taking the new window on may answer a resize sent
    // after the map with the first size: the frame is mapped at its width.
    EXPECT_EQ(mapped.width, frame->width()) << "the width the frame was first shown with";
    const QPoint pageCentre = page->frameGeometry().center();
    const QPoint frameCentre = frame->frameGeometry().center();
    // One pixel of tolerance, because the centre of a QRect is rounded to whole pixels.
    EXPECT_LE(std::abs(frameCentre.x() - pageCentre.x()), 1) << frame->frameGeometry().x() << " for a frame "
                                                              << frame->width() << " wide";
    frame->close();
  }
}

// With a skin in effect (as an earlier page of the program leaves it), the
// width the list lacks measured before it is first shown is the width it
// lacks once shown at that size; widened by it, nothing is missing.
TEST(BatchFrame, TheListLacksTheSameWidthHiddenAndShown) {
  ASSERT_TRUE(OrvexSkin::CSkin::Instance()->Load(ORVEX_BIN_DIR "/skin"));
  for (const char* skin : {"light", "dark"}) {
    SCOPED_TRACE(skin);
    ASSERT_TRUE(OrvexSkin::CSkin::Instance()->ChangeSkin(skin));
    CNewStockWidget list;
    list.SetMoney("800", "500", "300");
    Issue registered = row("301101", "创业智能(创)", "2", "7", "10000", "18.88");
    registered["ps"] = "目前未盈利,存在投票权差异,具有协议控制架构,注册制";
    list.SetTableData({row("787001", "科创新材(科)", "1", "5", "5000", "32.50"), registered});
    // Deliberately too narrow for the columns, so that a real deficit is measured.
    list.resize(700, 420);
    list.adjustTable();
    // The list has not been shown yet, so this goes through the branch of missingWidth that lays
    // the table out itself.
    const int hidden = list.missingWidth();
    EXPECT_GT(hidden, 0) << "the columns are wider than 700";
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list, orvex::testing::kEventMs));
    settle(20);
    // The same call now takes the plain path for a visible table; a scroll bar counted in only one
    // of the two would make the numbers differ.
    EXPECT_EQ(list.missingWidth(), hidden) << "measured hidden and shown at 700";
    const auto* table = list.form()->newStockTable;
    EXPECT_FALSE(table->verticalScrollBar()->isVisible()) << "two rows fit the height";
    list.resize(700 + hidden, 420);
    settle(20);
    // Exactly the measured deficit was added, so a value that was too small would leave a rest
    // here.
    EXPECT_EQ(list.missingWidth(), 0) << "widened by what it lacked";
  }
}

// The vertical centre of the ink in a rectangle of an image: the middle of
// the first and last rows holding a pixel far from the rectangle's most
// common colour; -1 without ink.
double inkCentre(const QImage& image, const QRect& area) {
  QHash<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y) & 0xffffff];
  QRgb background = 0;
  // The default of -1 lets the first colour win even if black, the starting value, does not occur
  // in the area.
  for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
    if (it.value() > counts.value(background, -1)) background = it.key();
  const QColor bg(background);
  int first = -1, last = -1;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c(image.pixel(x, y));
      // The differences of the three channels are added up: 40 in each makes 120 and counts as
      // ink, while fainter pixels, such as soft glyph edges, are passed over.
      if (std::abs(c.red() - bg.red()) + std::abs(c.green() - bg.green()) + std::abs(c.blue() - bg.blue()) < 120)
        continue;
      if (first < 0) first = y;
      last = y;
      // One ink pixel is enough for a row. The outer loop goes on, so last ends at the lowest such
      // row.
      break;
    }
  // Ink from row 10 to row 20 gives 15; the division by 2.0 keeps half pixels.
  return first < 0 ? -1 : (first + last) / 2.0;
}

// Numbers and texts of a row stand on one middle line, the row's, in both
// shipped skins: the code, the limit, the price, the quantity (left of its
// button), the amount and the unit as the name, the account, the kind and
// the remarks; none sits at the top of its row.
TEST(BatchFrame, NumbersAndTextsOfARowShareTheRowsMiddle) {
  ASSERT_TRUE(OrvexSkin::CSkin::Instance()->Load(ORVEX_BIN_DIR "/skin"));
  for (const char* skin : {"dark", "light"}) {
    SCOPED_TRACE(skin);
    ASSERT_TRUE(OrvexSkin::CSkin::Instance()->ChangeSkin(skin));
    CNewStockWidget list;
    list.SetMoney("12000", "8500", "5000");
    Issue star = row("787001", "科创新材(科)", "1", "5", "5000", "32.50");
    star["ps"] = "注册制";
    Issue registered = row("301101", "创业智能", "2", "7", "10000", "18.88");
    registered["ps"] = "目前未盈利,注册制";
    list.SetTableData({star, registered});
    list.resize(1200, 420);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list, orvex::testing::kEventMs));
    list.adjustTable();
    settle(20);
    auto* table = list.form()->newStockTable;
    // The viewport itself is grabbed, because visualRect gives cells in its coordinates.
    const QImage image = table->viewport()->grab().toImage();
    for (int r = 0; r < 2; ++r) {
      SCOPED_TRACE(r);
      const auto centreOf = [&](int column) {
        QRect cell = table->visualRect(table->toView(list.model()->index(r, column)));
        // The button's icon would count as ink, so the cell is cut off just left of it.
        if (table->column(column)->hasButton()) cell.setRight(table->column(column)->buttonRect(cell).left() - 1);
        // Two pixels off each side keep the grid lines and cell borders out of the measurement.
        return inkCentre(image, cell.adjusted(2, 2, -2, -2));
      };
      const QRect nameCell = table->visualRect(table->toView(list.model()->index(r, 2)));
      const double middle = (nameCell.top() + nameCell.bottom()) / 2.0;
      const double name = centreOf(2);
      ASSERT_GT(name, 0) << "the name is drawn";
      // Text at the top of the row would have its centre well above the middle and fail here. The
      // other columns are then compared with the name.
      EXPECT_GE(name, middle - 1) << "the name of a row " << nameCell.height() << " high stands in its middle";
      // Every column but the tick, which holds no text, and the name itself.
      for (int column : {1, 3, 4, 5, 6, 7, 8, 9, 10})
        EXPECT_NEAR(centreOf(column), name, 1.0) << "column " << column;
    }
  }
}

TEST_F(BatchOrder, AFailedOrRefusedOrderLeavesTheFrameOpen) {
  responder.act([](QDialog*) {});  // the window-modal frame stays open
  page->OnclickedBuys();
  QWidget* frame = page->batchFrames().last();
  // The order goes out and is answered with an error. The message has to carry both the reason and
  // the code, and the frame stays open for another try.
  trade.answer("410338", ScriptedTrade::error(-140, "委托笔数与明细不符"));
  Shown failed;
  answerZo(failed, QDialog::Accepted);
  page->OnHandleBuys({{"787001", 500}});
  ASSERT_TRUE(waitUntil([&] { return responder.pending() == 0; }));
  EXPECT_EQ(failed.title, "委托");
  EXPECT_EQ(failed.msg.toStdString(), "批量申购失败：委托笔数与明细不符（错误代码：-140）");
  // Leaves time for a late hide to take effect before the frame is checked.
  settle(20);
  EXPECT_TRUE(frame->isVisible());
  Shown refused;
  answerZo(refused, QDialog::Accepted);
  // Here the request is refused when it is sent, so a different message appears from the one for
  // an error answer.
  trade.refuseNext(1);
  page->OnHandleBuys({{"787001", 500}});
  ASSERT_TRUE(waitUntil([&] { return responder.pending() == 0; }));
  EXPECT_EQ(refused.title, "提示");
  EXPECT_EQ(refused.msg, "请求失败!");
  EXPECT_TRUE(frame->isVisible());
}

}  // namespace

namespace {

// The list with quotas and ticks, the quantity editor with its button, and
// the second confirmation, in both shipped skins, for looking at.
TEST_F(OneClickList, Screenshots) {
  ASSERT_TRUE(OrvexSkin::CSkin::Instance()->Load(ORVEX_BIN_DIR "/skin"));
  QDir().mkpath(SCREENSHOT_DIR);
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(OrvexSkin::CSkin::Instance()->ChangeSkin(skin));
    // The name keeps its %1, which each save fills in with list, editor or confirmation.
    const QString name = QStringLiteral(SCREENSHOT_DIR "/new_stock_batch_%1_") + skin + ".png";
    CNewStockWidget shown;
    OrvexSkin::CSkin::Instance()->setStyleSheet(&shown);
    shown.SetMoney("12000", "8500", "5000");
    Issue registered = row("301101", "创业智能(创)", "2", "7", "10000", "18.88");
    registered["ps"] = "目前未盈利,不存在投票权差异,注册制";
    // With these quotas the defaults are 5000, 8500, 8500 and 3000: two rows are cut by the
    // Shenzhen quota, one by neither limit being exceeded, and the last stays at its own limit.
    shown.SetTableData({row("787001", "科创新材(科)", "1", "5", "5000", "32.50"), registered,
                        row("001201", "深市电子(深)", "2", "3", "15000", "12.36"),
                        row("605101", "存托凭证(CDR)", "1", "0", "3000", "45.00")});
    shown.resize(1024, 450);
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown, orvex::testing::kEventMs));
    shown.adjustTable();
    shown.model()->setData(0, 0, "1");
    shown.model()->setData(1, 0, "1");
    shown.model()->updateGrid();
    settle(50);
    EXPECT_TRUE(shown.grab().save(name.arg("list")));
    // Stands in for a press on the cell's button and opens the quantity editor of the second row.
    emit shown.form()->newStockTable->column(5)->buttonClicked(shown.model()->index(1, 5));
    settle(50);
    EXPECT_TRUE(shown.grab().save(name.arg("editor")));
    responder.answer(QDialog::Accepted);
    // The second confirmation is the one pictured. Rejecting it ends OnclickBuy without a
    // hand-over.
    responder.act([&](QDialog* d) {
      d->grab().save(name.arg("confirmation"));
      d->done(QDialog::Rejected);
    });
    shown.OnclickBuy();
  }
}

}  // namespace
