// The order-entry form over the scripted trader: code entry, the stock
// information on the form, resets, keys, the hint strip and the bus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <memory>

#include "bus/endpoint.h"
#include "common/platform/apphome.h"
#include "testing/bus_observer.h"
#include "testing/dialog_responder.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/common/credit_tooltip.h"
#include "trade/credit/orders/entrust_model.h"
#include "trade/credit/orders/entrust_view.h"
#include "trade/credit/orders/message_tooltip.h"
#include "trade/credit/orders/tests/entrust_fixture.h"
#include "trade/credit/common/trade_message_box.h"
#include "trade/credit/common/x_line_edit.h"

namespace {

using entrusttest::stockRow;
using orvex::testing::BusObserver;
using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;
using orvex::testing::waitUntil;

// The tests script an answer or a delivery on the shared trade object first, then enter a code and
// read the widgets. They tell by the number of requests sent whether an action reached the trader.
class EntrustForm : public entrusttest::FormTest {};

TEST_F(EntrustForm, LayoutStartsEmptyWithItsSideTextsAndInputTypes) {
  // One entry for each pair of side and credit type. A null row14 means that the extra row stays
  // hidden, which holds for credit types 0 and 1.
  struct Kind {
    int bs, creditType;
    const char *button, *available, *row14;
  } const kinds[] = {{0, 0, "买入", "可买", nullptr},       {1, 0, "卖出", "可卖", nullptr},
                     {0, 1, "买入", "可买", nullptr},       {1, 1, "卖出", "可卖", nullptr},
                     {0, 2, "买入", "可买", "买券还券应补"}, {1, 2, "卖出", "可卖", "融券专户可用"}};
  for (const Kind& k : kinds) {
    CEntrustView view(&trade, R"({"custid":"c1"})", k.bs, k.creditType, false);
    const Ui_CEntrustView& ui = view.form();
    EXPECT_EQ(ui.entrustBtn->text(), k.button);
    EXPECT_EQ(ui.availableVolumeLbl->text(), k.available);
    // A property that was never set reads as false, so this fails if the button carries the mark
    // of the other side only.
    EXPECT_TRUE(ui.entrustBtn->property(k.bs == 1 ? "sell" : "buy").toBool());
    // isHidden() reads the widget's own state and so works on a form that was never shown, where
    // isVisible() would be false for every child.
    EXPECT_EQ(!ui.shortSellLbl->isHidden(), k.row14 != nullptr) << k.bs << k.creditType;
    if (k.row14) {
      EXPECT_EQ(ui.shortSellLbl->text(), k.row14);
      EXPECT_EQ(ui.shortSellLbl->toolTip(), k.row14);
      EXPECT_EQ(ui.shortSellShowLbl->text(), "-");
    }
  }
  CEntrustView view(&trade, R"({"custid":"c1"})", 0, 1, false);
  const Ui_CEntrustView& ui = view.form();
  EXPECT_EQ(view.width(), 245);
  EXPECT_EQ(view.windowTitle(), "CWtModule");
  EXPECT_EQ(view.focusIndex(), 0) << "level 0 at start puts the focus on the code";
  EXPECT_EQ(ui.stockCodeLedt->property("InputType").toInt(), 3);
  EXPECT_EQ(ui.entrustPriceDsbx->property("InputType").toInt(), 2);
  EXPECT_EQ(ui.entrustVolumeDsbx->property("InputType").toInt(), 1);
  EXPECT_EQ(ui.upLimitLedt->property("InputType").toInt(), 1);
  EXPECT_EQ(ui.decreaseOrDownLimitLedt->property("InputType").toInt(), 1);
  EXPECT_TRUE(ui.uppriceLbl->isHidden());
  EXPECT_TRUE(ui.secuidCombx->isHidden());
  EXPECT_TRUE(ui.cutStrategyCombx->isHidden()) << "single form";
  EXPECT_FALSE(ui.entrustTypeCombx->isHidden());
  EXPECT_EQ(ui.entrustTypeCombx->count(), 1);
  EXPECT_EQ(ui.entrustTypeCombx->itemText(0), "限价委托");
  EXPECT_EQ(ui.stockNameShowLbl->text(), "");
  EXPECT_EQ(ui.entrustCostShowLbl->text(), "-");
  EXPECT_TRUE(view.messageTip()->isHidden());
  // The limits before any stock is known; a loaded stock can replace the minimum, as a STAR stock
  // does with 200.
  EXPECT_EQ(view.minQty(), 100);
  EXPECT_EQ(view.maxQty(), 1000000);
  EXPECT_EQ(sent(nullptr), 0);

  // The last argument makes a batch form: the choice of price type gives way to the split strategy
  // and its first parameter.
  CEntrustView batch(&trade, R"({"custid":"c1"})", 1, 0, true);
  EXPECT_TRUE(batch.form().entrustTypeCombx->isHidden());
  EXPECT_FALSE(batch.form().cutStrategyCombx->isHidden());
  EXPECT_FALSE(batch.form().upLimitLedt->isHidden());
  EXPECT_TRUE(batch.getEntrustModel()->isBatch());
}

TEST_F(EntrustForm, TitlesOfTheKinds) {
  // The given title reaches title() and the message box unchanged, but the window of an ordinary
  // form says "信用" where the title says "普通". A margin form keeps its title in the window too.
  CEntrustView ordinary(&trade, "{}", 1, 0, false);
  ordinary.setTitle("普通卖出");
  EXPECT_EQ(ordinary.windowTitle(), "信用卖出");
  EXPECT_EQ(ordinary.title(), "普通卖出");
  EXPECT_EQ(ordinary.getEntrustModel()->messageBox()->form().label->text(), "普通卖出");
  CEntrustView margin(&trade, "{}", 0, 1, false);
  margin.setTitle("融资买入");
  EXPECT_EQ(margin.windowTitle(), "融资买入");
}

TEST_F(EntrustForm, FiveCharactersClearAndTheSixthAsksOnceAndMovesOn) {
  auto view = form();
  const Ui_CEntrustView& ui = view->form();
  load(*view, stockRow());
  ASSERT_EQ(ui.stockNameShowLbl->text(), "浦发银行");
  // From here on requests for stock information stay unanswered, so the checks see what typing
  // alone does to the form, without an answer filling it in between.
  trade.setDelivery("420421", ScriptedTrade::Delivery::Held);
  ui.stockCodeLedt->clear();
  ui.stockCodeLedt->setFocus();
  QTest::keyClicks(ui.stockCodeLedt, "60000");
  // The one request counted here is the one from load() above.
  EXPECT_EQ(sent("420421"), 1) << "no request for five characters";
  EXPECT_EQ(ui.stockNameShowLbl->text(), "") << "level 4 cleared the display";
  EXPECT_EQ(ui.availableVolumeShowLbl->text(), "-");
  EXPECT_TRUE(ui.stockCodeLedt->hasFocus()) << "level 4 leaves the focus";
  QTest::keyClick(ui.stockCodeLedt, '0');
  EXPECT_EQ(sent("420421"), 2);
  EXPECT_EQ(trade.sent().last().param("stkcode"), "600000");
  // The answer is still held, so the focus moves on with the sixth character and does not wait for
  // the stock.
  EXPECT_TRUE(ui.entrustPriceDsbx->hasFocus());
  EXPECT_EQ(view->focusIndex(), 1);

  // With the price field disabled the quantity takes the focus.
  ui.stockCodeLedt->clear();
  ui.entrustPriceDsbx->setEnabled(false);
  ui.stockCodeLedt->setFocus();
  QTest::keyClicks(ui.stockCodeLedt, "600036");
  EXPECT_EQ(sent("420421"), 3);
  EXPECT_TRUE(ui.entrustVolumeDsbx->hasFocus());
  EXPECT_EQ(view->focusIndex(), 2);
  trade.releaseHeld();
}

TEST_F(EntrustForm, StockInformationFillsTheForm) {
  auto view = form();
  const Ui_CEntrustView& ui = view->form();
  // The signals come while the answer is handled, so the spies and the lambda have to be connected
  // before load().
  QSignalSpy subscribe(view.get(), &CEntrustView::needSubscribe);
  QList<QMap<QString, QString>> market;
  QObject::connect(view.get(), &CEntrustView::marketDataUpdate, [&](const QMap<QString, QString>& m) { market << m; });
  QSignalSpy changed(view.get(), &CEntrustView::stockChanged);
  trade.answer("420410", ScriptedTrade::rows({QJsonObject{{"maxstkqty", "5000"}}}));
  // The argument replaces single fields of the default row; the flag set here is what shows as
  // "[R]".
  load(*view, stockRow({{"stkrzrqflag", "1"}}));
  EXPECT_EQ(ui.stockNameShowLbl->text(), "浦发银行");
  EXPECT_EQ(ui.stockFlagLbl->text(), "[R]");
  EXPECT_EQ(ui.upperPriceShowLbl->text(), "11.00");
  EXPECT_EQ(ui.lowerPriceShowLbl->text(), "9.00");
  EXPECT_EQ(ui.entrustPriceDsbx->decimals(), 2);
  EXPECT_DOUBLE_EQ(ui.entrustPriceDsbx->singleStep(), 0.01);
  EXPECT_FALSE(ui.secuidCombx->isHidden()) << "two Shanghai accounts";
  EXPECT_EQ(ui.secuidCombx->count(), 2);
  // An assertion, because the next lines index into the first emission.
  ASSERT_EQ(subscribe.count(), 1);
  EXPECT_EQ(subscribe[0][0].toString(), "600000");
  EXPECT_EQ(subscribe[0][1].toString(), "1");
  ASSERT_EQ(market.count(), 1);
  EXPECT_EQ(market[0].value("stock_code"), "600000");
  // Only the last emission is checked; how often the signal comes on the way to a full code is
  // left open.
  EXPECT_EQ(changed.last()[0].toString(), "600000");
  EXPECT_EQ(ui.entrustTypeCombx->count(), 3) << "the Shanghai main board's price types";
  EXPECT_TRUE(ui.entrustPriceDsbx->hasFocus());

  // A fund with a 20 % limit: bold limits (shown as a balloon once).
  load(*view, stockRow({{"stkcode", "510050"}, {"stktype", "E"}, {"maxriserate", "20"}}), "510050");
  // The limit is still 11, now with three decimals, although the rate is 20: the rate changes how
  // the limits are shown, not their amount.
  EXPECT_EQ(ui.upperPriceShowLbl->text(), "11.000") << "a fund has three decimals";
  EXPECT_EQ(ui.entrustPriceDsbx->decimals(), 3);
  EXPECT_DOUBLE_EQ(ui.entrustPriceDsbx->singleStep(), 0.001);
  // 75 is QFont::Bold and 50, checked after the reset, is QFont::Normal.
  EXPECT_EQ(ui.upperPriceShowLbl->font().weight(), 75);
  // findChildren() also finds balloons left from earlier, so the count covers both loads of this
  // test.
  EXPECT_EQ(view->findChildren<CTooltip*>().size(), 1);
  ui.stockCodeLedt->clear();
  EXPECT_EQ(ui.upperPriceShowLbl->font().weight(), 50) << "the reset takes the bold away";
}

TEST_F(EntrustForm, TheSameCodeAgainOnlyAsksTheMaximum) {
  auto view = form();
  const Ui_CEntrustView& ui = view->form();
  trade.answer("420410", ScriptedTrade::rows({QJsonObject{{"maxstkqty", "5000"}}}));
  load(*view, stockRow());
  // Created after load(), so the subscription of the first answer is not counted and 0 below means
  // that the repeated answer made none.
  QSignalSpy subscribe(view.get(), &CEntrustView::needSubscribe);
  ui.entrustPriceDsbx->setValue(10.5);
  const int maxima = sent("420410");
  ASSERT_GE(maxima, 1) << "a price asks the maximum";
  // Narrow the list as a user's pick would not: a refill would show it.
  ui.entrustTypeCombx->addItem("marker");
  // waitForAnswers() takes a running total, so the count is read before the request and one is
  // added.
  const int before = trade.answered();
  trade.answer("420421", ScriptedTrade::rows({stockRow()}));
  // The model is asked directly, because a line edit set to the text it already has emits no
  // textChanged() and would start nothing.
  view->getEntrustModel()->sendQueryStockInfoReq("600000");
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  ASSERT_TRUE(waitUntil([&] { return sent("420410") > maxima; })) << "only the maximum again";
  EXPECT_EQ(ui.entrustTypeCombx->itemText(ui.entrustTypeCombx->count() - 1), "marker") << "the list is kept";
  EXPECT_EQ(subscribe.count(), 0) << "not a new code";

  // Level 3 leaves code, price and quantity in their fields but makes the form forget which stock
  // it has loaded. The next answer for 600000 therefore subscribes and refills the list: three
  // price types and the marker make four entries before, three after.
  view->clearInput(3);
  const int again = trade.answered();
  view->getEntrustModel()->sendQueryStockInfoReq("600000");
  ASSERT_TRUE(trade.waitForAnswers(again + 1));
  // The answer reaches the form through the event loop after the gateway sent it.
  EXPECT_TRUE(waitUntil([&] { return subscribe.count() == 1; })) << "a new code subscribes";
  EXPECT_EQ(ui.entrustTypeCombx->count(), 3) << "after level 3 the same answer counts as new";
  EXPECT_EQ(subscribe.count(), 1);
}

TEST_F(EntrustForm, TheAccountRowFollowsTheAccounts) {
  // The accounts are joined with ":", and an empty one keeps its place: "A", "", "B" becomes
  // "A::B" and gives three items. With a single account there is nothing to choose, so the box and
  // its label stay hidden.
  struct Case {
    QStringList accounts;
    int items;
  } const cases[] = {{{"A"}, 1}, {{"A", "B"}, 2}, {{"A", "", "B"}, 3}};
  for (const Case& c : cases) {
    // A trader for each case, so the accounts of one case do not add to those of the next. It is
    // declared before the view, which holds a pointer to it, and so outlives it.
    ScriptedTrade fresh;
    auto* s = fresh.login("c1", "880001");
    for (const QString& a : c.accounts) s->SetCreditGdInfo("1", a.toUtf8().constData());
    CEntrustView view(&fresh, R"({"custid":"c1"})", 0, 1, false);
    fresh.answer("420421", ScriptedTrade::rows({stockRow()}));
    view.form().stockCodeLedt->setText("600000");
    ASSERT_TRUE(fresh.waitForAnswers(1));
    EXPECT_EQ(view.getEntrustModel()->getStockInfo().value("secuids"), c.accounts.join(':'));
    EXPECT_EQ(view.form().secuidCombx->count(), c.items);
    EXPECT_EQ(view.form().secuidCombx->isHidden(), c.items < 2);
    EXPECT_EQ(view.form().secuidLbl->isHidden(), c.items < 2);
  }
}

TEST_F(EntrustForm, ResetLevels) {
  auto view = form();
  const Ui_CEntrustView& ui = view->form();
  // Requests for the maximum get no answer, so no late one can write into the form between a reset
  // and its checks.
  trade.setDelivery("420410", ScriptedTrade::Delivery::Never);
  load(*view, stockRow());
  // The flags say what still has content after the reset. Levels 1 to 3 each keep one field more,
  // from the code to the price to the quantity, and level 0 keeps none. The code flag of level 4
  // is not read, since that level is checked against the text from before the call.
  struct Level {
    int level;
    bool code, price, quantity, name;
  } const levels[] = {{0, false, false, false, false}, {1, true, false, false, true},
                      {2, true, true, false, true},    {3, true, true, true, true},
                      {4, false, false, false, false}};
  for (const Level& l : levels) {
    // Level 0 empties the code, so the stock is loaded again for the round after it. The later
    // levels keep the code and need no new load.
    if (ui.stockCodeLedt->text().isEmpty()) load(*view, stockRow());
    // Price and quantity are set in each round, because the level before may have cleared them; a
    // field that was empty already would prove nothing.
    ui.entrustPriceDsbx->setValue(10.2);
    ui.entrustVolumeDsbx->setValue(300);
    // The account box is not a target of a reset, so a focus found elsewhere afterwards was moved
    // by clearInput().
    ui.secuidCombx->setFocus();
    // Level 4 runs on the code field's own change; here it is called directly.
    const QString code = ui.stockCodeLedt->text();
    view->clearInput(l.level);
    if (l.level == 4) {
      EXPECT_TRUE(ui.secuidCombx->hasFocus()) << "level 4 leaves the focus";
      EXPECT_EQ(ui.stockCodeLedt->text(), code) << "level 4 keeps the field the user is typing in";
    } else {
      EXPECT_EQ(!ui.stockCodeLedt->text().isEmpty(), l.code) << l.level;
    }
    // The text is compared and not value(), since a spin box returns a number even when its text
    // is empty.
    EXPECT_EQ(!ui.entrustPriceDsbx->text().isEmpty(), l.price) << l.level;
    EXPECT_EQ(!ui.entrustVolumeDsbx->text().isEmpty(), l.quantity) << l.level;
    EXPECT_EQ(!ui.stockNameShowLbl->text().isEmpty(), l.name) << l.level;
    if (l.level == 0) {
      EXPECT_TRUE(ui.stockCodeLedt->hasFocus());
      EXPECT_EQ(ui.entrustTypeCombx->count(), 1);
      EXPECT_EQ(ui.secuidCombx->count(), 0);
      EXPECT_EQ(ui.upperPriceShowLbl->text(), "-");
    }
    if (l.level == 1) {
      EXPECT_TRUE(ui.entrustPriceDsbx->hasFocus());
    }
    if (l.level == 2) {
      EXPECT_TRUE(ui.entrustVolumeDsbx->hasFocus());
    }
  }
}

TEST_F(EntrustForm, KeysMoveTheFocusAndStep) {
  auto view = form(0, 1, false);
  auto batch = std::make_unique<CEntrustView>(&trade, R"({"custid":"c1"})", 0, 1, true);
  const Ui_CEntrustView& ui = view->form();
  trade.setDelivery("420410", ScriptedTrade::Delivery::Never);
  load(*view, stockRow());
  ui.entrustPriceDsbx->setValue(10.00);
  // Up and Down move between the fields here and do not step the number, as they would in a plain
  // Qt spin box. Code and reset label are joined into a ring: Up from the code ends on the label,
  // and Tab from the label ends on the code.
  struct Step {
    const char* what;
    QWidget* from;
    int key;
    QWidget* to;
  } const steps[] = {
      {"price Down", ui.entrustPriceDsbx, Qt::Key_Down, ui.entrustVolumeDsbx},
      {"quantity Up", ui.entrustVolumeDsbx, Qt::Key_Up, ui.entrustPriceDsbx},
      {"price Up", ui.entrustPriceDsbx, Qt::Key_Up, ui.stockCodeLedt},
      {"code Down", ui.stockCodeLedt, Qt::Key_Down, ui.entrustPriceDsbx},
      {"price Return", ui.entrustPriceDsbx, Qt::Key_Return, ui.entrustVolumeDsbx},
      {"quantity Tab", ui.entrustVolumeDsbx, Qt::Key_Tab, ui.entrustBtn},
      {"button Down", ui.entrustBtn, Qt::Key_Down, ui.resetInputLbl},
      {"reset Up", ui.resetInputLbl, Qt::Key_Up, ui.entrustBtn},
      {"button Up", ui.entrustBtn, Qt::Key_Up, ui.entrustVolumeDsbx},
      {"code Up", ui.stockCodeLedt, Qt::Key_Up, ui.resetInputLbl},
      {"reset Tab", ui.resetInputLbl, Qt::Key_Tab, ui.stockCodeLedt},
  };
  // Each step sets its own starting focus, so the entries do not depend on the one before.
  for (const Step& s : steps) {
    s.from->setFocus();
    QTest::keyClick(s.from, Qt::Key(s.key));
    EXPECT_TRUE(s.to->hasFocus()) << s.what << " ends on " << QApplication::focusWidget()->objectName().toStdString();
  }
  // "-" and "=" step price and quantity.
  ui.entrustPriceDsbx->setFocus();
  // The price is still 10.00 after all the moves above, so "=" gives 10.01, "-" goes back to 10.00
  // and PageDown ends at 9.99. PageDown is thus a single step, where a plain Qt spin box would
  // take ten and end at 9.90.
  QTest::keyClick(ui.entrustPriceDsbx, '=');
  EXPECT_DOUBLE_EQ(ui.entrustPriceDsbx->value(), 10.01);
  QTest::keyClick(ui.entrustPriceDsbx, '-');
  QTest::keyClick(ui.entrustPriceDsbx, Qt::Key_PageDown);
  EXPECT_DOUBLE_EQ(ui.entrustPriceDsbx->value(), 9.99);
  ui.entrustVolumeDsbx->setValue(500);
  ui.entrustVolumeDsbx->setFocus();
  // The quantity moves by the trading unit of the loaded stock: 500 and 100 make 600, and "-"
  // returns to 500.
  QTest::keyClick(ui.entrustVolumeDsbx, '=');
  EXPECT_EQ(ui.entrustVolumeDsbx->value(), 600);
  QTest::keyClick(ui.entrustVolumeDsbx, '-');
  EXPECT_EQ(ui.entrustVolumeDsbx->value(), 500);

  // Return in the code field asks again and moves on.
  const int asked = sent("420421");
  ui.stockCodeLedt->setFocus();
  QTest::keyClick(ui.stockCodeLedt, Qt::Key_Return);
  // The text of the field has not changed, so the extra request comes from the Return key alone.
  EXPECT_EQ(sent("420421"), asked + 1);
  EXPECT_TRUE(ui.entrustPriceDsbx->hasFocus());

  // A press on "重填" clears everything.
  QTest::mouseClick(ui.resetInputLbl, Qt::LeftButton);
  EXPECT_TRUE(ui.stockCodeLedt->text().isEmpty());
  EXPECT_TRUE(ui.stockCodeLedt->hasFocus());

  // Batch: the quantity goes on to "单笔数".
  batch->show();
  // A widget has the focus only while its window is the active one, so the batch form has to be
  // shown and activated before its keys can be tested.
  QApplication::setActiveWindow(batch.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(batch.get(), orvex::testing::kEventMs));
  batch->form().entrustVolumeDsbx->setFocus();
  QTest::keyClick(batch->form().entrustVolumeDsbx, Qt::Key_Tab);
  EXPECT_TRUE(batch->form().upLimitLedt->hasFocus());
  EXPECT_EQ(batch->focusIndex(), 3);
  QTest::keyClick(batch->form().upLimitLedt, Qt::Key_Return);
  EXPECT_TRUE(batch->form().entrustBtn->hasFocus()) << "strategy 0 hides the second parameter";
  // The way back mirrors the way down: Up from the button ends on the split parameter here, while
  // in the single form above it ends on the quantity.
  QTest::keyClick(batch->form().entrustBtn, Qt::Key_Up);
  EXPECT_TRUE(batch->form().upLimitLedt->hasFocus());
}

TEST_F(EntrustForm, AFailedCodeShowsTheHintStripUnderTheCode) {
  auto view = form();
  // The gateway's text has its code in brackets and the reason in braces; the strip is expected to
  // show the reason only.
  trade.answer("420421", ScriptedTrade::error(-1, "[-120]{证券代码不存在}"));
  view->form().stockCodeLedt->setText("999999");
  ASSERT_TRUE(trade.waitForAnswers(1));
  CMessageToolTip* tip = view->messageTip();
  EXPECT_TRUE(tip->isVisible());
  EXPECT_EQ(tip->messageLabel()->text(), "证券代码不存在");
  const XLineEdit* code = view->form().stockCodeLedt;
  // The strip's position is relative to the form, so the lower left corner of the code field is
  // mapped into the form's coordinates, one pixel below the field.
  EXPECT_EQ(tip->pos(), code->mapTo(view.get(), QPoint(0, code->height() + 1)));
  // Typing again hides it.
  view->form().stockCodeLedt->setText("99999");
  // No wait is needed: five characters start a reset and no request, and the strip goes away
  // within the text change itself.
  EXPECT_FALSE(tip->isVisible());
}

// The language is read once per process: the English form runs in a child
// of its own (re-run, so no earlier test has read the language).
TEST(EntrustLanguage, EnglishHidesTheNumeralRow) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Returns 1 if both labels of the row are shown and 0 otherwise. It is meant to run in the child
  // process, since the language can be set only before the first form there reads it.
  auto shown = [](const char* language) {
    const QString file = orvex::platform::applicationHomePath() + "/config/system_settings.ini";
    QDir().mkpath(QFileInfo(file).path());
    // The temporary QSettings is destroyed at the end of this statement and writes its file then,
    // so the language is on disk before the form is built.
    QSettings(file, QSettings::IniFormat).setValue("UI/language", language);
    CEntrustView view(nullptr, "{}", 0, 1, false);
    // The form has read the language in its constructor, so the file can go before the labels are
    // checked.
    QFile::remove(file);
    const bool row = !view.form().entrustVolumeShowLbl->isHidden() && !view.form().entrustVolumeNotifyLbl->isHidden();
    return row ? 1 : 0;
  };
  // The result has to leave the child as an exit code: 0 if the row is as expected, 1 if not,
  // which ExitedWithCode(0) rejects. _Exit() ends the child at once, without destructors or exit
  // handlers, so the test does not run on in it.
  EXPECT_EXIT(std::_Exit(shown("en_US") == 0 ? 0 : 1), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(std::_Exit(shown("zh_CN") == 1 ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// Adds a second bus endpoint that plays the other senders of a group. The bus delivers with a
// delay, so the tests wait for a message they expect and let a fixed time pass where they expect
// none.
class EntrustBus : public EntrustForm {
 protected:
  // A panel form of group "G1", topic "link1", screen "screen7".
  std::unique_ptr<CEntrustView> panel(int viewType) {
    // The view type decides where the form reports a new stock: type 1 to its group and topic,
    // type 0 to its screen. All the names are set before a stock is loaded, so the first message
    // already has its destination.
    auto view = form();
    view->setViewType(viewType);
    view->setScreenGroup("screen7");
    view->setMessageGroup("G1");
    view->setGroupTopic("link1");
    return view;
  }
  LocalCommunication::EndPoint sender;
  // Members are initialised in the order of their declaration, so sender exists when connect() is
  // called. The result is kept because an initialiser cannot assert; the tests do so first.
  bool connected = sender.connect(orvex::platform::applicationDirPath());
};

// Text that is no JSON gives an empty object. Comparing objects, not text, makes the checks
// independent of key order and spacing.
QJsonObject parse(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }

TEST_F(EntrustBus, APanelFormTellsItsGroupAndTakesOthersCodes) {
  ASSERT_TRUE(connected);
  BusObserver observer(orvex::platform::applicationDirPath());
  // The observer listens to both possible destinations, so a message sent to the wrong one is
  // counted too.
  observer.endpoint().subscribe("G1", "link1");
  observer.endpoint().subscribe("screen7", "Orvex");
  auto view = panel(1);
  trade.setDelivery("420410", ScriptedTrade::Delivery::Never);
  load(*view, stockRow());
  ASSERT_TRUE(observer.waitForCount(1));
  // A message that must not come cannot be waited for, so a second one is given 100 ms to show up
  // before the count is checked.
  orvex::testing::settle(100);
  ASSERT_EQ(observer.count(), 1) << "no NowStock from a panel form";
  const auto message = observer.messages().first();
  EXPECT_EQ(message.group, "G1");
  EXPECT_EQ(message.topic, "link1");
  EXPECT_EQ(parse(message.msg),
            (QJsonObject{{"cmd", "StockChanged"},
                         {"stock", QJsonObject{{"code", "600000"}, {"setcode", 1}, {"sender", view->sender()}}}}));

  const int asked = sent("420421");
  // Sends a stock to the form's own group and topic, then lets the event loop run so that the form
  // has handled it, or ignored it, before the next check.
  auto tell = [&](const QJsonObject& stock) {
    sender.sendMessage("G1", "link1",
                       QJsonDocument(QJsonObject{{"cmd", "StockChanged"}, {"stock", stock}}).toJson());
    orvex::testing::settle(150);
  };
  // The form hears its own group, so a message with its own sender id has to be ignored, or it
  // would react to what it reported itself.
  tell({{"code", "600036"}, {"setcode", 1}, {"sender", view->sender()}});
  EXPECT_EQ(view->form().stockCodeLedt->text(), "600000") << "its own message";
  // The code alone is not enough: with setcode 1 "000001" is an index and is ignored, with setcode
  // 0 further down it is a stock and is taken.
  tell({{"code", "000001"}, {"setcode", 1}, {"sender", "other"}});
  EXPECT_EQ(view->form().stockCodeLedt->text(), "600000") << "a Shanghai index";
  sender.sendMessage("G1", "other", R"({"cmd":"StockChanged","stock":{"code":"600519","setcode":1}})");
  sender.sendMessage("G1", "link1", R"({"cmd":"NowStock","code":"600519"})");
  sender.sendMessage("G1", "link1", "not json");
  orvex::testing::settle(150);
  EXPECT_EQ(view->form().stockCodeLedt->text(), "600000") << "another topic, command or text";
  // The ignored messages must not ask for a stock either, which the text of the field alone would
  // not show.
  EXPECT_EQ(sent("420421"), asked);
  tell({{"code", "000001"}, {"setcode", 0}, {"sender", "other"}});
  EXPECT_EQ(view->form().stockCodeLedt->text(), "000001");
  tell({{"code", "600519"}, {"setcode", 1}, {"sender", "other"}});
  EXPECT_EQ(view->form().stockCodeLedt->text(), "600519");
  // One request for each code that was taken, 000001 and 600519, and none for the others.
  EXPECT_EQ(sent("420421"), asked + 2);
  EXPECT_EQ(sent("420411"), 0) << "no bus message makes an order";
}

TEST_F(EntrustBus, AFormInAnOrderPageTellsTheScreenUnlessLinkedOff) {
  ASSERT_TRUE(connected);
  BusObserver observer(orvex::platform::applicationDirPath());
  observer.endpoint().subscribe("G1", "link1");
  observer.endpoint().subscribe("screen7", "Orvex");
  auto view = panel(0);
  trade.setDelivery("420410", ScriptedTrade::Delivery::Never);
  // The trader and the bus number the markets differently: market "2" of this row is reported as
  // setcode 0, while "1" in the test above stays 1.
  load(*view, stockRow({{"market", "2"}, {"stkcode", "000001"}, {"submkttype", "0002"}}), "000001");
  ASSERT_TRUE(observer.waitForCount(1));
  const auto message = observer.messages().first();
  EXPECT_EQ(message.group, "screen7");
  EXPECT_EQ(message.topic, "Orvex");
  EXPECT_EQ(parse(message.msg), (QJsonObject{{"cmd", "NowStock"}, {"code", "000001"}, {"setcode", 0}}));
  // It does not take a group's codes.
  sender.sendMessage("G1", "link1", R"({"cmd":"StockChanged","stock":{"code":"600519","setcode":1}})");
  orvex::testing::settle(150);
  EXPECT_EQ(view->form().stockCodeLedt->text(), "000001");

  observer.clear();
  config().isWtLinkHq = 1;
  // Makes the form take the same code as a new stock. Without it the repeated answer would report
  // nothing anyway, and the check below would pass whatever isWtLinkHq is.
  view->clearInput(3);
  const int before = trade.answered();
  view->getEntrustModel()->sendQueryStockInfoReq("000001");
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  orvex::testing::settle(150);
  EXPECT_EQ(observer.count(), 0) << "isWtLinkHq 1";
}

}  // namespace
