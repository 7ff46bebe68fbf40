// What the credit pages show after a query fails: no figure of an earlier
// answer stands beside a refusal or a time-out (funds, amounts due,
// quotas, the order panel's price and purchasable quantity, a security's
// name and quantity), and what the user typed into a sending form stays
// over a refresh, a late answer, the link's return and a refused send.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <functional>
#include <memory>
#include <vector>

#include <QTest>

#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"
#include "testing/temp_folders.h"
#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/common/credit_settings.h"
#include "trade/credit/common/ini_manager.h"
#include "trade/credit/common/send_guard.h"
#include "trade/credit/funds/bank_transfer.h"
#include "trade/credit/funds/collateral_and_repayment_view.h"
#include "trade/credit/funds/credit_pre_apply_view.h"
#include "trade/credit/funds/repayment_view.h"
#include "trade/credit/ipo/new_stock.h"
#include "trade/credit/orders/entrust_view.h"
#include "trade/credit/orders/tests/entrust_fixture.h"
#include "trade/credit/tests/figure_pages.h"

namespace answerfigures {

using figurepages::as;
using figurepages::bankFund;
using figurepages::collateralWithCode;
using figurepages::dueShown;
using figurepages::heldShare;
using figurepages::kParams;
using figurepages::repayment;

using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;
using orvex::testing::settle;
using orvex::testing::waitUntil;


QJsonObject issue(const QString& code, const QString& name, const QString& price) {
  return QJsonObject{{"stkcode", code}, {"stkname", name}, {"market", "1"}, {"fixprice", price},
                     {"substktype", "0"}, {"sbstatus", "0"}, {"newmaxqty", "10000"}, {"newminqty", "500"}};
}

class AnswerFigures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { credit::setUpModule(); }
  AnswerFigures() {
    IniManager::resetForTests();
    IniManager::setFilePath(folders.homeFile("history_data.ini"));
    credit::creditSettings().linkPollMs = 10;
    session = trade.login("120000888", "120000889", "120000887");
    session->SetCreditGdInfo("1", "E018880001");
    // What the pages ask beside the queries under test: answered, empty.
    for (const char* funcid : {"410601", "410608", "410609", "420503", "420502", "420510", "420512", "420920",
                               "420433", "420921", "420923", "411518", "411519"})
      trade.answer(funcid, ScriptedTrade::rows({}));
    // Every box (the failures' notices, the confirmations) is accepted.
    responder.actOnAll([](QDialog* dialog) { dialog->done(QDialog::Accepted); });
  }
  ~AnswerFigures() override {
    credit::creditSettings() = credit::CreditSettings();
    IniManager::resetForTests();
  }

  // Until every request sent is answered and handled. (Some pages show a
  // box inside an answer's handler: waited for with the event loop, never
  // from within a delivery of posted events.)
  void answerAll() {
    for (int round = 0; round < 3; ++round) {
      ASSERT_TRUE(waitUntil([&] { return trade.answered() >= trade.sentCount(); }));
      settle(40);
    }
  }
  // Refreshes the page and waits until every answer is in.
  void refresh(CCreditPage* page) {
    page->RefreshFormInfo();
    answerAll();
  }

  orvex::testing::TempFolders folders;
  ScriptedTrade trade;
  DialogResponder responder;
  QelmTrade::ILoginSession* session = nullptr;
};

struct Failure {
  const char* what;
  ScriptedTrade::Answer answer;
};

std::vector<Failure> failures() {
  return {{"a refusal", ScriptedTrade::error(-150, QStringLiteral("请联系营业部"))},
          {"a time-out", ScriptedTrade::timeout()}};
}

// A page whose figures one or more queries fill.
struct FiguresCase {
  const char* page;
  std::function<std::unique_ptr<CCreditPage>(ScriptedTrade*)> make;
  // The good answers, then the queries that fail.
  QList<QPair<QString, ScriptedTrade::Answer>> good;
  QStringList failing;
  std::function<QStringList(CCreditPage*)> shown;
  QStringList filled;
  QStringList blank;
  // Asks the queries again; null: the page's refresh.
  std::function<void(CCreditPage*)> ask = nullptr;
};

TEST_F(AnswerFigures, AFailedQueryTakesTheFiguresOfTheEarlierAnswerAway) {
  const QJsonObject fund = bankFund();
  const QJsonObject held = heldShare();
  const std::vector<FiguresCase> cases = {
      {"银证转账: 资金查询", [](ScriptedTrade* t) { return std::make_unique<CBankTransfer>(t, kParams); },
       {{"420530", ScriptedTrade::rows({fund, fund})}}, {"420530"},
       [](CCreditPage* p) {
         ComDataModel* funds = as<CBankTransfer>(p)->fundModel();
         return QStringList{QString::number(funds->rowCount())};
       },
       {"2"}, {"0"}},
      {"直接还款: 还款金额", repayment("RZ"), {{"420913", ScriptedTrade::rows({{{"fpaybal", "10.29"}}})}},
       {"420913"}, dueShown, {"10.29"}, {""}},
      {"息费还款: 还款金额", repayment("RQ"), {{"420913", ScriptedTrade::rows({{{"fpaybal", "10.29"}}})}},
       {"420913"}, dueShown, {"10.29"}, {""}},
      {"新股申购: 额度 and the order panel", [](ScriptedTrade* t) { return std::make_unique<CNewStock>(t, kParams); },
       {{"410225", ScriptedTrade::rows({issue("780001", "新股一", "12.50")})},
        {"410224", ScriptedTrade::rows({{{"secuid", "E018880001"}, {"market", "1"}, {"maxqty", "5000"},
                                          {"maxqty1", "3000"}}})},
        {"420410", ScriptedTrade::rows({{{"maxstkqty", "5000"}, {"sgmaxstkqty", "0"}}})}},
       {"410225", "410224"},
       [](CCreditPage* p) {
         const Ui_CNewStock* ui = as<CNewStock>(p)->form();
         return QStringList{ui->label_hu_v->text(),      ui->label_ke_v->text(),
                            ui->lineEdit_price->text(),  ui->label_maxcanbuy_v->text(),
                            ui->spinBox->text(),         QString::number(as<CNewStock>(p)->todayModel()->rowCount())};
       },
       // The quantity the maximum filled goes too (one typed stays: below).
       {"5,000", "3,000", "12.50", "5000", "5000", "1"}, {"--", "--", "", "", "", "0"}},
      {"担保品转入: the security's name and quantity", collateralWithCode("DBZR"),
       {{"420421", ScriptedTrade::rows({held})}}, {"420421"},
       [](CCreditPage* p) {
         const auto& ui = as<CCollateralAndRepaymentView>(p)->form();
         return QStringList{ui.stkNameShowLbl->text(), ui.availableVolumeLbl->text().contains("500") ? "500" : "",
                            QString::number(ui.secuidCombx->count())};
       },
       {"招商银行", "500", "1"}, {"", "", "0"}},
      {"直接还券: the quantity to repay with", collateralWithCode("XQHQ"),
       {{"420421", ScriptedTrade::rows({held})}, {"420410", ScriptedTrade::rows({{{"maxstkqty", "700"}}})}},
       {"420410"},
       [](CCreditPage* p) {
         const auto& ui = as<CCollateralAndRepaymentView>(p)->form();
         return QStringList{ui.availableVolumeLbl->text().contains("700") ? "700" : ui.availableVolumeLbl->text()};
       },
       {"700"}, {""}},
      {"预约申请: the security's name",
       [](ScriptedTrade* t) {
         auto page = std::make_unique<CCreditPreApplyView>(t, kParams);
         const QSignalBlocker quiet(page->form().stockcodeLedt);
         page->form().stockcodeLedt->setText("600036");
         return std::unique_ptr<CCreditPage>(std::move(page));
       },
       {{"420421", ScriptedTrade::rows({held})}, {"420903", ScriptedTrade::rows({held})}}, {"420903"},
       [](CCreditPage* p) { return QStringList{as<CCreditPreApplyView>(p)->form().stknameShowLbl->text()}; },
       {"招商银行"}, {""}},
      {"信用买入: the code's name and limit prices",
       [](ScriptedTrade* t) {
         auto page = std::make_unique<CEntrustView>(t, kParams, 0, 1, false);
         page->show();
         return std::unique_ptr<CCreditPage>(std::move(page));
       },
       {{"420421", ScriptedTrade::rows({entrusttest::stockRow()})},
        {"420410", ScriptedTrade::rows({{{"maxstkqty", "3000"}}})},
        {"420625", ScriptedTrade::rows({})}},
       {"420421"},
       [](CCreditPage* p) {
         const auto& ui = as<CEntrustView>(p)->form();
         return QStringList{ui.stockNameShowLbl->text(), ui.upperPriceShowLbl->text(), ui.lowerPriceShowLbl->text()};
       },
       {"浦发银行", "11.00", "9.00"}, {"", "-", "-"},
       [](CCreditPage* p) {
         // The code typed, then asked again with Enter in its field.
         QLineEdit* code = as<CEntrustView>(p)->form().stockCodeLedt;
         if (code->text() != "600000")
           code->setText("600000");
         else
           QTest::keyClick(code, Qt::Key_Return);
       }},
  };
  const std::vector<Failure> failures = answerfigures::failures();
  for (const Failure& failure : failures) {
    for (const FiguresCase& c : cases) {
      for (const auto& answer : c.good) trade.answer(answer.first, answer.second);
      const std::unique_ptr<CCreditPage> page = c.make(&trade);
      // Shown, as the trade window shows it: its boxes have a window to sit on.
      page->show();
      const auto ask = [&] {
        if (c.ask)
          c.ask(page.get());
        else
          page->RefreshFormInfo();
        answerAll();
      };
      ask();
      EXPECT_EQ(c.shown(page.get()), c.filled) << c.page << ": the good answer";
      for (const QString& funcid : c.failing) trade.answer(funcid, failure.answer);
      ask();
      EXPECT_EQ(c.shown(page.get()), c.blank) << c.page << " after " << failure.what;
      // The page as it stands after the failure.
      QDir().mkpath(SCREENSHOT_DIR);
      const QString name = QString("%1/credit_figures_%2_%3.png")
                               .arg(SCREENSHOT_DIR)
                               .arg(&c - cases.data())
                               .arg(&failure == &failures.front() ? "refused" : "timed_out");
      EXPECT_TRUE(page->grab().save(name)) << qPrintable(name);
    }
  }
}

// A sending form with what the user typed into it.
struct TypedCase {
  const char* form;
  std::function<std::unique_ptr<CCreditPage>(ScriptedTrade*)> make;
  QList<QPair<QString, ScriptedTrade::Answer>> answers;
  // Chooses what the values are typed for (null: nothing), types them;
  // what the form shows of them.
  std::function<void(CCreditPage*)> choose;
  std::function<void(CCreditPage*)> type;
  std::function<QString(CCreditPage*)> typed;
  // What it shows once typed.
  const char* shows;
  // Sends what was typed (the gateway refuses it); "" for a form whose
  // send is not under test here.
  QString sendId;
  std::function<void(CCreditPage*)> send;
};

TEST_F(AnswerFigures, WhatTheUserTypedStaysOverRefreshesLinksAndRefusals) {
  const auto repayment = [](const char* mode) {
    return [mode](ScriptedTrade* t) { return std::make_unique<CRepaymentView>(t, kParams, mode); };
  };
  const auto typeAmount = [](CCreditPage* p) {
    QDoubleSpinBox* amount = as<CRepaymentView>(p)->form().repayAmountDspx;
    amount->setValue(1000);
  };
  const auto amount = [](CCreditPage* p) { return as<CRepaymentView>(p)->form().repayAmountDspx->text(); };
  const auto repay = [](CCreditPage* p) { as<CRepaymentView>(p)->sendRepaymentReq(); };
  const std::vector<TypedCase> cases = {
      {"新股申购: 1200 of 780002",
       [](ScriptedTrade* t) { return std::make_unique<CNewStock>(t, kParams); },
       {{"410225", ScriptedTrade::rows({issue("780001", "新股一", "12.50"), issue("780002", "新股二", "8.00")})},
        {"410224", ScriptedTrade::rows({})},
        {"420410", ScriptedTrade::rows({{{"maxstkqty", "5000"}, {"sgmaxstkqty", "0"}}})},
        {"420411", ScriptedTrade::error(-150, QStringLiteral("请联系营业部"))}},
       [](CCreditPage* p) {
         // The second issue, whose purchasable maximum fills the quantity.
         CNewStock* page = as<CNewStock>(p);
         page->form()->comboBox_name->setCurrentText("新股二");
         EXPECT_TRUE(waitUntil([page] { return page->form()->spinBox->value() == 5000; }));
       },
       [](CCreditPage* p) {
         QLineEdit* edit = as<CNewStock>(p)->form()->spinBox->findChild<QLineEdit*>();
         edit->selectAll();
         QTest::keyClicks(edit, "1200");
       },
       [](CCreditPage* p) {
         const Ui_CNewStock* ui = as<CNewStock>(p)->form();
         return ui->lineEdit_code->text() + " " + ui->spinBox->text();
       },
       "780002 1200", "420411", [](CCreditPage* p) { as<CNewStock>(p)->OnclickedBuy(); }},
      {"直接还款: 1000.00", repayment("RZ"),
       {{"420913", ScriptedTrade::rows({{{"fpaybal", "10.29"}}})},
        {"420417", ScriptedTrade::error(-150, QStringLiteral("请联系营业部"))}},
       nullptr, typeAmount, amount, "1000.00", "420417", repay},
      {"息费还款: 1000.00", repayment("RQ"),
       {{"420913", ScriptedTrade::rows({{{"fpaybal", "10.29"}}})},
        {"420417", ScriptedTrade::error(-150, QStringLiteral("请联系营业部"))}},
       nullptr, typeAmount, amount, "1000.00", "420417", repay},
      {"担保品转入: 300 of 600036",
       [](ScriptedTrade* t) { return std::make_unique<CCollateralAndRepaymentView>(t, kParams, "DBZR"); },
       {{"420421", ScriptedTrade::rows({{{"stkcode", "600036"}, {"stkname", "招商银行"}, {"market", "1"},
                                         {"secuid", "E018880001"}, {"stkavl", "500"}}})},
        {"420408", ScriptedTrade::error(-150, QStringLiteral("请联系营业部"))}},
       nullptr,
       [](CCreditPage* p) {
         const auto& ui = as<CCollateralAndRepaymentView>(p)->form();
         {
           const QSignalBlocker quiet(ui.stkCodeLedt);
           ui.stkCodeLedt->setText("600036");
         }
         ui.numberLedt->setText("300");
       },
       [](CCreditPage* p) {
         const auto& ui = as<CCollateralAndRepaymentView>(p)->form();
         return ui.stkCodeLedt->text() + " " + ui.numberLedt->text();
       },
       "600036 300", QString(), nullptr},
  };
  for (const TypedCase& c : cases) {
    for (const auto& answer : c.answers) trade.answer(answer.first, answer.second);
    const std::unique_ptr<CCreditPage> page = c.make(&trade);
    page->show();
    refresh(page.get());
    if (c.choose) c.choose(page.get());
    c.type(page.get());
    answerAll();
    const QString typed = c.typed(page.get());
    ASSERT_EQ(typed, c.shows) << c.form;

    // The side menu's 刷新.
    refresh(page.get());
    EXPECT_EQ(c.typed(page.get()), typed) << c.form << ": 刷新";

    // A late answer: the page's queries held while the user types again.
    trade.setDelivery(ScriptedTrade::Delivery::Held);
    page->RefreshFormInfo();
    settle(30);
    c.type(page.get());
    trade.setDelivery(ScriptedTrade::Delivery::Worker);
    trade.releaseHeld();
    answerAll();
    EXPECT_EQ(c.typed(page.get()), typed) << c.form << ": a late answer";

    // The link gone and back: the page asks again by itself, once its poll
    // has seen the link gone (a loaded machine may run it late: gone again).
    const int before = trade.sentCount();
    ASSERT_TRUE(waitUntil([&] {
      trade.setLinked(false);
      settle(50);
      trade.setLinked(true);
      return waitUntil([&] { return trade.sentCount() > before; }, 500);
    })) << c.form << ": asked again after the link's return";
    answerAll();
    EXPECT_EQ(c.typed(page.get()), typed) << c.form << ": the link back";

    if (!c.send) continue;
    const int sends = trade.sentCount(c.sendId);
    c.send(page.get());
    ASSERT_TRUE(waitUntil([&] { return trade.sentCount(c.sendId) == sends + 1; })) << c.form;
    answerAll();
    EXPECT_EQ(c.typed(page.get()), typed) << c.form << ": a refused send";
  }
}

}  // namespace answerfigures
