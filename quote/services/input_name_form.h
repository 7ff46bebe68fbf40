#pragma once
// The form of CInputName: caption bar, prompt, name edit, OK and Cancel, at
// fixed positions in a 326 x 170 dialog.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/controls/caption_bar.h"

class Ui_CInputName {
 public:
  CCaptionBar* widget;
  QLabel* label;
  QLineEdit* lineEdit;
  QPushButton* pushButton_ok;
  QPushButton* pushButton_cancel;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

namespace Ui {
class CInputName : public Ui_CInputName {};
}  // namespace Ui
