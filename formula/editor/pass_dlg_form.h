#pragma once
// The form of CPassDlg: caption bar, label, password entry and OK button.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/controls/caption_bar.h"

class Ui_CPassDlg {
 public:
  QLabel* label;
  QLineEdit* lineEdit_Pass;
  QPushButton* pushButton_OK;
  CCaptionBar* caption;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

namespace Ui {
class CPassDlg : public Ui_CPassDlg {};
}  // namespace Ui
