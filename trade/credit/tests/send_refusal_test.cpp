// A send the gateway refuses, on every page that sends: the user is told
// it failed, in the page's words, with the gateway's reason and its code,
// whether a notice or a line of a result box says it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBrowser>

#include <functional>
#include <memory>

#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"
#include "testing/temp_folders.h"
#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/common/credit_settings.h"
#include "trade/credit/common/ini_manager.h"
#include "trade/credit/common/trade_message_box.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/credit/funds/bank_transfer.h"
#include "trade/credit/funds/collateral_and_repayment_view.h"
#include "trade/credit/funds/credit_pre_apply_view.h"
#include "trade/credit/funds/repayment_view.h"
#include "trade/credit/funds/tests/bank_transfer_fixture.h"
#include "trade/credit/ipo/new_stock.h"
#include "trade/credit/orders/entrust_model.h"
#include "trade/credit/orders/entrust_today_model.h"
#include "trade/credit/orders/entrust_view.h"
#include "trade/credit/orders/tests/entrust_fixture.h"
#include "trade/credit/orders/tests/entrust_today_fixture.h"
#include "trade/credit/queries/query_margin_trading_model.h"
#include "trade/credit/queries/query_pre_credit_model.h"
#include "trade/credit/queries/query_reserve_result_model.h"
#include "trade/credit/queries/tests/contracts_fixture.h"

namespace sendrefusal {

using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;
using orvex::testing::waitUntil;

// The gateway's refusal every case meets.
ScriptedTrade::Answer refusal() { return ScriptedTrade::error(-150, "[-150]证券600036不允许办理该业务"); }
// What the user should read for refusal(): the "[-150]" in front of the message is gone and the
// code stands at the end in words. Defined above kCases because that table joins it into its texts
// when the program starts, and within one source file such objects are initialised in order.
const QString kReason = QStringLiteral("证券600036不允许办理该业务（错误代码：-150）");

// What the user was told last: a notice's title and text, or the last line
// of a result box (its title the box's).
struct Told {
  // Both stay empty if no dialog was seen, which fails the comparison, as every case expects a
  // title and a text.
  QString title, text;
};

// Declared ahead because Case points to members of the fixture, while the fixture takes Case as
// its parameter.
class SendRefusal;

// `make` brings one page to its send and returns what the user was told; `title` and `text` are
// what that must equal.
struct Case {
  const char* name;
  Told (SendRefusal::*make)();
  const char* title;
  QString text;
};

// Without this, gtest would print a Case as raw bytes. It has to stand in the namespace of Case,
// where gtest's lookup finds it.
inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The handler installed in SetUp writes `notices` and `resultBox` as dialogs open, and told()
// reads them at the end of each maker. The makers are public because kCases takes their addresses
// from outside the class.
class SendRefusal : public ::testing::TestWithParam<Case> {
 public:
  static void SetUpTestSuite() { credit::setUpModule(); }
  void SetUp() override {
    IniManager::resetForTests();
    IniManager::setFilePath(folders.homeFile("history_data.ini"));
    CreditFunc::resetForTests();
    // Confirmations are accepted; notices recorded; result boxes stay open.
    responder.actOnAll([this](QDialog* dialog) {
      // A result box is only remembered, not accepted, since told() has yet to read its lines.
      if (auto* box = qobject_cast<CTradeMessageBox*>(dialog)) {
        resultBox = box;
        return;
      }
      const QLabel* text = dialog->findChild<QLabel*>("msg_lbl");
      // An accepted confirmation is recorded here as well. That does no harm, because told() takes
      // the last entry and the failure notice comes after it.
      notices.append({dialog->windowTitle(), text ? text->text() : QString()});
      dialog->accept();
    });
  }
  void TearDown() override {
    // The box was left open for told(), so it is hidden before `keep` lets go of the page or model
    // behind it.
    if (resultBox) resultBox->hide();
    keep.reset();
    IniManager::resetForTests();
    CreditFunc::resetForTests();
  }

  // What the page told once `answers` answers came and it settled.
  Told told(int answers) {
    // `answers` is the total since the trade was made, with the page's own queries included.
    // order() passes 2: the stock row, then the refusal.
    EXPECT_TRUE(trade.waitForAnswers(answers));
    // The answer may be counted before the page has shown its words, so the event loop gets a
    // little more time.
    orvex::testing::settle(50);
    // A result box goes before the notices: a confirmation may have been recorded on the way to it
    // and would otherwise be returned in its place.
    if (resultBox) {
      const QStringList lines = resultBox->form().textBrowser->toPlainText().split('\n');
      return {resultBox->windowTitle(), lines.last()};
    }
    return notices.isEmpty() ? Told{} : notices.last();
  }
  // Puts the widget into `keep`, so it lives on until TearDown and the bare pointer returned stays
  // valid. A second call in the same test would let go of the first widget.
  template <class W>
  W* shown(std::shared_ptr<W> widget) {
    keep = widget;
    widget->resize(900, 500);
    widget->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(widget.get(), orvex::testing::kEventMs));
    return widget.get();
  }

  // The pages, each ready for its send, which the gateway refuses.
  Told order() {
    auto* session = trade.login("c1", "880001", "770001");
    session->SetCreditGdInfo("1", "A100");
    // These two are never delivered and so stay out of the count, which lets the stock row be
    // answer 1 and the refusal answer 2.
    trade.setDelivery("420410", ScriptedTrade::Delivery::Never);
    trade.setDelivery("420625", ScriptedTrade::Delivery::Never);
    CEntrustView* view = shown(std::make_shared<CEntrustView>(&trade, R"({"custid":"c1"})", 0, 1, false));
    trade.answer("420421", ScriptedTrade::rows({entrusttest::stockRow()}));
    view->form().stockCodeLedt->setText("600000");
    EXPECT_TRUE(trade.waitForAnswers(1));
    view->form().entrustPriceDsbx->setValue(10.0);
    view->form().entrustVolumeDsbx->setValue(100);
    trade.answer("420411", refusal());
    view->normalEntrust();
    return told(2);
  }
  // The model alone, with no view. In batch mode the outcome is a numbered line of a result box,
  // and the title set here is the one the case expects on that box.
  Told batchOrder() {
    auto* session = trade.login("c1", "880001", "770001");
    auto model = std::make_shared<CEntrustModel>(&trade, session, 0, 1, nullptr);
    keep = model;
    model->setBatchEntrust();
    model->setMsgTitle("融资买入");
    model->setEntrustCnt(1);
    trade.answer("420411", refusal());
    model->sendEntrustReq("10.00", "100", "A100", "0B");
    return told(1);
  }
  // The order list is asked and answered first, so that there is an order to cancel; the refusal
  // of 420413 is then the second answer.
  Told cancel() {
    auto* session = trade.login("120000888", "120000889");
    auto model = std::make_shared<CEntrustTodayModel>(&trade, session, false, false, nullptr);
    keep = model;
    trade.answer("420510", ScriptedTrade::generated(1, [](int i) { return todaytest::orderRow(i); }));
    model->sendQueryEntrustTodayReq();
    EXPECT_TRUE(trade.waitForAnswers(1));
    trade.answer("420413", refusal());
    model->cancelByList({"5000"});
    return told(2);
  }
  // RefreshFormInfo() brings the fund's balance and the contracts, two answers, before the form is
  // filled in. The amount of 10 lies within the 100.00 of fpaybal, and the refusal is the third
  // answer.
  Told repayment() {
    trade.login("120000888", "120000889");
    trade.answer("420913", ScriptedTrade::rows({{{"fundid", "120000889"}, {"fpaybal", "100.00"}}}));
    trade.answer("420921", ScriptedTrade::rows({contracttest::marginRow(1)}));
    CRepaymentView* page = shown(std::make_shared<CRepaymentView>(&trade, R"({"custid":"120000888"})", "RZ"));
    page->RefreshFormInfo();
    EXPECT_TRUE(trade.waitForAnswers(2));
    page->form().repayOrderCombx->setCurrentIndex(0);
    page->form().repayAmountDspx->setValue(10);
    trade.answer("420417", refusal());
    page->sendRepaymentReq();
    return told(3);
  }
  Told collateral() {
    auto* session = trade.login("120000888", "120000889", "120000888");
    session->SetCreditGdInfo("2", "0608880001");
    CCollateralAndRepaymentView* page =
        shown(std::make_shared<CCollateralAndRepaymentView>(&trade, R"({"custid":"120000888"})", "DBZC"));
    trade.answer("420421", ScriptedTrade::rows({{{"stkcode", "000001"}, {"stkname", "平安银行"}, {"market", "2"},
                                                 {"stkavl", "300"}}}));
    // Counted from here, so the wait does not depend on how many answers the page has had since it
    // was opened.
    const int before = trade.answered();
    page->form().stkCodeLedt->setText("000001");
    EXPECT_TRUE(trade.waitForAnswers(before + 1));
    trade.answer("420415", refusal());
    // Read again once the stock row is in and before the click, so that told() waits for exactly
    // one more answer, the refusal of 420415.
    const int asked = trade.answered();
    // Below the 300 that stkavl gives as available in the row above.
    page->form().numberLedt->setText("100");
    page->form().confirmBtn->click();
    return told(asked + 1);
  }
  // The login, the fund row and the bank row share one fund number. The page asks both queries on
  // being opened, without RefreshFormInfo(), so the refused transfer is the third answer.
  Told transfer() {
    const QString fund = QStringLiteral("880001");
    trade.login("c1", fund, "880000");
    trade.answer("420530", ScriptedTrade::rows({transfertest::fundRow(fund, "0", "0")}));
    trade.answer("410601", ScriptedTrade::rows({transfertest::bankRow(fund, "工商银行", "3004", "0", "0", "0")}));
    CBankTransfer* page = shown(std::make_shared<CBankTransfer>(&trade, R"({"custid":"c1"})"));
    EXPECT_TRUE(trade.waitForAnswers(2));
    page->form().lineEdit_bank_money->setText("100");
    trade.answer("410605", refusal());
    page->OnclickedBankTransferBtn();
    return told(3);
  }
  Told extension() {
    auto* session = trade.login("120000888", "120000889");
    auto model = std::make_shared<CQueryMarginTradingModel>(&trade, session, nullptr, true);
    keep = model;
    trade.answer("420921", ScriptedTrade::rows({contracttest::marginRow(0)}));
    model->sendQuery();
    EXPECT_TRUE(trade.waitForAnswers(1));
    // Marks the first contract in column 0, for extendSelectedStock() to find a selected row; the
    // list must have been answered before this.
    model->getGridModel()->setData(0, 0, "1");
    trade.answer("420434", refusal());
    model->extendSelectedStock();
    return told(2);
  }
  // The bank balance is asked in two steps: the bank, then its answer.
  CBankTransfer* bankPage() {
    // Both balance cases start here, with two answers already counted: the funds and the banks.
    const QString fund = QStringLiteral("880001");
    trade.login("c1", fund, "880000");
    trade.answer("420530", ScriptedTrade::rows({transfertest::fundRow(fund, "0", "0")}));
    trade.answer("410601", ScriptedTrade::rows({transfertest::bankRow(fund, "工商银行", "3004", "0", "0", "0")}));
    CBankTransfer* page = shown(std::make_shared<CBankTransfer>(&trade, R"({"custid":"c1"})"));
    EXPECT_TRUE(trade.waitForAnswers(2));
    return page;
  }
  // The first step is refused. No answer is prepared for 410608, as the page should not get that
  // far, and the total is the two answers of bankPage() plus this one.
  Told bankBalance() {
    CBankTransfer* page = bankPage();
    trade.answer("410606", refusal());
    page->on_queryAvlBtn_clicked();
    return told(3);
  }
  // Here the first step succeeds and the second, 410608, is refused, so told() waits for four
  // answers. The user must read the same words as when the first step fails.
  Told bankBalanceRead() {
    CBankTransfer* page = bankPage();
    // creditSettings() hands out shared settings, so the old delay is kept and put back for the
    // tests that follow. That happens only after told(), since the second step still needs the
    // short delay when it is due.
    const int delay = credit::creditSettings().bankBalanceDelayMs;
    credit::creditSettings().bankBalanceDelayMs = 50;
    trade.answer("410606", ScriptedTrade::rows({QJsonObject{{"sno", "Q1"}}}));
    trade.answer("410608", refusal());
    page->on_queryAvlBtn_clicked();
    const Told result = told(4);
    credit::creditSettings().bankBalanceDelayMs = delay;
    return result;
  }
  // All the values are passed in directly and no list is needed, so the refusal is the very first
  // answer.
  Told reservedExtension() {
    auto* session = trade.login("120000888", "120000889");
    auto model = std::make_shared<CQueryReserveResultModel>(&trade, session, nullptr);
    keep = model;
    trade.answer("420620", refusal());
    model->sendExtendReq("S1", "20240105", "30", "0.08", "0.01", "1000");
    return told(1);
  }
  Told subscription() {
    auto* session = trade.login("c1", "880001", "770001");
    session->SetCreditGdInfo("1", "E1");
    session->SetCreditGdInfo("2", "S1");
    trade.answer("410225", ScriptedTrade::rows({QJsonObject{{"stkcode", "787001"}, {"stkname", "科创新材"},
                                                            {"market", "1"}, {"substktype", "5"},
                                                            {"fixprice", "32.50"}, {"sbstatus", "0"},
                                                            {"newmaxqty", "5000"}, {"newminqty", "500"}}}));
    // With the list of new stocks above and 410224 below, this makes the three answers waited for
    // before buying.
    trade.answer("420410", ScriptedTrade::rows({{{"maxstkqty", "5000"}, {"sgmaxstkqty", "0"}}}));
    trade.answer("410224", ScriptedTrade::rows({}));
    CNewStock* page = shown(std::make_shared<CNewStock>(&trade, QStringLiteral(R"({"custid":"c1"})")));
    page->RefreshFormInfo();
    EXPECT_TRUE(trade.waitForAnswers(3));
    // The same function as in order() and batchOrder(), yet the user must read that the
    // subscription failed, not the order.
    trade.answer("420411", refusal());
    page->OnclickedBuy();
    return told(4);
  }
  Told reservation() {
    auto* session = trade.login("120000888", "120000889");
    QelmTrade::UserInfo* info = session->GetUserInfo();
    info->client_id = "000120000888";
    info->credit_fundid_full = "1300120000889";
    info->user_code = "U120000888";
    // The fixed day keeps the page independent of the date of the run. The source is static and
    // outlives the page, so it is taken back before returning, after the result has been read.
    CCreditPreApplyView::setDateSource([] { return QDate(2026, 3, 1); });
    CCreditPreApplyView* page = shown(std::make_shared<CCreditPreApplyView>(&trade, R"({"custid":"120000888"})"));
    trade.answer("420421", ScriptedTrade::rows({{{"stkcode", "600000"}}}));
    trade.answer("420903",
                 ScriptedTrade::rows({{{"stkname", "浦发银行"}, {"market", "101"}, {"secuid", "E018880001"}}}));
    // Entering the code sets off two requests, 420421 and 420903, hence `before + 2`; the refused
    // reservation makes it `before + 3`.
    const int before = trade.answered();
    page->form().stockcodeLedt->setText("600000");
    EXPECT_TRUE(trade.waitForAnswers(before + 2));
    page->form().applyVolumeLedt->setText("600");
    page->form().statementCbx->setChecked(true);
    trade.answer("11360031", refusal());
    page->form().confirmBtn->click();
    const Told result = told(before + 3);
    CCreditPreApplyView::setDateSource(nullptr);
    return result;
  }
  Told reservationCancel() {
    auto* session = trade.login("120000888", "120000889");
    QelmTrade::UserInfo* info = session->GetUserInfo();
    // The same client_id as in the reservation row below.
    info->client_id = "000120000888";
    info->credit_fundid_full = "1300120000889";
    info->user_code = "U7001";
    auto model = std::make_shared<CQueryPreCreditModel>(&trade, session, nullptr);
    keep = model;
    trade.answer("11360032", ScriptedTrade::rows({QJsonObject{
                                 {"tradeDate", "20240105"}, {"kx_sNo", "S1"}, {"client_id", "000120000888"},
                                 {"kx_begDate", "20240108"}, {"kx_endDate", "20240408"}, {"kx_reserveQty", "1000"},
                                 {"stkCode", "600036"}, {"kx_stkName", "招商银行"}, {"kx_market", "1"},
                                 {"kx_status", "0"}, {"kx_chkStatus", "0"}}}));
    model->setQueryDate("20240101", "20240131");
    model->checkAndRequest(QString());
    EXPECT_TRUE(trade.waitForAnswers(1));
    // Selects from the rows just answered, so the wait above has to come first; with an empty list
    // nothing would be cancelled.
    model->selectAll();
    trade.answer("11360033", refusal());
    model->cancelSelected();
    return told(2);
  }

  orvex::testing::TempFolders folders;
  ScriptedTrade trade;
  DialogResponder responder;
  QList<Told> notices;
  // Turns null by itself if the box is deleted along with its page, so told() and TearDown never
  // reach a deleted box.
  QPointer<CTradeMessageBox> resultBox;
  // Holds a widget or a plain model alike; a shared_ptr<void> still deletes through the type it
  // was made with. TearDown empties it while `trade`, which the pages point to, is still alive.
  std::shared_ptr<void> keep;
};

TEST_P(SendRefusal, SaysTheSendFailedWithTheGatewaysReasonAndCode) {
  const Case& c = GetParam();
  // Runs the maker on this fixture. gtest builds a new fixture for each case, so the counts of
  // answers start at zero every time.
  const Told told = (this->*c.make)();
  EXPECT_EQ(told.title.toStdString(), c.title);
  EXPECT_EQ(told.text.toStdString(), c.text.toStdString());
}

// Every page that sends.
const Case kCases[] = {
    {"order", &SendRefusal::order, "提示", "委托失败：" + kReason},
    {"batch_order", &SendRefusal::batchOrder, "融资买入", "第1笔：委托失败：" + kReason},
    {"cancel", &SendRefusal::cancel, "撤单", "第1笔：撤单失败：" + kReason},
    {"repayment", &SendRefusal::repayment, "还款", "还款失败：" + kReason},
    {"collateral", &SendRefusal::collateral, "提示", "担保品转出失败：" + kReason},
    {"transfer", &SendRefusal::transfer, "转账应答", "转账失败：" + kReason},
    {"extension", &SendRefusal::extension, "融资展期", "第1笔：展期失败：" + kReason},
    {"reserved_extension", &SendRefusal::reservedExtension, "展期", "展期失败：" + kReason},
    {"bank_balance", &SendRefusal::bankBalance, "提示", "查询余额失败：" + kReason},
    {"bank_balance_read", &SendRefusal::bankBalanceRead, "提示", "查询余额失败：" + kReason},
    {"subscription", &SendRefusal::subscription, "委托", "申购失败：" + kReason},
    {"reservation", &SendRefusal::reservation, "提示", "预约失败：" + kReason},
    {"reservation_cancel", &SendRefusal::reservationCancel, "撤单", "第1笔：撤单失败：" + kReason},
};

// The case name becomes part of the test name, where gtest accepts only letters, digits and
// underscores and wants no name twice.
INSTANTIATE_TEST_SUITE_P(EveryPage, SendRefusal, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace sendrefusal
