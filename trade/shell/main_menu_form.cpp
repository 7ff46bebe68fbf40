/*
 * Builds the side menu's widget tree: a scroll area without frame or horizontal bar, whose content
 * widget stacks eight tool buttons of equal size. setupUi parents everything under the widget it
 * is given, so Qt frees the tree with that widget. It must run before any of the form's pointers
 * is read, since the class gives them no initial value. retranslateUi sets just the window title
 * and can be called again after a language change.
 */
#include "trade/shell/main_menu_form.h"

#include <QCoreApplication>
#include <QSpacerItem>

namespace {

// Equal minimum and maximum sizes pin the button to 95 x 45, whatever its text or icon asks for.
QToolButton* menuButton(QWidget* parent, const char* name) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  button->setMinimumSize(95, 45);
  button->setMaximumSize(95, 45);
  button->setSizeIncrement(0, 45);
  QFont font = button->font();
  font.setPointSize(14);
  button->setFont(font);
  button->setIconSize(QSize(32, 32));
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  return button;
}

}  // namespace

void Ui_MainMenu::setupUi(QWidget* menu) {
  if (menu->objectName().isEmpty()) menu->setObjectName(QStringLiteral("MainMenu"));
  menu->resize(200, 555);
  verticalLayout_2 = new QVBoxLayout(menu);
  verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
  verticalLayout_2->setSpacing(0);
  verticalLayout_2->setContentsMargins(0, 0, 0, 0);
  scrollArea = new QScrollArea(menu);
  scrollArea->setObjectName(QStringLiteral("scrollArea"));
  scrollArea->setFrameShape(QFrame::NoFrame);
  scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollArea->setWidgetResizable(true);
  scrollArea->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
  scrollAreaWidgetContents = new QWidget();
  scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
  scrollAreaWidgetContents->setGeometry(QRect(0, 0, 200, 555));
  verticalLayout = new QVBoxLayout(scrollAreaWidgetContents);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setSpacing(0);
  verticalLayout->setContentsMargins(0, 0, 0, 0);
  // The arrays run in parallel: names[i] becomes the object name of the button stored through
  // buttons[i], and the loop order is the order on screen. A new button needs an entry in both and
  // a higher loop bound.
  QToolButton** buttons[] = {&user, &refresh, &setting, &min, &split, &lock, &login, &logout};
  const char* names[] = {"user", "refresh", "setting", "min", "split", "lock", "login", "logout"};
  for (int i = 0; i < 8; ++i) {
    *buttons[i] = menuButton(scrollAreaWidgetContents, names[i]);
    verticalLayout->addWidget(*buttons[i]);
  }
  // Takes up the spare height, so the buttons stay together at the top.
  verticalLayout->addItem(new QSpacerItem(20, 174, QSizePolicy::Minimum, QSizePolicy::Expanding));
  scrollArea->setWidget(scrollAreaWidgetContents);
  verticalLayout_2->addWidget(scrollArea);
  retranslateUi(menu);
  // Matches slots to children by object name, so it has to follow the creation and naming of the
  // buttons.
  QMetaObject::connectSlotsByName(menu);
}

void Ui_MainMenu::retranslateUi(QWidget* menu) {
  menu->setWindowTitle(QCoreApplication::translate("MainMenu", "MainMenu"));
}
