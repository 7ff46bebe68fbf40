#pragma once
// The form of KeyBord: title strip, password field, 4 x 3 key grid and the
// close and confirm buttons; 180 x 232.

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

class Ui_KeyBord {
 public:
  QLabel* label;
  QWidget* widget;
  QPushButton* pushButton_close;
  QWidget* layoutWidget;
  QVBoxLayout* verticalLayout;
  QHBoxLayout* horizontalLayout_2;
  QLineEdit* lineEdit;
  QGridLayout* gridLayout;
  // Digit keys 1 to 10, then "删除" and "退格".
  QPushButton* keys[12];
  QHBoxLayout* row3;
  QPushButton* pushButton_13;
  QPushButton* pushButton_14;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};
