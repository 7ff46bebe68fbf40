/*
 * Records the text each given field shows when a request goes out and later compares it with what
 * the field shows then.
 */
#include "trade/credit/common/sent_input.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>

// A new call replaces the earlier set. Null entries are skipped, so a list of nulls leaves
// unchanged() false.
void CSentInput::remember(std::initializer_list<QWidget*> fields) {
  fields_.clear();
  for (QWidget* field : fields)
    if (field) fields_.append({field, textOf(field)});
}

bool CSentInput::unchanged() const {
  if (fields_.isEmpty()) return false;
  for (const Field& field : fields_)
    if (!field.widget || textOf(field.widget) != field.text) return false;
  return true;
}

QString CSentInput::textOf(const QWidget* field) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(field)) return edit->text();
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(field)) return spin->text();
  if (const auto* list = qobject_cast<const QComboBox*>(field)) return list->currentText();
  return QString();
}
