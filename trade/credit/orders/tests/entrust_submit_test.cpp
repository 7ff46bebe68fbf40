// The order form's price types and business flags, prices, quantities and
// submission over the scripted trader: single orders with and without the
// confirmation, their results, and batches split by the three strategies.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <cstddef>
#include <cstring>
#include <functional>

#include "common/dialogs/wr_config_file.h"
#include "common/platform/apphome.h"
#include "testing/bus_observer.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_settings.h"
#include "trade/credit/common/credit_tooltip.h"
#include "trade/credit/orders/entrust_model.h"
#include "trade/credit/orders/tests/entrust_fixture.h"
#include "trade/credit/common/trade_message_box.h"

namespace {

using entrusttest::Notice;
using entrusttest::stockRow;
using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;
using orvex::testing::waitUntil;

// The fixture leaves three request codes unanswered unless a test switches their delivery on.
// Tests can then count sent requests with sent() and look at a form while its order is still out,
// without racing an answer. form(), load(), config() and sent() come from the base class.
class EntrustSubmit : public entrusttest::FormTest {
 protected:
  // An order sent under Never is still counted by sent(), but its form keeps the submit button
  // disabled for want of an answer. ConfirmationTextsAndTheirWarnings relies on that in its last
  // check.
  void SetUp() override {
    FormTest::SetUp();
    // The maximum is answered only where a test asks for it.
    trade.setDelivery("420410", ScriptedTrade::Delivery::Never);
    // This answer carries the ordertype on which the confirmation's repayment warning depends.
    // Left silent, questions in other tests are built without it.
    trade.setDelivery("420625", ScriptedTrade::Delivery::Never);
    // Orders stay out until answerOrders() or an explicit setDelivery() changes this.
    trade.setDelivery("420411", ScriptedTrade::Delivery::Never);
  }
  // A margin-buy form with 600000 loaded, 100 at 10.00.
  std::unique_ptr<CEntrustView> filledBuyForm() {
    // The code is loaded before price and quantity are set, because a change of code empties the
    // quantity: InputChecksStopBeforeAnyRequest finds it 0 after changing the code and loading
    // again.
    auto view = form(0, 1);
    load(*view, stockRow());
    view->form().entrustPriceDsbx->setValue(10.0);
    view->form().entrustVolumeDsbx->setValue(100);
    return view;
  }
  // Switches order delivery to Worker and queues one answer. Queued answers are used in turn, and
  // the last one goes on serving later orders, so a single call covers a batch of 15. Since it
  // sets Worker itself, a test that wants the answer held must call setDelivery after it.
  void answerOrders(ScriptedTrade::Answer answer) {
    trade.setDelivery("420411", ScriptedTrade::Delivery::Worker);
    trade.answer("420411", std::move(answer));
  }
  // Returns the texts in combo box order, which matters because the tests select types by index.
  QStringList items(const CEntrustView& view) {
    QStringList texts;
    for (int i = 0; i < view.form().entrustTypeCombx->count(); ++i) texts << view.form().entrustTypeCombx->itemText(i);
    return texts;
  }
  // Stores a flag under market, board, side and credit type, the same key getLastEntrustModeByMkt
  // reads back in ResultsClearRefreshAndRemember. A form finds the flag if its side, its credit
  // type and the loaded row's market and submkttype match.
  void remember(const char* market, const char* board, const char* flag, int bs, int creditType) {
    IniManager::instance()->updateEntrustMode(market, board, flag, bs, creditType, true);
  }
  // The question's detail text, answered with `accept`.
  void answerQuestion(DialogResponder& responder, QList<Notice>* seen, bool accept) {
    // Arm this before the call that opens the dialog, once per expected question. The operation
    // label and its style sheet are packed into the notice's title as "text|style", so one string
    // proves both wording and colour. `seen` is captured as a pointer and must outlive the dialog.
    responder.act([seen, accept](QDialog* dialog) {
      const QLabel* text = dialog->findChild<QLabel*>("msg_lbl");
      const QLabel* op = dialog->findChild<QLabel*>("op_lbl");
      seen->append({op ? op->text() + "|" + op->styleSheet() : QString(), text ? text->text() : QString()});
      // Accepted lets the order go; Rejected sends nothing and leaves the inputs in the form.
      dialog->done(accept ? QDialog::Accepted : QDialog::Rejected);
    });
  }
};

const QJsonObject kShenzhen = stockRow({{"market", "2"}, {"stkcode", "000001"}, {"stkname", "平安银行"},
                                        {"submkttype", "0002"}});
// The market is left as stockRow() has it, so what sets this row apart for the form is its code
// and submkttype.
const QJsonObject kStar = stockRow({{"stkcode", "688001"}, {"stkname", "华兴源创"}, {"submkttype", "0KSH"}});
// `time` becomes phytime, which decides whether the after-hours type is preselected. The close
// price 209.000 and the last price 210.500 differ on purpose, so that a price of 210.50 in the
// field shows which of the two was taken.
QJsonObject chiNext(const char* time) {
  return stockRow({{"market", "2"}, {"stkcode", "300750"}, {"stkname", "宁德时代"}, {"submkttype", "0003"},
                   {"cxcyflag", "01"}, {"phytime", time}, {"close_price", "209.000"}, {"last_price", "210.500"},
                   {"lastprice", "210.500"}});
}

// calculateBSFlag() turns the selected type into a flag and setEntrustTypeByBsflag() turns a flag
// back into a selection. The test checks that the two are inverse for the three stock lists on
// both sides.
TEST_F(EntrustSubmit, PriceTypesAndFlagsOfTheThreeLists) {
  auto sell = form(1, 0);
  load(*sell, stockRow());
  EXPECT_EQ(items(*sell), (QStringList{"限价委托", "市价-五档成交剩余撤销", "市价-五档成交剩余转限"}));
  // The same index 2 means "0r" on the sell form and "0q" on the buy form below: the list is
  // shared, the flag depends on the side.
  sell->form().entrustTypeCombx->setCurrentIndex(2);
  EXPECT_EQ(sell->calculateBSFlag(), "0r");
  auto buy = form(0, 0);
  load(*buy, stockRow());
  buy->form().entrustTypeCombx->setCurrentIndex(2);
  EXPECT_EQ(buy->calculateBSFlag(), "0q");

  // Every flag of every column, both ways, on both sides.
  struct Column {
    QJsonObject row;
    QString code;
    // The position of a flag here is the index expected in the combo box, so the order of these
    // lists matters as much as their contents.
    QStringList sellFlags;
  } const columns[] = {{stockRow(), "600000", {"0S", "0i", "0r"}},
                       {kStar, "688001", {"0S", "0f", "0g", "0i", "0r"}},
                       {chiNext("10000000"), "300750", {"0S", "0f", "0g", "0i", "0h", "0j", "1s"}}};
  // Maps a sell flag to the buy flag of the same price type, so the columns above need listing for
  // one side only.
  const QMap<QString, QString> buyOf = {{"0S", "0B"}, {"0f", "0a"}, {"0g", "0b"}, {"0i", "0d"},
                                        {"0h", "0c"}, {"0j", "0e"}, {"0r", "0q"}, {"1s", "1b"}};
  // Per side the lists hold 3 + 5 + 7 = 15 flags, which makes 30 round trips from flag to index
  // and back.
  for (int side : {0, 1}) {
    for (const Column& c : columns) {
      auto view = form(side, 0);
      load(*view, c.row, c.code);
      // ASSERT rather than EXPECT, because with a different count the index comparisons below
      // would say nothing useful.
      ASSERT_EQ(view->form().entrustTypeCombx->count(), c.sellFlags.size()) << c.code.toStdString();
      for (int i = 0; i < c.sellFlags.size(); ++i) {
        const QString flag = side == 1 ? c.sellFlags[i] : buyOf.value(c.sellFlags[i]);
        view->setEntrustTypeByBsflag(flag);
        EXPECT_EQ(view->form().entrustTypeCombx->currentIndex(), i) << flag.toStdString();
        EXPECT_EQ(view->calculateBSFlag(), flag) << c.code.toStdString() << " " << i;
      }
      // The loop above ended on the last entry, index 2, 4 or 6, so reaching 0 here shows that an
      // unknown flag resets the selection instead of leaving it alone.
      view->setEntrustTypeByBsflag("zz");
      EXPECT_EQ(view->form().entrustTypeCombx->currentIndex(), 0) << "an unknown flag is the limit type";
    }
  }
}

TEST_F(EntrustSubmit, TheRememberedTypeIsSelectedWhenTheListHasIt) {
  // The key matches the form below: market 2 and board 0002 from kShenzhen, side 0 and credit type
  // 1 from form(0, 1).
  remember("2", "0002", "0a", 0, 1);
  auto view = form(0, 1);
  load(*view, kShenzhen, "000001");
  EXPECT_EQ(view->form().entrustTypeCombx->currentText(), "市价-对手方最优");
  EXPECT_EQ(view->form().entrustBtn->text(), "市价买入");
  // "0e" is the buy flag for "0j", which occurs in the ChiNext column but not among the three
  // Shanghai types, so the form has to fall back to the limit type at index 0.
  remember("1", "0001", "0e", 0, 1);
  auto other = form(0, 1);
  load(*other, stockRow());
  EXPECT_EQ(other->form().entrustTypeCombx->currentIndex(), 0) << "a flag the Shanghai list lacks";
  // Short sells and batches keep the single limit type.
  auto shortSell = form(1, 2);
  load(*shortSell, stockRow());
  EXPECT_EQ(items(*shortSell), QStringList{"限价委托"});
}

TEST_F(EntrustSubmit, MarketPricesProtectOnStarAndDisableTheFieldElsewhere) {
  // Price type 6 presets no price, as DefaultPricesAndPricesFromTheQuotePanel shows, so a price
  // found in the field below was put there by the market type.
  config().iBuyPriceType = 6;
  config().iSellPriceType = 6;
  const QJsonObject star = stockRow({{"stkcode", "688001"}, {"submkttype", "0KSH"}, {"last_price", "10.000"},
                                     {"upprice", "11.000"}, {"downprice", "9.000"}});
  auto buy = form(0, 1);
  load(*buy, star, "688001");
  // A STAR market order still carries a price, as protection. With a last price of 10.000 the buy
  // candidates are 12.00 and the upper limit 11.000; the smaller wins, so the protection never
  // lies beyond the day's limit.
  buy->form().entrustTypeCombx->setCurrentIndex(1);
  EXPECT_EQ(buy->form().entrustPriceLbl->text(), "保价");
  EXPECT_EQ(buy->form().entrustPriceDsbx->text(), "11.00") << "the smaller of 11.00 and 12.00";
  EXPECT_TRUE(buy->form().entrustPriceDsbx->isEnabled());
  EXPECT_TRUE(buy->form().entrustCostShowLbl->isHidden());
  auto sell = form(1, 0);
  load(*sell, star, "688001");
  // The mirror case for selling: 8.00 is below the lower limit 9.000, so the larger value, 9.00,
  // is taken.
  sell->form().entrustTypeCombx->setCurrentIndex(3);
  EXPECT_EQ(sell->form().entrustPriceDsbx->text(), "9.00") << "the larger of 9.00 and 8.00";
  EXPECT_EQ(sell->form().entrustBtn->text(), "市价卖出");

  auto main = form(0, 1);
  load(*main, stockRow());
  const Ui_CEntrustView& ui = main->form();
  // On this Shanghai row a market order takes no price. The field is disabled and shows a fixed
  // text, and the cost labels are hidden because there is no price to multiply the quantity by.
  ui.entrustTypeCombx->setCurrentIndex(1);
  EXPECT_FALSE(ui.entrustPriceDsbx->isEnabled());
  EXPECT_EQ(ui.entrustPriceDsbx->text(), "市价委托");
  EXPECT_TRUE(ui.entrustCostShowLbl->isHidden());
  EXPECT_TRUE(ui.entrustCosNotifytLbl->isHidden());
  ui.entrustTypeCombx->setCurrentIndex(0);
  EXPECT_TRUE(ui.entrustPriceDsbx->isEnabled());
  // A Qt spin box shows its special text whenever the value is at the minimum. If it stayed set
  // after the return to the limit type, a price at the minimum would still read as a market order.
  EXPECT_EQ(ui.entrustPriceDsbx->specialValueText(), "");
  EXPECT_FALSE(ui.entrustCostShowLbl->isHidden());
  EXPECT_EQ(ui.entrustBtn->text(), "限价买入");
}

// The after-hours type is in the ordinary form's list at any of the tested times. The time decides
// whether it is preselected: inside the window it takes precedence over the remembered type,
// outside the remembered type is chosen.
TEST_F(EntrustSubmit, AfterHoursOnlyOnOrdinaryChiNextFormsAndInItsWindow) {
  config().iBuyPriceType = 6;
  // "0b" on this board is the own-side best price, the type the two cases outside the window
  // expect. Credit type 0 matches form(0, 0).
  remember("2", "0003", "0b", 0, 0);
  struct Case {
    const char* time;
    // The expected selection. 15050000 and 15300000 both count as inside, while 15300001 is
    // already outside, so the upper end of the window is inclusive.
    const char* type;
  } const cases[] = {{"15100000", "盘后-当日收盘价撮合"},
                     {"15050000", "盘后-当日收盘价撮合"},
                     {"15300000", "盘后-当日收盘价撮合"},
                     {"14595999", "市价-本方最优"},
                     {"15300001", "市价-本方最优"}};
  for (const Case& c : cases) {
    auto view = form(0, 0);
    load(*view, chiNext(c.time), "300750");
    // Seven entries inside and outside the window: the list itself does not change with the time.
    EXPECT_EQ(view->form().entrustTypeCombx->count(), 7) << c.time;
    EXPECT_EQ(view->form().entrustTypeCombx->currentText(), c.type) << c.time;
    if (QString(c.type).startsWith("盘后")) {
      // Price type 6 would leave the field empty, so this price comes from selecting the
      // after-hours type. It is the last price 210.500, not the close price 209.000.
      EXPECT_EQ(view->form().entrustPriceDsbx->text(), "210.50") << "the after-hours last price";
      EXPECT_EQ(view->calculateBSFlag(), "1b");
    }
  }
  // The time lies inside the window, so the credit type alone accounts for the missing entry.
  for (int creditType : {1, 2}) {
    auto view = form(0, creditType);
    load(*view, chiNext("15100000"), "300750");
    EXPECT_FALSE(items(*view).contains("盘后-当日收盘价撮合")) << creditType;
  }
}

// Covers the price a form presets from its settings, then updatePrice(), which takes a
// "price:quantity" text and can also submit the order.
TEST_F(EntrustSubmit, DefaultPricesAndPricesFromTheQuotePanel) {
  DialogResponder responder;
  struct Case {
    // `level` counts from 0 and picks from the opposite side of the book. Asks start at 10.01 and
    // bids at 9.99, a cent apart: a buy with 2 gets the third ask, 10.03, and a sell with 4 the
    // fifth bid, 9.95. The value 5 gives 10.00, which is no book level, and 6 leaves the field
    // empty.
    int side, level;
    const char* price;
  } const cases[] = {{0, 2, "10.03"}, {0, 0, "10.01"}, {0, 5, "10.00"}, {0, 6, ""}, {1, 1, "9.98"}, {1, 4, "9.95"}};
  for (const Case& c : cases) {
    // The other side's setting is held at 0, so a form that read the wrong one would show a level
    // 0 price in the cases that expect something else.
    config().iBuyPriceType = c.side == 0 ? c.level : 0;
    config().iSellPriceType = c.side == 1 ? c.level : 0;
    auto view = form(c.side, 1);
    load(*view, stockRow());
    EXPECT_EQ(view->form().entrustPriceDsbx->text(), c.price) << c.side << " level " << c.level;
  }
  config().iBuyPriceType = 6;
  config().iOnclickPk = 1;
  auto view = form(0, 1);
  load(*view, stockRow());
  const Ui_CEntrustView& ui = view->form();
  // The number after the colon counts hundreds: 5 becomes a quantity of 500.
  view->updatePrice("12.30:5", false);
  EXPECT_EQ(ui.entrustPriceDsbx->text(), "12.30");
  EXPECT_EQ(ui.entrustVolumeDsbx->value(), 500);
  EXPECT_TRUE(ui.entrustPriceDsbx->hasFocus());
  view->updatePrice("-12.40:3", false);
  EXPECT_EQ(ui.entrustPriceDsbx->text(), "12.30") << "a text with - is ignored";
  // The counts are taken before the call, so the checks below measure what this one click adds.
  const int orders = sent("420411");
  answerOrders(ScriptedTrade::rows({QJsonObject{{"ordersno", "800004"}}}));
  const int answers = trade.answered();
  // With `true` the new price is put in and the order sent in the same call. The 9 is not taken
  // over: the order goes out with 500, not 900. That 500 also shows that the ignored "-12.40:3"
  // changed no quantity.
  view->updatePrice("12.20:9", true);
  ASSERT_TRUE(trade.waitForAnswers(answers + 1));
  EXPECT_EQ(sent("420411"), orders + 1) << "send: the order goes";
  EXPECT_EQ(trade.sent().last().param("price"), "12.20");
  EXPECT_EQ(trade.sent().last().param("qty"), "500") << "the quantity untouched";

  // Focus type 1: the price is selected 100 ms later, the focus stays.
  config().iWtLineEditFocusType = 1;
  auto selecting = form(0, 1);
  load(*selecting, stockRow());
  // The focus is first put on the quantity, so that the next check can tell whether updatePrice()
  // moved it.
  selecting->form().entrustVolumeDsbx->setFocus();
  selecting->updatePrice("11.11", false);
  EXPECT_TRUE(selecting->form().entrustVolumeDsbx->hasFocus());
  // The selection belongs to the line edit inside the spin box. QAbstractSpinBox::lineEdit() is
  // protected, so the test finds it as a child object.
  auto* edit = selecting->form().entrustPriceDsbx->findChild<QLineEdit*>();
  // Nothing may be selected right after the call, because the selection is made by a delayed step;
  // the wait below then sees it arrive.
  EXPECT_TRUE(edit->selectedText().isEmpty());
  ASSERT_TRUE(waitUntil([&] { return edit->selectedText() == "11.11"; }));
}

TEST_F(EntrustSubmit, QuantityButtonsDefaultsAndAmounts) {
  DialogResponder responder;
  trade.setDelivery("420410", ScriptedTrade::Delivery::Worker);
  config().iBuyPriceType = 0;
  auto view = form(0, 1);
  const Ui_CEntrustView& ui = view->form();
  // The two fields differ widely, so the label shows which one was read: a single form takes
  // maxstkqty, 1234, and a batch form further down takes maxunlimitstkqty.
  trade.answer("420410", ScriptedTrade::rows({QJsonObject{{"maxstkqty", "1234"}, {"maxunlimitstkqty", "9"}}}));
  load(*view, stockRow());
  ASSERT_TRUE(waitUntil([&] { return ui.availableVolumeShowLbl->text() == "1234"; }));
  struct Button {
    QPushButton* button;
    // The fractions are cut down to whole hundreds: of 1234 a half is 617 and gives 600, a third
    // 411 gives 400, a quarter 308 gives 300 and a fifth 246 gives 200. The button for everything
    // keeps the odd 1234.
    int quantity;
  } const buttons[] = {{ui.entrustAllBtn, 1234}, {ui.entrustHalfBtn, 600}, {ui.entrustOneThirdBtn, 400},
                       {ui.entrustQuarterBtn, 300}, {ui.entrustOneFifthBtn, 200}};
  for (const Button& b : buttons) {
    b.button->click();
    EXPECT_EQ(ui.entrustVolumeDsbx->value(), b.quantity) << b.button->objectName().toStdString();
    // A click on a quantity button leaves the focus on the submit button, so the next Return key
    // acts there.
    EXPECT_TRUE(ui.entrustBtn->hasFocus());
  }
  // The buttons read the maximum from the label's text, so setting the label is enough here. With
  // 99 every fraction is below one hundred and rounds down to 0, while the full amount stays 99.
  ui.availableVolumeShowLbl->setText("99");
  for (const Button& b : buttons) {
    b.button->click();
    EXPECT_EQ(ui.entrustVolumeDsbx->value(), b.button == ui.entrustAllBtn ? 99 : 0);
  }
  ui.availableVolumeShowLbl->setText("请求超时");
  ui.entrustVolumeDsbx->setValue(700);
  ui.entrustHalfBtn->click();
  EXPECT_EQ(ui.entrustVolumeDsbx->value(), 700) << "not a number: the buttons do nothing";

  // 10.5 × 300 = 3150.00. The quantity is also written out in Chinese numerals.
  ui.entrustPriceDsbx->setValue(10.5);
  ui.entrustVolumeDsbx->setValue(300);
  EXPECT_EQ(ui.entrustCostShowLbl->text(), "约 3150.00 元");
  EXPECT_EQ(ui.entrustVolumeShowLbl->text(), "三百股");
  // Without a price there is no amount to compute, and the label shows "-" instead of a figure
  // left over from before.
  ui.entrustPriceDsbx->clear();
  view->calculateCanBuy(QString());
  EXPECT_EQ(ui.entrustCostShowLbl->text(), "-");

  // iBuyQty 3 with 1000 presets 300; a typed quantity stays.
  config().iBuyQty = 3;
  auto preset = form(0, 1);
  trade.answer("420410", ScriptedTrade::rows({QJsonObject{{"maxstkqty", "1000"}}}));
  load(*preset, stockRow());
  ASSERT_TRUE(waitUntil([&] { return preset->form().entrustVolumeDsbx->value() == 300; }));
  preset->form().entrustVolumeDsbx->setValue(700);
  // Remembering the count keeps the wait below from being satisfied by the answer that set the
  // preset.
  const int before = trade.answered();
  // Asks for the maximum once more. The answer is again 1000 and would preset 300, but the field
  // already holds 700 and has to keep it.
  preset->getEntrustModel()->sendQueryCanBuyReq("0B", "600000", "A100", "10.00", true);
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  EXPECT_EQ(preset->form().entrustVolumeDsbx->value(), 700);

  // Batch forms show item 6; short sells show row 14 with the unit.
  auto batch = form(0, 1, true);
  // 100 and 88800 are far apart, so a batch form that read the single form's field would be
  // noticed.
  trade.answer("420410", ScriptedTrade::rows({QJsonObject{{"maxstkqty", "100"}, {"maxunlimitstkqty", "88800"}}}));
  load(*batch, stockRow());
  ASSERT_TRUE(waitUntil([&] { return batch->form().availableVolumeShowLbl->text() == "88800"; }));
  auto shortSell = form(1, 2);
  // On a short-sell form sepremqty fills a label of its own, with the unit appended; maxstkqty
  // holds a different number to keep the two apart.
  trade.answer("420410", ScriptedTrade::rows({QJsonObject{{"maxstkqty", "100"}, {"sepremqty", "2000"}}}));
  load(*shortSell, stockRow());
  ASSERT_TRUE(waitUntil([&] { return shortSell->form().shortSellShowLbl->text() == "2000股"; }));
  EXPECT_FALSE(shortSell->form().shortSellLbl->isHidden());
}

// minQty(), maxQty() and qtyStep() depend on board and side. STAR needs at least 200 to buy but
// 100 to sell, and moves in single shares; the others move in hundreds. The batch checks quote the
// same bounds in their messages.
TEST_F(EntrustSubmit, PerOrderLimitsByBoard) {
  struct Case {
    int side;
    QJsonObject row;
    QString code;
    int min, max, step;
  } const cases[] = {{0, kStar, "688001", 200, 100000, 1},
                     {1, kStar, "688001", 100, 100000, 1},
                     {0, chiNext("10000000"), "300750", 100, 300000, 100},
                     {1, stockRow(), "600000", 100, 1000000, 100}};
  for (const Case& c : cases) {
    auto view = form(c.side, 1);
    load(*view, c.row, c.code);
    EXPECT_EQ(view->minQty(), c.min) << c.code.toStdString() << c.side;
    EXPECT_EQ(view->maxQty(), c.max);
    EXPECT_EQ(view->qtyStep(), c.step);
  }
}

// One batch to split: the strategy is the combo box index, 0 fixed, 1 random, 2 decreasing.
// `first` goes into the upper limit field; `second` goes into the field that holds either the
// lower limit or the decrement.
struct Split {
  const char* what;
  QJsonObject row;
  QString code;
  int side, strategy, total;
  const char *first, *second;
  QVector<int> orders;
};

// Fixed: 1050 by 300 gives three orders and a remainder of 150, and a limit of 350 is cut to 300.
// Decreasing: 400, 300, 200, 100 uses up 1000. On STAR a fourth order of 100 would be below the
// buy minimum of 200, so the series starts again at 400 and the last 200 of 1500 follow. Random
// with equal limits is fixed in effect: 500, 500, 200.
TEST_F(EntrustSubmit, SplitsOfTheThreeStrategies) {
  const Split splits[] = {
      {"fixed", stockRow(), "600000", 0, 0, 1050, "300", "100", {300, 300, 300, 150}},
      {"fixed exact", stockRow(), "600000", 0, 0, 900, "300", "100", {300, 300, 300}},
      {"fixed hundreds", stockRow(), "600000", 0, 0, 1000, "350", "100", {300, 300, 300, 100}},
      {"decreasing", stockRow(), "600000", 0, 2, 1000, "400", "100", {400, 300, 200, 100}},
      {"decreasing STAR", kStar, "688001", 0, 2, 1500, "400", "100", {400, 300, 200, 400, 200}},
      {"random equal texts", stockRow(), "600000", 0, 1, 1200, "500", "500", {500, 500, 200}},
  };
  for (const Split& s : splits) {
    auto view = form(s.side, 1, true);
    load(*view, s.row, s.code);
    view->form().cutStrategyCombx->setCurrentIndex(s.strategy);
    view->form().upLimitLedt->setText(s.first);
    view->form().decreaseOrDownLimitLedt->setText(s.second);
    view->form().entrustVolumeDsbx->setValue(s.total);
    EXPECT_EQ(view->calculateEntrustList(), s.orders) << s.what;
  }
  // Random: whole hundreds in the range; limits in one hundred give that hundred.
  auto view = form(0, 1, true);
  load(*view, stockRow());
  view->form().cutStrategyCombx->setCurrentIndex(1);
  view->form().upLimitLedt->setText("800");
  view->form().decreaseOrDownLimitLedt->setText("200");
  view->form().entrustVolumeDsbx->setValue(5000);
  // The result is random, so the test checks properties rather than exact orders.
  const QVector<int> random = view->calculateEntrustList();
  int sum = 0;
  for (int i = 0; i < random.size(); ++i) {
    sum += random[i];
    // The last order is exempt: it takes whatever remains and may lie below the lower limit.
    if (i + 1 < random.size()) {
      EXPECT_EQ(random[i] % 100, 0);
      EXPECT_GE(random[i], 200);
      // The upper limit is exclusive, so with 800 the largest order expected before the last is
      // 700.
      EXPECT_LT(random[i], 800);
    }
  }
  // However the orders fall, together they must make up exactly the quantity asked for.
  EXPECT_EQ(sum, 5000);
  view->form().upLimitLedt->setText("299");
  view->form().decreaseOrDownLimitLedt->setText("250");
  // Both limits are cut to whole hundreds first, which leaves 200 at either end and nothing to
  // choose. The result is therefore below the lower limit of 250 as typed.
  EXPECT_EQ(view->getRandNum(250, 299), 200);
  view->form().entrustVolumeDsbx->setValue(700);
  // Each draw is 200, so 700 becomes three orders of 200 and a remainder of 100.
  EXPECT_EQ(view->calculateEntrustList(), (QVector<int>{200, 200, 200, 100}));
  // A total of 0 gives an empty list, not a list with one order of 0.
  view->form().entrustVolumeDsbx->setValue(0);
  EXPECT_TRUE(view->calculateEntrustList().isEmpty());
}

// Each row breaks one rule of checkBatchData() and names the message expected for it. The bounds
// in the messages are the per-order limits of the loaded stock: 100 to 1000000 here for 600000,
// 300000 at most for ChiNext, at least 200 for a STAR buy.
TEST_F(EntrustSubmit, SplitChecksSayWhatIsWrong) {
  struct Check {
    QJsonObject row;
    QString code;
    int strategy;
    // In the STAR row with 500 and 150 the upper limit is valid and the lower one is under 200, so
    // the message must name the lower. In the last row 150 is a decrement smaller than 500 but no
    // multiple of 100.
    const char *first, *second, *message;
  } const checks[] = {
      {stockRow(), "600000", 0, "2000000", "100", "单笔数不能小于100且不能大于1000000"},
      {stockRow(), "600000", 0, "50", "100", "单笔数不能小于100且不能大于1000000"},
      {stockRow(), "600000", 1, "300", "400", "单笔上限不能小于单笔下限"},
      {chiNext("10000000"), "300750", 1, "400000", "200", "该种类股票大单委托单笔上限不能小于100且不能大于300000"},
      {kStar, "688001", 1, "500", "150", "该种类股票大单委托单笔下限不能小于200"},
      {stockRow(), "600000", 2, "300", "400", "单笔上限不能小于递减数量"},
      {kStar, "688001", 2, "150", "100", "该种类股票大单委托单笔上限不能小于200且不能大于100000"},
      {stockRow(), "600000", 2, "500", "150", "该种类股票大单委托递减数量必须为100的整数倍"},
  };
  DialogResponder responder;
  QList<Notice> notices;
  for (const Check& c : checks) {
    auto view = form(0, 1, true);
    load(*view, c.row, c.code);
    view->form().cutStrategyCombx->setCurrentIndex(c.strategy);
    view->form().upLimitLedt->setText(c.first);
    view->form().decreaseOrDownLimitLedt->setText(c.second);
    // The answer is armed before the check, since the notice has been shown and closed by the time
    // checkBatchData() returns.
    entrusttest::answerNotice(responder, &notices);
    EXPECT_FALSE(view->checkBatchData()) << c.message;
    ASSERT_FALSE(notices.isEmpty());
    EXPECT_EQ(notices.last().text, c.message);
    EXPECT_EQ(notices.last().title, "提示");
  }
  // The counterpart that passes: 500 is within the bounds, and 100 is a multiple of 100 not above
  // it. No total quantity is entered, so the check concerns the split settings alone.
  auto fine = form(0, 1, true);
  load(*fine, stockRow());
  fine->form().cutStrategyCombx->setCurrentIndex(2);
  fine->form().upLimitLedt->setText("500");
  fine->form().decreaseOrDownLimitLedt->setText("100");
  EXPECT_TRUE(fine->checkBatchData());
}

// The fields are spoiled one after another: code, quantity, then price. Each refusal must name its
// field, move the focus there and send nothing.
TEST_F(EntrustSubmit, InputChecksStopBeforeAnyRequest) {
  DialogResponder responder;
  QList<Notice> notices;
  auto view = filledBuyForm();
  const Ui_CEntrustView& ui = view->form();
  const int before = sent("420411");

  entrusttest::answerNotice(responder, &notices);
  // Five digits, one short of a full code. The change also empties the quantity, which the second
  // step uses.
  ui.stockCodeLedt->setText("60000");
  ui.entrustVolumeDsbx->setFocus();
  view->normalEntrust();
  EXPECT_EQ(notices.last().text, "错误：请输入合法的股票代码");
  // focusWidget() gives the child that would receive the focus even while the window is inactive,
  // whereas hasFocus() would need an active window.
  EXPECT_EQ(view->focusWidget(), ui.stockCodeLedt) << "the window lost its activation to the notice";

  load(*view, stockRow());
  ui.entrustPriceDsbx->setValue(10.0);
  entrusttest::answerNotice(responder, &notices);
  view->normalEntrust();
  EXPECT_EQ(notices.last().text, "错误：请输入正确的委托数量") << "quantity 0";
  EXPECT_EQ(view->focusWidget(), ui.entrustVolumeDsbx);

  ui.entrustVolumeDsbx->setValue(100);
  ui.entrustPriceDsbx->clear();
  entrusttest::answerNotice(responder, &notices);
  view->normalEntrust();
  EXPECT_EQ(notices.last().text, "错误：请输入正确的委托价格");
  EXPECT_EQ(view->focusWidget(), ui.entrustPriceDsbx);
  // A limit price of 0 is none either.
  ui.entrustPriceDsbx->setValue(0);
  // Makes sure that the field really holds a written 0 and is not empty, which was the case tested
  // just before.
  ASSERT_FALSE(ui.entrustPriceDsbx->text().isEmpty());
  entrusttest::answerNotice(responder, &notices);
  // The expected text equals the previous one, so the count is what proves that a second notice
  // appeared.
  const int told = notices.size();
  view->normalEntrust();
  ASSERT_EQ(notices.size(), told + 1);
  EXPECT_EQ(notices.last().text, "错误：请输入正确的委托价格") << "price 0";
  EXPECT_EQ(sent("420411"), before);

  // Here the price field is disabled and the price rule must not apply. The order then goes out
  // with "0d", the buy flag at index 1 of the Shanghai list.
  ui.entrustTypeCombx->setCurrentIndex(1);
  ui.entrustVolumeDsbx->setValue(100);
  EXPECT_TRUE(view->checkEntrustData()) << "a market price passes";
  view->normalEntrust();
  EXPECT_EQ(sent("420411"), before + 1);
  EXPECT_EQ(trade.sent().last().param("bsflag"), "0d");
}

// Four questions are declined in turn, and `asked` collects them in order, so the indices 0 to 3
// refer to the limit buy, the market buy, the after-hours sell and the margin sell.
TEST_F(EntrustSubmit, ConfirmationTextsAndTheirWarnings) {
  config().iWtPreConfirm = 1;
  config().iBuyPriceType = 6;
  config().iSellPriceType = 6;
  DialogResponder responder;
  QList<Notice> asked;
  auto view = form(0, 1);
  const Ui_CEntrustView& ui = view->form();
  load(*view, stockRow());
  ui.entrustPriceDsbx->setValue(10.05);
  ui.entrustVolumeDsbx->setValue(200);
  answerQuestion(responder, &asked, false);
  view->normalEntrust();
  ASSERT_EQ(asked.size(), 1);
  // The amount is 200 × 10.05 = 2010.00. The title check covers the label's text and its style
  // sheet, joined by "|" in answerQuestion().
  EXPECT_EQ(asked[0].text, "操作类别：限价买入\n股票代码：600000 浦发银行\n委托数量：200 股\n委托价格：10.05 元\n"
                           "委托金额：约 2010.00 元");
  EXPECT_TRUE(asked[0].title.startsWith("限价买入|color: rgb(255, 43, 72)")) << "kind 1 on buy forms";
  EXPECT_EQ(sent("420411"), 0) << "declined: nothing sent";
  EXPECT_EQ(ui.entrustVolumeDsbx->value(), 200) << "inputs kept";
  EXPECT_TRUE(ui.entrustBtn->isEnabled());

  ui.entrustTypeCombx->setCurrentIndex(2);
  ui.entrustVolumeDsbx->setValue(300);
  answerQuestion(responder, &asked, false);
  view->normalEntrust();
  // A market order's question names the price type where the limit order has price and amount.
  EXPECT_EQ(asked[1].text, "操作类别：市价买入\n股票代码：600000 浦发银行\n委托数量：300 股\n"
                           "委托价格类型：市价-五档成交剩余转限\n");

  // After hours on a sell form, with the warning of order type "3".
  trade.setDelivery("420625", ScriptedTrade::Delivery::Worker);
  // The order type is scripted before the form loads its code, so that the answer is ready when
  // the form asks for it.
  trade.answer("420625", ScriptedTrade::rows({QJsonObject{{"ordertype", "3"}}}));
  auto sell = form(1, 0);
  load(*sell, chiNext("15100000"), "300750");
  sell->form().entrustVolumeDsbx->setValue(100);
  // The question's text depends on the model's order type, so submitting before the answer has
  // arrived would leave out the warning.
  ASSERT_TRUE(waitUntil([&] { return sell->getEntrustModel()->getOrderType() == "3"; }));
  answerQuestion(responder, &asked, false);
  sell->normalEntrust();
  // Two additions can meet in one question: the hint on after-hours prices follows the price type,
  // and the repayment warning comes last, as the endsWith check below requires.
  EXPECT_TRUE(asked[2].text.contains("委托价格类型：盘后-当日收盘价撮合\n\n小提示:\n若您委托价格高于今日收盘价，可能产生废单。"))
      << asked[2].text.toStdString();
  EXPECT_TRUE(asked[2].text.endsWith("\n尊敬的客户，本笔委托将自动转成卖券还款，所得价款将全部优先偿还你的融资负债，是否确定？"));
  EXPECT_TRUE(asked[2].title.contains("color: rgb(36, 143, 231)")) << "kind 3 on sell forms";
  // A margin sell never warns.
  auto repay = form(1, 1);
  load(*repay, stockRow());
  repay->form().entrustPriceDsbx->setValue(10.0);
  repay->form().entrustVolumeDsbx->setValue(100);
  answerQuestion(responder, &asked, false);
  repay->normalEntrust();
  EXPECT_FALSE(asked[3].text.contains("尊敬的客户"));
  EXPECT_EQ(sent("420411"), 0);

  // Off: no dialog.
  config().iWtPreConfirm = 0;
  // The declined market order left type and quantity in this form. The type goes back to limit and
  // the price is set again, while the quantity of 300 is still there.
  view->form().entrustTypeCombx->setCurrentIndex(0);
  view->form().entrustPriceDsbx->setValue(10.05);
  view->normalEntrust();
  // Still the four questions from before: with the setting off the order went out without a fifth.
  EXPECT_EQ(asked.size(), 4);
  EXPECT_EQ(sent("420411"), 1);
  EXPECT_FALSE(view->form().entrustBtn->isEnabled()) << "until the answer";
}

TEST_F(EntrustSubmit, ThePriceGoesAsTheFieldHoldsIt) {
  config().iWtPreConfirm = 1;
  config().iBuyPriceType = 6;
  config().iWtSucceedClearType = 3;  // the form stays for the second order
  DialogResponder responder;
  QList<Notice> asked;
  auto view = form(0, 1);
  load(*view, stockRow({{"stkcode", "510050"}, {"stktype", "E"}}), "510050");
  // This row gets three decimals. The exact texts below depend on it.
  ASSERT_EQ(view->form().entrustPriceDsbx->decimals(), 3);
  // Seven significant digits on purpose: a conversion with the usual six would turn 1234.567 into
  // 1234.57. The amount is 1234.567 × 100 = 123456.70.
  view->form().entrustPriceDsbx->setValue(1234.567);
  view->form().entrustVolumeDsbx->setValue(100);
  answerQuestion(responder, &asked, true);
  answerOrders(ScriptedTrade::rows({QJsonObject{{"ordersno", "800001"}}}));
  int answers = trade.answered();
  view->normalEntrust();
  ASSERT_TRUE(trade.waitForAnswers(++answers));
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].text.contains("委托价格：1234.567 元")) << asked[0].text.toStdString();
  EXPECT_TRUE(asked[0].text.contains("委托金额：约 123456.70 元"));
  ASSERT_EQ(sent("420411"), 1);
  EXPECT_EQ(trade.sent().last().param("price"), "1234.567");
  view->form().entrustPriceDsbx->setValue(12345.67);
  answerQuestion(responder, &asked, true);
  answerOrders(ScriptedTrade::rows({QJsonObject{{"ordersno", "800002"}}}));
  view->normalEntrust();
  ASSERT_TRUE(trade.waitForAnswers(++answers));
  // The price is sent with the field's three decimals, hence the trailing zero.
  EXPECT_EQ(trade.sent().last().param("price"), "12345.670");
}

TEST_F(EntrustSubmit, ResultsClearRefreshAndRemember) {
  orvex::testing::BusObserver observer(orvex::platform::applicationDirPath());
  // The subscription must stand before the order is answered, or the refresh message could be
  // missed.
  observer.endpoint().subscribe("Global", "Stock");
  config().iWtSucceedClearType = 1;
  config().iBuyPriceType = 6;
  auto view = form(0, 1);
  view->setViewType(1);
  const Ui_CEntrustView& ui = view->form();
  load(*view, stockRow());
  // Index 2 on a buy form is "0q", the flag looked up at the end of this step under market 1,
  // board 0001, side 0 and credit type 1.
  ui.entrustTypeCombx->setCurrentIndex(2);
  ui.entrustVolumeDsbx->setValue(200);
  answerOrders(ScriptedTrade::rows({QJsonObject{{"ordersno", "800003"}}}));
  // The counts taken here stay the base for the whole test: the later orders wait for answers + 2
  // and answers + 3.
  const int maxima = sent("420410");
  const int answers = trade.answered();
  view->normalEntrust();
  ASSERT_TRUE(trade.waitForAnswers(answers + 1));
  EXPECT_TRUE(ui.entrustBtn->isEnabled());
  EXPECT_EQ(ui.stockCodeLedt->text(), "600000") << "level 1 keeps the code";
  EXPECT_TRUE(ui.entrustVolumeDsbx->text().isEmpty());
  EXPECT_GT(sent("420410"), maxima) << "a new maximum";
  ASSERT_TRUE(observer.waitForCount(1));
  EXPECT_EQ(observer.messages().first().msg, R"({"cmd":"RefreshTableData"})");
  EXPECT_EQ(IniManager::instance()->getLastEntrustModeByMkt("1", "0001", 0, 1, true), "0q") << "the type is remembered";

  // A limit order: its price is cleared too.
  ui.entrustTypeCombx->setCurrentIndex(0);
  ui.entrustPriceDsbx->setValue(10.0);
  ui.entrustVolumeDsbx->setValue(200);
  // No new answer is queued for this order; the one scripted above serves again.
  view->normalEntrust();
  ASSERT_TRUE(trade.waitForAnswers(answers + 2));
  EXPECT_TRUE(ui.entrustPriceDsbx->text().isEmpty());
  EXPECT_EQ(ui.stockCodeLedt->text(), "600000");

  // A failure re-enables the button and focuses the code; the inputs stay.
  DialogResponder responder;
  QList<Notice> notices;
  entrusttest::answerNotice(responder, &notices);
  // The gateway puts its code in brackets before the reason. The form takes the text apart and
  // shows the reason first, with the code behind it.
  trade.answer("420411", ScriptedTrade::error(-1, "[-251005]委托价格超出涨跌停范围"));
  ui.entrustPriceDsbx->setValue(10.0);
  ui.entrustVolumeDsbx->setValue(200);
  view->normalEntrust();
  ASSERT_TRUE(trade.waitForAnswers(answers + 3));
  EXPECT_TRUE(ui.entrustBtn->isEnabled());
  EXPECT_EQ(view->focusWidget(), ui.stockCodeLedt) << "the window lost its activation to the notice";
  EXPECT_EQ(ui.entrustVolumeDsbx->value(), 200);
  EXPECT_EQ(notices.last().title, "提示");
  EXPECT_EQ(notices.last().text, "委托失败：委托价格超出涨跌停范围（错误代码：-251005）")
      << "said as a refusal, the gateway's code behind its reason";
}

// A time-out is no failure: the order may stand. The form says so, asks
// again what may be ordered, tells its page to show today's orders, and
// sends nothing more, whether by the button, Return or a call, whatever
// the user changes, until a refresh of the page has answered.
TEST_F(EntrustSubmit, ATimedOutOrderIsUnknownAndIsNotSentAgainUntilARefreshAnswered) {
  DialogResponder responder;
  QList<Notice> notices;
  auto view = form(0, 1);
  view->setViewType(1);
  const Ui_CEntrustView& ui = view->form();
  load(*view, stockRow());
  ui.entrustPriceDsbx->setValue(10.0);
  ui.entrustVolumeDsbx->setValue(200);
  // The spy is connected before the order goes out, so the single signal cannot be missed.
  QSignalSpy unknown(view.get(), &CEntrustView::orderOutcomeUnknown);
  answerOrders(ScriptedTrade::timeout());
  entrusttest::answerNotice(responder, &notices);
  const int maxima = sent("420410");
  int answers = trade.answered();
  view->normalEntrust();
  EXPECT_FALSE(ui.entrustBtn->isEnabled()) << "while the order is out";
  ASSERT_TRUE(trade.waitForAnswers(answers + 1));
  // The notice can come after the answer has been counted, so it needs a wait of its own.
  ASSERT_TRUE(waitUntil([&] { return !notices.isEmpty(); })) << "the time-out's notice";
  EXPECT_EQ(notices.last().text, "委托请求超时，结果未知，请查询当日委托确认");
  EXPECT_EQ(unknown.count(), 1);
  EXPECT_GT(sent("420410"), maxima) << "what may be ordered now";
  EXPECT_FALSE(ui.entrustBtn->isEnabled());
  EXPECT_EQ(ui.entrustVolumeDsbx->value(), 200) << "nothing is known to be placed: the form stays";

  // Three ways to submit are tried: a direct call, the Return key and a mouse click. The short
  // settle gives an order triggered by one of them time to show up in the count.
  view->normalEntrust();
  ui.entrustBtn->setFocus();
  QTest::keyClick(ui.entrustBtn, Qt::Key_Return);
  QTest::mouseClick(ui.entrustBtn, Qt::LeftButton);
  orvex::testing::settle(20);
  EXPECT_EQ(sent("420411"), 1) << "no second order on the time-out";

  // Neither the page's change nor the user's frees it.
  ui.entrustVolumeDsbx->setValue(300);
  ui.entrustVolumeDsbx->setFocus();
  QTest::keyClicks(ui.entrustVolumeDsbx, "0");
  EXPECT_FALSE(ui.entrustBtn->isEnabled()) << "an edit frees nothing";

  // The page refreshed: the code's stock information asked again; a
  // failed answer keeps the form locked, one that came frees it.
  const int infos = sent("420421");
  // Two answers are queued and used in turn: the first refresh fails, the second brings the row.
  trade.answer("420421", ScriptedTrade::error(-1, "系统忙"));
  trade.answer("420421", ScriptedTrade::rows({stockRow()}));
  answers = trade.answered();
  view->RefreshFormInfo();
  EXPECT_EQ(sent("420421"), infos + 1);
  ASSERT_TRUE(trade.waitForAnswers(answers + 1));
  EXPECT_FALSE(ui.entrustBtn->isEnabled()) << "the refresh failed";
  answers = trade.answered();
  view->RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(answers + 1));
  EXPECT_TRUE(ui.entrustBtn->isEnabled()) << "the refresh answered";
  // Unlocking the form does not submit anything by itself; the order that timed out is still the
  // only one sent.
  EXPECT_EQ(sent("420411"), 1);
}

// An order's time-out while the link is in trouble. The answer's handling
// is over before any box (the session's answer is freed meanwhile): the
// outcome's notice comes first. With the link reported gone the form asks
// nothing again (each refusal would be a box of its own); with a link
// that refuses, the follow-up's failure comes after the outcome.
TEST_F(EntrustSubmit, AnOrderTimedOutOnATroubledLinkSaysUnknownFirst) {
  const struct {
    const char* link;
    // What setLinked() reports. "gone" reports the link as down; "refusing" reports it as up while
    // requests are turned away, so the form does try to ask again and a second notice follows.
    bool reportedUp;
    QStringList notices;
  } cases[] = {
      {"gone", false, {"委托请求超时，结果未知，请查询当日委托确认"}},
      {"refusing", true, {"委托请求超时，结果未知，请查询当日委托确认", "请求失败!"}},
  };
  for (const auto& c : cases) {
    DialogResponder responder;
    QList<Notice> notices;
    auto view = filledBuyForm();
    answerOrders(ScriptedTrade::timeout());
    // Must come after answerOrders(), which sets Worker. Holding the answer lets the test break
    // the link between the order and its time-out.
    trade.setDelivery("420411", ScriptedTrade::Delivery::Held);
    const int orders = sent("420411");
    view->normalEntrust();
    ASSERT_EQ(sent("420411"), orders + 1) << c.link;
    trade.setLinked(c.reportedUp);
    // Set after the order has gone out, so that the follow-up is refused and not the order. Ten is
    // more than is needed here; the rest is cancelled at the end of the case.
    trade.refuseNext(10);
    for (int i = 0; i < c.notices.size(); ++i) entrusttest::answerNotice(responder, &notices);
    const int answers = trade.answered();
    const int asked = trade.sentCount();
    trade.releaseHeld();
    ASSERT_TRUE(trade.waitForAnswers(answers + 1)) << c.link;
    ASSERT_TRUE(waitUntil([&] { return notices.size() == c.notices.size(); })) << c.link;
    // Leaves time for a surplus box to appear before the list of notices is compared, since the
    // wait above ends as soon as the expected number is reached.
    orvex::testing::settle(50);
    QStringList texts;
    for (const Notice& n : notices) texts << n.text;
    EXPECT_EQ(texts, c.notices) << c.link;
    if (!c.reportedUp) {
      EXPECT_EQ(trade.sentCount(), asked) << "nothing asked without a link";
    }
    EXPECT_FALSE(view->form().entrustBtn->isEnabled()) << c.link;
    // The scripted trader is shared by both cases, so refusals and link state are put back before
    // the next form is made.
    trade.refuseNext(0);
    trade.setLinked(true);
  }
}

// In a batch the form waits for every order; one that timed out leaves the
// whole batch's outcome open.
TEST_F(EntrustSubmit, ABatchWithATimedOutOrderStaysLocked) {
  config().iWtsucceedConfirm = 1;
  credit::creditSettings().batchPauseMs = 0;
  DialogResponder responder;
  QList<Notice> asked;
  auto view = form(1, 0, true);
  const Ui_CEntrustView& ui = view->form();
  load(*view, stockRow());
  ui.entrustPriceDsbx->setValue(10.0);
  // 300 split by 100 makes three orders.
  ui.upLimitLedt->setText("100");
  ui.entrustVolumeDsbx->setValue(300);
  answerQuestion(responder, &asked, true);
  view->getEntrustModel()->messageBox()->setProperty("answersItself", true);
  answerOrders(ScriptedTrade::rows({QJsonObject{{"ordersno", "800031"}}}));
  // The time-out sits in the middle: the order after it succeeds, and that success must not unlock
  // the form.
  trade.answer("420411", ScriptedTrade::timeout());
  trade.answer("420411", ScriptedTrade::rows({QJsonObject{{"ordersno", "800033"}}}));
  const int answers = trade.answered();
  view->batchEntrust();
  ASSERT_EQ(sent("420411"), 3);
  ASSERT_TRUE(trade.waitForAnswers(answers + 3));
  CTradeMessageBox* box = view->getEntrustModel()->messageBox();
  ASSERT_TRUE(waitUntil([&] { return box->currentCount() == 3; })) << "a line per order";
  EXPECT_FALSE(ui.entrustBtn->isEnabled());
  view->batchEntrust();
  // The lock is checked before the confirmation is shown, so the second call stops without a
  // question.
  EXPECT_EQ(asked.size(), 1) << "not even asked again";
  EXPECT_EQ(sent("420411"), 3);
  box->hide();
}

TEST_F(EntrustSubmit, BatchesOfAtMostFifteenOrdersPaced) {
  config().iWtsucceedConfirm = 1;
  credit::creditSettings().batchPauseMs = 10;
  DialogResponder responder;
  QList<Notice> notices;
  auto view = form(1, 0, true);
  view->setTitle("普通卖出");
  const Ui_CEntrustView& ui = view->form();
  load(*view, stockRow());
  ui.entrustPriceDsbx->setValue(10.0);
  ui.upLimitLedt->setText("100");
  // 1600 by 100 would be 16 orders, one above the maximum. The whole batch is refused; the first
  // 15 are not sent.
  ui.entrustVolumeDsbx->setValue(1600);
  entrusttest::answerNotice(responder, &notices);
  view->batchEntrust();
  EXPECT_EQ(notices.last().text, "拆单数量已超过最大笔数（15），请调整参数或策略后重试！");
  EXPECT_EQ(sent("420411"), 0);

  // 1500 by 100 gives exactly 15, the largest batch allowed.
  ui.entrustVolumeDsbx->setValue(1500);
  QList<Notice> asked;
  answerQuestion(responder, &asked, true);
  view->getEntrustModel()->messageBox()->setProperty("answersItself", true);
  answerOrders(ScriptedTrade::rows({QJsonObject{{"ordersno", "800020"}}}));
  QElapsedTimer clock;
  clock.start();
  view->batchEntrust();
  // batchEntrust() returns after the last order and its pause, so the elapsed time covers 15
  // pauses of 10 ms, at least 150 ms.
  const qint64 took = clock.elapsed();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].title.startsWith("卖出|color: rgb(36, 143, 231)")) << "kind 2, the title without 普通";
  EXPECT_TRUE(asked[0].text.contains("委托笔数： 15\n最后一笔委托数：100\n\n您是否确定以上批量卖出委托？"))
      << asked[0].text.toStdString();
  EXPECT_EQ(sent("420411"), 15);
  EXPECT_GE(took, 15 * 10) << "10 ms after each order";
  EXPECT_FALSE(ui.entrustBtn->isEnabled());
  CTradeMessageBox* box = view->getEntrustModel()->messageBox();
  ASSERT_TRUE(waitUntil([&] { return box->currentCount() == 15; }));
  box->hide();

  // A declined batch sends nothing.
  auto buy = form(0, 1, true);
  load(*buy, stockRow());
  buy->form().entrustPriceDsbx->setValue(10.0);
  buy->form().upLimitLedt->setText("500");
  buy->form().entrustVolumeDsbx->setValue(1000);
  answerQuestion(responder, &asked, false);
  buy->batchEntrust();
  EXPECT_TRUE(asked[1].title.startsWith("融资买入") || asked[1].title.contains("color: rgb(255, 43, 72)"));
  // The count still stands at the 15 orders of the accepted batch.
  EXPECT_EQ(sent("420411"), 15);
}

}  // namespace

namespace {

// The shipped trade configuration asks before orders and cancels and tells
// each order's success; everything else stays 0.
TEST(ShippedTradeConfig, TurnsOnTheConfirmationsOnly) {
  QelmTrade::MyConfig shipped;
  WRConfigFile reader;
  ASSERT_TRUE(reader.ReadConfigInitFile("wt_config.ini", ORVEX_BIN_DIR "/wt", &shipped));
  EXPECT_EQ(shipped.iWtPreConfirm, 1);
  EXPECT_EQ(shipped.iCancleConfirm, 1);
  EXPECT_EQ(shipped.iWtsucceedConfirm, 1);
  // Stands for the shipped settings: a default MyConfig with the three confirmations turned on. A
  // further setting changed in the shipped file within the compared range makes the comparison
  // fail.
  QelmTrade::MyConfig expected;
  expected.iWtPreConfirm = expected.iCancleConfirm = expected.iWtsucceedConfirm = 1;
  // Compares raw bytes from iBuyPriceType through iKcSellPrecent3. The length is counted from the
  // start of the struct, so this holds while iBuyPriceType is its first member and the range
  // contains plain values without pointers or uninitialised padding.
  EXPECT_EQ(std::memcmp(&shipped.iBuyPriceType, &expected.iBuyPriceType,
                        offsetof(QelmTrade::MyConfig, iKcSellPrecent3) + sizeof(int32_t)),
            0)
      << "the other settings of the order side are 0";
  EXPECT_EQ(shipped.isWtLinkHq, 0);
}

}  // namespace

// The code asked again (a refresh after an unknown outcome, the link back)
// answers with a new default price: the price and quantity the user typed
// stay, on both sides and both kinds; an empty price is filled.
TEST_F(EntrustSubmit, AnAnswerAskedAgainKeepsWhatTheUserTyped) {
  DialogResponder responder;
  // With 0 an answer would offer the best opposite price, 10.02 for a buy and 10.00 for a sell
  // after the move. The typed prices differ from these, so an overwritten field would show.
  config().iBuyPriceType = 0;
  config().iSellPriceType = 0;
  struct Case {
    int side, creditType;
    const char* typed;  // "" leaves the filled price as it is
    const char* after;
  } const cases[] = {{1, 0, "10.29", "10.29"}, {0, 1, "10.27", "10.27"}, {1, 2, "9.50", "9.50"},
                     {0, 0, "", "10.02"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " credit type " << c.creditType);
    auto view = form(c.side, c.creditType);
    const Ui_CEntrustView& ui = view->form();
    load(*view, stockRow());
    if (*c.typed) {
      // Real keystrokes are used instead of setValue(), so the price counts as typed by the user.
      // Selecting everything first makes the keys replace the preset price rather than add to it.
      ui.entrustPriceDsbx->setFocus();
      ui.entrustPriceDsbx->selectAll();
      QTest::keyClicks(ui.entrustPriceDsbx, c.typed);
    } else {
      ui.entrustPriceDsbx->clear();
    }
    ui.entrustVolumeDsbx->setValue(100);
    // The market moved: every level a cent higher.
    QJsonObject moved = stockRow();
    for (int level = 1; level <= 5; ++level) {
      // Level 1 becomes 10.00 bid and 10.02 ask, level 5 becomes 9.96 and 10.06. The emptied buy
      // price is therefore filled with 10.02.
      moved.insert(QString("buy_price%1").arg(level), QString::number(10.01 - 0.01 * level, 'f', 3));
      moved.insert(QString("sale_price%1").arg(level), QString::number(10.01 + 0.01 * level, 'f', 3));
    }
    trade.answer("420421", ScriptedTrade::rows({moved}));
    const int answers = trade.answered();
    // Asks for the stock information again without touching the code, so this is a repeated answer
    // and not a newly entered stock.
    view->askOutcome();
    ASSERT_TRUE(trade.waitForAnswers(answers + 1));
    EXPECT_EQ(ui.entrustPriceDsbx->text(), c.after);
    EXPECT_EQ(ui.entrustVolumeDsbx->value(), 100);
    EXPECT_EQ(ui.stockCodeLedt->text(), "600000");
  }
}

// An order's answer that comes after the user filled the form again clears
// nothing: the new code, price or quantity is the next order's. Untouched,
// the form is cleared as the setting says.
TEST_F(EntrustSubmit, ALateOrderAnswerKeepsWhatWasTypedSince) {
  DialogResponder responder;
  // Setting 0 clears code, price and quantity after a success, as the untouched case expects. That
  // makes it the strictest setting for the other two cases, where nothing may be cleared.
  config().iWtSucceedClearType = 0;
  config().iWtPreConfirm = 0;
  struct Case {
    const char* what;
    // The user's change, applied after the order has gone out and before its answer is released.
    std::function<void(const Ui_CEntrustView&)> typed;
    const char *code, *price, *quantity;
  } const cases[] = {
      {"untouched", [](const Ui_CEntrustView&) {}, "", "", ""},
      {"a new quantity", [](const Ui_CEntrustView& u) { u.entrustVolumeDsbx->setValue(300); }, "600000", "10.05",
       "300"},
      {"a new price", [](const Ui_CEntrustView& u) { u.entrustPriceDsbx->setValue(10.11); }, "600000", "10.11",
       "200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto view = form(0, 1);
    const Ui_CEntrustView& ui = view->form();
    load(*view, stockRow());
    ui.entrustPriceDsbx->setValue(10.05);
    ui.entrustVolumeDsbx->setValue(200);
    // The answer is held back, which leaves a definite moment between order and answer for the
    // change.
    trade.setDelivery("420411", ScriptedTrade::Delivery::Held);
    trade.answer("420411", ScriptedTrade::rows({QJsonObject{{"ordersno", "800009"}}}));
    view->normalEntrust();
    c.typed(ui);
    const int answers = trade.answered();
    // Exactly one held answer is expected: the order was sent once, and the change in the form
    // sent no other.
    ASSERT_EQ(trade.releaseHeld(), 1);
    ASSERT_TRUE(trade.waitForAnswers(answers + 1));
    // The button is enabled in all three cases: the answer ends the wait even when it clears
    // nothing.
    EXPECT_TRUE(ui.entrustBtn->isEnabled());
    EXPECT_EQ(ui.stockCodeLedt->text(), c.code);
    EXPECT_EQ(ui.entrustPriceDsbx->text(), c.price);
    EXPECT_EQ(ui.entrustVolumeDsbx->text(), c.quantity);
    trade.setDelivery("420411", ScriptedTrade::Delivery::Never);
  }
}

// A price typed while the code's first answer is out stays: the answer
// fills only an empty price.
TEST_F(EntrustSubmit, APriceTypedBeforeTheCodesAnswerStays) {
  DialogResponder responder;
  config().iBuyPriceType = 0;
  auto view = form(0, 1);
  const Ui_CEntrustView& ui = view->form();
  // The test does not use load() here, because it has to act while the answer to the code is still
  // out.
  trade.setDelivery("420421", ScriptedTrade::Delivery::Held);
  trade.answer("420421", ScriptedTrade::rows({stockRow()}));
  ui.stockCodeLedt->setText("600000");
  // Entering the full code sends the request at once, without a further step.
  ASSERT_EQ(sent("420421"), 1);
  ui.entrustPriceDsbx->setFocus();
  QTest::keyClicks(ui.entrustPriceDsbx, "10.07");
  const int answers = trade.answered();
  ASSERT_EQ(trade.releaseHeld(), 1);
  ASSERT_TRUE(trade.waitForAnswers(answers + 1));
  // Without this check the next one would also pass if the answer had not been processed. The
  // preset price would have been 10.01, not the typed 10.07.
  EXPECT_EQ(ui.stockNameShowLbl->text(), "浦发银行") << "the answer came";
  EXPECT_EQ(ui.entrustPriceDsbx->text(), "10.07");
}
