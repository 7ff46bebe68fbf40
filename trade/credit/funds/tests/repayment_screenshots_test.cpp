// The repayment page as the user meets it, on a desktop of its own, in
// both shipped skins: both modes with their contracts and a confirmation.
// Saved to tests/screenshots as repayment_<name>_<skin>.png.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>

#include "skin/skin.h"
#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"
#include "testing/virtual_desktop.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/funds/repayment_view.h"
#include "trade/credit/queries/tests/contracts_fixture.h"
#include "trade/credit/common/tests/skin_shots.h"

namespace {

using OrvexSkin::CSkin;
using orvex::testing::ScriptedTrade;

// These names are the middle part of the picture files. They must match what shoot passes to
// shotPath, because the parent run builds its list of expected screenshots from them.
const char* const kShots[] = {"margin", "short", "confirm"};

// The pattern has to agree with the one in the test below, where the directory is left out:
// "margin" and "dark" give repayment_margin_dark.png in both places.
QString shotPath(const QString& name, const QString& skin) {
  return QString("%1/repayment_%2_%3.png").arg(SCREENSHOT_DIR, name, skin);
}

// Takes the three pictures of one skin from a scripted trade with fixed answers. A failed ASSERT
// returns from this function alone, so the caller still goes on to whatever it does next.
void shoot(const QString& skin) {
  ScriptedTrade trade;
  trade.login("120000888", "120000889");
  trade.answer("420913", ScriptedTrade::rows({{{"fpaybal", "31670.63"}}}));
  trade.answer("420921", ScriptedTrade::rows({contracttest::marginRow(1),
                                              contracttest::marginRow(2, {{"stkname", "宁德时代"}})}));
  trade.answer("420923", ScriptedTrade::rows({contracttest::shortRow(1)}));
  for (const char* mode : {"RZ", "RQ"}) {
    CRepaymentView page(&trade, R"({"custid":"120000888"})", mode);
    CSkin::Instance()->setStyleSheet(&page);
    page.resize(1100, 460);
    page.move(10, 10);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, orvex::testing::kEventMs));
    // The trade is shared by both modes, so the count already holds the first page's answers when
    // the second page is opened. Waiting for two more covers the amount due and the contract list.
    const int before = trade.answered();
    page.RefreshFormInfo();
    ASSERT_TRUE(trade.waitForAnswers(before + 2));
    page.form().repayAmountDspx->setValue(1000);
    // Runs the event loop for a moment so that the amount and the filled grid are painted before
    // the page is grabbed.
    QTest::qWait(200);
    const bool margin = QLatin1String(mode) == QLatin1String("RZ");
    EXPECT_TRUE(page.grab().save(shotPath(margin ? "margin" : "short", skin)));
    // The confirmation is pictured once, in margin mode, which is why kShots has a single
    // "confirm".
    if (!margin) continue;
    // The reply has to be queued before the click: the click does not return until the
    // confirmation is closed.
    orvex::testing::DialogResponder responder;
    responder.act([&](QDialog* dialog) {
      CSkin::Instance()->setStyleSheet(dialog);
      QTest::qWait(150);
      EXPECT_TRUE(dialog->grab().save(shotPath("confirm", skin)));
      // Rejecting closes the dialog without a repayment being sent, for which this trade has no
      // answer scripted.
      dialog->done(QDialog::Rejected);
    });
    page.form().repayConfirmBtn->click();
  }
}

TEST(RepaymentScreenshots, BothModesAndTheConfirmationInBothSkins) {
  // The test runs twice. The parent names the six files it expects, starts the same test again on
  // a desktop of its own and returns; the child passes this block and draws.
  if (!orvex::testing::VirtualDesktop::inChild()) {
    orvex::testing::VirtualDesktop::ChildRun run;
    for (const char* skin : {"dark", "light"})
      for (const char* shot : kShots) run.screenshots << QString("repayment_%1_%2").arg(shot, skin);
    orvex::testing::VirtualDesktop::runCurrentTestOnNewDesktop(QSize(1200, 800), run);
    return;
  }
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  credit::setUpModule();
  credittest::shootInBothSkins([&](const char* skin) { shoot(skin); });
}

}  // namespace
