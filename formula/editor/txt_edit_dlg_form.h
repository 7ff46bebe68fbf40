#pragma once
// The form of CTxtEditDlg: caption, the fields' group box, the tool bar's
// place, the hidden compile label, the editor's place, the hidden plain
// text field and the result pane.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "common/controls/caption_bar.h"

class Ui_CTxtEditDlg {
 public:
  QVBoxLayout* verticalLayout_2;
  CCaptionBar* caption;
  QGroupBox* group;
  QLabel* label;
  QLineEdit* lineEdit_Key;
  QLabel* label_3;
  QLineEdit* lineEdit_Name;
  QLabel* label_4;
  QComboBox* comboBox_type;
  QCheckBox* checkBox_pass;
  QLineEdit* lineEdit_Password;
  QRadioButton* radioButton_main;
  QPushButton* pushButton_New;
  QPushButton* pushButton_Func;
  QPushButton* pushButton_Test;
  QLabel* label_2;
  QLineEdit* lineEdit_Auth;
  QLabel* label_5;
  QLineEdit* lineEdit_Time;
  QCheckBox* checkBox_Output;
  QLabel* label_6;
  QLineEdit* lineEdit_GSLevel;
  QCheckBox* checkBox_openresult;
  QRadioButton* radioButton_assis;
  QPushButton* pushButton_Coment;
  QPushButton* pushButton_Submit;
  QPushButton* pushButton_Cancel;
  QHBoxLayout* toolBarLayout;
  QLabel* label_compileInfo;
  QVBoxLayout* verticalLayout;
  QHBoxLayout* editLayout;
  QTextEdit* textEdit;
  QTextEdit* textEdit_result;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

namespace Ui {
class CTxtEditDlg : public Ui_CTxtEditDlg {};
}  // namespace Ui
