/*
 * Serves the row getters from text fields, converting to a number only when one is asked for.
 */
#include "testing/fake_answer.h"

namespace orvex::testing {

const QByteArray* FakeListAnswer::find(int index, const char* name) const {
  // Counted before the range check, so reads of missing rows or fields count too.
  ++reads_[QByteArray(name)];
  if (index < 0 || index >= rows_.size()) return nullptr;
  const auto it = rows_.at(index).constFind(QByteArray(name));
  return it == rows_.at(index).constEnd() ? nullptr : &it.value();
}

int FakeListAnswer::GetArrayIntField(int index, const char* name, int def) const {
  const QByteArray* text = find(index, name);
  // ok is true only after a full conversion: "12" gives 12, while a missing field, "" or "1.5"
  // gives def.
  bool ok = false;
  const int value = text ? text->toInt(&ok) : 0;
  return ok ? value : def;
}

double FakeListAnswer::GetArrayDoubleField(int index, const char* name, double def) const {
  const QByteArray* text = find(index, name);
  bool ok = false;
  const double value = text ? text->toDouble(&ok) : 0;
  return ok ? value : def;
}

const char* FakeListAnswer::GetArrayStringField(int index, const char* name, const char* def) const {
  const QByteArray* text = find(index, name);
  return text ? text->constData() : def;
}

}  // namespace orvex::testing
