#include <QCoreApplication>

#include "trade/shell/unlock_dialog.h"

namespace {

template <typename W>
W* placed(QDialog* dialog, const char* name, int x, int y, int w, int h) {
  auto* widget = new W(dialog);
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(x, y, w, h);
  return widget;
}

const char kUnlockStyle[] =
    "QPushButton{background-color: rgb(14, 150, 254); color: white; border-radius: 5px;}\n"
    "QPushButton:hover{background-color: rgb(173, 216, 230); color: white;}\n"
    "QPushButton:pressed{background-color: rgb(14, 135, 228); color: white; padding-left: 3px; "
    "padding-top: 3px;}\n"
    "QPushButton:!enabled{background-color: rgb(173, 216, 230); color: white; padding-left: 3px; "
    "padding-top: 3px;}";

}  // namespace

void Ui_CUnLockDialog::setupUi(QDialog* dialog) {
  dialog->setObjectName(QStringLiteral("CUnLockDialog"));
  dialog->resize(240, 300);
  password = placed<QLineEdit>(dialog, "password", 30, 160, 180, 30);
  password->setEchoMode(QLineEdit::Password);
  keybord = placed<QPushButton>(dialog, "keybord", 182, 167, 25, 14);
  keybord->setStyleSheet(QStringLiteral("QPushButton{border-image:url(:/images/images/keybord.png)}"));
  unlock = placed<QPushButton>(dialog, "unlock", 30, 210, 180, 30);
  unlock->setStyleSheet(QString::fromUtf8(kUnlockStyle));
  exit = placed<QPushButton>(dialog, "exit", 210, 10, 12, 12);
  exit->setStyleSheet(QStringLiteral("QPushButton{border-image:url(:/images/images/x.png)}\n"
                                     "QPushButton:hover{border-image:url(:/images/images/x_hover.png)}"));
  label = placed<QLabel>(dialog, "label", 45, 30, 150, 50);
  label->setStyleSheet(QStringLiteral("QLabel{border-image:url(:/images/images/lock_title.png)}"));
  label_name = placed<QLabel>(dialog, "label_name", 30, 100, 80, 15);
  label_yyb = placed<QLabel>(dialog, "label_yyb", 30, 130, 181, 16);
  label_account = placed<QLabel>(dialog, "label_account", 130, 100, 80, 15);
  label_account->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  retranslateUi(dialog);
  QMetaObject::connectSlotsByName(dialog);
}

void Ui_CUnLockDialog::retranslateUi(QDialog*) {
  unlock->setText(QCoreApplication::translate("CUnLockDialog", "解锁(&U)"));
  label_name->setText(QCoreApplication::translate("CUnLockDialog", "-"));
  label_yyb->setText(QCoreApplication::translate("CUnLockDialog", "-"));
  label_account->setText(QCoreApplication::translate("CUnLockDialog", "-"));
}
