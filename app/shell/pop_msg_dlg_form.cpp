/*
 * Builds the toast's fixed layout; the button is a child of the dialog, so the dialog deletes it.
 */
#include "app/shell/pop_msg_dlg_form.h"

#include <QCoreApplication>

void Ui_CPopMsgDlg::setupUi(QDialog* dialog) {
  if (dialog->objectName().isEmpty()) dialog->setObjectName("CPopMsgDlg");
  dialog->resize(265, 183);
  CloseButton = new CImageButton(dialog);
  CloseButton->setObjectName("CloseButton");
  CloseButton->setGeometry(QRect(240, 10, 16, 16));
  retranslateUi(dialog);
}

// Uses CloseButton, so setupUi must have created it first.
void Ui_CPopMsgDlg::retranslateUi(QDialog* dialog) {
  dialog->setWindowTitle(QCoreApplication::translate("CPopMsgDlg", "CPopMsgDlg"));
  CloseButton->setText(QCoreApplication::translate("CPopMsgDlg", "PushButton"));
}
