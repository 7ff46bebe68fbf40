/*
 * Creates the dialog's child widgets at fixed coordinates, then sets their texts; the dialog is
 * their Qt parent and deletes them.
 */
#include "quote/services/input_name_form.h"

#include <QCoreApplication>

void Ui_CInputName::setupUi(QDialog* dialog) {
  // A name the dialog already has is kept.
  if (dialog->objectName().isEmpty())
    dialog->setObjectName("CInputName");
  dialog->resize(326, 170);

  widget = new CCaptionBar(dialog);
  widget->setObjectName("widget");
  widget->setGeometry(QRect(0, 0, 326, 30));
  label = new QLabel(dialog);
  label->setObjectName("label");
  label->setGeometry(QRect(10, 50, 291, 30));
  lineEdit = new QLineEdit(dialog);
  lineEdit->setObjectName("lineEdit");
  lineEdit->setGeometry(QRect(10, 88, 301, 30));
  pushButton_ok = new QPushButton(dialog);
  pushButton_ok->setObjectName("pushButton_ok");
  pushButton_ok->setGeometry(QRect(160, 128, 75, 30));
  pushButton_cancel = new QPushButton(dialog);
  pushButton_cancel->setObjectName("pushButton_cancel");
  pushButton_cancel->setGeometry(QRect(240, 128, 75, 30));
  // Must come last: it writes to the label and buttons made above.
  retranslateUi(dialog);
}

void Ui_CInputName::retranslateUi(QDialog* dialog) {
  // Blanks title and prompt, so a later call discards what InitDlg has set.
  dialog->setWindowTitle(QString());
  label->setText(QString());
  pushButton_ok->setText(QCoreApplication::translate("CInputName", "确定"));
  pushButton_cancel->setText(QCoreApplication::translate("CInputName", "取消"));
}
