#include "formula/editor/manager_forms.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

template <class W>
W* make(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* widget = new W(parent);
  widget->setObjectName(name);
  widget->setGeometry(x, y, w, h);
  return widget;
}

QPushButton* button(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* b = make<QPushButton>(parent, name, x, y, w, h);
  b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return b;
}

void shape(QDialog* dialog, const char* name, int w, int h) {
  if (dialog->objectName().isEmpty()) dialog->setObjectName(name);
  dialog->resize(w, h);
}

}  // namespace

void Ui_widget::setupUi(QDialog* dialog) {
  shape(dialog, "widget", 390, 455);
  caption = make<CCaptionBar>(dialog, "caption", 0, 0, 390, 30);
  pushButton_BGSZ = button(dialog, "pushButton_BGSZ", 5, 32, 68, 25);
  pushButton_BALL = button(dialog, "pushButton_BALL", 76, 32, 68, 25);
  pushButton_BSYSTEM = button(dialog, "pushButton_BSYSTEM", 145, 32, 68, 25);
  pushButton_BUSER = button(dialog, "pushButton_BUSER", 214, 32, 68, 25);
  ZBtree = make<QTreeWidget>(dialog, "ZBtree", 5, 59, 275, 361);
  ZBtree->setColumnCount(1);
  pushButton_BROWS = button(dialog, "pushButton_BROWS", 285, 69, 100, 26);
  pushButton_NEWGS = button(dialog, "pushButton_NEWGS", 285, 98, 100, 26);
  pushButton_NEWGRP = button(dialog, "pushButton_NEWGRP", 285, 127, 100, 26);
  pushButton_DELGS = button(dialog, "pushButton_DELGS", 285, 156, 100, 25);
  pushButton_IMPORTGS = button(dialog, "pushButton_IMPORTGS", 285, 184, 100, 26);
  pushButton_EXPORTGS = button(dialog, "pushButton_EXPORTGS", 285, 213, 100, 26);
  pushButton_MODIFYGROUP = button(dialog, "pushButton_MODIFYGROUP", 285, 241, 100, 26);
  pushButton_DELGROUP = button(dialog, "pushButton_DELGROUP", 285, 269, 100, 25);
  pushButton_modifyActive = make<QPushButton>(dialog, "pushButton_modifyActive", 285, 350, 100, 25);
  pushButton_SELCTOK = button(dialog, "pushButton_SELCTOK", 285, 398, 100, 25);
  pushButton_OK = button(dialog, "pushButton_OK", 285, 425, 100, 25);
  progressBar = make<QProgressBar>(dialog, "progressBar", 7, 424, 271, 25);
  progressBar->setAlignment(Qt::AlignCenter);
  progressBar->setRange(0, 100);
  progressBar->setValue(0);
  label_staticInfo = make<QLabel>(dialog, "label_staticInfo", 7, 424, 271, 25);
  retranslateUi(dialog);
  QMetaObject::connectSlotsByName(dialog);
}

void Ui_widget::retranslateUi(QDialog* dialog) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("widget", text); };
  dialog->setWindowTitle(tr("公式管理器"));
  pushButton_BGSZ->setText(tr("公式组"));
  pushButton_BALL->setText(tr("全部"));
  pushButton_BSYSTEM->setText(tr("系统"));
  pushButton_BUSER->setText(tr("用户"));
  ZBtree->headerItem()->setText(0, tr("1"));
  pushButton_BROWS->setText(tr("浏览公式"));
  pushButton_NEWGS->setText(tr("新建公式"));
  pushButton_NEWGRP->setText(tr("新建分组"));
  pushButton_DELGS->setText(tr("删除公式"));
  pushButton_IMPORTGS->setText(tr("导入公式"));
  pushButton_EXPORTGS->setText(tr("导出公式"));
  pushButton_MODIFYGROUP->setText(tr("修改分组名"));
  pushButton_DELGROUP->setText(tr("删除分组"));
  pushButton_modifyActive->setText(tr("修改激活码"));
  pushButton_SELCTOK->setText(tr("选中退出"));
  pushButton_OK->setText(tr("退出"));
}

void Ui_CGroupDlg::setupUi(QDialog* dialog) {
  shape(dialog, "CGroupDlg", 316, 116);
  pushButton_OK = make<QPushButton>(dialog, "pushButton_OK", 90, 80, 75, 25);
  pushButton_Cancel = make<QPushButton>(dialog, "pushButton_Cancel", 220, 80, 75, 25);
  label = make<QLabel>(dialog, "label", 11, 40, 61, 21);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lineEdit_Name = make<QLineEdit>(dialog, "lineEdit_Name", 80, 40, 221, 21);
  caption = make<CCaptionBar>(dialog, "caption", 0, 0, 316, 30);
  retranslateUi(dialog);
}

void Ui_CGroupDlg::retranslateUi(QDialog* dialog) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("CGroupDlg", text); };
  dialog->setWindowTitle(tr("分组"));
  pushButton_OK->setText(tr("确定"));
  pushButton_Cancel->setText(tr("取消"));
  label->setText(tr("组名:"));
}

void Ui_CRenameDlg::setupUi(QDialog* dialog) {
  shape(dialog, "CRenameDlg", 311, 142);
  pushButton_OK = make<QPushButton>(dialog, "pushButton_OK", 100, 104, 70, 25);
  pushButton_Cancel = make<QPushButton>(dialog, "pushButton_Cancel", 210, 104, 70, 25);
  caption = make<CCaptionBar>(dialog, "caption", 0, 0, 311, 30);
  label_oldName = make<QLabel>(dialog, "label_oldName", 101, 31, 191, 27);
  lineEdit_NewName = make<QLineEdit>(dialog, "lineEdit_NewName", 101, 60, 193, 30);
  label = make<QLabel>(dialog, "label", 11, 31, 81, 27);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label_2 = make<QLabel>(dialog, "label_2", 11, 65, 81, 27);
  label_2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  retranslateUi(dialog);
}

void Ui_CRenameDlg::retranslateUi(QDialog* dialog) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("CRenameDlg", text); };
  dialog->setWindowTitle(tr("重命名"));
  pushButton_OK->setText(tr("确定"));
  pushButton_Cancel->setText(tr("取消"));
  label->setText(tr("旧名称:"));
  label_2->setText(tr("新的名称:"));
}
