#include "trade/shell/trade_tab_form.h"

#include <QCoreApplication>
#include <QSpacerItem>

namespace {

QSpacerItem* columnSpacer() {
  return new QSpacerItem(8, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

}  // namespace

// The tree column's font: the skins' CJK font, which the build installs.
void Ui_CTradeTab::setupUi(QWidget* tab) {
  if (tab->objectName().isEmpty()) tab->setObjectName(QStringLiteral("CTradeTab"));
  verticalLayout_2 = new QVBoxLayout(tab);
  verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
  verticalLayout_2->setSpacing(0);
  verticalLayout_2->setContentsMargins(0, 0, 0, 0);

  nav_widget = new CSwitchEx(tab, Qt::Horizontal, QMargins());
  nav_widget->setObjectName(QStringLiteral("nav_widget"));
  nav_widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  nav_widget->setMinimumHeight(30);
  verticalLayout_2->addWidget(nav_widget);

  main = new QFrame(tab);
  main->setObjectName(QStringLiteral("main"));
  horizontalLayout = new QHBoxLayout(main);
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  horizontalLayout->setSpacing(0);
  horizontalLayout->setContentsMargins(0, 0, 0, 0);

  nav_stackedWidget = new QStackedWidget(main);
  nav_stackedWidget->setObjectName(QStringLiteral("nav_stackedWidget"));
  nav_stackedWidget->setMinimumWidth(165);
  nav_stackedWidget->setMaximumWidth(220);
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPointSize(11);
  nav_stackedWidget->setFont(font);
  nav_stackedWidget->setLineWidth(0);
  horizontalLayout->addWidget(nav_stackedWidget);

  verticalLayout = new QVBoxLayout();
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setSpacing(0);
  verticalLayout->addItem(columnSpacer());
  hideMenu = new CImageButton(main);
  hideMenu->setObjectName(QStringLiteral("hideMenu"));
  hideMenu->setFixedWidth(8);
  hideMenu->setMinimumHeight(102);
  verticalLayout->addWidget(hideMenu);
  verticalLayout->addItem(columnSpacer());
  horizontalLayout->addLayout(verticalLayout);

  stackedWidget = new QStackedWidget(main);
  stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
  stackedWidget->setCursor(Qt::ArrowCursor);
  horizontalLayout->addWidget(stackedWidget);
  verticalLayout_2->addWidget(main);

  retranslateUi(tab);
  QMetaObject::connectSlotsByName(tab);
}

void Ui_CTradeTab::retranslateUi(QWidget* tab) {
  tab->setWindowTitle(QCoreApplication::translate("CTradeTab", "CTradeTab"));
}
