#pragma once
// The forms of the function browser, the formula picker and the formula
// information dialog.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>

#include "common/controls/caption_bar.h"

class Ui_CFuncDlg {
 public:
  CCaptionBar* caption;
  QLabel* label;
  QLabel* label_2;
  QTreeWidget* treeType;
  QTreeWidget* treeName;
  QTextEdit* textEdit;
  QLineEdit* lineEdit_value;
  QPushButton* pushButton_find;
  QPushButton* pushButton_OK;
  QPushButton* pushButton_Cancel;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

class Ui_CFormulaDlg {
 public:
  CCaptionBar* caption;
  QTreeWidget* ZBTree;
  QLabel* label;
  QPushButton* pushButton_OK;
  QPushButton* pushButton_Cancel;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

class Ui_CGSInfo {
 public:
  CCaptionBar* caption;
  QTextEdit* textEdit;
  QPushButton* pushButton_ok;
  QPushButton* pushButton_cancel;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

namespace Ui {
class CFuncDlg : public Ui_CFuncDlg {};
class CFormulaDlg : public Ui_CFormulaDlg {};
class CGSInfo : public Ui_CGSInfo {};
}  // namespace Ui
