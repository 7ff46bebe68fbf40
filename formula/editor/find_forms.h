#pragma once
// The forms of the find, replace and go-to-line dialogs.

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/controls/caption_bar.h"

class Ui_CFindTextDlg {
 public:
  CCaptionBar* caption;
  QLabel* label;
  QLineEdit* lineEdit;
  QCheckBox* checkBox_allmatch;
  QCheckBox* checkBox_caseinsensitive;
  QGroupBox* groupBox;
  QRadioButton* radioButton_up;
  QRadioButton* radioButton_down;
  QPushButton* pushButton_findNext;
  QPushButton* pushButton_cancel;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

class Ui_CEditReplaceDlg {
 public:
  CCaptionBar* caption;
  QLabel* label;
  QLabel* label_2;
  QLineEdit* lineEdit_find;
  QLineEdit* lineEdit_replace;
  QPushButton* pushButton_findNext;
  QPushButton* pushButton_replace;
  QPushButton* pushButton_replaceAll;
  QPushButton* pushButton_cancel;
  QGroupBox* groupBox;
  QRadioButton* radioButton_selsection;
  QRadioButton* radioButton_file;
  QCheckBox* checkBox_allMatch;
  QCheckBox* checkBox_caseinsensitive;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

class Ui_CGoToRow {
 public:
  CCaptionBar* caption;
  QLabel* label;
  QLineEdit* lineEdit;
  QPushButton* pushButton_OK;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

namespace Ui {
class CFindTextDlg : public Ui_CFindTextDlg {};
class CEditReplaceDlg : public Ui_CEditReplaceDlg {};
class CGoToRow : public Ui_CGoToRow {};
}  // namespace Ui
