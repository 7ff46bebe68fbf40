#pragma once
// The form of CDealSetupWidget: the switch-bar strip, three groups of
// navigation list and page stack, the line and the button row. Pages place
// their controls at fixed positions. Texts are translated in the context
// "CDealSetupWidget" when the form is built.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

#include "trade/settings/nav_widget.h"

class Ui_CDealSetupWidget {
 public:
  QVBoxLayout* verticalLayout;
  QWidget* widget;
  QStackedWidget* stackedWidget;
  QWidget* page;
  QWidget* page_2;
  QWidget* page_14;
  CNavWidget* widget_system;
  CNavWidget* widget_trade;
  CNavWidget* widget_shortcut;
  QStackedWidget* stackedWidget_system;
  QStackedWidget* stackedWidget_trade;
  QStackedWidget* stackedWidget_shortcut;
  QFrame* line_16;
  QWidget* widget_2;
  QPushButton* pushButton_cancle;
  QPushButton* pushButton_confirm;

  // System group: General, Linkage, Interface.
  QWidget* page_3;
  QWidget* page_4;
  QWidget* page_5;
  QComboBox* comboBox_system_buy_type;
  QComboBox* comboBox_system_sell_type;
  QComboBox* comboBox_system_defaultView;
  QLineEdit* lineEdit_system_lockTime;
  QLabel* label_8;
  QFrame* line_5;
  QLabel* label_9;
  QComboBox* comboBox_system_buyType;
  QLabel* label_22;
  QComboBox* comboBox_system_sellType;
  QComboBox* comboBox_system_hqLink;
  QLabel* label_11;
  QComboBox* comboBox_system_hqLink2;
  QLabel* label_14;
  QComboBox* comboBox_system_fontSize;
  QLabel* label_15;
  QComboBox* comboBox_system_language;
  QSpinBox* spinBox_scale;

  // Trade group: Default, Notify, and the two order-split pages.
  QWidget* page_6;
  QWidget* page_7;
  QWidget* page_8;
  QWidget* page_9;
  QComboBox* comboBox_trade_buyPrice;
  QComboBox* comboBox_trade_buyCount;
  QComboBox* comboBox_trade_sellPrice;
  QComboBox* comboBox_trade_sellCount;
  QComboBox* comboBox_trade_wt;
  QCheckBox* checkBox_trade_pk;
  QComboBox* comboBox_trade_lineEdit;
  QCheckBox* checkBox_trade_cancle;
  QCheckBox* checkBox_trade_wt;
  QCheckBox* checkBox_trade_wtDlg;
  QCheckBox* checkBox_trade_fc;
  QLineEdit* lineEdit_trade_baseCount;
  QComboBox* comboBox_trade_split;
  QLineEdit* lineEdit_trade_high;
  QLabel* label_trade_low;
  QLineEdit* lineEdit_trade_low;
  QLabel* label_trade_desc;
  QLineEdit* lineEdit_trade_desc;
  QCheckBox* checkBox_trade_kc_fc;
  QLineEdit* lineEdit_trade_kc_baseCount;
  QComboBox* comboBox_trade_kc_split;
  QLineEdit* lineEdit_trade_kc_high;
  QLabel* label_trade_kc_low;
  QLineEdit* lineEdit_trade_kc_low;
  QLabel* label_trade_kc_desc;
  QLineEdit* lineEdit_trade_kc_desc;
  QComboBox* comboBox_trade_kc_buyRise;
  QPushButton* pushButton_kc_buyRise;
  QComboBox* comboBox_trade_kc_sellRise;
  QPushButton* pushButton_kc_sellRise;

  // Shortcut-key group: stock, credit, global.
  QWidget* page_16;
  QWidget* page_10;
  QWidget* page_11;
  QTableWidget* tableWidget_shortcut;
  QTableWidget* tableWidget_credit;
  QTableWidget* tableWidget_whole;

  void setupUi(QWidget* form);

 private:
  void setupFrame(QWidget* form);
  void setupSystemPages();
  void setupTradePages();
  void setupSplitPages();
  void setupShortcutPages();
};
