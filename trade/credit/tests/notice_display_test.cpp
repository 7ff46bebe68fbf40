// How the credit pages show what went wrong: the gateway's texts as the
// characters they are wherever they land, one notice at a time whichever
// pages they come from, a notice from a page not in view naming its page,
// a page's own query failures in its caption, and the order form's hint,
// holder row and button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTextLayout>

#include <functional>
#include <memory>

#include "common/platform/program_ending.h"
#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"
#include "testing/temp_folders.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/common/credit_tooltip.h"
#include "trade/credit/common/ini_manager.h"
#include "trade/credit/common/refusal_text.h"
#include "trade/credit/common/trade_message_box.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/credit/funds/bank_transfer.h"
#include "trade/credit/funds/collateral_and_repayment_view.h"
#include "trade/credit/funds/repayment_view.h"
#include "trade/credit/funds/tests/bank_transfer_fixture.h"
#include "trade/credit/funds/tests/collateral_fixture.h"
#include "trade/credit/ipo/new_stock.h"
#include "trade/credit/orders/entrust_view.h"
#include "trade/credit/orders/message_tooltip.h"
#include "trade/credit/orders/tests/entrust_fixture.h"
#include "trade/credit/queries/query_contract_view.h"
#include "trade/credit/queries/query_margin_view.h"
#include "trade/credit/queries/tests/contracts_fixture.h"

namespace noticedisplay {

using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;
using orvex::testing::settle;
using orvex::testing::waitUntil;

// Tags that rich text would swallow: read as HTML, the bold, the colour and the line break would
// take effect and their tags would vanish. A label therefore has to show this string with the
// plain text format, tags and all.
const QString kMarkup = QStringLiteral("<b>系统</b><font color=red>繁忙</font><br>请稍后");

// The notices open now.
int openNotices() {
  // Counts visible top-level `CZoDialog` windows. One that is closed but not yet deleted is hidden
  // and doesn't count, nor do dialogs of other classes.
  int open = 0;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (qobject_cast<CZoDialog*>(window) && window->isVisible()) ++open;
  return open;
}

// Gives "title|text" of a dialog. One without a `msg_lbl` gives its title and an empty text, so a
// test compares a mismatch rather than following a null pointer.
QString noticeText(QDialog* dialog) {
  const QLabel* label = dialog->findChild<QLabel*>("msg_lbl");
  return dialog->windowTitle() + "|" + (label ? label->text() : QString());
}

// Tests of the notice queue itself, with no page behind the calls: every notice here passes a null
// parent, so no title gains a page's name.
class Notices : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { credit::setUpModule(); }
  void TearDown() override {
    // The closing flag is a property of the application object, which outlives the test. Left true
    // by the test of the program's end, it would make later tests run as if the program were
    // ending.
    if (QCoreApplication* app = QCoreApplication::instance()) app->setProperty(orvex::kProgramClosingProperty, false);
  }
};

// Pages not in view fail while a notice is open: their notices wait and
// come one after another, never stacked; the calls return at once; the
// same notice twice is one.
TEST_F(Notices, OneNoticeAtATimeWhicheverPagesTheyComeFrom) {
  // The responder's actions are taken in the order given, one for each dialog. Four are set for
  // the four notices expected: the first fails the other pages, the next three only record.
  DialogResponder responder;
  QStringList seen;
  int mostOpen = 0;
  bool returned = false;
  // `mostOpen` is taken while the dialog is still open, before `accept()`, so two stacked notices
  // would make it 2.
  const auto record = [&](QDialog* dialog) {
    seen << noticeText(dialog);
    mostOpen = std::max(mostOpen, openNotices());
    dialog->accept();
  };
  responder.act([&](QDialog* dialog) {
    seen << noticeText(dialog);
    // Three other pages fail meanwhile, one of them twice.
    CZoDialog::information("还款", "还款失败：柜台忙（错误代码：-5）", "确定", nullptr);
    CZoDialog::information("申购", "额度查询失败", "确定", nullptr);
    // The same title and text as the first waiting notice, but with another notice queued between
    // them. Merging must look at everything that waits, not just at the last one added.
    CZoDialog::information("还款", "还款失败：柜台忙（错误代码：-5）", "确定", nullptr);
    CZoDialog::information("提示", "系统忙", "确定", nullptr);
    // Set while the first notice is still open. Had one of the four calls waited for its own
    // notice to be closed, this line would not have been reached by then.
    returned = true;
    mostOpen = std::max(mostOpen, openNotices());
    // Four calls, three waiting: 还款, 申购 and 提示. The second 还款 is merged into the first and keeps
    // its place at the front.
    EXPECT_EQ(CZoDialog::queuedNoticeCount(), 3);
    dialog->accept();
  });
  responder.act(record);
  responder.act(record);
  responder.act(record);
  // No event loop runs between this call and the checks after it, so the call has to return only
  // when the notices that queued up behind it have been shown and closed as well.
  CZoDialog::information("委托", "委托失败：资金不足（错误代码：-1）", "确定", nullptr);
  EXPECT_TRUE(returned) << "the other pages' calls returned while the first notice was open";
  EXPECT_EQ(mostOpen, 1);
  EXPECT_EQ(seen, QStringList({"委托|委托失败：资金不足（错误代码：-1）", "还款|还款失败：柜台忙（错误代码：-5）",
                               "申购|额度查询失败", "提示|系统忙"}));
  EXPECT_EQ(CZoDialog::queuedNoticeCount(), 0);
}

// The "请求失败!" box runs no loop of its own: what waits for it follows
// from the event loop once it is closed.
TEST_F(Notices, NoticesWaitingForTheRequestFailedBoxFollowIt) {
  DialogResponder responder;
  QStringList seen;
  // A guarded pointer: it turns null if the dialog is deleted, and it being set is also the sign
  // that the box has come up.
  QPointer<QDialog> failed;
  responder.act([&](QDialog* dialog) { failed = dialog; });  // left open
  CZoDialog::requestError();
  // `requestError()` returns without waiting for the user, so the box is met from the event loop
  // and the test has to wait for it.
  ASSERT_TRUE(waitUntil([&] { return !failed.isNull(); }));
  // Set only after the first box has used up its own action, so this one meets the notice that
  // waited.
  responder.act([&](QDialog* dialog) {
    seen << noticeText(dialog);
    // One, not two: by the time the waiting notice shows, the request-failed box must already be
    // hidden.
    EXPECT_EQ(openNotices(), 1);
    dialog->accept();
  });
  CZoDialog::information("还款", "还款失败：柜台忙（错误代码：-5）", "确定", nullptr);
  EXPECT_TRUE(seen.isEmpty()) << "it waits while the box is open";
  // Closing the box is what lets the queue go on. The next notice comes from the event loop, hence
  // the wait on the following line instead of a direct check.
  failed->accept();
  ASSERT_TRUE(waitUntil([&] { return seen.size() == 1; }));
  EXPECT_EQ(seen.first(), "还款|还款失败：柜台忙（错误代码：-5）");
}

// At an end the open notice is declined and nothing that waited shows.
TEST_F(Notices, AtAnEndWaitingNoticesAreDropped) {
  DialogResponder responder;
  int shown = 0;
  // The two extra notices fall on either side of the closing flag. The first is queued in the
  // normal way and must be thrown away later; the second comes when the program is already ending
  // and must not be queued at all.
  responder.act([&](QDialog* dialog) {
    ++shown;
    CZoDialog::information("还款", "还款失败：柜台忙（错误代码：-5）", "确定", nullptr);
    QCoreApplication::instance()->setProperty(orvex::kProgramClosingProperty, true);
    CZoDialog::information("申购", "额度查询失败", "确定", nullptr);
    dialog->reject();  // as the program's end declines it
  });
  CZoDialog::information("委托", "委托失败：资金不足（错误代码：-1）", "确定", nullptr);
  // Gives the event loop time to show a notice that was wrongly kept; without it the count of 1
  // could pass too early.
  settle(20);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(CZoDialog::queuedNoticeCount(), 0);
}

// The notices the pages give, in view or not: the boxes shown, "title|text"
// each, and what the page's caption says where that is the place.
struct Told {
  QStringList boxes;
  QString caption;
};

// Runs real pages on a stack of widgets, behind `front` or in view. Each helper scripts the
// answers in `trade`, makes one page through `place`, drives it and returns what `told` gathered.
// `trade` must be set before a helper is called; the test makes a new one for each case.
class PageNotices : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { credit::setUpModule(); }
  void SetUp() override {
    // The manager is reset before it gets its path and again in `TearDown`, so the history file of
    // a test lies in its own temporary folder and nothing read from it carries over.
    IniManager::resetForTests();
    IniManager::setFilePath(folders.homeFile("history_data.ini"));
    // A repeat of the last notice can be merged, so one remembered from an earlier test could
    // swallow the first notice of this one.
    CZoDialog::forgetLastNotice();
    // Accepts every dialog, confirmations included, so a request that asks first goes through.
    // Helpers that send one clear `boxes` afterwards to keep just the answer's notice.
    responder.actOnAll([this](QDialog* dialog) {
      boxes << noticeText(dialog);
      dialog->accept();
    });
    // The user looks at another page; the pages of a case lie behind it.
    front = new QLineEdit(&desk);
    desk.addWidget(front);
    desk.resize(900, 500);
    desk.show();
    // A widget inside the stack can be visible only when the stack itself is shown, so the
    // difference between a page in view and one behind needs a real, exposed window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desk));
  }
  void TearDown() override {
    // The page goes before the trader, as it was made with a plain pointer to it.
    keep.reset();
    trade.reset();
    CZoDialog::forgetLastNotice();
    IniManager::resetForTests();
  }

  // `page` on the desk, behind the page in view or in view itself.
  template <class W>
  W* place(std::shared_ptr<W> page, bool inView) {
    // Holds one page at a time: placing a second would destroy the first, so a helper places just
    // one.
    keep = page;
    // Adding the page makes the stack its Qt parent as well. The page is still deleted through
    // `keep`, and a deleted child takes itself out of its parent.
    desk.addWidget(page.get());
    desk.setCurrentWidget(inView ? static_cast<QWidget*>(page.get()) : front);
    return page.get();
  }
  // What was told once `answers` answers came and the page settled.
  Told told(int answers, const QLabel* caption = nullptr) {
    // `answers` is the total since the trader was made, not the number still to come: a repayment
    // page that loaded with two answers passes 3 for its refusal. This is an EXPECT because an
    // ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(trade->waitForAnswers(answers));
    settle(100);
    // A caption's result label elides: its whole text.
    const auto* result = qobject_cast<const CResultLabel*>(caption);
    // A result label's `text()` may be the shortened form ending in "…", which depends on its
    // width, so the full text is compared. Other labels give their text as it is, and no label
    // gives an empty caption.
    return {boxes, result ? result->fullText() : caption ? caption->text() : QString()};
  }

  // Returns a page that has finished loading: its two queries, the amount due of 100.00 and one
  // margin row, are both answered. Whatever is sent next is therefore answer number three.
  CRepaymentView* repayment(const char* mode, bool inView) {
    trade->login("120000888", "120000889");
    trade->answer("420913", ScriptedTrade::rows({{{"fundid", "120000889"}, {"fpaybal", "100.00"}}}));
    trade->answer("420921", ScriptedTrade::rows({contracttest::marginRow(1)}));
    CRepaymentView* page =
        place(std::make_shared<CRepaymentView>(trade.get(), R"({"custid":"120000888"})", mode), inView);
    page->RefreshFormInfo();
    EXPECT_TRUE(trade->waitForAnswers(2));
    return page;
  }
  // A repayment the gateway refuses, sent before the page went out of view.
  Told repaymentRefused(const char* mode, bool inView) {
    CRepaymentView* page = repayment(mode, true);
    page->form().repayAmountDspx->setValue(10);
    // The held answer keeps the request pending until `releaseHeld()`. That leaves room to switch
    // pages between sending and refusal, which a direct answer might outrun.
    trade->setDelivery("420417", ScriptedTrade::Delivery::Held);
    trade->answer("420417", ScriptedTrade::error(-150, "[-150]请联系营业部"));
    page->sendRepaymentReq();
    boxes.clear();  // the confirmation
    // The page was in view while the request was sent, in both variants; what is in view when the
    // refusal arrives decides whether the title names the page.
    desk.setCurrentWidget(inView ? static_cast<QWidget*>(page) : front);
    trade->releaseHeld();
    return told(3);
  }
  // The margin row is answered normally whatever `answer` is, so a failure text in the caption can
  // come just from the amount due. The page lies behind `front`, and still no box is expected.
  Told amountDue(ScriptedTrade::Answer answer) {
    trade->login("120000888", "120000889");
    trade->answer("420913", answer);
    trade->answer("420921", ScriptedTrade::rows({contracttest::marginRow(1)}));
    CRepaymentView* page =
        place(std::make_shared<CRepaymentView>(trade.get(), R"({"custid":"120000888"})", "RZ"), false);
    page->RefreshFormInfo();
    return told(2, page->caption()->form().queryResult);
  }
  Told transferRefused() {
    const QString fund = QStringLiteral("880001");
    trade->login("c1", fund, "880000");
    trade->answer("420530", ScriptedTrade::rows({transfertest::fundRow(fund, "0", "0")}));
    trade->answer("410601", ScriptedTrade::rows({transfertest::bankRow(fund, "工商银行", "3004", "0", "0", "0")}));
    CBankTransfer* page = place(std::make_shared<CBankTransfer>(trade.get(), R"({"custid":"c1"})"), true);
    // The page asks for the funds and the banks by itself when it is made; unlike the repayment
    // page it needs no refresh. Both must be in before an amount is entered and sent.
    EXPECT_TRUE(trade->waitForAnswers(2));
    page->form().lineEdit_bank_money->setText("100");
    trade->setDelivery("410605", ScriptedTrade::Delivery::Held);
    trade->answer("410605", ScriptedTrade::error(-150, "[-150]请联系营业部"));
    page->OnclickedBankTransferBtn();
    // Drops whatever was shown while the transfer was being sent, so the refusal is the one notice
    // left to compare.
    boxes.clear();
    desk.setCurrentWidget(front);
    trade->releaseHeld();
    return told(3);
  }
  Told collateral(const char* mode, const char* funcid, ScriptedTrade::Answer stock, ScriptedTrade::Answer available) {
    auto* session = trade->login("120000888", "120000889", "120000888");
    session->SetCreditGdInfo("2", "0608880001");
    CCollateralAndRepaymentView* page =
        place(std::make_shared<CCollateralAndRepaymentView>(trade.get(), R"({"custid":"120000888"})", mode), true);
    // Answers are scripted before the code is typed, as setting the text is what starts the stock
    // query.
    trade->answer("420421", stock);
    // `funcid` is null where the stock query itself is refused: no quantity is asked for then, so
    // one answer is awaited instead of two.
    if (funcid) trade->answer(funcid, available);
    page->form().stkCodeLedt->setText("000001");
    desk.setCurrentWidget(front);
    return told(funcid ? 2 : 1, page->caption()->form().queryResult);
  }
  Told quotas() {
    auto* session = trade->login("c1", "880001", "770001");
    session->SetCreditGdInfo("1", "E1");
    // An empty but successful list, so the failure in the caption comes from the quota query
    // alone.
    trade->answer("410225", ScriptedTrade::rows({}));
    trade->answer("410224", ScriptedTrade::error(-150, "[-150]请联系营业部"));
    CNewStock* page = place(std::make_shared<CNewStock>(trade.get(), QStringLiteral(R"({"custid":"c1"})")), false);
    page->RefreshFormInfo();
    Told result = told(2, page->form()->resultLbl);
    // Appends the three quota labels, so one string shows both the failure and that no stale or
    // zero quota stands beside it: the failure text followed by "|--|--|--".
    for (const QLabel* quota : {page->form()->label_hu_v, page->form()->label_shen_v, page->form()->label_ke_v})
      result.caption += "|" + quota->text();
    return result;
  }
  Told listNotSent() {
    trade->login("120000888", "120000889");
    auto* page = place(std::make_shared<CQueryContractView>(trade.get(), R"({"custid":"120000888"})", 0), false);
    // The next request fails on sending, so no answer will ever come. That is why the helper
    // settles for a while and reads the caption itself instead of using `told`, which waits for
    // answers.
    trade->refuseNext();
    page->RefreshFormInfo();
    settle(100);
    return {boxes, page->caption()->form().queryResult->fullText()};
  }
  // A notice of a page, twice; `between` runs after the first is read.
  Told twice(bool inView, const std::function<void()>& between = {}) {
    trade->login("120000888", "120000889");
    CRepaymentView* page =
        place(std::make_shared<CRepaymentView>(trade.get(), R"({"custid":"120000888"})", "RQ"), inView);
    CZoDialog::information("提示", "系统忙", "确定", page);
    // Runs between the two identical notices. With nothing here they are merged for a page out of
    // view; a key press of the user in between makes the second count as new.
    if (between) between();
    CZoDialog::information("提示", "系统忙", "确定", page);
    settle(50);
    return {boxes, QString()};
  }
  Told requestFailed() {
    trade->login("120000888", "120000889");
    CRepaymentView* page =
        place(std::make_shared<CRepaymentView>(trade.get(), R"({"custid":"120000888"})", "RZ"), false);
    CZoDialog::requestError(page);
    // The request-failed box comes from the event loop, so the first box is waited for; settling
    // afterwards would reveal a second.
    EXPECT_TRUE(waitUntil([this] { return !boxes.isEmpty(); }));
    settle(50);
    return {boxes, QString()};
  }

  orvex::testing::TempFolders folders;
  std::unique_ptr<ScriptedTrade> trade;
  DialogResponder responder;
  QStringList boxes;
  QStackedWidget desk;
  QWidget* front = nullptr;
  // Declared last, so it is destroyed first. The stack is also the page's parent, and were the
  // stack destroyed while this still held the page, the page would be deleted twice.
  std::shared_ptr<QWidget> keep;
};

TEST_F(PageNotices, APageNotInViewIsNamedItsRepeatsMergedItsOwnQueriesInItsCaption) {
  const ScriptedTrade::Answer refused = ScriptedTrade::error(-150, "[-150]请联系营业部");
  // What the page makes of the refusal: the bracketed code is taken off the front of the text and
  // put at its end, so "[-150]请联系营业部" becomes "请联系营业部（错误代码：-150）".
  const QString reason = QStringLiteral("请联系营业部（错误代码：-150）");
  const struct {
    const char* name;
    // A function, not a ready result, so that each case runs inside the loop with its own trader
    // and an empty `boxes`.
    std::function<Told()> make;
    QStringList boxes;
    QString caption;
  } cases[] = {
      {"a refusal on the page in view keeps its title", [&] { return repaymentRefused("RZ", true); },
       {"还款|还款失败：" + reason}, ""},
      {"a refusal on a page not in view names it", [&] { return repaymentRefused("RZ", false); },
       {"还款 - 直接还款|还款失败：" + reason}, ""},
      {"the other repayment page by its own name", [&] { return repaymentRefused("RQ", false); },
       {"还款 - 息费还款|还款失败：" + reason}, ""},
      {"a transfer answered after the user went elsewhere", [&] { return transferRefused(); },
       {"转账应答 - 银证转账|转账失败：" + reason}, ""},
      {"a request not sent, of a page not in view", [&] { return requestFailed(); },
       {"提示 - 直接还款|请求失败!"}, ""},
      {"the same notice right after, from a page not in view: once", [&] { return twice(false); },
       {"提示 - 息费还款|系统忙"}, ""},
      {"the same notice again after a key press: shown again",
       [&] { return twice(false, [&] { QTest::keyClick(front, Qt::Key_A); }); },
       {"提示 - 息费还款|系统忙", "提示 - 息费还款|系统忙"}, ""},
      {"the same notice twice on the page in view: both", [&] { return twice(true); },
       {"提示|系统忙", "提示|系统忙"}, ""},
      {"the amount due refused: in the caption", [&] { return amountDue(refused); }, {},
       "应还金额查询失败：" + reason},
      {"the amount due timed out: in the caption", [&] { return amountDue(ScriptedTrade::timeout()); }, {},
       "应还金额查询超时..."},
      {"a typed code's stock refused: in the caption", [&] { return collateral("DBZC", nullptr, refused, {}); },
       {}, "证券信息查询失败：" + reason},
      {"a typed code's quantity refused: in the caption",
       [&] {
         // The stock row is found here, with 300 of it, so the page gets as far as asking for the
         // quantity, and that second query is the one refused.
         return collateral("XQHQ", "420410", ScriptedTrade::rows({collateraltest::stockRow("2", "300", "000001")}),
                           refused);
       },
       {}, "可用数量查询失败：" + reason},
      {"the subscription quotas refused: in the caption beside \"--\"", [&] { return quotas(); }, {},
       "额度查询失败：" + reason + "|--|--|--"},
      {"a list not sent: in the caption", [&] { return listNotSent(); }, {}, "请求失败！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    // Cases repeat each other's notices: the merged repeat and the repeat after a key press both
    // start with "提示 - 息费还款|系统忙". Without forgetting, the first notice of the later case could be
    // merged into the case before.
    CZoDialog::forgetLastNotice();
    trade = std::make_unique<ScriptedTrade>();
    const Told told = c.make();
    // Compared as one UTF-8 string, so a failure prints readable Chinese and an extra, missing or
    // reordered box shows at once.
    EXPECT_EQ(told.boxes.join("\n").toStdString(), c.boxes.join("\n").toStdString());
    EXPECT_EQ(told.caption.toStdString(), c.caption.toStdString());
    // Destroys the page while its trader still exists; the next round replaces `trade`.
    keep.reset();
  }
}

// A code in brackets wins over the one passed in: "[-251011]…" with -1 reports -251011, and digits
// before the bracket, as in "-990[-150906090]…", are dropped with it. Braces around a text are
// removed. Code 0 without a bracket adds no code, and an empty text leaves out the colon and
// reason. Markup passes through unchanged.
TEST(RefusalText, WordsReasonAndCode) {
  const struct {
    const char* text;
    int code;
    const char* said;
  } cases[] = {
      {"[-150]证券600036不允许办理该业务", -150, "委托失败：证券600036不允许办理该业务（错误代码：-150）"},
      {"[-251011]转入数量超过可用数量", -1, "委托失败：转入数量超过可用数量（错误代码：-251011）"},
      {"-990[-150906090]委托已成交，不能撤单", 0, "委托失败：委托已成交，不能撤单（错误代码：-150906090）"},
      {"{系统忙}", -1, "委托失败：系统忙（错误代码：-1）"},
      {"柜台忙", 0, "委托失败：柜台忙"},
      {"", -7, "委托失败（错误代码：-7）"},
      {"<b>x</b>", 12, "委托失败：<b>x</b>（错误代码：12）"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(credit::refusalText("委托失败", QString::fromUtf8(c.text), c.code).toStdString(), c.said) << c.text;
}

// Takes its trader, its order form (`form`) and the step that enters a stock (`load`) from the
// order form's fixture. Cases about other pages make a local trader instead, declared before the
// page so that the page is destroyed first.
class Display : public entrusttest::FormTest {};

// Every place a gateway text lands shows it as the characters it is.
TEST_F(Display, GatewayTextsArePlainTextWherever) {
  struct Shown {
    Qt::TextFormat format;
    QString text;
  };
  const struct {
    const char* place;
    std::function<Shown()> show;
  } cases[] = {
      {"the transfer page's caption",
       [] {
         ScriptedTrade local;
         local.login("c1", "880001", "880000");
         local.answer("420530", ScriptedTrade::error(-1, kMarkup));
         CBankTransfer page(&local, R"({"custid":"c1"})");
         EXPECT_TRUE(local.waitForAnswers(1));
         const auto* label = page.findChild<QLabel*>("label_result");
         return Shown{label->textFormat(), label->text()};
       }},
      {"a list page's caption",
       [] {
         ScriptedTrade local;
         local.login("120000888", "120000889");
         local.answer("420911", ScriptedTrade::error(-1, kMarkup));
         CQueryMarginView page(&local, R"({"custid":"120000888"})", false);
         page.RefreshFormInfo();
         EXPECT_TRUE(local.waitForAnswers(1));
         const QLabel* label = page.caption()->form().queryResult;
         return Shown{label->textFormat(), label->text()};
       }},
      {"the subscription page's caption",
       [] {
         ScriptedTrade local;
         local.login("c1", "880001", "770001");
         local.answer("410225", ScriptedTrade::error(-1, kMarkup));
         // The second query succeeds with no rows, so the caption holds the text of the refused
         // one.
         local.answer("410224", ScriptedTrade::rows({}));
         CNewStock page(&local, QStringLiteral(R"({"custid":"c1"})"));
         page.RefreshFormInfo();
         EXPECT_TRUE(local.waitForAnswers(2));
         const QLabel* label = page.form()->resultLbl;
         return Shown{label->textFormat(), label->text()};
       }},
      {"the order form's hint",
       [this] {
         auto view = form(0, 1);
         trade.answer("420421", ScriptedTrade::error(-1, kMarkup));
         // The fixture's trader may already have answered requests of the form, so the wait counts
         // from here rather than from zero.
         const int before = trade.answered();
         view->form().stockCodeLedt->setText("600001");
         EXPECT_TRUE(trade.waitForAnswers(before + 1));
         const QLabel* label = view->messageTip()->messageLabel();
         return Shown{label->textFormat(), label->text()};
       }},
      {"the order form's maximum",
       [this] {
         trade.setDelivery("420410", ScriptedTrade::Delivery::Worker);
         trade.answer("420410", ScriptedTrade::error(-1, kMarkup));
         auto view = form(0, 1);
         load(*view, entrusttest::stockRow());
         const QLabel* label = view->form().availableVolumeShowLbl;
         // "-" is what the label shows until the quantity is answered; any other text means the
         // refusal has landed.
         EXPECT_TRUE(waitUntil([&] { return label->text() != "-"; }));
         // Too wide for the label: it ends in "…", its tool tip shows it all.
         const QString whole = label->toolTip().isEmpty()
                                   ? label->text()
                                   : QTextDocumentFragment::fromHtml(label->toolTip()).toPlainText();
         // The tool tip is turned from HTML back into characters. If the text had gone in
         // unescaped, its tags would be lost here and the comparison would fail.
         return Shown{label->textFormat(), whole};
       }},
      {"a notice",
       [] {
         DialogResponder responder;
         // Starts with a format that fails the check, so a notice that never appears can't pass.
         Shown shown{Qt::AutoText, QString()};
         responder.act([&](QDialog* dialog) {
           const QLabel* label = dialog->findChild<QLabel*>("msg_lbl");
           shown = {label->textFormat(), label->text()};
           dialog->accept();
         });
         CZoDialog::information("提示", kMarkup, "确定", nullptr);
         return shown;
       }},
      {"a result box",
       [] {
         CTradeMessageBox box("撤单");
         box.SetTotalCounts(1);
         box.SetMessages(kMarkup);
         // The text browser has no text format to read, so the format is filled in and the plain
         // text carries the check: markup taken as HTML would come back without its tags. The
         // first four characters, "第1笔：", number the result and are cut off.
         return Shown{Qt::PlainText, box.form().textBrowser->toPlainText().mid(QString("第1笔：").size())};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    const Shown shown = c.show();
    // `QLabel::text()` returns the string as it was set even when the label renders it as HTML, so
    // the text alone proves nothing about what is seen; the format must be checked too.
    EXPECT_EQ(shown.format, Qt::PlainText);
    EXPECT_EQ(shown.text.toStdString(), kMarkup.toStdString());
  }
}

// A refused code's reason stays readable under the code field: without
// the gateway's code, every line of it, and no fading.
TEST_F(Display, TheOrderFormsHintKeepsTheReasonReadable) {
  auto view = form(0, 1);
  const QString reason = QStringLiteral("证券600036不允许办理该业务，请携带身份证件到开户营业部办理相关业务的开通手续后再委托，"
                                        "详情请咨询客服热线或您的客户经理");
  trade.answer("420421", ScriptedTrade::error(-150, "[-150]" + reason));
  const int before = trade.answered();
  view->form().stockCodeLedt->setText("600036");
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  CMessageToolTip* tip = view->messageTip();
  const QLabel* label = tip->messageLabel();
  ASSERT_TRUE(tip->isVisible());
  EXPECT_EQ(label->text(), reason);
  // The height needed at the label's present width exceeds two lines, so the text really wraps.
  // The next check then means something: the tip must reach down to the label's top plus that
  // whole height.
  EXPECT_GT(label->heightForWidth(label->width()), 2 * label->fontMetrics().lineSpacing()) << "several lines";
  EXPECT_GE(tip->height(), label->y() + label->heightForWidth(label->width())) << "no line cut off";
  EXPECT_LE(tip->width(), view->width());
  EXPECT_EQ(tip->graphicsEffect(), nullptr) << "no fading";
  // Another code puts it away.
  trade.answer("420421", ScriptedTrade::rows({entrusttest::stockRow()}));
  view->form().stockCodeLedt->setText("600000");
  // Checked with no wait after the new code is set, so the hint must go as soon as the code
  // changes, not when the new stock's answer arrives.
  EXPECT_FALSE(tip->isVisible());
}

// The lines a word-wrapped label shows its text in: each line's text.
QStringList wrappedLines(const QLabel* label) {
  // Lays the text out again with the label's font and width, since a label doesn't tell where it
  // breaks its lines.
  QTextLayout layout(label->text(), label->font());
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // The width has to be set before the line's length is read and before the next line is
    // created, because it decides where the next one starts. Once the text is used up
    // `createLine()` returns an invalid line and the loop ends.
    line.setLineWidth(label->contentsRect().width());
    lines << label->text().mid(line.textStart(), line.textLength());
  }
  layout.endLayout();
  return lines;
}

// The 20 % limit's balloon over the order form: inside the form, its text
// clear of the balloon's edges on every side, and wrapped in even lines,
// never one character alone on the last.
TEST_F(Display, ThePriceLimitBalloonHasRoomAroundEvenLines) {
  auto view = form(0, 1);
  trade.answer("420410", ScriptedTrade::rows({QJsonObject{{"maxstkqty", "5000"}}}));
  // An exchange-traded row with a 20 % rate is what brings up the balloon; the default row is
  // changed in just these three fields and the same code is typed.
  load(*view, entrusttest::stockRow({{"stkcode", "510050"}, {"stktype", "E"}, {"maxriserate", "20"}}), "510050");
  const QList<CTooltip*> tips = view->findChildren<CTooltip*>();
  ASSERT_EQ(tips.size(), 1);
  const CTooltip* tip = tips.first();
  const QLabel* label = tip->label();
  ASSERT_TRUE(tip->isVisible());
  QDir().mkpath(SCREENSHOT_DIR);
  view->grab().save(SCREENSHOT_DIR "/order_form_price_limit_balloon.png");
  EXPECT_TRUE(view->rect().contains(tip->geometry()))
      << "the balloon at " << tip->x() << "," << tip->y() << " " << tip->width() << " wide in a form " << view->width();
  const QWidget* limit = view->form().upperPriceShowLbl;
  const int limitCentre = limit->mapTo(view.get(), QPoint(limit->width() / 2, 0)).x();
  // One pixel of tolerance covers the halved width of the label, which is rounded down when odd.
  EXPECT_NEAR(tip->x() + tip->arrowTip().x(), limitCentre, 1) << "the arrow at the limit";
  // The box the balloon paints, below its arrow (it points up at the limit).
  const QRect box(0, 10, tip->width(), tip->height() - 10);
  // Relative to the balloon, as the box is. `right()` and `bottom()` are the last pixels inside a
  // rectangle: in a balloon 200 wide the box ends at 199, and a text ending at 191 leaves exactly
  // 8 pixels free.
  const QRect text = label->geometry();
  EXPECT_GE(text.left() - box.left(), 8) << "room left of the text";
  EXPECT_GE(box.right() - text.right(), 8) << "room right of the text";
  EXPECT_GE(text.top() - box.top(), 6) << "room above the text";
  EXPECT_GE(box.bottom() - text.bottom(), 6) << "room below the text";
  EXPECT_GE(text.height(), label->heightForWidth(text.width())) << "every line shows";
  const QStringList lines = wrappedLines(label);
  ASSERT_GE(lines.size(), 2) << "the hint is longer than the form is wide";
  // The lines together give the whole text back, so the check on even lines below has missed no
  // part of it.
  EXPECT_EQ(lines.join(QString()), label->text());
  // Each line must have at least two thirds of the first line's characters: after a first line of
  // 18, one of 12 passes (36 against 36) and one of 11 fails. Multiplying both sides avoids a
  // rounded division.
  for (const QString& line : lines)
    EXPECT_GE(line.size() * 3, lines.first().size() * 2) << "an even line: " << qPrintable(lines.join(" | "));
}

// The holder row has its place before the first stock shows it: the
// fields below stay where the user may be clicking.
TEST_F(Display, TheHolderRowIsReservedBeforeTheFirstStock) {
  auto view = form(0, 1);
  // Lets the layout come to rest before the position is taken; otherwise a late first layout would
  // look like the fields moving.
  settle(20);
  const QWidget* price = view->form().entrustPriceDsbx;
  const int before = price->mapTo(view.get(), QPoint()).y();
  ASSERT_FALSE(view->form().secuidCombx->isVisible());
  load(*view, entrusttest::stockRow());
  settle(20);
  ASSERT_TRUE(view->form().secuidCombx->isVisible()) << "two holder accounts in Shanghai";
  EXPECT_EQ(price->mapTo(view.get(), QPoint()).y(), before);
}

// Every single-order form's button names its limit type once a stock is
// in, the short sale's as well.
TEST_F(Display, EveryFormsButtonNamesTheLimitType) {
  const struct {
    // All six pairs of side and credit type. The text follows `bs` alone, 0 for 限价买入 and 1 for
    // 限价卖出, whatever the credit type is.
    int bs, creditType;
    const char* text;
  } cases[] = {{0, 0, "限价买入"}, {1, 0, "限价卖出"}, {0, 1, "限价买入"},
               {1, 1, "限价卖出"}, {0, 2, "限价买入"}, {1, 2, "限价卖出"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bs << "/" << c.creditType);
    auto view = form(c.bs, c.creditType);
    // The limit type is expected once a stock has been entered, so the button is read after the
    // load, on a form made new for each pair.
    load(*view, entrusttest::stockRow());
    EXPECT_EQ(view->form().entrustBtn->text().toStdString(), c.text);
  }
}

}  // namespace noticedisplay
