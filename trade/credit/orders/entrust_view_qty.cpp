// Quantities, the maximum quantity and the amount of the order form.
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "common/dialogs/trade_config.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_numbers.h"
#include "trade/credit/common/credit_tooltip.h"
#include "trade/credit/orders/entrust_model.h"
#include "trade/credit/orders/entrust_view.h"
#include "trade/credit/common/x_line_edit.h"

namespace {

// Sets `text` into `label`, elided to its width with the full text as tool tip.
void setElided(QLabel* label, const QFont& font, const QString& text) {
  // Measured against the label's current width, so a later resize does not elide again.
  if (QFontMetrics(font).horizontalAdvance(text) > label->width()) {
    label->setText(CreditFunc::getElidedText(font, text, label->width()));
    // A tool tip reads a text that looks like markup as markup: this one
    // is the gateway's, shown as it is.
    label->setToolTip(QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped()));
  } else {
    label->setText(text);
    // Clears the tip of an earlier, longer text, which would otherwise stay on the label.
    label->setToolTip(QString());
  }
}

}  // namespace

// Sets the limits that the batch checks and the order splitting work with. The order of the tests
// matters: a flag holding both characters, such as "科创", must take the first branch. There a buy
// starts at 200 and a sell at 100, and a step of 1 turns off the rounding to hundreds.
void CEntrustView::setOrderLimits(const QString& stockFlag) {
  if (stockFlag.contains(tr("科"))) {
    m_nMinQty = m_nBuySell == 0 ? 200 : 100;
    m_nMaxQty = 100000;
    m_nQtyStep = 1;
  } else if (stockFlag.contains(tr("创"))) {
    m_nMinQty = 100;
    m_nMaxQty = 300000;
    m_nQtyStep = 100;
  } else {
    m_nMinQty = 100;
    m_nMaxQty = 1000000;
    m_nQtyStep = 100;
  }
}

// Asks for the maximum quantity at the current type and price; the flag argument is ignored. A
// disabled or zero field sends "0.00", except that a limit type without a price asks nothing at
// all.
void CEntrustView::queryCanBuyByType(bool) {
  if (ui.entrustPriceDsbx->text().isEmpty()) return;
  const double value = ui.entrustPriceDsbx->value();
  QString price = QStringLiteral("0.00");
  if (ui.entrustPriceDsbx->isEnabled() && value >= 0.000001) price = ui.entrustPriceDsbx->cleanText();
  if (ui.entrustTypeCombx->currentIndex() == 0 && value < 0.000001) return;
  m_pEntrustModel->sendQueryCanBuyReq(calculateBSFlag(), ui.stockCodeLedt->text(), ui.secuidCombx->currentText(),
                                      price, true);
  sendQueryOrderType();
}

void CEntrustView::canBuyUpdated() {
  const QStringList data = m_pEntrustModel->getCanBuyData();
  // Batch mode reads its maximum from another position of the answer. value() yields an empty text
  // when the answer is shorter.
  const QString text = data.value(m_bBatch ? 6 : 0);
  if (m_nCreditType == 2 && m_nBuySell == 0) ui.shortSellShowLbl->setText(data.value(1) + m_strUnit);
  if (m_nCreditType == 2 && m_nBuySell == 1) ui.shortSellShowLbl->setText(data.value(2) + m_strUnit);
  setElided(ui.availableVolumeShowLbl, font(), text);
  const QelmTrade::MyConfig* c = config();
  // A default quantity is filled in only when the label shows plain digits, the user has entered
  // nothing and quantities are not taken from clicked quotes.
  if (!CreditFunc::isPureDigit(ui.availableVolumeShowLbl->text()) || !ui.entrustVolumeDsbx->text().isEmpty() ||
      (c && c->iOnclickPk != 0))
    return;
  const int divisor = c ? (m_nBuySell == 1 ? c->iSellQty : c->iBuyQty) : 0;
  if (divisor == 0) {
    ui.entrustVolumeDsbx->clear();
    return;
  }
  // Divides, then cuts to whole hundreds: 10000 with divisor 3 gives 3333, then 3300.
  ui.entrustVolumeDsbx->setValue(int(text.toLongLong() / divisor / 100 * 100));
  calculateCanBuy(ui.entrustPriceDsbx->text());
}

// Refreshes the amount and the quantity in words from the fields themselves; the argument is
// unused.
void CEntrustView::calculateCanBuy(const QString&) {
  const std::optional<credit::Amount> amount =
      credit::productOf(ui.entrustPriceDsbx->cleanText(), ui.entrustVolumeDsbx->cleanText());
  const QString printed = credit::amountText(amount, 2);
  // The missing amount is tested first, so the printed text is parsed only when there is one.
  // Testing the printed text makes an amount that prints as zero show a dash as well.
  const bool none = !amount || credit::numberOf(printed)->sign() <= 0;
  ui.entrustCostShowLbl->setText(none ? QStringLiteral("-") : tr("约 %1 元").arg(printed));
  sendQueryOrderType();
  const QString quantity = ui.entrustVolumeDsbx->cleanText();
  if (quantity.isEmpty()) {
    ui.entrustVolumeShowLbl->setText(QStringLiteral("-"));
    ui.entrustVolumeShowLbl->setToolTip(QString());
    return;
  }
  const QString full = CreditFunc::intToChinese(quantity.toInt()) + m_strUnit;
  const QString elided = CreditFunc::getElidedText(font(), full, ui.entrustVolumeShowLbl->width());
  ui.entrustVolumeShowLbl->setText(elided);
  ui.entrustVolumeShowLbl->setToolTip(elided.size() < full.size() ? full : QString());
}

// Only a sell with credit type 0 has an order type to ask for. orderTypeWarning later reads the
// answer from the model.
void CEntrustView::sendQueryOrderType() {
  if (m_nBuySell != 1 || m_nCreditType != 0) return;
  const QString quantity = ui.entrustVolumeDsbx->cleanText();
  if (quantity.isEmpty() || ui.entrustPriceDsbx->cleanText().isEmpty()) return;
  m_pEntrustModel->sendQueryOrderType(ui.secuidCombx->currentText(), ui.stockCodeLedt->text(), calculateBSFlag(),
                                      ui.entrustPriceDsbx->cleanText(), quantity);
}

// Takes a share of the maximum shown. Divisor 1 keeps odd lots, 1234 stays 1234; the others cut to
// whole hundreds, so 1500 gives 700 for a half and 1000 gives 300 for a third. A label that is not
// plain digits changes nothing.
void CEntrustView::setQuantityByDivisor(int divisor) {
  const QString text = ui.availableVolumeShowLbl->text();
  if (!CreditFunc::isPureDigit(text)) return;
  const qint64 maximum = text.toLongLong();
  qint64 quantity = maximum;
  if (divisor == 2)
    quantity = qint64(maximum * 0.5 / 100) * 100;
  else if (divisor > 2)
    quantity = maximum / (divisor * 100) * 100;
  ui.entrustVolumeDsbx->setValue(int(quantity));
  ui.entrustBtn->setFocus(Qt::OtherFocusReason);
  calculateCanBuy(QString());
}

void CEntrustView::onEntrustAllClicked() { setQuantityByDivisor(1); }
void CEntrustView::onEntrustHalfClicked() { setQuantityByDivisor(2); }
void CEntrustView::onEntrustOneThirdClicked() { setQuantityByDivisor(3); }
void CEntrustView::onEntrustQuarterClicked() { setQuantityByDivisor(4); }
void CEntrustView::onEntrustOneFifthClicked() { setQuantityByDivisor(5); }

// Copies the whole maximum, but unlike the full-position button leaves the focus where it is.
void CEntrustView::onAvailableClicked() {
  const QString text = ui.availableVolumeShowLbl->text();
  if (CreditFunc::isPureDigit(text)) ui.entrustVolumeDsbx->setValue(text.toInt());
}
