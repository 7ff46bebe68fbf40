/*
 * Builds the widgets and layouts of the trade window and stores them in the form's public
 * pointers. From top to bottom come the minimised bar, the locked bar and a row with the account
 * pages, the narrow menu button and the side menu. Both bars are left unhidden here, and the
 * window hides them after setupUi.
 */
#include "trade/shell/trade_main_wnd_form.h"

#include <QCoreApplication>
#include <QSpacerItem>

namespace {

// The width is only a preferred size, as the spacer takes up free room. One on each side keeps the
// widget between them about centred.
QSpacerItem* expanding(int width) {
  return new QSpacerItem(width, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// Grows in height, so the pair above and below the menu button holds it near the middle.
QSpacerItem* menuSpacer() { return new QSpacerItem(8, 40, QSizePolicy::Minimum, QSizePolicy::Expanding); }

// Passing the bar to the constructor installs the layout on it, so callers only add items.
QHBoxLayout* barLayout(QFrame* bar, const char* name) {
  auto* layout = new QHBoxLayout(bar);
  layout->setObjectName(QString::fromLatin1(name));
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  return layout;
}

}  // namespace

// The form's pointers have no initial values, so none may be read before this has run. The widgets
// are children of the window or of a bar and are deleted with it.
void Ui_CTradeMainWnd::setupUi(QWidget* window) {
  window->setObjectName(QStringLiteral("CTradeMainWnd"));
  window->resize(737, 654);
  verticalLayout_2 = new QVBoxLayout(window);
  verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
  verticalLayout_2->setSpacing(0);
  verticalLayout_2->setContentsMargins(0, 0, 0, 0);

  min = new QFrame(window);
  min->setObjectName(QStringLiteral("min"));
  min->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  horizontalLayout = barLayout(min, "horizontalLayout");
  horizontalLayout->addItem(expanding(40));
  max = new QPushButton(min);
  max->setObjectName(QStringLiteral("max"));
  horizontalLayout->addWidget(max);
  horizontalLayout->addItem(expanding(40));
  verticalLayout_2->addWidget(min);

  locked = new QFrame(window);
  locked->setObjectName(QStringLiteral("locked"));
  locked->setEnabled(true);
  locked->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  locked->setFrameShape(QFrame::StyledPanel);
  horizontalLayout_2 = barLayout(locked, "horizontalLayout_2");
  horizontalLayout_2->addItem(expanding(442));
  lockTips = new QLabel(locked);
  lockTips->setObjectName(QStringLiteral("lockTips"));
  horizontalLayout_2->addWidget(lockTips);
  unlock = new QPushButton(locked);
  unlock->setObjectName(QStringLiteral("unlock"));
  unlock->setAutoFillBackground(false);
  unlock->setFlat(false);
  unlock->setDefault(false);
  horizontalLayout_2->addWidget(unlock);
  horizontalLayout_2->addItem(expanding(441));
  verticalLayout_2->addWidget(locked);

  // Has no parent yet; adding it to verticalLayout_2 further down hands over its ownership.
  horizontalLayout_3 = new QHBoxLayout();
  horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
  horizontalLayout_3->setSpacing(0);
  stackedWidget = new QStackedWidget(window);
  stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
  stackedWidget->setEnabled(true);
  // Ignored makes the layout disregard the pages' preferred width, so the stack takes what the
  // button and the menu leave.
  stackedWidget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  horizontalLayout_3->addWidget(stackedWidget);
  verticalLayout = new QVBoxLayout();
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setSpacing(0);
  verticalLayout->addItem(menuSpacer());
  hideMenu = new CImageButton(window);
  hideMenu->setObjectName(QStringLiteral("hideMenu"));
  hideMenu->setMinimumSize(8, 102);
  hideMenu->setMaximumWidth(8);
  verticalLayout->addWidget(hideMenu);
  verticalLayout->addItem(menuSpacer());
  horizontalLayout_3->addLayout(verticalLayout);
  mainMenu = new MainMenu(window);
  mainMenu->setObjectName(QStringLiteral("mainMenu"));
  mainMenu->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  mainMenu->setMinimumWidth(95);
  horizontalLayout_3->addWidget(mainMenu);
  verticalLayout_2->addLayout(horizontalLayout_3);

  retranslateUi(window);
  // Matches slots to child widgets by object name, so it has to come after the widgets are named.
  QMetaObject::connectSlotsByName(window);
}

// Only sets texts, so it can run again after a language change without rebuilding anything.
void Ui_CTradeMainWnd::retranslateUi(QWidget* window) {
  window->setWindowTitle(QCoreApplication::translate("CTradeMainWnd", "Form"));
  max->setText(QCoreApplication::translate("CTradeMainWnd", "还原交易"));
  lockTips->setText(QCoreApplication::translate("CTradeMainWnd", "交易已锁定，输入交易密码解锁后才能使用"));
  // The ampersand makes U the button's mnemonic, the same letter as in the Alt+U shortcut that the
  // window sets afterwards.
  unlock->setText(QCoreApplication::translate("CTradeMainWnd", "解锁(&U)"));
  hideMenu->setText(QCoreApplication::translate("CTradeMainWnd", "PushButton"));
}
