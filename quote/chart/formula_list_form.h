#pragma once
// The form of Orvex::CAllZSDlg: caption bar, the formula table, the frame
// of the parameter panel and the usage, OK and Cancel buttons, at fixed
// positions in a 604 x 366 dialog.

#include <QDialog>
#include <QFrame>
#include <QPushButton>
#include <QTableWidget>

#include "common/controls/caption_bar.h"

class Ui_CAllZSDlg {
 public:
  QPushButton* buttonDesc;
  QPushButton* buttonOk;
  QPushButton* buttonCancel;
  QTableWidget* tableZb;
  QFrame* frame;
  CCaptionBar* caption;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

namespace Ui {
class CAllZSDlg : public Ui_CAllZSDlg {};
}  // namespace Ui
