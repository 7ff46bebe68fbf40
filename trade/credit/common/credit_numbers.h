#pragma once
// Numbers of the gateway's answers as the credit pages show them. Amounts
// and prices are exact decimals (credit::Amount): sums and differences of
// any amount an answer carries are exact to the last digit, never the
// 17 digits of a double. A field an answer does not carry, or carries as
// anything but a text holding a finite number (NaN, inf and 1e999 hold
// none), has no value: it shows as kMissing and stays out of every sum,
// difference and ratio, whose result is then kMissing as well (never a
// number made of zeros). Pure functions, any thread.

#include <QString>

#include <initializer_list>
#include <optional>

#include "common/numbers/decimal.h"

namespace QelmTrade {
class IResponse;
}

namespace credit {

using Amount = orvex::numbers::Decimal;

// What a value without a number shows.
extern const QString kMissing;

// The field of answer row `row` as text, or nullopt when the row does not
// carry it as a text.
std::optional<QString> answerField(const QelmTrade::IResponse* answer, int row, const char* field);
// The field as a number; nullopt when absent, not a text or no number.
std::optional<Amount> answerNumber(const QelmTrade::IResponse* answer, int row, const char* field);
// A shown text as a number (blanks around it dropped): nullopt for
// kMissing, "", "abc", NaN, the infinities and 1e999.
std::optional<Amount> numberOf(const QString& text);
// The product of two shown texts (a price and a quantity); nullopt unless
// both are numbers.
std::optional<Amount> productOf(const QString& a, const QString& b);
// The number with `decimals` decimals (halves away from zero), kMissing
// without one.
QString amountText(const std::optional<Amount>& value, int decimals);
// The ratio a / b with `decimals` decimals; kMissing without both or for
// a zero b.
QString ratioText(const std::optional<Amount>& a, const std::optional<Amount>& b, int decimals);
// The field's text, kMissing when the row does not carry it as a text.
QString shownField(const QelmTrade::IResponse* answer, int row, const char* field);
// An amount field's text as received when it holds a number, kMissing
// otherwise.
QString shownAmount(const QelmTrade::IResponse* answer, int row, const char* field);
// An operand of a computed cell (a quantity less another, a rate in
// percent): a blank text counts as 0 (the answer left it empty), a number
// as itself, however many digits; anything else ("abc", NaN, inf, 1e999)
// gives none, and so does the cell: kMissing, never an invented 0.
std::optional<Amount> operandOf(const QString& text);
// a - b - ... of the operands, written with `decimals` decimals; kMissing
// unless every operand is one.
QString differenceText(const QString& from, std::initializer_list<QString> less, int decimals);
// A fraction shown in percent (0.05 as 5.00): the operand times 100 with
// `decimals` decimals; kMissing for what is no operand. A leading "." is
// read as "0.".
QString percentText(const QString& fraction, int decimals);
// A cell of a decimal column: its number with `decimals` decimals;
// kMissing for the forms of a number that give none ("nan", "inf",
// "1e999"); any other text as written.
QString displayAmount(const QString& text, int decimals);

}  // namespace credit
