/*
 * Builds one drop-down row and turns mouse input into signals for its owner. The row changes
 * nothing itself on a click; it sends its index and texts as they stand at that moment.
 */
#include "trade/login/account_item.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

AccountItem::AccountItem(const QString& text, QWidget* parent) : QWidget(parent) {
  m_nameLabel = new QLabel(this);
  m_nameLabel->setFont(QFont(QStringLiteral("arial"), 9, QFont::Normal, false));
  m_nameLabel->setAlignment(Qt::AlignVCenter);
  m_nameLabel->setStyleSheet(QStringLiteral("color:#666666;"));
  m_nameLabel->setText(text);
  // The label is only the first parent: the layout installed on the row below takes the button
  // over as the row's own child.
  m_deleteButton = new QPushButton(m_nameLabel);
  m_deleteButton->setCursor(Qt::PointingHandCursor);
  m_deleteButton->setToolTip(tr("删除账号"));
  m_deleteButton->setAutoFillBackground(true);
  m_deleteButton->setStyleSheet(
      QStringLiteral("QPushButton{border-image:url(:/images/images/delete.png);width:14px;height:14px;}"
                     "QPushButton:hover{border-image:url(:/images/images/delete_focus.png)}"));
  connect(m_deleteButton, &QPushButton::clicked, this, &AccountItem::slot_deleteAccout);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(m_nameLabel);
  layout->addStretch();
  layout->addWidget(m_deleteButton);
  layout->setContentsMargins(5, 1, 9, 1);
  layout->setSpacing(5);
}

QString AccountItem::getAccountName() const { return m_nameLabel->text(); }

void AccountItem::setAccountName(QString name) { m_nameLabel->setText(name); }

void AccountItem::slot_deleteAccout() { emit signal_deleteItem(m_index, m_nameLabel->text()); }

// The base handler is not called, so the event stays accepted and Qt sends the matching release
// here even if the pointer has left the row.
void AccountItem::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) m_pressed = true;
}

void AccountItem::mouseReleaseEvent(QMouseEvent*) {
  if (!m_pressed) return;
  // Cleared before the signal, so no member is written after the owner's handler has run.
  m_pressed = false;
  emit signal_showItemText(m_index, m_nameLabel->text(), m_account, m_yyb, m_systemId);
}

void AccountItem::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
}
