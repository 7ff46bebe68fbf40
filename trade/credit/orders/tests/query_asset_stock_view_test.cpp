// The credit positions page: its two forms, the summary row, the price
// subscriptions after each loop, close and destruction, visibility and the
// double click with its bus message.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGridLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstring>

#include "common/platform/apphome.h"
#include "testing/bus_observer.h"
#include "testing/fake_trade.h"
#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/orders/query_asset_stock_model.h"
#include "trade/credit/orders/query_asset_stock_view.h"

namespace {

using orvex::testing::BusObserver;
using orvex::testing::ScriptedTrade;

// The trade module's subscription calls, as the page makes them.
struct Call {
  // One recorded call. The page pointer is there to be compared, not followed, because the entry
  // made by a page's destructor is read after that page is gone.
  QString what;
  const CZoTradePage* page;
  int busiType;
  std::vector<std::string> keys;
};
// The hooks are plain function pointers and can't carry a fixture with them, so the record is kept
// in one static list. It survives from test to test, which is why the fixture empties it.
QList<Call>& calls() {
  static QList<Call> list;
  return list;
}
// Takes the keys by value and sorts its copy, since the page may pass them in any order and the
// tests compare whole lists.
void subscribe(CZoTradePage* page, int type, std::vector<std::string> keys) {
  std::sort(keys.begin(), keys.end());
  calls().append({"sub", page, type, keys});
}
void unsubscribe(CZoTradePage* page, int type, std::vector<std::string> keys) {
  std::sort(keys.begin(), keys.end());
  calls().append({"unsub", page, type, keys});
}
// The call names a page and nothing else, so the entry gets type 0 and no keys as fillers.
void unsubscribeAll(CZoTradePage* page) { calls().append({"unsuball", page, 0, {}}); }

// Price and cost are equal and the value is 10.00 × 1000, the same 10000.00 that the summary
// reports as stock value. A pushed price therefore moves row and summary from the same starting
// point.
QJsonObject position(const QString& code, const QString& market = "1") {
  return {{"stkcode", code},   {"stkname", "浦发银行"}, {"stkbal", "1000"}, {"rembal", "1000"},
          {"stkavl", "1000"},  {"lastprice", "10.00"}, {"profitprice", "10.00"}, {"mktval", "10000.00"},
          {"proincome", "0"},  {"costprice", "10"},    {"income", "0"},     {"moneytype", "0"},
          {"market", market},  {"poststr", "P"}};
}

// The market is fixed to SH, with the code from byte 4 and the price × 10000 from byte 16. Unused
// bytes stay zero, which ends a code shorter than 12 characters.
QByteArray record(const QByteArray& code, qint32 price) {
  QByteArray bytes(20, '\0');
  std::memcpy(bytes.data(), "SH", 2);
  std::memcpy(bytes.data() + 4, code.constData(), std::min(12, code.size()));
  std::memcpy(bytes.data() + 16, &price, 4);
  return bytes;
}

// Replaces the global subscription hooks with recording ones for the length of a test. Pages call
// a hook from their destructor too, so they have to be destroyed before the fixture puts the old
// hooks back; the tests hold them in local variables, which ensures that order.
class PositionsPage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { credit::setUpModule(); }
  PositionsPage() {
    trade.login("120000888", "120000889");
    // The old pointers are saved before being overwritten, because they are shared by the whole
    // process and another suite may rely on them.
    saved = {g_sub_ptr, g_unsub_ptr, g_unsub_all_ptr};
    g_sub_ptr = &subscribe;
    g_unsub_ptr = &unsubscribe;
    g_unsub_all_ptr = &unsubscribeAll;
    calls().clear();
  }
  ~PositionsPage() override {
    g_sub_ptr = std::get<0>(saved);
    g_unsub_ptr = std::get<1>(saved);
    g_unsub_all_ptr = std::get<2>(saved);
  }
  // Scripts the three replies of one summary refresh. The net worth isn't sent but follows from
  // them: asset 160000 less debts of 1000 and 0 gives 159000.00.
  void answerSummary() {
    trade.answer("420530", ScriptedTrade::rows({{{"stkvalue", "10000.00"}, {"fundavl", "120000.00"},
                                                {"maxdraw", "80000.00"}, {"fundbal", "150000.00"}}}));
    trade.answer("420502", ScriptedTrade::rows({{{"marketvalue", "160000.00"}}}));
    trade.answer("420920", ScriptedTrade::rows({{{"asset", "160000.00"}, {"ftotaldebts", "1000"}, {"dtotaldebts", "0"}}}));
  }
  // A page whose refresh ran a loop over `rows`.
  std::unique_ptr<CQueryAssetStockView> refreshed(const QList<QJsonObject>& rows, bool embedded = false,
                                                  bool stockChanged = false) {
    answerSummary();
    trade.answer("420503", ScriptedTrade::rows(rows));
    auto page = std::make_unique<CQueryAssetStockView>(&trade, R"({"custid":"120000888"})", embedded, true, nullptr,
                                                       stockChanged);
    // The clock must be set before the first refresh, since that refresh starts a loop and fixes
    // the time from which the next window is measured.
    page->model()->setClock([this] { return clock; });
    const int before = trade.answered();
    page->RefreshFormInfo();
    // The embedded form sends only the position page, so one answer is awaited; the full form also
    // asks for the three summary parts. Waiting for four on an embedded page would never be
    // satisfied.
    EXPECT_TRUE(trade.waitForAnswers(before + (embedded ? 1 : 4)));
    return page;
  }
  // Meant for a full page that has already been refreshed. The clock moves by the whole 3000 ms
  // window so that the new loop isn't refused, and four answers are awaited as in the first
  // refresh.
  void loopAgain(CQueryAssetStockView& page, const QList<QJsonObject>& rows) {
    trade.answer("420503", ScriptedTrade::rows(rows));
    answerSummary();
    clock += 3000;
    const int before = trade.answered();
    page.RefreshFormInfo();
    EXPECT_TRUE(trade.waitForAnswers(before + 4));
  }

  ScriptedTrade trade;
  std::tuple<WtSubscribeFunc, WtUnsubscribeFunc, WtUnsubAllFunc> saved;
  qint64 clock = 36000000;
};

TEST_F(PositionsPage, TheFullFormShowsTheSummaryAndTheTitle) {
  auto page = refreshed({position("600000")});
  const Ui_CQueryAssetStockView& ui = page->form();
  EXPECT_EQ(page->caption()->form().titleLbl->text(), "信用-资金股票查询");
  ASSERT_TRUE(page->caption()->refreshButton());
  EXPECT_EQ(ui.currencyTypeCombx->currentText(), "人民币");
  EXPECT_EQ(ui.totalAssetLbl->text(), "总资产:");
  // The six figures come from different replies, and the total asset, market value, available,
  // desirable and remaining amounts are all distinct. A label wired to the wrong field would
  // therefore show a wrong number.
  EXPECT_EQ(ui.totalAssetShowLbl->text(), "160000.00");
  EXPECT_EQ(ui.marketValueShowLbl->text(), "10000.00");
  EXPECT_EQ(ui.availableShowLbl->text(), "120000.00");
  EXPECT_EQ(ui.desirableShowLbl->text(), "80000.00");
  EXPECT_EQ(ui.remainingShowLbl->text(), "150000.00");
  EXPECT_EQ(ui.netWorthShowLbl->text(), "159000.00");
  EXPECT_EQ(page->getTableCount(), 1);
  EXPECT_EQ(page->caption()->form().queryResult->text(), "查询结果：共「1」条记录");
  EXPECT_EQ(page->GetElementInfo(), R"({"custid":"120000888"})");
  EXPECT_EQ(page->getTable(), ui.stockTable);
  // The table must show the very grid model that the page's model fills, not a copy, or updates
  // would not reach the screen.
  EXPECT_EQ(ui.stockTable->model() ? ui.stockTable->dataModel() : nullptr, page->model()->getGridModel());
}

// The summary's numbers stay whole at every width: at the standalone
// window's the pairs go on a second row rather than overlapping.
TEST_F(PositionsPage, TheSummaryStaysWholeWhenThePageIsNarrow) {
  auto page = refreshed({position("600000")});
  const Ui_CQueryAssetStockView& ui = page->form();
  page->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get(), orvex::testing::kEventMs));
  QLabel* const values[] = {ui.totalAssetShowLbl, ui.marketValueShowLbl, ui.availableShowLbl,
                            ui.desirableShowLbl,  ui.remainingShowLbl,   ui.netWorthShowLbl};
  // The page is made narrower step by step, so each layout has to be rebuilt from the previous
  // one. At the middle width either arrangement is accepted; only the widest must fit in one row
  // and only the narrowest must wrap.
  for (int width : {1100, 680, 420}) {
    page->resize(width, 400);
    // A resize is carried out partly through posted events. Delivering them and activating both
    // layouts makes the geometry final before it is measured; without this the labels could still
    // have the positions of the previous width.
    QCoreApplication::sendPostedEvents();
    page->layout()->activate();
    ui.summaryGrid->activate();
    int rows = 0;
    for (QLabel* value : values) {
      // A label at least as wide as its size hint shows its whole number. Its right edge is then
      // converted to page coordinates, because its own position is relative to its parent.
      EXPECT_GE(value->width(), value->sizeHint().width()) << width << " " << qPrintable(value->text());
      EXPECT_LE(value->mapTo(page.get(), QPoint(value->width(), 0)).x(), width) << "within the page at " << width;
      // Estimates the row from the label's offset in units of its height: with height 20, an
      // offset of 4 gives row 1 and an offset of 30 gives row 2. The inner maximum prevents a
      // division by zero for a label without height, and labels outside the grid count as 0.
      rows = std::max(rows, ui.summaryGrid->indexOf(value) >= 0 ? value->y() / std::max(value->height(), 1) + 1 : 0);
    }
    if (width == 1100) {
      EXPECT_EQ(rows, 1) << "one row where it fits";
    }
    if (width == 420) {
      EXPECT_GT(rows, 1) << "wrapped when it does not";
    }
  }
}

TEST_F(PositionsPage, TheEmbeddedFormHasNoSummaryNoTitleAndNeverSubscribes) {
  auto page = refreshed({position("600000")}, /*embedded=*/true);
  // The page has to be shown first. A child of a hidden window is never visible, so the checks
  // below would pass for any form otherwise.
  page->show();
  EXPECT_FALSE(page->form().totalAssetShowLbl->isVisible());
  EXPECT_FALSE(page->form().currencyTypeCombx->isVisible());
  EXPECT_FALSE(page->caption()->form().titleLbl->isVisible());
  EXPECT_EQ(trade.sentCount("420530"), 0) << "no summary refresh";
  EXPECT_EQ(page->getTableCount(), 1);
  EXPECT_TRUE(calls().isEmpty());
  // Although the embedded form subscribed to nothing, its destructor still makes the call that
  // drops everything of the page.
  page.reset();
  ASSERT_EQ(calls().size(), 1);
  EXPECT_EQ(calls()[0].what, "unsuball");
}

TEST_F(PositionsPage, EachLoopAdjustsTheSubscriptions) {
  auto page = refreshed({position("600000")});
  ASSERT_EQ(calls().size(), 1);
  EXPECT_EQ(calls()[0].what, "sub");
  EXPECT_EQ(calls()[0].page, page.get());
  EXPECT_EQ(calls()[0].busiType, 1);
  EXPECT_EQ(calls()[0].keys, (std::vector<std::string>{"SH600000"}));

  // The loop does run, as its answers are awaited, but the set of keys is the same. Neither
  // difference list has an entry, so no hook is called.
  loopAgain(*page, {position("600000")});
  EXPECT_EQ(calls().size(), 1) << "an unchanged list makes no call";

  loopAgain(*page, {position("000001", "2")});
  ASSERT_EQ(calls().size(), 3);
  // The new key is subscribed before the old one is given up, and each call carries only the
  // difference.
  EXPECT_EQ(calls()[1].what, "sub");
  EXPECT_EQ(calls()[1].keys, (std::vector<std::string>{"SZ000001"}));
  EXPECT_EQ(calls()[2].what, "unsub");
  EXPECT_EQ(calls()[2].keys, (std::vector<std::string>{"SH600000"}));

  // Close: the previous loop's keys; destruction: everything of the page.
  page->close();
  // Closing gives up the keys of the loop before the latest, here SH600000, although SZ000001 is
  // the one listed now. That newer key is covered by the destructor's call for the whole page.
  ASSERT_EQ(calls().size(), 4);
  EXPECT_EQ(calls()[3].what, "unsub");
  EXPECT_EQ(calls()[3].keys, (std::vector<std::string>{"SH600000"}));
  // Taken before the page is destroyed, because the unique_ptr is empty afterwards and the last
  // call still has to be matched to this page.
  const CZoTradePage* address = page.get();
  page.reset();
  ASSERT_EQ(calls().size(), 5);
  EXPECT_EQ(calls()[4].what, "unsuball");
  EXPECT_EQ(calls()[4].page, address);
}

TEST_F(PositionsPage, PushedPricesReachTheGridOnlyWhileShown) {
  auto page = refreshed({position("600000")});
  QSignalSpy published(page->model()->getGridModel(), &QAbstractItemModel::dataChanged);
  // The signal is emitted directly, standing in for a quote arriving. The price goes from 10.00 to
  // 10.50 on 1000 shares, so the summary's 10000.00 becomes 10500.00 even though the grid
  // announces nothing.
  emit page->signal_HqData(1, record("600000", 105000));
  EXPECT_EQ(published.count(), 0) << "hidden";
  EXPECT_EQ(page->form().marketValueShowLbl->text(), "10500.00") << "the summary follows at once";
  page->show();
  clock += 1;
  emit page->signal_HqData(1, record("600000", 106000));
  EXPECT_EQ(published.count(), 1);
  page->hide();
  // Five seconds exceed the 3000 ms publishing interval, so the missing update can only be due to
  // the page being hidden.
  clock += 5000;
  emit page->signal_HqData(1, record("600000", 107000));
  EXPECT_EQ(published.count(), 1);
}

TEST_F(PositionsPage, ADoubleClickTellsTheCodeAndThePanelAlsoTheBus) {
  BusObserver observer(orvex::platform::applicationDirPath());
  // The observer must be subscribed to the same group and topic that the pages are given below,
  // and before the first click, so that a message can't be sent before anyone listens.
  observer.endpoint().subscribe("G1", "link1");
  struct Case {
    bool embedded, stockChanged;
    int messages;
  };
  const Case cases[] = {{false, false, 0}, {true, true, 1}};
  for (const Case& c : cases) {
    observer.clear();
    auto page = refreshed({position("600000")}, c.embedded, c.stockChanged);
    page->setMessageGroup("G1");
    page->setGroupTopic("link1");
    QSignalSpy clicked(page.get(), &CQueryAssetStockView::stkTableDoubleClicked);
    // The click lands on column 3, not on the code's own column, so the code has to be looked up
    // from the row.
    page->tableDoubleClicked(page->model()->getGridModel()->index(0, 3));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), "600000");
    if (!c.messages) {
      // The absence of a message can only be checked after giving one time to arrive; an immediate
      // count of 0 would prove nothing.
      orvex::testing::settle(100);
      EXPECT_EQ(observer.count(), 0);
      continue;
    }
    ASSERT_TRUE(observer.waitForCount(1));
    const auto message = observer.messages().first();
    EXPECT_EQ(message.group, "G1");
    EXPECT_EQ(message.topic, "link1");
    const QJsonObject expected{
        {"cmd", "StockChanged"},
        {"stock", QJsonObject{{"code", "600000"}, {"setcode", ""}, {"sender", page->senderId()}}}};
    // The message is compared as a parsed object, so the order of its keys doesn't matter. The
    // sender is the page's own id.
    EXPECT_EQ(QJsonDocument::fromJson(message.msg).object(), expected);
    EXPECT_TRUE(page->senderId().startsWith('{') && page->senderId().endsWith('}'));
  }
}

TEST_F(PositionsPage, ClearingTheSessionEmptiesTheGrid) {
  auto page = refreshed({position("600000"), position("600036")});
  ASSERT_EQ(page->getTableCount(), 2);
  // Rows and summary must go together, or figures of the cleared session would stay on the page.
  page->ClearFormInfo();
  EXPECT_EQ(page->model()->getGridModel()->rowCount(), 0);
  EXPECT_TRUE(page->model()->getAccountInfo().isEmpty());
}

TEST_F(PositionsPage, TheFactoryMakesBothPositionPages) {
  answerSummary();
  // Pages may send requests as soon as they are made. Leaving these unanswered keeps replies out
  // of a test that only looks at how the pages are built.
  trade.setDelivery(ScriptedTrade::Delivery::Never);
  std::unique_ptr<CZoTradePage> full(credit::createPage("query_fund_stock", R"({"custid":"120000888"})", &trade));
  ASSERT_TRUE(full);
  EXPECT_STREQ(full->metaObject()->className(), "CQueryAssetStockView");
  // The full page deletes itself when closed and the panel doesn't. Here the unique_ptr owns both,
  // which works because neither is closed; closing the full page would lead to a second delete.
  EXPECT_TRUE(full->testAttribute(Qt::WA_DeleteOnClose));
  std::unique_ptr<CZoTradePage> panel(credit::createPage("panel_position", R"({"custid":"120000888"})", &trade));
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->windowTitle(), "持仓(信用)");
  EXPECT_FALSE(panel->testAttribute(Qt::WA_DeleteOnClose));
  auto* view = static_cast<CQueryAssetStockView*>(panel.get());
  // The page itself is never shown, so isVisible() would be false whatever the title's state.
  // isVisibleTo() tells whether the title would appear once the page does.
  EXPECT_FALSE(view->caption()->form().titleLbl->isVisibleTo(view));
}

}  // namespace
