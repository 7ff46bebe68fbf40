// Price types, business flags and prices of the order form.
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <cmath>

#include "common/dialogs/trade_config.h"
#include "trade/credit/common/credit_tooltip.h"
#include "trade/credit/orders/entrust_model.h"
#include "trade/credit/orders/entrust_view.h"
#include "trade/credit/common/ini_manager.h"

namespace {

// Ties the order form's price-type list to the flags an order carries, in both directions. Each
// exchange list is a table whose row number is also the combo box index; rows hold sell flags, and
// a pair table supplies the buy flags. Filling the list selects a type, and typeChanged then sets
// up the button, the price field and the amount labels and asks for the maximum quantity again.
// The remaining methods put prices into that same field, from a default, a quote text or a limit,
// so its enabled state and special text decide what they may do.
struct PriceType {
  const char* text;
  const char* sellFlag;
};

// Index order of each exchange's list.
const PriceType kShanghai[] = {{QT_TRANSLATE_NOOP("CEntrustView", "限价委托"), "0S"},
                               {QT_TRANSLATE_NOOP("CEntrustView", "市价-五档成交剩余撤销"), "0i"},
                               {QT_TRANSLATE_NOOP("CEntrustView", "市价-五档成交剩余转限"), "0r"}};
// Same first row as the other lists, but different rows after it: index 1 is "0f" here and "0i" in
// kShanghai. An index therefore means nothing without the market and board it was chosen for.
const PriceType kStar[] = {{QT_TRANSLATE_NOOP("CEntrustView", "限价委托"), "0S"},
                           {QT_TRANSLATE_NOOP("CEntrustView", "市价-对手方最优"), "0f"},
                           {QT_TRANSLATE_NOOP("CEntrustView", "市价-本方最优"), "0g"},
                           {QT_TRANSLATE_NOOP("CEntrustView", "市价-五档成交剩余撤销"), "0i"},
                           {QT_TRANSLATE_NOOP("CEntrustView", "市价-五档成交剩余转限"), "0r"}};
// The after-hours row must stay last: fillPriceTypeByMarket leaves it out by cutting the count
// from 7 to 6, and selects it as the last entry.
const PriceType kShenzhen[] = {{QT_TRANSLATE_NOOP("CEntrustView", "限价委托"), "0S"},
                               {QT_TRANSLATE_NOOP("CEntrustView", "市价-对手方最优"), "0f"},
                               {QT_TRANSLATE_NOOP("CEntrustView", "市价-本方最优"), "0g"},
                               {QT_TRANSLATE_NOOP("CEntrustView", "市价-五档成交剩余撤销"), "0i"},
                               {QT_TRANSLATE_NOOP("CEntrustView", "市价-即时成交剩余撤销"), "0h"},
                               {QT_TRANSLATE_NOOP("CEntrustView", "市价-全额成交或撤销"), "0j"},
                               {QT_TRANSLATE_NOOP("CEntrustView", "盘后-当日收盘价撮合"), "1s"}};

// Each row is {sell flag, buy flag}. Every sellFlag in the tables above needs a row here, since
// buyPartner hands back a flag it cannot find and a buy would then go out with the sell flag.
const char* const kFlagPairs[][2] = {{"0S", "0B"}, {"0f", "0a"}, {"0g", "0b"}, {"0i", "0d"},
                                     {"0h", "0c"}, {"0j", "0e"}, {"0r", "0q"}, {"1s", "1b"}};

// A null types with size 0 stands for a market without a table; callers test types before
// indexing.
struct Column {
  const PriceType* types = nullptr;
  int size = 0;
};

// Only the first character of the market decides, so an empty market matches neither exchange.
bool isShanghai(const QString& market) { return market.startsWith('1') || market.startsWith('D'); }
bool isShenzhen(const QString& market) { return market.startsWith('2') || market.startsWith('H'); }
bool isChiNextBoard(const QString& board) { return board == QLatin1String("0003") || board == QLatin1String("0037"); }

// Takes the {market, board} pair of the model. The board matters only for Shanghai markets, where
// "0KSH" selects kStar; an incomplete pair or another market gives the empty Column.
Column columnOf(const QStringList& pair) {
  if (pair.size() != 2) return {};
  if (isShanghai(pair[0]))
    return pair[1] == QLatin1String("0KSH") ? Column{kStar, 5} : Column{kShanghai, 3};
  if (isShenzhen(pair[0])) return {kShenzhen, 7};
  return {};
}

// For example "0f" becomes "0a"; a flag without a row comes back unchanged.
QString buyPartner(const QString& sell) {
  for (const auto& pair : kFlagPairs)
    if (sell == QLatin1String(pair[0])) return QLatin1String(pair[1]);
  return sell;
}

QString sellPartner(const QString& buy) {
  for (const auto& pair : kFlagPairs)
    if (buy == QLatin1String(pair[1])) return QLatin1String(pair[0]);
  return buy;
}

}  // namespace

// Rebuilds the type list for the selected account's market and board, then selects a type. Batch
// mode keeps its list as it is.
void CEntrustView::fillPriceTypeByMarket() {
  if (m_bBatch) return;
  if (m_nBuySell == 1 && m_nCreditType == 2) {
    // Short sales are limit orders only: the button says so, as the
    // other forms' do for their limit type.
    ui.entrustBtn->setText(tr("限价卖出"));
    return;
  }
  const QStringList pair = m_pEntrustModel->getMarketBySecuid(ui.secuidCombx->currentText());
  // An unknown market leaves the previous list and selection in place, because the check comes
  // before the clear.
  if (pair.size() != 2 || !(isShanghai(pair[0]) || isShenzhen(pair[0]))) return;
  const Column column = columnOf(pair);
  const bool afterHours = isShenzhen(pair[0]) && m_nCreditType == 0 && isChiNextBoard(pair[1]);
  // Shenzhen has 7 rows, but the seventh is offered only with credit type 0 on boards "0003" and
  // "0037"; otherwise the count is 6. Shanghai lists use their full size, 3 or 5.
  const int count = isShenzhen(pair[0]) && !afterHours ? 6 : column.size;
  ui.entrustTypeCombx->clear();
  for (int i = 0; i < count; ++i) ui.entrustTypeCombx->addItem(tr(column.types[i].text));
  bool remembered = true;
  if (afterHours) {
    const QMap<QString, QString> info = m_pEntrustModel->getStockInfo();
    const qint64 time = info.value(QStringLiteral("trade_time")).toLongLong();
    // Both bounds are included. A missing trade_time parses as 0 and falls outside, so the
    // remembered type is used then.
    if (time >= 15050000 && time <= 15300000) {
      ui.entrustTypeCombx->setCurrentIndex(ui.entrustTypeCombx->count() - 1);
      ui.entrustPriceDsbx->setValue(info.value(QStringLiteral("close_price")).toDouble());
      remembered = false;
    }
  }
  // Reads back the flag that normalEntrust stored under the same market, board, side and credit
  // type. This also runs typeChanged, so the price field matches the type selected.
  if (remembered)
    setEntrustTypeByBsflag(
        IniManager::instance()->getLastEntrustModeByMkt(pair[0], pair[1], m_nBuySell, m_nCreditType, true));
  const QFontMetrics metrics(ui.entrustTypeCombx->font());
  for (int i = 0; i < ui.entrustTypeCombx->count(); ++i) {
    const QString text = ui.entrustTypeCombx->itemText(i);
    if (metrics.horizontalAdvance(text) > ui.entrustTypeCombx->width())
      ui.entrustTypeCombx->setItemData(i, text, Qt::ToolTipRole);
  }
}

// Adapts the form to the type at index. A negative index, which a combo box reports when nothing
// is selected, is ignored.
void CEntrustView::typeChanged(int index) {
  if (index < 0) return;
  ui.entrustCosNotifytLbl->show();
  ui.entrustCostShowLbl->show();
  const bool sell = m_nBuySell == 1;
  const QString text = ui.entrustTypeCombx->itemText(index);
  // Undoes all that a market type may have left on the field. A leftover special text would
  // otherwise replace the number whenever the price equals the field's minimum.
  auto enablePrice = [this] {
    ui.entrustPriceDsbx->setEnabled(true);
    ui.entrustPriceDsbx->setSpecialValueText(QString());
    ui.entrustPriceDsbx->setStyleSheet(QString());
  };
  ui.entrustPriceLbl->setText(tr("价格"));
  // Row 0 is the limit type in all three tables, so the index alone is enough here.
  if (index == 0) {
    ui.entrustBtn->setText(sell ? tr("限价卖出") : tr("限价买入"));
    enablePrice();
  } else if (text.contains(tr("盘后"))) {
    ui.entrustBtn->setText(sell ? tr("盘后卖出") : tr("盘后买入"));
    enablePrice();
    const QMap<QString, QString> info = m_pEntrustModel->getStockInfo();
    const double last = info.value(QStringLiteral("lastprice")).toDouble();
    ui.entrustPriceDsbx->setValue(last >= 0.000001 ? last : info.value(QStringLiteral("close_price")).toDouble());
  } else {
    ui.entrustBtn->setText(sell ? tr("市价卖出") : tr("市价买入"));
    const QStringList pair = m_pEntrustModel->getMarketBySecuid(ui.secuidCombx->currentText());
    // On this board a market order still takes a price, as a bound. With a last price of 50, a
    // sell takes the higher of the lower limit and 40, a buy the lower of the upper limit and 60;
    // with limits of 45 and 55 that gives 45 and 55.
    if (pair.value(1) == QLatin1String("0KSH")) {
      ui.entrustPriceLbl->setText(tr("保价"));
      enablePrice();
      const double last = m_strLastPrice.toDouble();
      if (sell)
        setPrice(std::max(ui.lowerPriceShowLbl->text().toDouble(), 0.8 * last));
      else
        setPrice(std::min(ui.upperPriceShowLbl->text().toDouble(), 1.2 * last));
    } else {
      ui.entrustPriceDsbx->setEnabled(false);
      // A spin box shows its special text only while its value equals the minimum, so the value
      // has to be moved there for the text to appear.
      ui.entrustPriceDsbx->setValue(ui.entrustPriceDsbx->minimum());
      ui.entrustPriceDsbx->setSpecialValueText(tr("市价委托"));
    }
    ui.entrustCosNotifytLbl->hide();
    ui.entrustCostShowLbl->hide();
  }
  // The flag has changed with the type, so the maximum quantity is asked for again. The flag is
  // read from the combo box's current index, not from the argument.
  queryCanBuyByType(false);
}

// Turns the selected row into the order's flag. Row 3 of the Shenzhen list gives "0i" for a sell
// and "0d" for a buy; no table or an index outside it falls back to the limit flags, "0S" and
// "0B".
QString CEntrustView::calculateBSFlag() const {
  QString flag = QStringLiteral("0S");
  const Column column = columnOf(m_pEntrustModel->getMarketBySecuid(ui.secuidCombx->currentText()));
  const int index = ui.entrustTypeCombx->currentIndex();
  if (column.types && index >= 0 && index < column.size) flag = QLatin1String(column.types[index].sellFlag);
  return m_nBuySell == 1 ? flag : buyPartner(flag);
}

// The reverse of calculateBSFlag: a buy flag is first turned into its sell partner, then looked
// up. "0d" on Shenzhen becomes "0i" and selects row 3; an empty flag or one the table lacks
// selects row 0.
void CEntrustView::setEntrustTypeByBsflag(const QString& flag) {
  const QString sell = m_nBuySell == 0 ? sellPartner(flag) : flag;
  const Column column = columnOf(m_pEntrustModel->getMarketBySecuid(ui.secuidCombx->currentText()));
  int index = 0;
  for (int i = 0; column.types && !sell.isEmpty() && i < column.size; ++i)
    if (sell == QLatin1String(column.types[i].sellFlag)) index = i;
  // The table can be longer than the list: "1s" is row 6, which a list of 6 entries does not have,
  // and the selection then stays. typeChanged is called directly because setting an index that is
  // already current emits no change.
  if (index < ui.entrustTypeCombx->count()) {
    ui.entrustTypeCombx->setCurrentIndex(index);
    typeChanged(index);
  }
}

void CEntrustView::setPrice(double price) {
  ui.entrustPriceDsbx->setValue(price);
  const QelmTrade::MyConfig* c = config();
  if (c && c->iWtLineEditFocusType == 1) {
    // The spin box is the timer's context object, so the call is dropped if the box is destroyed
    // first. This mode takes no focus.
    QTimer::singleShot(100, ui.entrustPriceDsbx, &QDoubleSpinBox::selectAll);
    return;
  }
  ui.entrustPriceDsbx->setFocus(Qt::OtherFocusReason);
  m_nFocusIndex = 1;
  for (QLineEdit* edit : ui.entrustPriceDsbx->findChildren<QLineEdit*>()) edit->end(false);
}

// Accepts "price" or "price:quantity" and ignores a text with a dash. "12.34:56" sets 12.34 and,
// if the setting allows it and nothing is being sent, a quantity of 56 * 100 = 5600. A disabled
// price field blocks both the price and the sending.
void CEntrustView::updatePrice(QString text, bool send) {
  if (text.contains(QLatin1Char('-'))) return;
  QString price = text, quantity;
  if (text.contains(QLatin1Char(':'))) {
    const QStringList parts = text.split(QLatin1Char(':'));
    price = parts.value(0);
    quantity = parts.value(1);
  }
  if (ui.entrustPriceDsbx->isEnabled()) {
    setPrice(price.toDouble());
    if (send) m_bBatch ? batchEntrust() : normalEntrust();
  }
  const QelmTrade::MyConfig* c = config();
  if (c && c->iOnclickPk != 0 && !send && !quantity.isEmpty()) ui.entrustVolumeDsbx->setValue(quantity.toInt() * 100);
}

void CEntrustView::entrustPriceChange(const QString&) {
  queryCanBuyByType(false);
  calculateCanBuy(QString());
}

void CEntrustView::resetCursor(QDoubleSpinBox* box) {
  const QList<QLineEdit*> edits = box->findChildren<QLineEdit*>();
  if (!edits.isEmpty()) edits.last()->end(false);
}

void CEntrustView::applyDefaultPrice(const QMap<QString, QString>& info) {
  const int type = ui.entrustTypeCombx->currentIndex();
  // Market types keep the field as typeChanged left it; only limit and after-hours types go on.
  if (type > 0) {
    if (!ui.entrustTypeCombx->currentText().contains(tr("盘后"))) return;
    setPrice(info.value(QStringLiteral("last_price")).toDouble());
  }
  const QelmTrade::MyConfig* c = config();
  const int level = c ? (m_nBuySell == 1 ? c->iSellPriceType : c->iBuyPriceType) : 0;
  QString key;
  // Levels 0 to 4 name the five quotes of the opposite side: a sell with level 2 reads
  // "buy_price3", a buy "sale_price3". Level 5 is the last price, and another value leaves the key
  // empty and the price alone.
  if (level >= 0 && level <= 4)
    key = (m_nBuySell == 1 ? QStringLiteral("buy_price") : QStringLiteral("sale_price")) + QString::number(level + 1);
  else if (level == 5)
    key = QStringLiteral("last_price");
  if (!key.isEmpty()) {
    const double price = info.value(key).toDouble();
    if (price >= 0) setPrice(price);
  }
  // setPrice may return without taking the focus, and may not have been called at all, so the
  // focus is settled here.
  if (!ui.entrustPriceDsbx->hasFocus()) ui.entrustPriceDsbx->setFocus(Qt::OtherFocusReason);
}
