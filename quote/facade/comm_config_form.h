#pragma once
// The form of CCommConfigDlg: caption bar, three tab pages (quote servers
// with the speed-test button, authentication addresses, proxy settings) and
// the OK / Cancel row.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/controls/caption_bar.h"

namespace Orvex {

// A combo box of its own class, so style sheets can address it.
class CStyleComboBox : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;
};

}  // namespace Orvex

class Ui_CCommConfigDlg {
 public:
  QVBoxLayout* verticalLayout;
  CCaptionBar* caption;
  QTabWidget* tabWidget;
  QWidget* quote;
  QTableWidget* ServerList;
  QPushButton* pushButton_TestSpeed;
  QWidget* auth;
  QTableWidget* AuthList;
  QWidget* proxy;
  QLabel* label_4;
  Orvex::CStyleComboBox* comboBox_ServelCategory;
  QLabel* label_5;
  QLineEdit* lineEdit_ProxyAddr;
  QLabel* label_6;
  QLineEdit* lineEdit_ProxyPort;
  QLabel* label;
  QCheckBox* checkAuth;
  QLabel* label_7;
  QLineEdit* lineEdit_ProxyUser;
  QLabel* label_8;
  QLineEdit* lineEdit_ProxyPassword;
  QPushButton* pushButton_ok;
  QPushButton* pushButton_cancel;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);

 private:
  void setupQuotePage();
  void setupAuthPage();
  void setupProxyPage();
  QLabel* addProxyRow(QGridLayout* grid, int row, const char* name, QWidget* field);
};

namespace Ui {
class CCommConfigDlg : public Ui_CCommConfigDlg {};
}  // namespace Ui
