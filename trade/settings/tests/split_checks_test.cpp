// The order-split pages: strategies, focus-out checks, the validity map
// blocking 确定, the tip and the protective-price lists.
#include <QGraphicsOpacityEffect>
#include <QMessageBox>
#include <QPropertyAnimation>
#include <QTest>

#include "common/dialogs/trade_config.h"
#include "common/dialogs/wr_config_file.h"
#include "trade/settings/tests/deal_setup_fixture.h"
#include "trade/settings/tip_label.h"

namespace dealsetup_test {
namespace {

// Exercises the order-split fields of the stock and STAR blocks. A test enters a value with
// leave() and reads the verdict from the field's colour, from the checkMap entry under the field's
// object name and from the tip. One refused entry is enough to stop WriteAllParm, and a correction
// in one field can change the verdict on another, so the order of the leave() calls matters.
// Stored values are set in the record before open(), which fills the form from it.
constexpr char kBlocked[] = "存在不合理的修改参数\n请把红色标记的值修改为绿色标记后再次点击确定！";

// Compares the whole style sheet, so the text must match exactly; a field not yet checked is
// neither red nor green.
bool red(const QLineEdit* e) { return e->styleSheet() == "color:red"; }
bool green(const QLineEdit* e) { return e->styleSheet() == "color:green"; }

class SplitChecks : public DealSetupTest {
 protected:
  // 确定 while a value is refused: the message, nothing written.
  void expectBlocked() {
    // Has to come before the save, which opens the message box.
    answerMessageBox();
    widget->WriteAllParm();
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last(), QString("提示|") + kBlocked);
    EXPECT_FALSE(configWritten());
    // Counts from the start of the test, so this helper fits only before the first successful
    // save.
    EXPECT_EQ(trade.saves, 0);
  }
};

TEST_F(SplitChecks, BaseQuantityBelowOneHundredIsRefusedInBothBlocks) {
  CDealSetupWidget& w = open();
  for (QLineEdit* base : {w.form().lineEdit_trade_baseCount, w.form().lineEdit_trade_kc_baseCount}) {
    // The validity map is keyed by object name, so renaming a field in the form changes its entry
    // too.
    const QString entry = base->objectName();
    leave(base, "99");
    EXPECT_TRUE(red(base));
    // With true as the default, a missing entry fails here as well.
    EXPECT_FALSE(w.checkMap().value(entry, true));
    EXPECT_EQ(w.tipLabel()->text(), "不能小于100股");
    EXPECT_TRUE(w.tipLabel()->isVisibleTo(&w));
    expectBlocked();
    // 100 is the smallest accepted value. Correcting the first block before the second is tried
    // makes the second refusal the one that blocks.
    leave(base, "100");
    EXPECT_TRUE(green(base));
    EXPECT_TRUE(w.checkMap().value(entry));
  }
  w.WriteAllParm();
  // Exactly one, as the blocked attempts in the loop must not have counted.
  EXPECT_EQ(trade.saves, 1);
  EXPECT_EQ(written("DealSetup/iBaseCounts").toInt(), 100);
  EXPECT_EQ(written("DealSetup/iKcBaseCounts").toInt(), 100);
}

TEST_F(SplitChecks, UpperAndLowerLimitsMarkEachOther) {
  CDealSetupWidget& w = open();
  QLineEdit* high = w.form().lineEdit_trade_high;
  QLineEdit* low = w.form().lineEdit_trade_low;
  leave(high, "500");
  EXPECT_TRUE(green(high));
  // 600 is above the upper limit of 500, so the field just left is the one marked.
  leave(low, "600");
  EXPECT_TRUE(red(low));
  EXPECT_EQ(w.tipLabel()->text(), "不能大于上限");
  // Leaving the upper field checks the lower one again: 600 fits under 800, so its colour and its
  // map entry both turn without a visit to that field.
  leave(high, "800");
  EXPECT_TRUE(green(high));
  EXPECT_TRUE(green(low)) << "the lower limit passes against the corrected upper";
  EXPECT_TRUE(w.checkMap().value("lineEdit_trade_low"));

  // 50 is under the upper limit but below 100, so a different rule refuses it, and raising the
  // upper limit cannot cure that.
  leave(low, "50");
  EXPECT_TRUE(red(low));
  EXPECT_EQ(w.tipLabel()->text(), "不能小于100股");
  leave(high, "900");
  EXPECT_TRUE(red(low)) << "50 still fails its own rule";
  expectBlocked();
}

TEST_F(SplitChecks, UpperBelowAHiddenLowerIsRefusedAndShowsBothPairs) {
  // Strategy 0 shows neither the lower limit nor the decrement, yet both stored values still take
  // part in the check.
  trade.GetConfig()->iSplitStrategy = 0;
  trade.GetConfig()->iLimitLow = 600;
  trade.GetConfig()->iLimitDesc = 200;
  CDealSetupWidget& w = open();
  const auto& f = w.form();
  // The casts give the list one element type, since line edits and labels are different classes.
  for (QWidget* hidden : {static_cast<QWidget*>(f.lineEdit_trade_low), static_cast<QWidget*>(f.label_trade_low),
                          static_cast<QWidget*>(f.lineEdit_trade_desc), static_cast<QWidget*>(f.label_trade_desc)})
    EXPECT_TRUE(hidden->isHidden());
  // 500 is below the hidden 600. The refusal brings the hidden fields into view, as the user could
  // not correct them otherwise.
  leave(f.lineEdit_trade_high, "500");
  EXPECT_TRUE(red(f.lineEdit_trade_high));
  EXPECT_EQ(w.tipLabel()->text(), "上限不能小于下限或递减数量");
  // This tip is wider than the usual 160, its text being longer.
  EXPECT_EQ(w.tipLabel()->width(), 200);
  for (QWidget* shown : {static_cast<QWidget*>(f.lineEdit_trade_low), static_cast<QWidget*>(f.label_trade_low),
                         static_cast<QWidget*>(f.lineEdit_trade_desc), static_cast<QWidget*>(f.label_trade_desc)})
    EXPECT_FALSE(shown->isHidden());
  // The upper limit is judged again after this: 500 is now above both 400 and 200.
  leave(f.lineEdit_trade_low, "400");
  EXPECT_TRUE(green(f.lineEdit_trade_high)) << "upper 500 is above the decrement 200";
}

TEST_F(SplitChecks, DecrementAboveTheUpperIsRefused) {
  CDealSetupWidget& w = open();
  QLineEdit* high = w.form().lineEdit_trade_kc_high;
  QLineEdit* desc = w.form().lineEdit_trade_kc_desc;
  leave(high, "300");
  // 400 against an upper limit of 300 marks the decrement, the field just left.
  leave(desc, "400");
  EXPECT_TRUE(red(desc));
  EXPECT_EQ(w.tipLabel()->text(), "不能大于上限");
  EXPECT_FALSE(w.checkMap().value("lineEdit_trade_kc_desc", true));
  // Lowering the upper limit to 250 leaves both fields red, as it is still below 400. A decrement
  // of 200 then clears the two together.
  leave(high, "250");
  EXPECT_TRUE(red(high)) << "upper below the decrement";
  leave(desc, "200");
  EXPECT_TRUE(green(desc));
  EXPECT_TRUE(green(high)) << "the upper passes once the decrement fits";
}

TEST_F(SplitChecks, StockStrategiesShowTheirFields) {
  CDealSetupWidget& w = open();
  const auto& f = w.form();
  const struct {
    int strategy;
    bool low, desc;
  } cases[] = {{1, true, false}, {2, false, true}, {0, false, false}};
  // Neighbouring cases differ, because setCurrentIndex signals only when the index changes.
  for (const auto& c : cases) {
    f.comboBox_trade_split->setCurrentIndex(c.strategy);
    // isHidden tells the field's own state, while isVisible would also depend on its parents being
    // shown.
    EXPECT_EQ(!f.lineEdit_trade_low->isHidden(), c.low) << c.strategy;
    EXPECT_EQ(!f.label_trade_low->isHidden(), c.low);
    EXPECT_EQ(!f.lineEdit_trade_desc->isHidden(), c.desc);
    EXPECT_EQ(!f.label_trade_desc->isHidden(), c.desc);
  }
}

TEST_F(SplitChecks, StarStrategiesFillOrShowFields) {
  // Starts at 3 so that choosing 1 in the first case is a real change of index.
  trade.GetConfig()->iKcSplitStrategy = 3;
  CDealSetupWidget& w = open();
  const auto& f = w.form();
  const struct {
    int strategy;
    const char* base;
    const char* high;
    bool low, desc;
  } cases[] = {{1, "10000", "50000", false, false}, {0, "10000", "100000", false, false},
               {2, "10000", "100000", false, false}, {4, "1", "2", false, true},
               {3, "1", "2", true, false}};
  for (const auto& c : cases) {
    // The markers 1 and 2 show whether a strategy writes the fields: 1, 0 and 2 replace them with
    // fixed amounts, 4 and 3 leave them alone. setText causes no focus-out, so these low values
    // are not checked.
    f.lineEdit_trade_kc_baseCount->setText("1");
    f.lineEdit_trade_kc_high->setText("2");
    f.comboBox_trade_kc_split->setCurrentIndex(c.strategy);
    EXPECT_EQ(f.lineEdit_trade_kc_baseCount->text(), c.base) << c.strategy;
    EXPECT_EQ(f.lineEdit_trade_kc_high->text(), c.high) << c.strategy;
    EXPECT_EQ(!f.lineEdit_trade_kc_low->isHidden(), c.low);
    EXPECT_EQ(!f.lineEdit_trade_kc_desc->isHidden(), c.desc);
  }
}

TEST_F(SplitChecks, FillingShowsTheStoredValuesAndSavesThemBack) {
  QelmTrade::MyConfig& c = *trade.GetConfig();
  c.iAutoFc = 1;
  // The quantities differ from one another, and so do the percentages below, so two swapped fields
  // would show up.
  c.iBaseCounts = 300;
  c.iSplitStrategy = 2;
  c.iLimitHigh = 5000;
  c.iLimitLow = 400;
  c.iLimitDesc = 700;
  c.iKcAutoFc = 0;
  c.iKcBaseCounts = 3000;
  c.iKcSplitStrategy = 1;
  c.iKcLimitHigh = 20000;
  c.iKcLimitLow = 500;
  c.iKcLimitDesc = 600;
  c.iKcBuyPrecent1 = 1;
  c.iKcBuyPrecent2 = 2;
  c.iKcBuyPrecent3 = 3;
  c.iKcSellPrecent1 = 4;
  c.iKcSellPrecent2 = 5;
  c.iKcSellPrecent3 = 6;
  c.iKcBuyProtected = 1;
  c.iKcSellProtected = 2;
  // A copy, because c refers to the record that the widget itself is given.
  const QelmTrade::MyConfig before = c;
  CDealSetupWidget& w = open();
  const auto& f = w.form();
  // Choosing STAR strategy 1 by hand fills in 10000 and 50000; filling from the record must not
  // let that replace the stored 3000 and 20000.
  EXPECT_EQ(f.lineEdit_trade_kc_baseCount->text(), "3000") << "the stored STAR base is shown";
  EXPECT_EQ(f.lineEdit_trade_kc_high->text(), "20000");
  EXPECT_TRUE(f.lineEdit_trade_baseCount->isEnabled());
  EXPECT_FALSE(f.lineEdit_trade_kc_baseCount->isEnabled());
  EXPECT_FALSE(f.comboBox_trade_kc_split->isEnabled());
  EXPECT_FALSE(f.lineEdit_trade_desc->isHidden());
  // The stored choice is an index from 0: buy index 1 of 1, 2, 3 is "2", and sell index 2 of 4, 5,
  // 6 is "6".
  EXPECT_EQ(f.comboBox_trade_kc_buyRise->currentText(), "2");
  EXPECT_EQ(f.comboBox_trade_kc_sellRise->currentText(), "6");
  w.WriteAllParm();
  QelmTrade::MyConfig back;
  ASSERT_TRUE(WRConfigFile().ReadConfigInitFile("wt_config.ini", folders->homeFile("wt"), &back));
  // Member pointers let one loop compare the fields; a field added to the record is covered only
  // once it is listed here.
  const int32_t QelmTrade::MyConfig::*fields[] = {
      &QelmTrade::MyConfig::iAutoFc,         &QelmTrade::MyConfig::iBaseCounts,
      &QelmTrade::MyConfig::iSplitStrategy,  &QelmTrade::MyConfig::iLimitHigh,
      &QelmTrade::MyConfig::iLimitLow,       &QelmTrade::MyConfig::iLimitDesc,
      &QelmTrade::MyConfig::iKcAutoFc,       &QelmTrade::MyConfig::iKcBaseCounts,
      &QelmTrade::MyConfig::iKcSplitStrategy, &QelmTrade::MyConfig::iKcLimitHigh,
      &QelmTrade::MyConfig::iKcLimitLow,     &QelmTrade::MyConfig::iKcLimitDesc,
      &QelmTrade::MyConfig::iKcBuyPrecent1,  &QelmTrade::MyConfig::iKcBuyPrecent2,
      &QelmTrade::MyConfig::iKcBuyPrecent3,  &QelmTrade::MyConfig::iKcSellPrecent1,
      &QelmTrade::MyConfig::iKcSellPrecent2, &QelmTrade::MyConfig::iKcSellPrecent3,
      &QelmTrade::MyConfig::iKcBuyProtected, &QelmTrade::MyConfig::iKcSellProtected};
  for (auto field : fields) EXPECT_EQ(back.*field, before.*field);
}

TEST_F(SplitChecks, UncheckingAutoSplitKeepsTheRefusalBlocking) {
  trade.GetConfig()->iAutoFc = 1;
  CDealSetupWidget& w = open();
  leave(w.form().lineEdit_trade_baseCount, "5");
  // The field is disabled but its false entry stays in the map, so the save is still refused.
  w.form().checkBox_trade_fc->setChecked(false);
  EXPECT_FALSE(w.form().lineEdit_trade_baseCount->isEnabled());
  expectBlocked();
}

TEST_F(SplitChecks, TipSitsBesideTheFieldAndASecondRefusalReplacesIt) {
  CDealSetupWidget& w = open();
  QLineEdit* base = w.form().lineEdit_trade_baseCount;
  leave(base, "1");
  CTipLabel* tip = w.tipLabel();
  const QRect g = base->geometry();
  // For a field at (100, 50) that is 80 wide and 24 high, the tip lies at (310, 112) and measures
  // 160 by 24.
  EXPECT_EQ(tip->geometry(), QRect(g.x() + g.width() + 130, g.y() + 62, 160, g.height()));
  // A QPointer, because the animation deletes itself once stopped and may be gone when it is
  // looked at again.
  QPointer<QPropertyAnimation> first = tip->animation();
  ASSERT_TRUE(first);
  leave(w.form().lineEdit_trade_high, "2");
  EXPECT_TRUE(tip->isVisibleTo(&w));
  QPropertyAnimation* fade = tip->animation();
  ASSERT_NE(fade, nullptr);
  EXPECT_NE(fade, first.data());
  EXPECT_TRUE(first.isNull() || first->state() == QAbstractAnimation::Stopped)
      << "the earlier fade stopped";
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(tip->graphicsEffect());
  ASSERT_NE(effect, nullptr);
  const struct {
    int ms;
    double opacity;
  } steps[] = {{0, 1.0}, {1500, 1.0}, {2000, 0.5}, {2400, 0.1}};
  for (const auto& s : steps) {
    // Moves the fade to a given moment without waiting. Full opacity lasts to 1500 ms, then drops
    // over the last 1000 ms, so 2000 ms gives 0.5.
    fade->setCurrentTime(s.ms);
    EXPECT_NEAR(effect->opacity(), s.opacity, 0.01) << s.ms;
  }
  // Reaching the end makes the animation finish, and that signal hides the label.
  fade->setCurrentTime(CTipLabel::kFadeMs);
  EXPECT_FALSE(tip->isVisibleTo(&w)) << "the label hides when the fade ends";
}

TEST_F(SplitChecks, ProtectivePriceListIsEditedAndKeptOnLeaving) {
  trade.GetConfig()->iKcBuyPrecent1 = 2;
  trade.GetConfig()->iKcBuyPrecent2 = 3;
  trade.GetConfig()->iKcBuyPrecent3 = 5;
  trade.GetConfig()->iKcBuyProtected = 1;
  CDealSetupWidget& w = open();
  QComboBox* list = w.form().comboBox_trade_kc_buyRise;
  QPushButton* edit = w.form().pushButton_kc_buyRise;
  edit->click();
  ASSERT_TRUE(list->isEditable());
  EXPECT_FALSE(edit->isEnabled());
  list->lineEdit()->selectAll();
  // The first digit replaces the selected text; 1 and 10 are taken and the last digit is refused.
  QTest::keyClicks(list->lineEdit(), "101");
  EXPECT_EQ(list->currentText(), "10") << "101 is above the top";
  list->lineEdit()->clear();
  QTest::keyClicks(list->lineEdit(), "7");
  // An editable combo box by default adds the typed text as a new item on Return, which would
  // break the fixed count of three.
  QTest::keyClick(list->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(list->count(), 3) << "Return adds no fourth percentage";
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  // Sent straight to the list, so the test needs no real change of focus. Leaving stores the text
  // in the current item, here index 1, turning 2, 3, 5 into 2, 7, 5.
  QCoreApplication::sendEvent(list, &out);
  EXPECT_FALSE(list->isEditable());
  EXPECT_TRUE(edit->isEnabled());
  EXPECT_EQ(list->count(), 3);
  EXPECT_EQ(list->itemText(1), "7");
  w.WriteAllParm();
  EXPECT_EQ(written("DealSetup/iKcBuyPrecent1").toInt(), 2);
  EXPECT_EQ(written("DealSetup/iKcBuyPrecent2").toInt(), 7);
  EXPECT_EQ(written("DealSetup/iKcBuyProtected").toInt(), 1);
}

TEST_F(SplitChecks, EmptiedProtectivePriceKeepsTheItem) {
  trade.GetConfig()->iKcSellPrecent1 = 4;
  CDealSetupWidget& w = open();
  QComboBox* list = w.form().comboBox_trade_kc_sellRise;
  w.form().pushButton_kc_sellRise->click();
  list->lineEdit()->clear();
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  // Leaving with an empty text must not overwrite the item, so 4 survives.
  QCoreApplication::sendEvent(list, &out);
  EXPECT_EQ(list->itemText(0), "4");
}

}  // namespace
}  // namespace dealsetup_test
