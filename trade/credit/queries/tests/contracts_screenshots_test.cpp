// The contract pages as they look, in both shipped skins: both contract
// lists with ticked rows, the expiring contracts, and a result box.
// Saved to tests/screenshots as credit_contracts_<what>_<skin>.png.
#include <QDir>
#include <QPushButton>
#include <QTest>

#include "skin/skin.h"
#include "testing/dialog_responder.h"
#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/queries/query_margin_trading_view.h"
#include "trade/credit/queries/query_short_selling_view.h"
#include "trade/credit/queries/query_to_date_credit_view.h"
#include "trade/credit/queries/tests/contracts_fixture.h"

namespace {

using OrvexSkin::CSkin;
using contracttest::ContractTest;
using orvex::testing::ScriptedTrade;

// The image is not one flat colour: something was drawn.
bool drawn(const QImage& image) {
  // Takes the corner pixel as the background and samples every third pixel in both directions,
  // which is enough to tell a drawn page from a blank one. The image must not be empty, as pixel
  // 0,0 is read first.
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3)
      if (image.pixel(x, y) != first) return true;
  return false;
}

void save(QWidget* widget, const QString& name) {
  // Runs the event loop for a moment so that pending layout and paint events are done before the
  // grab.
  QTest::qWait(50);
  const QImage image = widget->grab().toImage();
  EXPECT_TRUE(drawn(image)) << qPrintable(name);
  EXPECT_TRUE(image.save(QString("%1/%2.png").arg(SCREENSHOT_DIR, name)));
}

void shoot(CZoTradePage* page, const QString& name) {
  CSkin::Instance()->setStyleSheet(page);
  page->resize(1100, 330);
  page->show();
  // A failed assertion leaves this helper only. No picture is saved, and the calling test goes on.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(page, orvex::testing::kEventMs)) << "the page shown";
  save(page, name);
}

// Each skin gets newly built pages, while the trader with its counts lives through both rounds.
TEST_F(ContractTest, ThePagesInBothSkins) {
  credit::setUpModule();
  ASSERT_TRUE(CSkin::Instance()->Load(ORVEX_BIN_DIR "/skin"));
  // Saving an image does not create directories, so the folder has to exist before the first
  // picture.
  QDir().mkpath(SCREENSHOT_DIR);
  for (const char* skin : {"dark", "light"}) {
    SCOPED_TRACE(skin);
    ASSERT_TRUE(CSkin::Instance()->ChangeSkin(skin));
    trade.answer("420921", ScriptedTrade::generated(6, [](int i) {
                   return contracttest::marginRow(i, {{"stkname", i % 2 ? "招商银行" : "浦发银行"}});
                 }));
    CQueryMarginTradingView margin(&trade, params, nullptr, true);
    margin.RefreshFormInfo();
    // Waits until everything sent so far is answered, which also holds in the second round, when
    // the count no longer starts at zero.
    ASSERT_TRUE(trade.waitForAnswers(trade.sentCount()));
    // These two ticks also decide the result box further down, which gets one entry for each.
    for (int r : {1, 2}) margin.onCellCliecked(margin.model()->getGridModel()->index(r, 0));
    shoot(&margin, QString("credit_contracts_margin_%1").arg(skin));

    trade.answer("420923", ScriptedTrade::generated(4, [](int i) { return contracttest::shortRow(i); }));
    CQueryShortSellingView lending(&trade, params, nullptr, true);
    lending.RefreshFormInfo();
    ASSERT_TRUE(trade.waitForAnswers(trade.sentCount()));
    lending.onCellCliecked(lending.model()->getGridModel()->index(0, 0));
    shoot(&lending, QString("credit_contracts_short_%1").arg(skin));

    trade.answer("420433", ScriptedTrade::generated(3, [](int i) { return contracttest::expiringRow(i); }));
    CQueryToDateCreditView expiring(&trade, params);
    expiring.RefreshFormInfo();
    ASSERT_TRUE(trade.waitForAnswers(trade.sentCount()));
    // Selects through the page's own button instead of clicking single cells as on the two lists
    // above.
    expiring.selectAllButton()->click();
    shoot(&expiring, QString("credit_contracts_todate_%1").arg(skin));

    // The margin page's result box after two applications.
    trade.answer("420434", ScriptedTrade::rows({{{"logsno", "52001"}}}));
    orvex::testing::DialogResponder responder;
    responder.act([](QDialog*) {});
    // The margin page is still alive with rows 1 and 2 ticked, so this sends two applications,
    // both answered by the one scripted row.
    margin.extendButton()->click();
    ASSERT_TRUE(trade.waitForAnswers(trade.sentCount()));
    // The box is reached through the margin page's model and is not deleted here.
    CTradeMessageBox* box = margin.model()->resultBox();
    EXPECT_EQ(box->currentCount(), 2);
    CSkin::Instance()->setStyleSheet(box);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box, orvex::testing::kEventMs)) << "the result box shown";
    save(box, QString("credit_contracts_box_%1").arg(skin));
    // Closes the box before the round ends and the next skin is loaded.
    box->OnclickedCloseBtn();
  }
}

}  // namespace
