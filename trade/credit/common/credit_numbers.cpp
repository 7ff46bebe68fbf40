#include "trade/credit/common/credit_numbers.h"

#include <cstdlib>

#include "common/controls/trade_interface.h"

namespace credit {

namespace {

// The whole text reads as a floating-point form, finite or not.
bool numericForm(const QString& text) {
  const QByteArray latin = text.trimmed().toLatin1();
  if (latin.isEmpty()) return false;
  char* end = nullptr;
  std::strtod(latin.constData(), &end);
  return end == latin.constData() + latin.size();
}

}  // namespace

const QString kMissing = QStringLiteral("--");

std::optional<QString> answerField(const QelmTrade::IResponse* answer, int row, const char* field) {
  if (!answer || !field || !*field) return std::nullopt;
  const char* text = answer->GetArrayStringField(row, field, nullptr);
  if (!text) return std::nullopt;
  return QString::fromUtf8(text);
}

std::optional<Amount> numberOf(const QString& text) {
  const QByteArray latin = text.trimmed().toLatin1();
  return Amount::parse(std::string_view(latin.constData(), size_t(latin.size())));
}

std::optional<Amount> answerNumber(const QelmTrade::IResponse* answer, int row, const char* field) {
  const std::optional<QString> text = answerField(answer, row, field);
  return text ? numberOf(*text) : std::nullopt;
}

std::optional<Amount> productOf(const QString& a, const QString& b) {
  const std::optional<Amount> x = numberOf(a), y = numberOf(b);
  return x && y ? std::optional<Amount>(*x * *y) : std::nullopt;
}

QString amountText(const std::optional<Amount>& value, int decimals) {
  return value ? QString::fromStdString(value->fixed(decimals)) : kMissing;
}

QString ratioText(const std::optional<Amount>& a, const std::optional<Amount>& b, int decimals) {
  return a && b ? amountText(a->dividedBy(*b), decimals) : kMissing;
}

QString shownField(const QelmTrade::IResponse* answer, int row, const char* field) {
  return answerField(answer, row, field).value_or(kMissing);
}

QString shownAmount(const QelmTrade::IResponse* answer, int row, const char* field) {
  const std::optional<QString> text = answerField(answer, row, field);
  return text && numberOf(*text) ? *text : kMissing;
}

std::optional<Amount> operandOf(const QString& text) {
  if (text.trimmed().isEmpty()) return Amount();
  QString number = text.trimmed();
  if (number.startsWith(QLatin1Char('.'))) number.prepend(QLatin1Char('0'));
  else if (number.startsWith(QLatin1String("-."))) number.insert(1, QLatin1Char('0'));
  return numberOf(number);
}

QString differenceText(const QString& from, std::initializer_list<QString> less, int decimals) {
  std::optional<Amount> result = operandOf(from);
  for (const QString& text : less) {
    const std::optional<Amount> operand = operandOf(text);
    result = result && operand ? std::optional<Amount>(*result - *operand) : std::nullopt;
  }
  return amountText(result, decimals);
}

QString percentText(const QString& fraction, int decimals) {
  const std::optional<Amount> value = operandOf(fraction);
  return amountText(value ? std::optional<Amount>(*value * Amount::ofInteger(100)) : std::nullopt, decimals);
}

QString displayAmount(const QString& text, int decimals) {
  if (const std::optional<Amount> value = numberOf(text)) return amountText(value, decimals);
  return numericForm(text) ? kMissing : text;
}

}  // namespace credit
