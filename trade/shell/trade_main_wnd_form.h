#pragma once
// The trade main window's form: the minimised bar, the locked bar, and the
// account tabs beside the side-menu button and the side menu.

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "common/dialogs/image_button.h"
#include "trade/shell/main_menu.h"

class Ui_CTradeMainWnd {
 public:
  QVBoxLayout* verticalLayout_2;
  QFrame* min;
  QHBoxLayout* horizontalLayout;
  QPushButton* max;
  QFrame* locked;
  QHBoxLayout* horizontalLayout_2;
  QLabel* lockTips;
  QPushButton* unlock;
  QHBoxLayout* horizontalLayout_3;
  QStackedWidget* stackedWidget;
  QVBoxLayout* verticalLayout;
  CImageButton* hideMenu;
  MainMenu* mainMenu;

  void setupUi(QWidget* window);
  void retranslateUi(QWidget* window);
};
