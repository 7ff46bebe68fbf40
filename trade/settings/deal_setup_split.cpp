// The order-split pages: strategies, the focus-out checks with their red
// and green marks and tip, and the editable protective-price lists.
#include <QEvent>
#include <QIntValidator>

#include "common/controls/trade_interface.h"
#include "common/dialogs/trade_config.h"
#include "trade/settings/bounded_validator.h"
#include "trade/settings/deal_setup_widget.h"
#include "trade/settings/form_builder.h"
#include "trade/settings/tip_label.h"

using formbuilder::T;
using QelmTrade::MyConfig;

namespace {

constexpr int kMinShares = 100;

int valueOf(const QLineEdit* edit) { return edit->text().toInt(); }  // 0 when not a number

void showPair(QWidget* field, QWidget* label, bool on) {
  field->setVisible(on);
  label->setVisible(on);
}

struct SplitFields {
  int32_t MyConfig::*autoFc;
  int32_t MyConfig::*base;
  int32_t MyConfig::*strategy;
  int32_t MyConfig::*high;
  int32_t MyConfig::*low;
  int32_t MyConfig::*desc;
};

constexpr SplitFields kStockFields{&MyConfig::iAutoFc, &MyConfig::iBaseCounts,
                                   &MyConfig::iSplitStrategy, &MyConfig::iLimitHigh,
                                   &MyConfig::iLimitLow, &MyConfig::iLimitDesc};
constexpr SplitFields kKcFields{&MyConfig::iKcAutoFc, &MyConfig::iKcBaseCounts,
                                &MyConfig::iKcSplitStrategy, &MyConfig::iKcLimitHigh,
                                &MyConfig::iKcLimitLow, &MyConfig::iKcLimitDesc};

}  // namespace

struct CDealSetupWidget::SplitBlock {
  QCheckBox* autoFc;
  QLineEdit* base;
  QComboBox* strategy;
  QLineEdit* high;
  QLineEdit* low;
  QLabel* lowLabel;
  QLineEdit* desc;
  QLabel* descLabel;
  const SplitFields* fields;
};

CDealSetupWidget::SplitBlock CDealSetupWidget::blockOf(bool kc) {
  if (kc)
    return {ui.checkBox_trade_kc_fc, ui.lineEdit_trade_kc_baseCount, ui.comboBox_trade_kc_split,
            ui.lineEdit_trade_kc_high, ui.lineEdit_trade_kc_low, ui.label_trade_kc_low,
            ui.lineEdit_trade_kc_desc, ui.label_trade_kc_desc, &kKcFields};
  return {ui.checkBox_trade_fc, ui.lineEdit_trade_baseCount, ui.comboBox_trade_split,
          ui.lineEdit_trade_high, ui.lineEdit_trade_low, ui.label_trade_low,
          ui.lineEdit_trade_desc, ui.label_trade_desc, &kStockFields};
}

void CDealSetupWidget::OnclickedChecked(bool on) {
  const SplitBlock b = blockOf(false);
  for (QWidget* w : {static_cast<QWidget*>(b.base), static_cast<QWidget*>(b.strategy),
                     static_cast<QWidget*>(b.high), static_cast<QWidget*>(b.low),
                     static_cast<QWidget*>(b.desc)})
    w->setEnabled(on);
}

void CDealSetupWidget::OnclickedKcChecked(bool on) {
  const SplitBlock b = blockOf(true);
  for (QWidget* w : {static_cast<QWidget*>(b.base), static_cast<QWidget*>(b.strategy),
                     static_cast<QWidget*>(b.high), static_cast<QWidget*>(b.low),
                     static_cast<QWidget*>(b.desc)})
    w->setEnabled(on);
}

void CDealSetupWidget::SelectFcSplit(int strategy) {
  const SplitBlock b = blockOf(false);
  if (strategy < 0 || strategy > 2) return;
  showPair(b.low, b.lowLabel, strategy == 1);
  showPair(b.desc, b.descLabel, strategy == 2);
}

void CDealSetupWidget::SelectFcKcSplit(int strategy) {
  const SplitBlock b = blockOf(true);
  if (strategy == 3 || strategy == 4) {
    showPair(b.low, b.lowLabel, strategy == 3);
    showPair(b.desc, b.descLabel, strategy == 4);
    return;
  }
  showPair(b.low, b.lowLabel, false);
  showPair(b.desc, b.descLabel, false);
  static const char* const kHigh[] = {"100000", "50000", "100000"};
  if (strategy >= 0 && strategy <= 2) {
    b.base->setText("10000");
    b.high->setText(kHigh[strategy]);
  }
}

// The STAR block's stored base quantity is shown: it is set again after
// the strategy, whose choice fills in its own default.
void CDealSetupWidget::ReadSplitParm() {
  const MyConfig& c = *m_trade->GetConfig();
  for (bool kc : {false, true}) {
    const SplitBlock b = blockOf(kc);
    const SplitFields& f = *b.fields;
    b.autoFc->setChecked(c.*f.autoFc == 1);
    kc ? OnclickedKcChecked(c.*f.autoFc == 1) : OnclickedChecked(c.*f.autoFc == 1);
    b.base->setText(QString::number(c.*f.base));
    b.strategy->setCurrentIndex(c.*f.strategy);
    if (c.*f.strategy == 0) kc ? SelectFcKcSplit(0) : SelectFcSplit(0);
    if (kc) b.base->setText(QString::number(c.*f.base));
    b.high->setText(QString::number(c.*f.high));
    b.low->setText(QString::number(c.*f.low));
    b.desc->setText(QString::number(c.*f.desc));
  }
  const int32_t buy[] = {c.iKcBuyPrecent1, c.iKcBuyPrecent2, c.iKcBuyPrecent3};
  const int32_t sell[] = {c.iKcSellPrecent1, c.iKcSellPrecent2, c.iKcSellPrecent3};
  for (int i = 0; i < 3; ++i) {
    ui.comboBox_trade_kc_buyRise->addItem(QString::number(buy[i]));
    ui.comboBox_trade_kc_sellRise->addItem(QString::number(sell[i]));
  }
  ui.comboBox_trade_kc_buyRise->setCurrentIndex(c.iKcBuyProtected);
  ui.comboBox_trade_kc_sellRise->setCurrentIndex(c.iKcSellProtected);
}

void CDealSetupWidget::WriteSplitParm() {
  MyConfig& c = *m_trade->GetConfig();
  for (bool kc : {false, true}) {
    const SplitBlock b = blockOf(kc);
    const SplitFields& f = *b.fields;
    c.*f.autoFc = b.autoFc->isChecked() ? 1 : 0;
    c.*f.base = valueOf(b.base);
    c.*f.strategy = b.strategy->currentIndex();
    c.*f.high = valueOf(b.high);
    c.*f.low = valueOf(b.low);
    c.*f.desc = valueOf(b.desc);
  }
  c.iKcBuyProtected = ui.comboBox_trade_kc_buyRise->currentIndex();
  c.iKcSellProtected = ui.comboBox_trade_kc_sellRise->currentIndex();
  int32_t* buy[] = {&c.iKcBuyPrecent1, &c.iKcBuyPrecent2, &c.iKcBuyPrecent3};
  int32_t* sell[] = {&c.iKcSellPrecent1, &c.iKcSellPrecent2, &c.iKcSellPrecent3};
  for (int i = 0; i < 3; ++i) {
    *buy[i] = ui.comboBox_trade_kc_buyRise->itemText(i).toInt();
    *sell[i] = ui.comboBox_trade_kc_sellRise->itemText(i).toInt();
  }
}

bool CDealSetupWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && !leaveRiseList(watched)) checkSplitField(watched);
  return QWidget::eventFilter(watched, event);
}

void CDealSetupWidget::markField(QLineEdit* field, bool ok) {
  field->setStyleSheet(ok ? "color:green" : "color:red");
  m_checkMap[field->objectName()] = ok;
}

// The focus-out checks, base, upper, lower, decrement of either block.
bool CDealSetupWidget::checkSplitField(QObject* watched) {
  for (bool kc : {false, true}) {
    const SplitBlock b = blockOf(kc);
    const int high = valueOf(b.high), low = valueOf(b.low), desc = valueOf(b.desc);
    QLineEdit* field = qobject_cast<QLineEdit*>(watched);
    if (!field) return false;
    QString refusal;
    int width = 160;
    if (field == b.base) {
      if (valueOf(b.base) < kMinShares) refusal = T("不能小于100股");
    } else if (field == b.high) {
      if (high < kMinShares) {
        refusal = T("不能小于100股");
      } else if (high < low || high < desc) {
        refusal = T("上限不能小于下限或递减数量");
        width = 200;
        showPair(b.low, b.lowLabel, true);
        showPair(b.desc, b.descLabel, true);
      }
    } else if (field == b.low) {
      if (low < kMinShares)
        refusal = T("不能小于100股");
      else if (high < low)
        refusal = T("不能大于上限");
    } else if (field == b.desc) {
      if (desc < kMinShares)
        refusal = T("不能小于100股");
      else if (high < desc)
        refusal = T("不能大于上限");
    } else {
      continue;
    }
    markField(field, refusal.isEmpty());
    if (!refusal.isEmpty())
      ShowInputErrorMsg(field, refusal, width);
    else if (field != b.base)
      CheckSplitIsOk(field->objectName());
    return true;
  }
  return false;
}

// A field's red mark is only replaced when it passes its own rules now.
void CDealSetupWidget::CheckSplitIsOk(const QString& name) {
  for (bool kc : {false, true}) {
    const SplitBlock b = blockOf(kc);
    const int high = valueOf(b.high), low = valueOf(b.low), desc = valueOf(b.desc);
    auto refused = [this](QLineEdit* e) {
      auto it = m_checkMap.constFind(e->objectName());
      return it != m_checkMap.cend() && !it.value();
    };
    if (name == b.high->objectName()) {
      for (QLineEdit* e : {b.low, b.desc})
        if (refused(e) && valueOf(e) >= kMinShares && valueOf(e) <= high) markField(e, true);
    } else if (name == b.low->objectName()) {
      if (refused(b.high) && high >= desc) markField(b.high, true);
    } else if (name == b.desc->objectName()) {
      if (refused(b.high) && high >= low) markField(b.high, true);
    }
  }
}

void CDealSetupWidget::ShowInputErrorMsg(QWidget* field, const QString& text, int width) {
  m_tipLabel->hide();
  m_tipLabel->SetMessageLabel(text);
  const QRect g = field->geometry();
  m_tipLabel->setGeometry(g.x() + g.width() + 130, g.y() + 62, width, g.height());
  m_tipLabel->show();
  m_tipLabel->raise();
  m_tipLabel->SetAutoHide();
}

void CDealSetupWidget::editRiseList(QComboBox* list, QPushButton* button, QString& text) {
  list->setEditable(true);
  list->setInsertPolicy(QComboBox::NoInsert);
  button->setEnabled(false);
  list->setFocus();
  text = list->currentText();
  list->setValidator(new CBoundedIntValidator(0, 100, list));
}

void CDealSetupWidget::ChangeComboboxKcBuyRise() {
  editRiseList(ui.comboBox_trade_kc_buyRise, ui.pushButton_kc_buyRise, m_kcBuyRiseText);
}

void CDealSetupWidget::ChangeComboboxKcSellRise() {
  editRiseList(ui.comboBox_trade_kc_sellRise, ui.pushButton_kc_sellRise, m_kcSellRiseText);
}

void CDealSetupWidget::ChangeComboboxKcBuyRiseText(QString text) { m_kcBuyRiseText = text; }

void CDealSetupWidget::ChangeComboboxKcSellRiseText(QString text) { m_kcSellRiseText = text; }

// Leaving an editable list keeps the typed percentage in its current item;
// an emptied text keeps the item as it was.
bool CDealSetupWidget::leaveRiseList(QObject* watched) {
  QComboBox* list = nullptr;
  QPushButton* button = nullptr;
  QString* text = nullptr;
  if (watched == ui.comboBox_trade_kc_buyRise) {
    list = ui.comboBox_trade_kc_buyRise;
    button = ui.pushButton_kc_buyRise;
    text = &m_kcBuyRiseText;
  } else if (watched == ui.comboBox_trade_kc_sellRise) {
    list = ui.comboBox_trade_kc_sellRise;
    button = ui.pushButton_kc_sellRise;
    text = &m_kcSellRiseText;
  }
  if (!list) return false;
  if (!list->isEditable()) return true;
  const QString kept = text->isEmpty() ? list->itemText(list->currentIndex()) : *text;
  list->setEditable(false);
  button->setEnabled(true);
  list->setItemText(list->currentIndex(), kept);
  return true;
}
