#pragma once
// The form of CCommonDlg: the caption bar as the first row of a vertical
// layout without spacing or margins.

#include <QDialog>
#include <QVBoxLayout>

#include "common/controls/caption_bar.h"

class Ui_CCommonDlg {
 public:
  QVBoxLayout* verticalLayout;
  CCaptionBar* caption;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};
