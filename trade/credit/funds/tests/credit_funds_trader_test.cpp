// The credit funds pages through the real trader and the loopback
// gateway's credit book: the asset summary, the balance sheet and a
// reservation filed by the gateway.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

#include "testing/credit_book.h"
#include "testing/dialog_responder.h"
#include "testing/wait.h"
#include "trade/credit/common/account_asset_model.h"
#include "trade/credit/funds/balance_view.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/funds/credit_pre_apply_view.h"
#include "trade/credit/common/tests/credit_trader_fixture.h"
#include "trade/credit/common/tests/credit_model_fixture.h"

namespace {

using orvex::testing::CreditBook;
using orvex::testing::waitUntil;

class GridAssetModel : public CAccountAssetModel {
 public:
  GridAssetModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session)
      : CAccountAssetModel(trade, session, nullptr) {
    m_vecHeadNames = {"证券代码:string"};
    m_vecFieldNames = {CreditGlobal::RTSKeyField::STKCODE};
    initGridModle();
  }
};

class CreditFundsTrader : public credittest::CreditTraderFixture {
 protected:
  // The reservation goes to the "T2-RTS" service, aliased as the shipped
  // unit list does.
  CreditFundsTrader() { units = "[DIVEZ]\nLine.0=L1\nUnitIDAlias=DIVEZ,KRVOJZJY,UC-RTS,HY-RTS,T2-RTS\n[RUZUR]\nLine.0=L1\n"; }
  QelmTrade::ILoginSession* creditLogin() {
    QelmTrade::ILoginSession* session = logInAs(book);
    if (session) {
      // As the unified sign-on fills them.
      QelmTrade::UserInfo* info = session->GetUserInfo();
      info->client_id = book.clientCode.toStdString();
      info->credit_fundid_full = book.fullFundid.toStdString();
      if (info->credit_fundid.empty()) info->credit_fundid = book.fundid.toStdString();
    }
    return session;
  }
  QString params() const { return QStringLiteral(R"({"custid":"%1"})").arg(book.custid); }
  const CreditBook book = CreditBook::standard();
};

TEST_F(CreditFundsTrader, TheAssetSummaryComesFromTheCreditBook) {
  startTrader();
  QelmTrade::ILoginSession* session = creditLogin();
  ASSERT_TRUE(session);
  GridAssetModel model(trader(), session);
  QSignalSpy updated(&model, &CAccountAssetModel::assetDataUpdated);
  model.refreshAccountAsset();
  ASSERT_TRUE(waitUntil([&] { return updated.count() == 2; }));
  EXPECT_EQ(received("420530"), 1);
  EXPECT_EQ(received("420502"), 1);
  EXPECT_EQ(received("420920"), 1);
  const QJsonObject sent = gateway->requests().back().json;
  EXPECT_EQ(sent.value("fundid").toString(), book.fundid);
  EXPECT_EQ(sent.value("moneytype").toString(), "0");
  const QStringList info = model.getAccountInfo();
  ASSERT_EQ(info.size(), 8);
  EXPECT_EQ(info.at(3), book.cash.value("fundavl").toString());
  EXPECT_EQ(info.at(4), book.cash.value("maxdraw").toString());
  EXPECT_EQ(info.at(5), book.cash.value("fundbal").toString());
  EXPECT_EQ(info.at(7), book.fundid);
  const double asset = info.at(1).toDouble();
  EXPECT_GT(asset, book.cash.value("fundbal").toString().toDouble());
  EXPECT_LT(info.at(6).toDouble(), asset) << "debts are subtracted";
  EXPECT_GT(info.at(6).toDouble(), 0);
}

TEST_F(CreditFundsTrader, TheSheetShowsTheBooksNumbers) {
  startTrader();
  ASSERT_TRUE(creditLogin());
  BalanceView page(trader(), params());
  const Ui_BalanceView& ui = page.form();
  ASSERT_TRUE(waitUntil([&] { return page.caption()->form().queryResult->text() == "查询结果：共「1」条记录"; }))
      << qPrintable(page.caption()->form().queryResult->text());
  EXPECT_EQ(ui.balanceTable->item(0, 0)->text(), book.cash.value("fundbal").toString());
  const double asset = ui.balanceTable->item(17, 0)->text().toDouble();
  const double financing = ui.marginBalanceTable->item(5, 0)->text().toDouble();
  const double lending = ui.shortSellBalanceTable->item(5, 0)->text().toDouble();
  EXPECT_GT(financing, 0);
  EXPECT_GT(lending, 0);
  EXPECT_EQ(ui.shortSellBalanceTable->item(8, 0)->text(), QString::number(financing + lending, 'f', 2));
  EXPECT_EQ(ui.availableTable->item(17, 0)->text(), QString::number(asset - financing - lending, 'f', 2));
  EXPECT_TRUE(ui.availableTable->item(0, 0)->text().endsWith('%'));
  EXPECT_EQ(ui.availableTable->item(11, 0)->text(), book.creditLines.value("fundcreditlimit").toString());
}

TEST_F(CreditFundsTrader, AConfirmedReservationIsFiledAndADeclinedOneIsNot) {
  startTrader();
  ASSERT_TRUE(creditLogin());
  orvex::testing::DialogResponder responder;
  CCreditPreApplyView page(trader(), params());
  const Ui_CCreditPreApplyView& ui = page.form();
  ui.stockcodeLedt->setText("600000");
  ASSERT_TRUE(waitUntil([&] { return !ui.stknameShowLbl->text().isEmpty(); }));
  EXPECT_EQ(ui.stknameShowLbl->text(), "浦发银行");
  ui.applyVolumeLedt->setText("600");
  ui.statementCbx->setChecked(true);

  responder.answer(QDialog::Rejected);
  ui.confirmBtn->click();
  orvex::testing::settle(100);
  EXPECT_EQ(received("11360031"), 0);

  responder.answer(QDialog::Accepted);
  QList<credittest::Notice> notices;
  credittest::answerNotice(responder, &notices);
  ui.confirmBtn->click();
  ASSERT_TRUE(waitUntil([&] { return notices.size() == 1; }));
  EXPECT_EQ(notices[0].text, "预约成功，预约流水号为 YY000001");
  const QJsonArray filed = gateway->account().data().credit.reservations;
  ASSERT_EQ(filed.size(), 1);
  const QJsonObject r = filed.at(0).toObject();
  EXPECT_EQ(r.value("stkCode").toString(), "600000");
  EXPECT_EQ(r.value("kx_market").toString(), "1");
  EXPECT_EQ(r.value("kx_reserveQty").toString(), "600");
  EXPECT_EQ(r.value("kx_secuId").toString(), "E018880001");
  EXPECT_EQ(r.value("kx_stkName").toString(), "浦发银行");

  // A stock the gateway's underlying list leaves out.
  gateway->account().setHandler("420903", [](const QJsonObject&, orvex::testing::GatewayAccountData&) {
    return orvex::testing::GatewayAccount::Reply();
  });
  credittest::answerNotice(responder, &notices);
  ui.stockcodeLedt->setText("600028");
  ASSERT_TRUE(waitUntil([&] { return notices.size() == 2; }));
  EXPECT_EQ(notices[1].text, "非标的证券，不可预约。");
}

}  // namespace
