#pragma once
// The form of Orvex::CSelectGPDlg: caption bar over the classification,
// type and stock lists, with the hint, the hidden code edit and the
// buttons in the bottom row.

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "common/controls/caption_bar.h"

class Ui_CSelectGPDlg {
 public:
  QVBoxLayout* verticalLayout;
  CCaptionBar* caption;
  QHBoxLayout* horizontalLayout_2;
  QListWidget* listClassify;
  QVBoxLayout* verticalLayout_2;
  QListWidget* listType;
  QListWidget* listStock;
  QHBoxLayout* horizontalLayout_3;
  QLabel* label;
  QLineEdit* editStock;
  QSpacerItem* horizontalSpacer;
  QPushButton* buttonAllSel;
  QPushButton* buttonOK;
  QPushButton* buttonCancel;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

namespace Ui {
class CSelectGPDlg : public Ui_CSelectGPDlg {};
}  // namespace Ui
