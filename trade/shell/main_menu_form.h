#pragma once
// The side menu's form: eight tool buttons in a scroll area, top to bottom.

#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

class Ui_MainMenu {
 public:
  QVBoxLayout* verticalLayout_2;
  QScrollArea* scrollArea;
  QWidget* scrollAreaWidgetContents;
  QVBoxLayout* verticalLayout;
  QToolButton* user;
  QToolButton* refresh;
  QToolButton* setting;
  QToolButton* min;
  QToolButton* split;
  QToolButton* lock;
  QToolButton* login;
  QToolButton* logout;

  void setupUi(QWidget* menu);
  void retranslateUi(QWidget* menu);
};
