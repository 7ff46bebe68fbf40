#include "formula/editor/key_input_form.h"

#include <QCoreApplication>
#include <QHeaderView>

void Ui_CKeyInput::setupUi(QWidget* window) {
  if (window->objectName().isEmpty()) window->setObjectName("CKeyInput");
  window->resize(340, 380);

  verticalLayout = new QVBoxLayout(window);
  verticalLayout->setObjectName("verticalLayout");
  verticalLayout->setSpacing(0);
  verticalLayout->setContentsMargins(0, 0, 0, 0);

  list = new QTableView(window);
  list->setObjectName("list");
  list->setShowGrid(false);
  list->setSortingEnabled(false);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->horizontalHeader()->setVisible(false);
  list->verticalHeader()->setVisible(false);
  list->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  verticalLayout->addWidget(list);

  lineEdit = new QLineEdit(window);
  lineEdit->setObjectName("lineEdit");
  lineEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  lineEdit->setMinimumHeight(33);
  lineEdit->setFocusPolicy(Qt::NoFocus);
  verticalLayout->addWidget(lineEdit);

  retranslateUi(window);
}

void Ui_CKeyInput::retranslateUi(QWidget* window) {
  window->setWindowTitle(QCoreApplication::translate("CKeyInput", "联想输入精灵"));
}
