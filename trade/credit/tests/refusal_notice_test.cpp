// A request the trader refuses, as the pages meet it: the "请求失败!" box
// is shown while the page goes on, so with the box still open the page
// holds nothing of the refused request, and one more refusal meanwhile
// brings no second box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"
#include "testing/temp_folders.h"
#include "testing/wait.h"
#include "trade/credit/common/common_trade_model.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/common/ini_manager.h"
#include "trade/credit/common/send_guard.h"
#include "trade/credit/common/trade_message_box.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/credit/orders/entrust_view.h"
#include "trade/credit/orders/tests/entrust_fixture.h"
#include "trade/credit/queries/query_margin_view.h"
#include "trade/credit/queries/query_pre_credit_model.h"
#include "trade/credit/queries/query_underlying_security_view.h"

namespace refusalnotice {

using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;
using orvex::testing::waitUntil;

// The same customer id that the second login in SetUp uses; the margin and underlying securities
// pages are made with it.
const QString kPageParams = QStringLiteral(R"({"custid":"120000888"})");

// One row of the answer to 11360032. Its client_id repeats the one SetUp writes into the user info
// of `queries`, and only kx_sNo differs from call to call.
QJsonObject reservation(const QString& sno) {
  return QJsonObject{{"tradeDate", "20240105"},   {"kx_sNo", sno},          {"client_id", "000120000888"},
                     {"kx_begDate", "20240108"},  {"kx_endDate", "20240408"}, {"kx_usedFeeRate", "0.01"},
                     {"kx_unusedFeeRate", ".5"},  {"kx_reserveQty", "1000"}, {"kx_chkReserveQty", "800"},
                     {"stkCode", "600036"},       {"kx_stkName", "招商银行"}, {"kx_market", "1"},
                     {"kx_useDays", "90"},        {"kx_chkUseDays", "60"},   {"kx_status", "0"},
                     {"kx_cancelDate", ""},       {"kx_chkStatus", "0"},     {"kx_chkRemark", "ok"}};
}

// A page ready for the request the trader is to refuse.
struct Page {
  // Owns the view or the model. `send` and `held` capture a bare pointer to it, so they may be
  // called only while this member lives.
  std::shared_ptr<QObject> keep;
  // Sends the request (the trader refuses it).
  std::function<void()> send;
  // What the page still holds of it; empty once it holds nothing.
  std::function<QString()> held;
  // The page may send again at once: a second refusal then.
  bool sendsAgain = true;
};

class RefusalNotice : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { credit::setUpModule(); }
  // Two sessions are logged in because the pages differ: the order form names c1 in its
  // parameters, while the reservation model is handed `queries`. The ini file lies in the
  // fixture's own temp folder, so no saved history of the user is touched.
  void SetUp() override {
    IniManager::resetForTests();
    IniManager::setFilePath(folders.homeFile("history_data.ini"));
    orders = trade.login("c1", "880001", "770001");
    orders->SetCreditGdInfo("1", "A100");
    queries = trade.login("120000888", "120000889");
    QelmTrade::UserInfo* info = queries->GetUserInfo();
    info->client_id = "000120000888";
    info->credit_fundid_full = "1300120000889";
    info->user_code = "U7001";
  }
  void TearDown() override { IniManager::resetForTests(); }

  // A margin-buy form with 600000 loaded, 100 at 10.00.
  Page orderForm() {
    // These two requests stay without an answer, so neither of them can be the one answer waited
    // for below.
    trade.setDelivery("420410", ScriptedTrade::Delivery::Never);
    trade.setDelivery("420625", ScriptedTrade::Delivery::Never);
    auto view = std::make_shared<CEntrustView>(&trade, R"({"custid":"c1"})", 0, 1, false);
    view->show();
    QApplication::setActiveWindow(view.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(view.get(), orvex::testing::kEventMs));
    trade.answer("420421", ScriptedTrade::rows({entrusttest::stockRow()}));
    // Read before the code is set, because the new text sets off the stock request and a later
    // count could already include its answer.
    const int before = trade.answered();
    view->form().stockCodeLedt->setText("600000");
    EXPECT_TRUE(trade.waitForAnswers(before + 1));
    view->form().entrustPriceDsbx->setValue(10.0);
    view->form().entrustVolumeDsbx->setValue(100);
    CEntrustView* form = view.get();
    return {view, [form] { form->normalEntrust(); },
            [form] {
              QString held;
              // The locked parts are joined into a text, so that a failed comparison with the
              // empty string names what was still held.
              if (!form->sendGuard()->ready()) held += "the send guard ";
              if (!form->form().entrustBtn->isEnabled()) held += "the order button";
              return held;
            }};
  }

  // One reservation listed and ticked; its cancel is refused after the
  // confirmation.
  Page reservationCancels(DialogResponder& responder) {
    auto model = std::make_shared<CQueryPreCreditModel>(&trade, queries, nullptr);
    model->resultBox()->setProperty("answersItself", true);
    trade.answer("11360032", ScriptedTrade::rows({reservation("S1")}));
    const int before = trade.answered();
    model->setQueryDate("20240101", "20240131");
    model->checkAndRequest(QString());
    EXPECT_TRUE(trade.waitForAnswers(before + 1));
    model->selectAll();
    responder.answer(QDialog::Accepted);  // the confirmation, before the notice
    CQueryPreCreditModel* cancels = model.get();
    // The last value turns sendsAgain off, so the test sends nothing from the open box and skips
    // the check on sentAgain for this page.
    return {model, [cancels] { cancels->cancelSelected(); },
            [cancels] { return cancels->sendGuard()->ready() ? QString() : QString("the send guard"); }, false};
  }

  Page marginQuery() {
    auto view = std::make_shared<CQueryMarginView>(&trade, kPageParams, false);
    CQueryMarginView* page = view.get();
    return {view, [page] { page->RefreshFormInfo(); },
            [page] {
              // The caption is the sign here: until it shows the failure text the request counts
              // as held, and the result quotes the caption it stopped at.
              const QString caption = page->caption()->form().queryResult->text();
              return caption == "请求失败!" ? QString() : "the caption at " + caption;
            }};
  }

  // The underlying securities' list, answered once, then asked again.
  Page listAskedAgain() {
    auto view = std::make_shared<CQueryUnderlyingSecurityView>(&trade, kPageParams, false);
    trade.answer("420903", ScriptedTrade::rows({}));
    const int before = trade.answered();
    view->RefreshFormInfo();
    EXPECT_TRUE(trade.waitForAnswers(before + 1));
    CQueryUnderlyingSecurityView* page = view.get();
    return {view, [page] { page->RefreshFormInfo(); },
            [page] {
              QString held;
              // Status 1 counts as the query still being out. The button is looked at separately,
              // since either of the two could be left behind alone.
              if (page->model()->getQueryStatus() == 1) held += "the query ";
              if (!page->queryButton()->isEnabled()) held += "the query button";
              return held;
            }};
  }

  // Declared first and so destroyed last: the folder outlasts the trade and its sessions.
  orvex::testing::TempFolders folders;
  ScriptedTrade trade;
  orvex::testing::ScriptedSession* orders = nullptr;
  orvex::testing::ScriptedSession* queries = nullptr;
};

TEST_F(RefusalNotice, WithTheBoxOpenThePageHoldsNothingAndASecondRefusalBringsNoBox) {
  // The makers run inside the loop on one shared `trade`, whose counts go on growing. For that
  // reason they wait for `before + 1` and not for a fixed number.
  const struct {
    const char* name;
    std::function<Page(DialogResponder&)> make;
  } cases[] = {
      {"order", [this](DialogResponder&) { return orderForm(); }},
      {"reservation cancels", [this](DialogResponder& r) { return reservationCancels(r); }},
      {"margin query", [this](DialogResponder&) { return marginQuery(); }},
      {"list asked again", [this](DialogResponder&) { return listAskedAgain(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A responder for each case, so that an answer prepared for one page but not used cannot meet
    // a dialog of the next.
    DialogResponder responder;
    Page page = c.make(responder);
    bool returned = false;
    bool answered = false;
    QString text, heldWhileOpen;
    int sentAgain = -1;
    // Any box besides the confirmation and the one notice.
    int others = 0;
    // Accepting the unexpected box closes it, so the case ends with a wrong count and not with a
    // box left on screen.
    responder.actOnAll([&](QDialog* box) {
      ++others;
      box->accept();
    });
    // Runs while the notice is open. If `returned` is still false, the box was opened inside
    // send() and keeps the refused call waiting, which is added to what the page holds. The second
    // refusal is sent from here too, as this is the only moment when the first box is surely open.
    const auto openBox = [&](QDialog* box) {
      const auto* label = box->findChild<QLabel*>("msg_lbl");
      text = label ? label->text() : QString();
      heldWhileOpen = (returned ? QString() : QString("the refused call; ")) + page.held();
      if (page.sendsAgain) {
        // The difference tells a real second send (1) from one that a lock on the page swallowed
        // (0).
        const int sent = trade.sentCount();
        trade.refuseNext();
        page.send();
        sentAgain = trade.sentCount() - sent;
      }
      answered = true;
      box->accept();
    };
    // Prepared after the maker has run, so the confirmation that reservationCancels() accepts
    // comes first and the notice second.
    responder.act(openBox);
    trade.refuseNext();
    page.send();
    returned = true;
    // Fatal on failure, because `text` and `heldWhileOpen` are filled in openBox and mean nothing
    // if no notice came.
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    trade.refuseNext(0);  // one not used by a page that could not send again
    // Gives a late second box time to open before `others` is compared with 0.
    orvex::testing::settle(50);
    EXPECT_EQ(text.toStdString(), "请求失败!");
    EXPECT_EQ(heldWhileOpen.toStdString(), "");
    if (page.sendsAgain) {
      EXPECT_EQ(sentAgain, 1) << "sent again while the box was open";
    }
    EXPECT_EQ(others, 0) << "one box for the two refusals";
    EXPECT_EQ(page.held().toStdString(), "");
    // The next case must not begin under a modal box of this one, which would block its page.
    ASSERT_TRUE(waitUntil([] { return !QApplication::activeModalWidget(); }));
  }
}

}  // namespace refusalnotice
