/*
 * Moves one answer cell between its text, an optional number and its shown form. answerNumber
 * chains answerField and numberOf, and the two display functions put kMissing wherever that chain
 * ended without a value.
 */
#include "trade/credit/credit_numbers.h"

#include "common/controls/trade_interface.h"

namespace credit {

const QString kMissing = QStringLiteral("--");

std::optional<QString> answerField(const QelmTrade::IResponse* answer, int row, const char* field) {
  if (!answer || !field || !*field) return std::nullopt;
  // Null means no value here; an empty text is kept as one.
  const char* text = answer->GetArrayStringField(row, field, nullptr);
  if (!text) return std::nullopt;
  return QString::fromUtf8(text);
}

std::optional<double> numberOf(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  // "" and "--" both fail the conversion, so neither turns into 0.
  if (!ok) return std::nullopt;
  return value;
}

std::optional<double> answerNumber(const QelmTrade::IResponse* answer, int row, const char* field) {
  const std::optional<QString> text = answerField(answer, row, field);
  return text ? numberOf(*text) : std::nullopt;
}

QString amountText(const std::optional<double>& value, int decimals) {
  return value ? QString::number(*value, 'f', decimals) : kMissing;
}

QString shownField(const QelmTrade::IResponse* answer, int row, const char* field) {
  return answerField(answer, row, field).value_or(kMissing);
}

}  // namespace credit
