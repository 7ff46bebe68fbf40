#include "formula/editor/pass_dlg_form.h"

#include <QCoreApplication>

void Ui_CPassDlg::setupUi(QDialog* dialog) {
  if (dialog->objectName().isEmpty()) dialog->setObjectName("CPassDlg");
  dialog->resize(390, 71);
  dialog->setFixedSize(390, 71);

  label = new QLabel(dialog);
  label->setObjectName("label");
  label->setGeometry(10, 37, 81, 21);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  lineEdit_Pass = new QLineEdit(dialog);
  lineEdit_Pass->setObjectName("lineEdit_Pass");
  lineEdit_Pass->setGeometry(100, 37, 181, 21);
  lineEdit_Pass->setEchoMode(QLineEdit::Password);

  pushButton_OK = new QPushButton(dialog);
  pushButton_OK->setObjectName("pushButton_OK");
  pushButton_OK->setGeometry(300, 33, 75, 25);

  caption = new CCaptionBar(dialog);
  caption->setObjectName("caption");
  caption->setGeometry(0, 0, 390, 30);

  retranslateUi(dialog);
}

void Ui_CPassDlg::retranslateUi(QDialog* dialog) {
  dialog->setWindowTitle(QCoreApplication::translate("CPassDlg", "校验密码"));
  label->setText(QCoreApplication::translate("CPassDlg", "校验密码"));
  pushButton_OK->setText(QCoreApplication::translate("CPassDlg", "确定"));
}
