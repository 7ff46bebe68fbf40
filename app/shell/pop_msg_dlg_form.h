#pragma once
// The form of CPopMsgDlg: a 265 x 183 dialog with one close button.

#include <QDialog>

#include "common/dialogs/image_button.h"

class Ui_CPopMsgDlg {
 public:
  CImageButton* CloseButton;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

namespace Ui {
class CPopMsgDlg : public Ui_CPopMsgDlg {};
}  // namespace Ui
