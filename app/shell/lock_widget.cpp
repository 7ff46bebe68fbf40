/*
 * Fills the widget with one image button in a layout without outer margins and passes that
 * button's click on as the widget's own signal, leaving the reaction to whoever connects to it.
 */
#include "app/shell/lock_widget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/dialogs/image_button.h"

LockWidget::LockWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("LockWidget"));
  resize(264, 300);
  setWindowTitle(QStringLiteral("Form"));
  auto* rows = new QVBoxLayout(this);
  rows->setObjectName(QStringLiteral("verticalLayout_2"));
  rows->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout;
  row->setObjectName(QStringLiteral("horizontalLayout_2"));
  m_lockBtn = new CImageButton(this);
  m_lockBtn->setObjectName(QStringLiteral("lockBtn"));
  m_lockBtn->setMaximumSize(154, 50);
  m_lockBtn->setSingleImage(QStringLiteral("locked.png"), CImageButton::One, false, true);
  row->addWidget(m_lockBtn);
  rows->addLayout(row);
  // Signal to signal: the click changes no state here and hides nothing.
  connect(m_lockBtn, &QPushButton::clicked, this, &LockWidget::unlock);
}
