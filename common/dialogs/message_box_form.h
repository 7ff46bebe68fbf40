#pragma once
// The form of CMessageBox: caption, icon and message row, six buttons.

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/controls/caption_bar.h"
#include "common/dialogs/phrase_label.h"

class Ui_CMessageBox {
 public:
  QVBoxLayout* verticalLayout;
  CCaptionBar* caption;
  QHBoxLayout* layout1;
  QLabel* icon;
  CPhraseLabel* msg;
  QHBoxLayout* layout2;
  QPushButton* btn1;
  QPushButton* btn2;
  QPushButton* btn3;
  QPushButton* btn4;
  QPushButton* btn5;
  QPushButton* btn6;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

namespace Ui {
class CMessageBox : public Ui_CMessageBox {};
}  // namespace Ui
