/*
 * Connects the form's buttons to the dialog's accept and reject, so that exec reports the choice
 * while the text stays in the edit.
 */
#include "quote/services/input_name.h"

#include <QPainter>

#include "skin/skin.h"

namespace Orvex {

CInputName::CInputName(QWidget* parent) : QDialog(parent) {
  // Creates the widgets the connections below use.
  setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  connect(pushButton_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(pushButton_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CInputName::InitDlg(const QString& title, const QString& prompt, const QString& initial) {
  setWindowTitle(title);
  label->setText(prompt);
  lineEdit->setText(initial);
}

QString CInputName::inputText() const { return lineEdit->text(); }

void CInputName::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  // Opened after the base class has painted, so the outline lies on top.
  QPainter p(this);
  OrvexSkin::CSkin::Instance()->drawRect(p, QRectF(0, 0, width(), height()), "PopupBorder",
                                         Qt::SolidLine, 1.0);
}

}  // namespace Orvex
