// The order form's keyboard and mouse handling.
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>

#include "trade/credit/common/credit_tooltip.h"
#include "trade/credit/orders/entrust_model.h"
#include "trade/credit/orders/entrust_view.h"
#include "trade/credit/common/x_line_edit.h"

namespace {

// Gives 0 for anything but a key press. No key tested here has that value, so the filters can
// compare the result without looking at the event type again.
int keyOf(QEvent* event) {
  return event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
}

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
bool isStepDown(int key) { return key == Qt::Key_Minus || key == Qt::Key_PageDown; }
// The equals key is the plus key without Shift, which makes it the partner of minus.
bool isStepUp(int key) { return key == Qt::Key_Equal || key == Qt::Key_PageUp; }
bool isForward(int key) { return key == Qt::Key_Tab || isEnter(key) || key == Qt::Key_Down; }

}  // namespace

// Returning true ends the event here and the widget never sees it. The scroll area loses its key
// presses this way, so arrow and page keys do not scroll the form while they serve to move between
// fields.
bool CEntrustView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui.scrollArea) return event->type() == QEvent::KeyPress;
  if (watched == ui.stockCodeLedt) return filterCode(event);
  if (watched == ui.entrustPriceDsbx) return filterPrice(event);
  if (watched == ui.entrustVolumeDsbx) return filterQuantity(event);
  if (watched == ui.entrustBtn) return filterOrderButton(event);
  if (watched == ui.resetInputLbl) return filterReset(event);
  if (watched == ui.availableVolumeShowLbl && event->type() == QEvent::MouseButtonPress) {
    onAvailableClicked();
    return true;
  }
  if (watched == ui.upLimitLedt || watched == ui.decreaseOrDownLimitLedt || watched == ui.cutStrategyCombx)
    return filterLimits(watched, event);
  return CCreditPage::eventFilter(watched, event);
}

// The handler is called directly, which does not pass through this filter again. The code is read
// only afterwards, since the completion choice may have replaced it, and true is returned so that
// the field does not handle Enter twice. While the field reports editing, Up and Down are left to
// it.
bool CEntrustView::filterCode(QEvent* event) {
  if (event->type() == QEvent::FocusIn) m_nFocusIndex = 0;
  const int key = keyOf(event);
  if (isEnter(key)) {
    // The completion list takes its choice first.
    ui.stockCodeLedt->keyPressEvent(static_cast<QKeyEvent*>(event));
    m_pEntrustModel->sendQueryStockInfoReq(ui.stockCodeLedt->text());
    focusPriceOrQuantity();
    return true;
  }
  if (key == Qt::Key_Down && !ui.stockCodeLedt->isEditing()) {
    focusPriceOrQuantity();
    return true;
  }
  if (key == Qt::Key_Up && !ui.stockCodeLedt->isEditing()) focusOn(ui.resetInputLbl);
  return false;
}

bool CEntrustView::filterPrice(QEvent* event) {
  if (event->type() == QEvent::FocusIn) m_nFocusIndex = 1;
  const int key = keyOf(event);
  // Stepping uses the unit dataUpdated has set, for example 0.01 for a stock with two decimals.
  // The event is consumed, so the minus or equals sign is not typed into the price.
  if (isStepDown(key) || isStepUp(key)) {
    ui.entrustPriceDsbx->stepBy(isStepUp(key) ? 1 : -1);
    return true;
  }
  if (isEnter(key) || key == Qt::Key_Down) {
    focusOn(ui.entrustVolumeDsbx, 2);
    return true;
  }
  if (key == Qt::Key_Up) {
    focusOn(ui.stockCodeLedt, 0);
    return true;
  }
  return false;
}

bool CEntrustView::filterQuantity(QEvent* event) {
  const bool empty = ui.entrustVolumeDsbx->text().isEmpty();
  // An empty field refreshes the figures on nearly every event. Painting is left out because
  // updating labels from within a repaint could call for further repaints.
  if (empty && event->type() != QEvent::Paint) calculateCanBuy(QString());
  if (empty && event->type() == QEvent::MouseButtonPress) ui.entrustVolumeDsbx->stepBy(1);
  if (event->type() == QEvent::FocusIn) {
    m_nFocusIndex = 2;
    // The inner line edit gets the focus event itself and the cursor goes behind the last digit.
    // Returning true skips the spin box's own handling, which selects the whole text when focus
    // comes by Tab.
    if (QLineEdit* edit = ui.entrustVolumeDsbx->findChild<QLineEdit*>()) {
      QCoreApplication::sendEvent(edit, event);
      edit->end(false);
    }
    return true;
  }
  const int key = keyOf(event);
  if (isStepDown(key) || isStepUp(key)) {
    ui.entrustVolumeDsbx->stepBy(isStepUp(key) ? 1 : -1);
    return true;
  }
  if (isForward(key)) {
    if (m_bBatch)
      focusOn(ui.upLimitLedt, 3);
    else
      focusOn(ui.entrustBtn);
    return true;
  }
  if (key == Qt::Key_Up) {
    // A disabled field cannot take the focus, so Up passes over the price to the code.
    if (ui.entrustPriceDsbx->isEnabled())
      focusOn(ui.entrustPriceDsbx, 1);
    else
      focusOn(ui.stockCodeLedt, 0);
    return true;
  }
  return false;
}

// The order starts on the mouse press or Enter, and the event is consumed, so the button does not
// go on to emit clicked for it. Code connected to that signal would not run.
bool CEntrustView::filterOrderButton(QEvent* event) {
  const int key = keyOf(event);
  if (event->type() == QEvent::MouseButtonPress || isEnter(key)) {
    m_bBatch ? batchEntrust() : normalEntrust();
    return true;
  }
  if (key == Qt::Key_Tab || key == Qt::Key_Down) {
    focusOn(ui.resetInputLbl);
    return true;
  }
  if (key == Qt::Key_Up) {
    // Up retraces the way down: a single order returns to the quantity, a batch order to the last
    // limit on show, which is the second one only while the strategy displays it.
    if (!m_bBatch)
      focusOn(ui.entrustVolumeDsbx, 2);
    else if (ui.decreaseOrDownLimitLedt->isVisible())
      focusOn(ui.decreaseOrDownLimitLedt, 4);
    else
      focusOn(ui.upLimitLedt, 3);
    return true;
  }
  return false;
}

// The label stands in for a button, so its colour shows whether it has the focus. Resetting at
// level 0 moves the cursor back to the code field, and Tab or Down closes the circle there too.
bool CEntrustView::filterReset(QEvent* event) {
  if (event->type() == QEvent::FocusIn) ui.resetInputLbl->setStyleSheet(QStringLiteral("color: #F24950;"));
  if (event->type() == QEvent::FocusOut) ui.resetInputLbl->setStyleSheet(QStringLiteral("color: #4A90E2;"));
  const int key = keyOf(event);
  if (event->type() == QEvent::MouseButtonPress || isEnter(key)) {
    clearInput(0);
    return true;
  }
  if (key == Qt::Key_Tab || key == Qt::Key_Down) {
    focusOn(ui.stockCodeLedt);
    return true;
  }
  if (key == Qt::Key_Up) {
    focusOn(ui.entrustBtn);
    return true;
  }
  return false;
}

// Serves three widgets; whatever is left after the two limit fields is the strategy box. The moves
// without an index still end up remembered, because each limit field records its own number on
// FocusIn.
bool CEntrustView::filterLimits(QObject* watched, QEvent* event) {
  const int key = keyOf(event);
  if (watched == ui.upLimitLedt) {
    if (event->type() == QEvent::FocusIn) m_nFocusIndex = 3;
    if (isForward(key)) {
      if (ui.decreaseOrDownLimitLedt->isVisible())
        focusOn(ui.decreaseOrDownLimitLedt);
      else
        focusOn(ui.entrustBtn);
      return true;
    }
    if (key == Qt::Key_Up) {
      focusOn(ui.entrustVolumeDsbx, 2);
      return true;
    }
    return false;
  }
  if (watched == ui.decreaseOrDownLimitLedt) {
    if (event->type() == QEvent::FocusIn) m_nFocusIndex = 4;
    if (isForward(key)) {
      focusOn(ui.entrustBtn);
      return true;
    }
    if (key == Qt::Key_Up) {
      focusOn(ui.upLimitLedt, 3);
      return true;
    }
    return false;
  }
  // Up and Down move between fields here as well, so they do not change the chosen strategy as
  // they normally would in a combo box.
  if (isForward(key)) {
    focusOn(ui.upLimitLedt);
    return true;
  }
  if (key == Qt::Key_Up) {
    focusOn(ui.entrustVolumeDsbx, 2);
    return true;
  }
  return false;
}
