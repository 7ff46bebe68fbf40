// The order form as the user meets it, on a desktop of its own, in both
// shipped skins: a STAR margin buy, a ChiNext buy after hours, a bond, a
// code that failed with its hint strip, and the single and batch order
// confirmations with the batch's result box. Saved to tests/screenshots as
// credit_entry_<name>_<skin>.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include "skin/skin.h"
#include "testing/dialog_responder.h"
#include "testing/virtual_desktop.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/common/credit_tooltip.h"
#include "trade/credit/orders/entrust_model.h"
#include "trade/credit/orders/entrust_view.h"
#include "trade/credit/orders/message_tooltip.h"
#include "trade/credit/orders/tests/entrust_fixture.h"
#include "trade/credit/common/trade_message_box.h"
#include "trade/credit/common/x_line_edit.h"
#include "trade/credit/common/tests/skin_shots.h"

namespace {

using entrusttest::stockRow;
using OrvexSkin::CSkin;
using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;

// These names must match the ones the shots below are saved under: the test hands them, once per
// skin, to the run on the new desktop as its list of screenshots.
const char* const kShots[] = {"star", "chinext_after_hours", "bond", "failed_code", "confirm_single",
                              "confirm_batch", "batch_result"};

QString shotPath(const QString& name, const QString& skin) {
  return QString("%1/credit_entry_%2_%3.png").arg(SCREENSHOT_DIR, name, skin);
}

class EntryShots : public entrusttest::EntrustTest {
 protected:
  std::unique_ptr<CEntrustView> shown(int bs, int creditType, bool batch, const char* title) {
    auto view = std::make_unique<CEntrustView>(&trade, R"({"custid":"c1"})", bs, creditType, batch);
    view->setTitle(title);
    // The skin is applied before the form is shown, so its first painting already has the final
    // look.
    CSkin::Instance()->setStyleSheet(view.get());
    view->move(40, 40);
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get(), orvex::testing::kEventMs));
    return view;
  }
  void load(CEntrustView& view, QJsonObject row, const QString& code, const char* maximum = "5000") {
    // Both answers are scripted before the code is typed, because setting the text is what starts
    // the query. The maximum is put into the limited and the unlimited quantity alike.
    trade.answer("420410", ScriptedTrade::rows({QJsonObject{{"maxstkqty", maximum}, {"maxunlimitstkqty", maximum}}}));
    trade.answer("420421", ScriptedTrade::rows({row}));
    view.form().stockCodeLedt->setText(code);
    // The name label is the sign that the stock information has reached the form; the pause after
    // it leaves time for what follows from it before the picture is taken.
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return view.form().stockNameShowLbl->text() == row["stkname"].toString(); }));
    QTest::qWait(200);
  }
  void shootForms(const QString& skin);
};

// Each form lives in its own block and is gone before the next one opens, so no two order forms
// share the desktop.
void EntryShots::shootForms(const QString& skin) {
  {
    auto view = shown(0, 1, false, "融资买入");
    // The limits lie 20 percent around the last price, 24.300 up to 29.160 and down to 19.440,
    // instead of the default row's 9.000 and 11.000.
    load(*view, stockRow({{"stkcode", "688001"}, {"stkname", "华兴源创"}, {"submkttype", "0KSH"},
                          {"last_price", "24.300"}, {"upprice", "29.160"}, {"downprice", "19.440"}}),
         "688001");
    view->form().entrustVolumeDsbx->setValue(300);
    QTest::qWait(100);
    EXPECT_TRUE(view->grab().save(shotPath("star", skin)));
  }
  {
    auto view = shown(0, 0, false, "普通买入");
    // The time 15100000 lies in the after-hours window of ChiNext rows, and the matched 1200
    // shares come to 12 hands.
    load(*view, stockRow({{"market", "2"}, {"stkcode", "300750"}, {"stkname", "宁德时代"}, {"submkttype", "0003"},
                          {"cxcyflag", "01"}, {"phytime", "15100000"}, {"close_price", "210.000"},
                          {"last_price", "210.500"}, {"lastprice", "210.500"}, {"phmatchqty", "1200"}}),
         "300750");
    EXPECT_TRUE(view->grab().save(shotPath("chinext_after_hours", skin)));
  }
  {
    auto view = shown(1, 0, false, "普通卖出");
    // The interest of 1.25 makes this row a bond, counted in single pieces, so a volume of 30 is
    // possible where a share would need hundreds. It stays within the scripted maximum of 100.
    load(*view, stockRow({{"stkcode", "019666"}, {"stkname", "22国债01"}, {"bondintr", "1.25"}, {"stktype", "8"},
                          {"last_price", "100.350"}}),
         "019666", "100");
    view->form().entrustVolumeDsbx->setValue(30);
    QTest::qWait(100);
    EXPECT_TRUE(view->grab().save(shotPath("bond", skin)));
  }
  {
    auto view = shown(0, 1, false, "融资买入");
    // load() can't serve here: it waits for a stock name, and this answer brings none. The hint
    // strip is awaited instead.
    trade.answer("420421", ScriptedTrade::error(-1, "[-150]{证券代码不存在}"));
    view->form().stockCodeLedt->setText("999999");
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return view->messageTip()->isVisible(); }));
    QTest::qWait(200);
    EXPECT_TRUE(view->grab().save(shotPath("failed_code", skin)));
  }
  DialogResponder responder;
  auto shoot = [&](const char* name, int result) {
    // The action runs later, when the dialog opens, so it copies the name and the skin rather than
    // referring to variables of a call that has already returned.
    responder.act([=](QDialog* dialog) {
      CSkin::Instance()->setStyleSheet(dialog);
      QTest::qWait(150);
      EXPECT_TRUE(dialog->grab().save(shotPath(name, skin))) << name;
      // Closing the dialog with a chosen result lets the waiting form go on: Rejected ends the
      // single order, Accepted sends the batch.
      dialog->done(result);
    });
  };
  {
    // This setting brings up the confirmation. It isn't reset, so it still holds for the batch
    // below and for the second skin.
    config().iWtPreConfirm = 1;
    auto view = shown(0, 1, false, "融资买入");
    load(*view, stockRow(), "600000");
    view->form().entrustPriceDsbx->setValue(10.05);
    view->form().entrustVolumeDsbx->setValue(200);
    // The dialog opens inside normalEntrust, so the action has to be in place before that call.
    shoot("confirm_single", QDialog::Rejected);
    view->normalEntrust();
  }
  {
    config().iWtsucceedConfirm = 1;
    auto view = shown(1, 0, true, "普通卖出");
    load(*view, stockRow(), "600000");
    view->form().entrustPriceDsbx->setValue(10.05);
    view->form().entrustVolumeDsbx->setValue(1000);
    // The limit of 300 splits the 1000 shares into 300, 300, 300 and 100, which is why four result
    // lines are awaited below.
    view->form().upLimitLedt->setText("300");
    shoot("confirm_batch", QDialog::Accepted);
    CTradeMessageBox* box = view->getEntrustModel()->messageBox();
    // The mark keeps the responder from treating the result box as a dialog to answer, so it must
    // be set before the batch shows the box.
    box->setProperty("answersItself", true);
    trade.answer("420411", ScriptedTrade::rows({QJsonObject{{"ordersno", "800010"}}}));
    view->batchEntrust();
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return box->currentCount() == 4; }));
    CSkin::Instance()->setStyleSheet(box);
    QTest::qWait(200);
    EXPECT_TRUE(box->grab().save(shotPath("batch_result", skin)));
    box->hide();
  }
}

TEST_F(EntryShots, TheFormsAndTheirConfirmationsInBothSkins) {
  // The first pass only starts this same test again on a desktop of 900 by 700 and returns; the
  // pictures are taken in that second process, which skips this branch.
  if (!orvex::testing::VirtualDesktop::inChild()) {
    orvex::testing::VirtualDesktop::ChildRun run;
    for (const char* skin : {"dark", "light"})
      for (const char* shot : kShots) run.screenshots << QString("credit_entry_%1_%2").arg(shot, skin);
    orvex::testing::VirtualDesktop::runCurrentTestOnNewDesktop(QSize(900, 700), run);
    return;
  }
  // Stops before any picture is taken if the second process didn't come up on Qt's X11 platform.
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  // This fixture doesn't derive from FormTest, whose suite setup does this elsewhere, so the
  // library is set up here, before the first form is built.
  credit::setUpModule();
  credittest::shootInBothSkins([&](const char* skin) { shootForms(skin); });
}

}  // namespace
