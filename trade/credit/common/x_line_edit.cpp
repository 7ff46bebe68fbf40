/*
 * Keeps the code field, its floating match list and its two inner labels in step. Every text
 * change runs through stkInfoChanged, which hides the list for empty or six-character text and
 * otherwise refills it from matches_. Keyboard focus stays in the edit, so keyPressEvent steers
 * the list, and a choice by key or mouse ends in takeCode, whose setText comes back through
 * stkInfoChanged as a complete code. Both ways of enabling the labels leave their placing to
 * resizeEvent.
 */
#include "trade/credit/common/x_line_edit.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QRegExpValidator>
#include <QScrollBar>

#include <algorithm>

#include "trade/credit/common/credit_func.h"

namespace {
constexpr int kFieldWidth = 60;
// The popup's style sheet states the same 14 pixels; change both together.
constexpr int kListFontPixels = 14;
constexpr int kListRows = 8;
}  // namespace

XLineEdit::XLineEdit(QWidget* parent, bool nameAndFlag) : QLineEdit(parent), nameAndFlag_(nameAndFlag) {
  // QtCore caches the pattern past this plug-in's unloading: never a literal of the library.
  setValidator(new QRegExpValidator(QRegExp(QString::fromLatin1("[A-Za-z0-9]{6}"), Qt::CaseSensitive), this));
  setFixedWidth(kFieldWidth);
  popup_ = new QListWidget(this);
  popup_->setStyleSheet(QStringLiteral("font: 14px;"));
  // As a tool-tip window the list floats outside the form without taking the keyboard, yet stays a
  // child that the edit deletes.
  popup_->setWindowFlags(Qt::ToolTip);
  popup_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(this, &QLineEdit::textChanged, this, &XLineEdit::stkInfoChanged);
  connect(popup_, &QListWidget::clicked, this, &XLineEdit::viewClicked);
  if (nameAndFlag_) {
    nameLabel_ = new QLabel(this);
    flagLabel_ = new QLabel(this);
  }
}

void XLineEdit::setEnableNameAndFlag() {
  // Set before createLabels, because the resizeEvent it triggers lays out nothing while the flag
  // is false.
  nameAndFlag_ = true;
  if (nameLabel_) return;
  createLabels();
  flagLabel_->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
}

void XLineEdit::createLabels() {
  nameLabel_ = new QLabel(this);
  flagLabel_ = new QLabel(this);
  // Children added to a parent that is already visible stay hidden until shown explicitly.
  nameLabel_->show();
  flagLabel_->show();
  const QSize now = size();
  // The field's size has not changed, so Qt sends no resize of its own; this event places the new
  // labels at once.
  QResizeEvent layout(now, now);
  resizeEvent(&layout);
}

void XLineEdit::setNameAndFlag(QString name, QString flag) {
  if (!nameAndFlag_ || !nameLabel_) return;
  nameLabel_->setText(name);
  flagLabel_->setText(flag);
}

void XLineEdit::clearLabels() {
  if (!nameAndFlag_ || !nameLabel_) return;
  nameLabel_->clear();
  flagLabel_->clear();
}

void XLineEdit::stkInfoChanged(const QString& text) {
  if (text.isEmpty()) {
    editing_ = false;
    clearLabels();
    popup_->hide();
    return;
  }
  if (text.length() == 6) {
    popup_->hide();
    // Cleared before the signal, so its receivers already see isEditing() as false.
    editing_ = false;
    emit stockCodeComplete(text);
    // Runs the focus-out handling although the real focus stays here; with the popup hidden it
    // reaches QLineEdit, which reports the finished edit.
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(this, &out);
    return;
  }
  editing_ = true;
  showMatches(text);
  clearLabels();
}

void XLineEdit::showMatches(const QString& text) {
  matches_ = CreditFunc::filterByPrefix(text);
  noMatch_ = matches_.isEmpty();
  // Keeps the list from being empty, so the modulo in keyPressEvent never divides by zero;
  // matches_ and the popup's rows stay index for index alike.
  if (noMatch_) matches_ << tr("未找到匹配项");
  popup_->clear();
  for (const QString& match : qAsConst(matches_)) {
    auto* item = new QListWidgetItem(match, popup_);
    QFont font = item->font();
    font.setPixelSize(kListFontPixels);
    item->setFont(font);
  }
  popup_->setCurrentRow(0);
  fitPopup();
  popup_->move(mapToGlobal(rect().bottomLeft()) + QPoint(0, 1));
  popup_->show();
}

// As wide as its widest entry (code and name whole, never scrolled
// sideways), at least the field's width; at most kListRows rows tall.
void XLineEdit::fitPopup() {
  // Applies the style sheet's font before the first showing, since the size hints below depend on
  // it.
  popup_->ensurePolished();
  const int frame = 2 * popup_->frameWidth();
  const int rows = std::min(popup_->count(), kListRows);
  const bool scrolled = popup_->count() > kListRows;
  const int bar = scrolled ? popup_->verticalScrollBar()->sizeHint().width() : 0;
  const int entries = popup_->sizeHintForColumn(0);
  popup_->setFixedSize(std::max(width(), entries + frame + bar + 4),
                       std::max(1, rows) * std::max(popup_->sizeHintForRow(0), 1) + frame);
}

void XLineEdit::takeCode(const QString& match) {
  // The stand-in entry may hold blanks once translated: it is never a code.
  if (noMatch_) return;
  // An entry "600000 ABC" yields "600000". The parts are copies: setText can refill matches_, into
  // which match may refer, so don't read match after it.
  const QStringList parts = match.split(QLatin1Char(' '));
  if (parts.size() > 1) setText(parts.first());
}

void XLineEdit::viewClicked(const QModelIndex& index) { takeCode(index.data(Qt::DisplayRole).toString()); }

void XLineEdit::keyPressEvent(QKeyEvent* event) {
  if (!popup_->isVisible()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const int count = popup_->count();
  const int row = popup_->currentRow();
  switch (event->key()) {
    case Qt::Key_Escape:
      editing_ = false;
      popup_->hide();
      event->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (row >= 0 && row < matches_.size()) takeCode(matches_.at(row));
      event->accept();
      return;
    case Qt::Key_Up:
      // Wraps at both ends: with five rows, Up from 0 goes to 4 and Down from 4 to 0.
      popup_->setCurrentRow(row <= 0 ? count - 1 : row - 1);
      event->accept();
      return;
    case Qt::Key_Down:
      popup_->setCurrentRow((row + 1) % count);
      event->accept();
      return;
    default:
      QLineEdit::keyPressEvent(event);
  }
}

void XLineEdit::focusOutEvent(QFocusEvent* event) {
  // Pressing the mouse in the list must not hide it before the click arrives. The popup is a
  // window, so its geometry is in screen coordinates like the cursor's.
  if (popup_->isVisible() && popup_->geometry().contains(QCursor::pos())) {
    event->ignore();
    return;
  }
  editing_ = false;
  popup_->hide();
  QLineEdit::focusOutEvent(event);
}

void XLineEdit::resizeEvent(QResizeEvent* event) {
  if (nameAndFlag_ && nameLabel_) {
    // A width of 60 gives a name label of 20 at x 25 and a flag label of 15 at x 45.
    const int w = event->size().width();
    nameLabel_->setFixedWidth(w / 3);
    flagLabel_->setFixedWidth(w / 4);
    nameLabel_->setFixedHeight(event->size().height());
    flagLabel_->setFixedHeight(event->size().height());
    nameLabel_->move(width() - w / 3 - w / 4, 0);
    flagLabel_->move(width() - w / 4, 0);
  }
  QLineEdit::resizeEvent(event);
}
