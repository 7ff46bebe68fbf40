#include "formula/editor/find_forms.h"

#include <QCoreApplication>

namespace {

template <class W, class P>
W* make(P* parent, const char* name, int x, int y, int w, int h) {
  auto* widget = new W(parent);
  widget->setObjectName(name);
  widget->setGeometry(x, y, w, h);
  return widget;
}

void shape(QDialog* dialog, const char* name, int w, int h) {
  if (dialog->objectName().isEmpty()) dialog->setObjectName(name);
  dialog->resize(w, h);
}

}  // namespace

void Ui_CFindTextDlg::setupUi(QDialog* dialog) {
  shape(dialog, "CFindTextDlg", 461, 131);
  caption = make<CCaptionBar>(dialog, "caption", 0, 0, 461, 30);
  label = make<QLabel>(dialog, "label", 10, 40, 81, 21);
  lineEdit = make<QLineEdit>(dialog, "lineEdit", 90, 40, 261, 21);
  checkBox_allmatch = make<QCheckBox>(dialog, "checkBox_allmatch", 10, 78, 121, 21);
  checkBox_caseinsensitive = make<QCheckBox>(dialog, "checkBox_caseinsensitive", 10, 100, 121, 21);
  groupBox = make<QGroupBox>(dialog, "groupBox", 140, 70, 211, 51);
  radioButton_up = make<QRadioButton>(groupBox, "radioButton_up", 10, 20, 91, 21);
  radioButton_down = make<QRadioButton>(groupBox, "radioButton_down", 110, 20, 91, 21);
  pushButton_findNext = make<QPushButton>(dialog, "pushButton_findNext", 360, 40, 91, 31);
  pushButton_cancel = make<QPushButton>(dialog, "pushButton_cancel", 360, 80, 91, 31);
  retranslateUi(dialog);
}

void Ui_CFindTextDlg::retranslateUi(QDialog* dialog) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("CFindTextDlg", text); };
  dialog->setWindowTitle(tr("查找"));
  label->setText(tr("查找内容"));
  checkBox_allmatch->setText(tr("全字匹配"));
  checkBox_caseinsensitive->setText(tr("区分大小写"));
  groupBox->setTitle(tr("方向"));
  radioButton_up->setText(tr("向上(U)"));
  radioButton_down->setText(tr("向下(D)"));
  pushButton_findNext->setText(tr("查下一个(F)"));
  pushButton_cancel->setText(tr("取消"));
}

void Ui_CEditReplaceDlg::setupUi(QDialog* dialog) {
  shape(dialog, "CEditReplaceDlg", 441, 193);
  caption = make<CCaptionBar>(dialog, "caption", 0, 0, 441, 30);
  label = make<QLabel>(dialog, "label", 10, 50, 81, 21);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label_2 = make<QLabel>(dialog, "label_2", 13, 80, 71, 21);
  label_2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lineEdit_find = make<QLineEdit>(dialog, "lineEdit_find", 100, 51, 181, 21);
  lineEdit_replace = make<QLineEdit>(dialog, "lineEdit_replace", 100, 80, 181, 21);
  pushButton_findNext = make<QPushButton>(dialog, "pushButton_findNext", 340, 50, 91, 25);
  pushButton_replace = make<QPushButton>(dialog, "pushButton_replace", 340, 84, 91, 25);
  pushButton_replaceAll = make<QPushButton>(dialog, "pushButton_replaceAll", 340, 119, 91, 25);
  pushButton_cancel = make<QPushButton>(dialog, "pushButton_cancel", 340, 153, 91, 25);
  groupBox = make<QGroupBox>(dialog, "groupBox", 159, 110, 161, 71);
  radioButton_selsection = make<QRadioButton>(groupBox, "radioButton_selsection", 10, 20, 131, 21);
  radioButton_file = make<QRadioButton>(groupBox, "radioButton_file", 10, 44, 131, 21);
  checkBox_allMatch = make<QCheckBox>(dialog, "checkBox_allMatch", 17, 133, 111, 21);
  checkBox_caseinsensitive = make<QCheckBox>(dialog, "checkBox_caseinsensitive", 17, 160, 121, 21);
  retranslateUi(dialog);
}

void Ui_CEditReplaceDlg::retranslateUi(QDialog* dialog) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("CEditReplaceDlg", text); };
  dialog->setWindowTitle(tr("查找替换"));
  label->setText(tr("查找内容:"));
  label_2->setText(tr("替换为:"));
  pushButton_findNext->setText(tr("查下一个(&F)"));
  pushButton_replace->setText(tr("替换(&R)"));
  pushButton_replaceAll->setText(tr("全部替换(&A)"));
  pushButton_cancel->setText(tr("取消"));
  groupBox->setTitle(tr("替换范围"));
  radioButton_selsection->setText(tr("选中区域"));
  radioButton_file->setText(tr("整个文件"));
  checkBox_allMatch->setText(tr("全字匹配"));
  checkBox_caseinsensitive->setText(tr("区分大小写"));
}

void Ui_CGoToRow::setupUi(QDialog* dialog) {
  shape(dialog, "CGoToRow", 338, 102);
  caption = make<CCaptionBar>(dialog, "caption", 0, 0, 338, 30);
  label = make<QLabel>(dialog, "label", 10, 40, 151, 21);
  lineEdit = make<QLineEdit>(dialog, "lineEdit", 10, 70, 221, 21);
  pushButton_OK = make<QPushButton>(dialog, "pushButton_OK", 250, 65, 75, 25);
  retranslateUi(dialog);
}

void Ui_CGoToRow::retranslateUi(QDialog* dialog) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("CGoToRow", text); };
  dialog->setWindowTitle(tr("转到行"));
  label->setText(tr("输入行号(x - xx)"));
  pushButton_OK->setText(tr("确定"));
}
