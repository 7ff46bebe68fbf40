// The securities repayment and collateral transfer page filled from the
// scripted trader in its three modes, the account choice and an order's
// confirmation, on a desktop of their own in both shipped skins:
// credit_collateral_<mode>_<skin>, credit_collateral_select_<skin>,
// credit_collateral_confirm_<skin>.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QJsonObject>
#include <QTest>

#include "skin/skin.h"
#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"
#include "testing/virtual_desktop.h"
#include "testing/wait.h"
#include "trade/credit/funds/collateral_and_repayment_view.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/common/select_dialog.h"
#include "trade/credit/common/x_line_edit.h"
#include "trade/credit/common/tests/skin_shots.h"

namespace {

using OrvexSkin::CSkin;
using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;

// Mode xqhq in the dark skin, for example, gives credit_collateral_xqhq_dark.png. The part before
// the extension has to agree with the names the test announces to the child run.
QString shotPath(const QString& name, const QString& skin) {
  return QString("%1/%2_%3.png").arg(SCREENSHOT_DIR, name, skin);
}

// Waits until the dialog is exposed and a little longer for it to be painted. The dialog stays
// open; the caller has to close it afterwards.
void grabDialog(QDialog* dialog, const QString& name, const QString& skin) {
  EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog, orvex::testing::kEventMs));
  QTest::qWait(150);
  EXPECT_TRUE(dialog->grab().save(shotPath(name, skin)));
}

// Takes the pictures of one skin. The trader and the responder are declared outside the loop, so
// they outlive the page built for each mode, which holds a pointer to the trader.
void shoot(const QString& skin) {
  ScriptedTrade trade;
  auto* session = trade.login("120000888", "120000889", "120000888");
  session->SetCreditGdInfo("1", "E018880001");
  session->SetCreditGdInfo("1", "E018880002");
  session->SetCreditGdInfo("2", "0608880001");
  DialogResponder responder;
  for (const char* mode : {"XQHQ", "DBZC", "DBZR"}) {
    CCollateralAndRepaymentView page(&trade, R"({"custid":"120000888"})", mode);
    CSkin::Instance()->setStyleSheet(&page);
    page.resize(1000, 420);
    page.move(10, 10);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, orvex::testing::kEventMs));
    // A transfer in takes a separate path: its stock row names the holder account, so no choice is
    // expected, and it is the mode whose confirmation is pictured.
    const bool in = QLatin1String(mode) == QLatin1String("DBZR");
    trade.answer("420503", ScriptedTrade::rows({{{"stkcode", "600036"}, {"stkname", "招商银行"}, {"market", "1"},
                                                 {"stkbal", "1000"}, {"stkavl", "1000"}, {"lastprice", "33.80"},
                                                 {"costprice", "32.10"}, {"mktval", "33800.00"}, {"moneytype", "0"}}}));
    const int shown = trade.answered();
    page.RefreshFormInfo();
    ASSERT_TRUE(trade.waitForAnswers(shown + 1));
    QJsonObject row{{"stkcode", "600036"}, {"stkname", "招商银行"}, {"market", "1"}, {"stkavl", "1000"}};
    if (in) row.insert("secuid", "A118880001");
    trade.answer("420421", ScriptedTrade::rows({row}));
    trade.answer("420410", ScriptedTrade::rows({{{"maxstkqty", "500"}}}));
    const int before = trade.answered();
    // Armed before the code is entered, because the session's two Shanghai credit holders make the
    // page ask which one to use. The dialog is confirmed in both modes but pictured in XQHQ alone.
    if (!in)
      responder.act([&](QDialog* dialog) {
        if (QLatin1String(mode) == QLatin1String("XQHQ")) grabDialog(dialog, "credit_collateral_select", skin);
        qobject_cast<XSelectDialog*>(dialog)->onConfirmClicked();
      });
    page.form().stkCodeLedt->setText("600036");
    // XQHQ waits for two answers, the stock information and the repayable quantity; the other
    // modes wait for the stock information only.
    ASSERT_TRUE(trade.waitForAnswers(before + (QLatin1String(mode) == QLatin1String("XQHQ") ? 2 : 1)));
    page.form().numberLedt->setText("100");
    QTest::qWait(200);
    EXPECT_TRUE(page.grab().save(shotPath(QString("credit_collateral_%1").arg(QString(mode).toLower()), skin)));
    if (in) {
      responder.act([&](QDialog* dialog) {
        grabDialog(dialog, "credit_collateral_confirm", skin);
        // Rejected once pictured, as no answer to an order is scripted here.
        dialog->reject();
      });
      page.form().confirmBtn->click();
    }
  }
}

TEST(CollateralScreenshots, TheThreeModesTheChoiceAndAConfirmationInBothSkins) {
  // The test runs twice. The first pass lists the expected pictures, 2 skins with 3 modes and 2
  // dialogs or 10 in all, starts itself again on a new desktop and returns; the child pass skips
  // this block and takes them.
  if (!orvex::testing::VirtualDesktop::inChild()) {
    orvex::testing::VirtualDesktop::ChildRun run;
    for (const char* skin : {"dark", "light"}) {
      for (const char* mode : {"xqhq", "dbzc", "dbzr"}) run.screenshots << QString("credit_collateral_%1_%2").arg(mode, skin);
      run.screenshots << QString("credit_collateral_select_%1").arg(skin)
                      << QString("credit_collateral_confirm_%1").arg(skin);
    }
    orvex::testing::VirtualDesktop::runCurrentTestOnNewDesktop(QSize(1300, 800), run);
    return;
  }
  // Stops before any picture is taken if the child did not get the xcb platform.
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  credit::setUpModule();
  credittest::shootInBothSkins([&](const char* skin) { shoot(skin); });
}

}  // namespace
