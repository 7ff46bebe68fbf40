#pragma once
// The form of Orvex::CSelectZbDlg: caption bar, the formula tree, the
// frame of the parameter panel, "恢复默认", the period, line and name rows
// and the OK and Cancel buttons, at fixed positions in a 591 x 444 dialog.

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

#include "common/controls/caption_bar.h"

class Ui_CSelectZbDlg {
 public:
  CCaptionBar* caption;
  QTreeWidget* ZBTree;
  QFrame* frame;
  QPushButton* pushButton_reset;
  QWidget* horizontalLayoutWidget;
  QHBoxLayout* horizontalLayout;
  QLabel* label;
  QComboBox* comboBox_period;
  QWidget* horizontalLayoutWidget_2;
  QHBoxLayout* horizontalLayout_2;
  QLabel* label_2;
  QComboBox* comboBox_zbLine;
  QWidget* horizontalLayoutWidget_3;
  QHBoxLayout* horizontalLayout_3;
  QLabel* label_3;
  QLineEdit* lineEdit_zbName;
  QPushButton* pushButton_ok;
  QPushButton* pushButton_cancel;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

namespace Ui {
class CSelectZbDlg : public Ui_CSelectZbDlg {};
}  // namespace Ui
