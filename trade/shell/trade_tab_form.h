#pragma once
// The account tab's form: the function-tab bar above the body, which holds
// the tree column, the 8-pixel button that hides it, and the page stack.

#include <QFrame>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "common/controls/switch_ex.h"
#include "common/dialogs/image_button.h"

class Ui_CTradeTab {
 public:
  QVBoxLayout* verticalLayout_2;
  CSwitchEx* nav_widget;
  QFrame* main;
  QHBoxLayout* horizontalLayout;
  QStackedWidget* nav_stackedWidget;
  QVBoxLayout* verticalLayout;
  CImageButton* hideMenu;
  QStackedWidget* stackedWidget;

  void setupUi(QWidget* tab);
  void retranslateUi(QWidget* tab);
};
