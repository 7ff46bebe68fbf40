#pragma once
// Numbers of the gateway's answers as the credit pages show them. A field
// an answer does not carry, or carries as anything but a text holding a
// number, has no value: it shows as kMissing and stays out of every sum
// and difference, whose result is then kMissing as well (never a number
// made of zeros). Pure functions, any thread.

#include <QString>

#include <optional>

namespace QelmTrade {
class IResponse;
}

namespace credit {

// What a value without a number shows.
extern const QString kMissing;

// The field of answer row `row` as text, or nullopt when the row does not
// carry it as a text.
std::optional<QString> answerField(const QelmTrade::IResponse* answer, int row, const char* field);
// The field as a number; nullopt when absent, not a text or no number.
std::optional<double> answerNumber(const QelmTrade::IResponse* answer, int row, const char* field);
// A shown text as a number: nullopt for kMissing, "" and anything else
// that is no number.
std::optional<double> numberOf(const QString& text);
// The number with `decimals` decimals, kMissing without one.
QString amountText(const std::optional<double>& value, int decimals);
// The field's text, kMissing when the row does not carry it as a text.
QString shownField(const QelmTrade::IResponse* answer, int row, const char* field);

}  // namespace credit
