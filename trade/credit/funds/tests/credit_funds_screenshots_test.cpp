// The asset-liability sheet and the reservation page filled from the
// scripted trader, on a desktop of their own in both shipped skins:
// credit_balance_<skin>, credit_pre_apply_<skin>.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "skin/skin.h"
#include "testing/fake_trade.h"
#include "testing/virtual_desktop.h"
#include "testing/wait.h"
#include "trade/credit/funds/balance_view.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/funds/credit_pre_apply_view.h"
#include "trade/credit/common/tests/skin_shots.h"

namespace {

using OrvexSkin::CSkin;
using orvex::testing::ScriptedTrade;

// Renders two funds pages from scripted answers and saves a picture of each in the dark and the
// light skin. The test first runs itself again on a virtual desktop; in that child process it
// fills the balance page, then the reservation page, and hands each to show, which styles, exposes
// and grabs it. One trader serves both pages of a skin, so its answer count runs on from the first
// page to the second.
template <class Page>
void show(Page& page, const QString& name, const QString& skin) {
  CSkin::Instance()->setStyleSheet(&page);
  page.move(10, 10);
  page.show();
  // An ASSERT in a void function leaves just that function: no picture is saved for the page, and
  // the caller goes on.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, orvex::testing::kEventMs)) << "the page shown";
  QTest::qWait(200);
  EXPECT_TRUE(page.grab().save(QString("%1/%2_%3.png").arg(SCREENSHOT_DIR, name, skin)));
}

void shoot(const QString& skin) {
  ScriptedTrade trade;
  trade.login("120000888", "120000889");
  // The sample figures add up: 150000.00 + 332150.00 = 482150.00, and 31500.00 + 170.63 =
  // 31670.63.
  trade.answer("420920", ScriptedTrade::rows({{{"fundbal", "150000.00"}, {"fundavl", "120000.00"},
                                               {"asset", "482150.00"}, {"gagemktavl", "332150.00"},
                                               {"fdealavl", "31500.00"}, {"fundfee", "170.63"},
                                               {"ftotaldebts", "31670.63"}, {"dealfmktavl", "17800.00"},
                                               {"stkfee", "96.42"}, {"dtotaldebts", "17896.42"},
                                               {"marginrate", "9.7273"}, {"funddraw", "80000.00"},
                                               {"creditbal", "800000.00"}, {"fcreditbal", "500000.00"}}}));
  {
    BalanceView page(&trade, R"({"custid":"120000888"})");
    ASSERT_TRUE(trade.waitForAnswers(1));
    page.resize(1171, 664);
    show(page, "credit_balance", skin);
  }
  trade.answer("420421", ScriptedTrade::rows({{{"stkcode", "600000"}}}));
  trade.answer("420903", ScriptedTrade::rows({{{"stkname", "浦发银行"}, {"market", "101"}, {"secuid", "E018880001"}}}));
  CCreditPreApplyView page(&trade, R"({"custid":"120000888"})");
  page.resize(480, 520);
  page.form().stockcodeLedt->setText("600000");
  // Three in all: one for the balance page, then two for the code, 420421 and 420903.
  ASSERT_TRUE(trade.waitForAnswers(3));
  page.form().applyVolumeLedt->setText("600");
  page.form().statementCbx->setChecked(true);
  show(page, "credit_pre_apply", skin);
}

TEST(CreditFundsScreenshots, TheSheetAndTheReservationInBothSkins) {
  if (!orvex::testing::VirtualDesktop::inChild()) {
    orvex::testing::VirtualDesktop::ChildRun run;
    // Two skins by two pages give four names, which must match what show builds, such as
    // credit_balance_dark.
    for (const char* skin : {"dark", "light"})
      run.screenshots << QString("credit_balance_%1").arg(skin) << QString("credit_pre_apply_%1").arg(skin);
    orvex::testing::VirtualDesktop::runCurrentTestOnNewDesktop(QSize(1300, 800), run);
    return;
  }
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  credit::setUpModule();
  credittest::shootInBothSkins([&](const char* skin) { shoot(skin); });
}

}  // namespace
