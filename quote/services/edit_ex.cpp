#include "quote/services/edit_ex.h"

#include <cmath>

namespace Orvex {

namespace {

// Below the range a value reads as 1, not 0: the fields hold prices and
// amounts, where 0 is never meant.
template <class T>
bool clampValue(T& value, bool signedType) {
  if (signedType && value < 0) {
    value = 1;
    return true;
  }
  if (value > T(CEditEx::kMaxValue)) {
    value = T(CEditEx::kMaxValue);
    return true;
  }
  return false;
}

}  // namespace

CEditEx::CEditEx(QWidget* parent) : QLineEdit(parent) {}

void CEditEx::SetType(EDIT_TYPE type, int parameter) {
  type_ = type;
  param_ = parameter;
}

void CEditEx::writeText(const QString& text) {
  userText_ = false;
  setText(text);
  userText_ = true;
}

void CEditEx::SetValue(int value) { writeText(QString::number(value)); }
void CEditEx::SetValue(unsigned int value) { writeText(QString::number(value)); }
void CEditEx::SetValue(long value) { writeText(QString::number(value)); }
void CEditEx::SetValue(double value) { writeText(QString::number(value, 'f', param_)); }

void CEditEx::GetValue(int& value) {
  int v = text().toInt();
  if (clampValue(v, true))
    SetValue(v);
  value = v;
}

void CEditEx::GetValue(unsigned int& value) {
  unsigned int v = text().toUInt();
  if (clampValue(v, false))
    SetValue(v);
  value = v;
}

void CEditEx::GetValue(long& value) {
  long v = text().toLong();
  if (clampValue(v, true))
    SetValue(v);
  value = v;
}

// "nan" parses as a number but is none: it reads as text that does not
// parse.
void CEditEx::GetValue(double& value) {
  double v = text().toDouble();
  if (std::isnan(v))
    v = 0;
  if (clampValue(v, true))
    SetValue(v);
  value = v;
}

}  // namespace Orvex
