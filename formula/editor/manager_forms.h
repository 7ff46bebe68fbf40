#pragma once
// The forms of the formula manager and its two group dialogs.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include "common/controls/caption_bar.h"

class Ui_widget {
 public:
  CCaptionBar* caption;
  QPushButton* pushButton_BGSZ;
  QPushButton* pushButton_BALL;
  QPushButton* pushButton_BSYSTEM;
  QPushButton* pushButton_BUSER;
  QTreeWidget* ZBtree;
  QPushButton* pushButton_BROWS;
  QPushButton* pushButton_NEWGS;
  QPushButton* pushButton_NEWGRP;
  QPushButton* pushButton_DELGS;
  QPushButton* pushButton_IMPORTGS;
  QPushButton* pushButton_EXPORTGS;
  QPushButton* pushButton_MODIFYGROUP;
  QPushButton* pushButton_DELGROUP;
  QPushButton* pushButton_modifyActive;
  QPushButton* pushButton_SELCTOK;
  QPushButton* pushButton_OK;
  QProgressBar* progressBar;
  QLabel* label_staticInfo;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

class Ui_CGroupDlg {
 public:
  QPushButton* pushButton_OK;
  QPushButton* pushButton_Cancel;
  QLabel* label;
  QLineEdit* lineEdit_Name;
  CCaptionBar* caption;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

class Ui_CRenameDlg {
 public:
  QPushButton* pushButton_OK;
  QPushButton* pushButton_Cancel;
  CCaptionBar* caption;
  QLabel* label_oldName;
  QLineEdit* lineEdit_NewName;
  QLabel* label;
  QLabel* label_2;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

namespace Ui {
class widget : public Ui_widget {};
class CGroupDlg : public Ui_CGroupDlg {};
class CRenameDlg : public Ui_CRenameDlg {};
}  // namespace Ui
