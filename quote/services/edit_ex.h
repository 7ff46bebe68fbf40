#pragma once
// CEditEx: a line edit for one number (a price, a volume, a count). Numbers
// are written with a set number of decimals and read back clamped to at
// most 1,000,000, a negative value reading as 1. Validators, when wanted,
// are the owner's. GUI thread only.

#include <QLineEdit>

#include "quote/orvex_global.h"

namespace Orvex {

class ORVEX_EXPORT CEditEx : public QLineEdit {
  Q_OBJECT
 public:
  // The kind of number the owner declared; only stored. Other values than
  // those named are allowed.
  enum EDIT_TYPE : int { EDIT_DEFAULT = 2, EDIT_AMOUNT = 3, EDIT_PRICE = 5 };
  static constexpr int kMaxValue = 1000000;

  explicit CEditEx(QWidget* parent = nullptr);

  void SetType(EDIT_TYPE type, int parameter);
  EDIT_TYPE GetType() const { return type_; }
  // Decimals used when a floating-point value is written.
  int GetParam() const { return param_; }
  void SetParam(int parameter) { param_ = parameter; }
  // False while SetValue writes the text (for owners watching textChanged).
  bool IsUserText() const { return userText_; }

  void SetValue(int value);
  void SetValue(unsigned int value);
  void SetValue(long value);
  void SetValue(double value);

  // Text that is not a number reads as 0 and stays; a clamped value is
  // written back into the edit.
  void GetValue(int& value);
  void GetValue(unsigned int& value);
  void GetValue(long& value);
  void GetValue(double& value);

 private:
  void writeText(const QString& text);

  EDIT_TYPE type_ = EDIT_DEFAULT;
  int param_ = 2;
  bool userText_ = true;
};

}  // namespace Orvex
