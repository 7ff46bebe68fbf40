#pragma once
// An integer validator that refuses values above its top outright, where
// QIntValidator lets them stand as intermediate input while they have no
// more digits than the top.

#include <QIntValidator>

class CBoundedIntValidator : public QIntValidator {
 public:
  CBoundedIntValidator(int bottom, int top, QObject* parent) : QIntValidator(bottom, top, parent) {}
  State validate(QString& input, int& pos) const override {
    const State state = QIntValidator::validate(input, pos);
    bool ok = false;
    const qlonglong value = input.toLongLong(&ok);
    if (ok && value > top()) return Invalid;
    return state;
  }
};
