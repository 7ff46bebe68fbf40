#include "formula/editor/editor_forms.h"

#include <QCoreApplication>

namespace {

template <class W>
W* make(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* widget = new W(parent);
  widget->setObjectName(name);
  widget->setGeometry(x, y, w, h);
  return widget;
}

void shape(QDialog* dialog, const char* name, int w, int h) {
  if (dialog->objectName().isEmpty()) dialog->setObjectName(name);
  dialog->resize(w, h);
}

QTreeWidget* makeTree(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* tree = make<QTreeWidget>(parent, name, x, y, w, h);
  tree->setColumnCount(1);
  return tree;
}

}  // namespace

void Ui_CFuncDlg::setupUi(QDialog* dialog) {
  shape(dialog, "CFuncDlg", 490, 628);
  caption = make<CCaptionBar>(dialog, "caption", 0, 0, 491, 30);
  label = make<QLabel>(dialog, "label", 10, 40, 101, 21);
  label_2 = make<QLabel>(dialog, "label_2", 180, 40, 111, 21);
  treeType = makeTree(dialog, "treeType", 10, 80, 161, 341);
  treeName = makeTree(dialog, "treeName", 180, 80, 301, 341);
  textEdit = make<QTextEdit>(dialog, "textEdit", 10, 430, 471, 141);
  lineEdit_value = make<QLineEdit>(dialog, "lineEdit_value", 10, 590, 113, 25);
  pushButton_find = make<QPushButton>(dialog, "pushButton_find", 140, 590, 75, 25);
  pushButton_OK = make<QPushButton>(dialog, "pushButton_OK", 300, 590, 70, 25);
  pushButton_Cancel = make<QPushButton>(dialog, "pushButton_Cancel", 400, 590, 70, 25);
  retranslateUi(dialog);
}

void Ui_CFuncDlg::retranslateUi(QDialog* dialog) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("CFuncDlg", text); };
  dialog->setWindowTitle(tr("函数表"));
  label->setText(tr("函数类型"));
  label_2->setText(tr("函数名称"));
  pushButton_find->setText(tr("查找(F3)"));
  pushButton_OK->setText(tr("确定"));
  pushButton_Cancel->setText(tr("取消"));
}

void Ui_CFormulaDlg::setupUi(QDialog* dialog) {
  shape(dialog, "CFormulaDlg", 424, 504);
  caption = make<CCaptionBar>(dialog, "caption", 0, 0, 424, 30);
  ZBTree = makeTree(dialog, "ZBTree", 0, 30, 424, 421);
  label = make<QLabel>(dialog, "label", 5, 470, 201, 25);
  pushButton_OK = make<QPushButton>(dialog, "pushButton_OK", 250, 470, 70, 25);
  pushButton_Cancel = make<QPushButton>(dialog, "pushButton_Cancel", 330, 470, 70, 25);
  retranslateUi(dialog);
}

void Ui_CFormulaDlg::retranslateUi(QDialog* dialog) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("CFormulaDlg", text); };
  dialog->setWindowTitle(tr("引入公式"));
  ZBTree->headerItem()->setText(0, tr("1"));
  label->setText(tr("通过输入公式首字母查找公式。"));
  pushButton_OK->setText(tr("确定"));
  pushButton_Cancel->setText(tr("取消"));
}

void Ui_CGSInfo::setupUi(QDialog* dialog) {
  shape(dialog, "CGSInfo", 513, 343);
  caption = make<CCaptionBar>(dialog, "caption", 0, 0, 513, 30);
  textEdit = make<QTextEdit>(dialog, "textEdit", 10, 40, 491, 251);
  pushButton_ok = make<QPushButton>(dialog, "pushButton_ok", 320, 304, 70, 25);
  pushButton_cancel = make<QPushButton>(dialog, "pushButton_cancel", 420, 304, 70, 25);
  retranslateUi(dialog);
}

void Ui_CGSInfo::retranslateUi(QDialog* dialog) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("CGSInfo", text); };
  dialog->setWindowTitle(tr("公式信息"));
  pushButton_ok->setText(tr("确定"));
  pushButton_cancel->setText(tr("取消"));
}
