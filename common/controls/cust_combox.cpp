/*
 * Builds a combo box whose entries are row widgets, so the list items themselves carry no text. A
 * left click on a row is emitted by DoubleItem and reaches CCustCombox::showAccount, which sets
 * the index; indexChanged then writes the row's account into the line edit and signals a change.
 * shown_ holds the text that must stay visible, and textChanged restores it when the line edit
 * changes while programmatic_ is false.
 */
#include "common/controls/cust_combox.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>

DoubleItem::DoubleItem(QWidget* parent, Qt::Orientation orientation)
    : QWidget(parent),
      first_(new QLabel(this)),
      second_(new QLabel(this)),
      orientation_(orientation) {
  if (orientation == Qt::Horizontal) {
    auto* row = new QHBoxLayout(this);
    row->addWidget(first_);
    row->addStretch();
    row->addWidget(second_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
  } else {
    auto* column = new QVBoxLayout(this);
    second_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    column->addWidget(second_, 0, Qt::AlignCenter);
    column->addWidget(first_, 0, Qt::AlignCenter);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
  }
}

void DoubleItem::setAccountText(QString account, QString second) {
  first_->setText(account);
  if (orientation_ == Qt::Horizontal) second_->setText(second);
  setToolTip(second);
}

// Neither mouse handler passes the event on, so the list view does not get the click; the choice
// travels through the showAccount signal instead.
void DoubleItem::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pressed_ = true;
}

void DoubleItem::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return;
  pressed_ = false;
  emit showAccount(first_->text());
}

CCustCombox::CCustCombox(QWidget* parent) : QComboBox(parent), list_(new QListWidget(this)) {
  auto* edit = new QLineEdit(this);
  setLineEdit(edit);
  edit->setReadOnly(true);
  connect(edit, &QLineEdit::textChanged, this, &CCustCombox::textChanged);
  connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &CCustCombox::indexChanged);
  edit->installEventFilter(this);
  QFont font = edit->font();
  font.setPointSize(11);
  edit->setFont(font);
  list_->setStyleSheet(
      "QListWidget::item:hover{ background: #BDD7FD; } QListWidget::item:selected{background: "
      "#BDD7FD; color:white; border - width:0;}  QListWidget::item::selected:active{background: "
      "#BDD7FD; color:white;border - width:0;}");
  list_->setContentsMargins(0, 0, 0, 0);
  // A QListWidget works only on its own model, so the combo box adopts that model before taking
  // the list as its view.
  setModel(list_->model());
  setView(list_);
  setMaxVisibleItems(8);
  setContentsMargins(0, 0, 0, 0);
}

DoubleItem* CCustCombox::rowAt(int index) const {
  QListWidgetItem* item = list_->item(index);
  return item ? qobject_cast<DoubleItem*>(list_->itemWidget(item)) : nullptr;
}

bool CCustCombox::addItem(QString account, QString second) {
  auto* row = new DoubleItem(nullptr, Qt::Horizontal);
  row->setAccountText(account, second);
  auto* item = new QListWidgetItem(list_);
  // The row is attached after the item has entered the list, so an index change fired by that
  // insertion finds no row and indexChanged returns.
  list_->setItemWidget(item, row);
  connect(row, &DoubleItem::showAccount, this, &CCustCombox::showAccount);
  return true;
}

int CCustCombox::getItemIndex(QString account) {
  for (int i = 0; i < list_->count(); ++i)
    if (DoubleItem* row = rowAt(i); row && row->getAccountText() == account) return i;
  return -1;
}

QString CCustCombox::getItemByIndex(int index) {
  DoubleItem* row = rowAt(index);
  return row ? row->getAccountText() : QString();
}

bool CCustCombox::removeItemByIndex(int index) {
  if (index < 0 || index >= list_->count()) return false;
  delete list_->takeItem(index);
  return true;
}

bool CCustCombox::removeItem(QString account) { return removeItemByIndex(getItemIndex(account)); }

void CCustCombox::ClearAll() {
  for (int i = list_->count() - 1; i >= 0; --i) {
    delete list_->takeItem(i);
    // A removal can make a neighbour current, and indexChanged then stores its account, so the
    // text is cleared after each removal.
    shown_.clear();
  }
}

void CCustCombox::textChanged(QString) {
  if (!programmatic_) lineEdit()->setText(shown_);
}

// An account missing from the list selects index -1 but is still shown in the line edit, without
// accountChanged.
void CCustCombox::showAccount(QString value) {
  programmatic_ = true;
  setCurrentIndex(getItemIndex(value));
  setEditText(value);
  shown_ = currentText();
  hidePopup();
  programmatic_ = false;
}

void CCustCombox::indexChanged(int index) {
  DoubleItem* row = rowAt(index);
  if (!row) return;
  const QString old = shown_;
  shown_ = row->getAccountText();
  // showAccount may already have set the flag and needs it to stay set, so the former value is
  // restored instead of false.
  const bool wasProgrammatic = programmatic_;
  programmatic_ = true;
  setEditText(shown_);
  programmatic_ = wasProgrammatic;
  // Compared by text: moving between rows with equal accounts emits nothing.
  if (shown_ == old) return;
  emit accountChanged(shown_);
  emit accountIndexChanged(index);
}

bool CCustCombox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease) {
    if (view()->isVisible())
      hidePopup();
    else
      showPopup();
  }
  return QComboBox::eventFilter(watched, event);
}
