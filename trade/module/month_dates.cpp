/*
 * Does month arithmetic on dates written as yyyyMMdd, splitting the number by division: 20240215 /
 * 10000 is the year, / 100 % 100 the month. The arithmetic does not check its input, and text that
 * is no number counts as 0; isPlainDate is the separate check.
 */
#include "trade/module/month_dates.h"

#include <QDate>

namespace {

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

QString dateText(int year, int month, int day) {
  return QString::number(year * 10000 + month * 100 + day);
}

}  // namespace

QString NextMonth(const QString& date) {
  const int value = date.toInt();
  int year = value / 10000, month = value / 100 % 100;
  // December rolls over: 20241215 gives 20250101.
  if (month >= 12) {
    ++year;
    month = 1;
  } else {
    ++month;
  }
  return dateText(year, month, 1);
}

QString GetMonthLastDay(const QString& date) {
  const int value = date.toInt();
  const int year = value / 10000, month = value / 100 % 100;
  int day = 1;
  switch (month) {
    case 2: day = isLeap(year) ? 29 : 28; break;
    case 4: case 6: case 9: case 11: day = 30; break;
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: day = 31; break;
    // A month outside 1 to 12 keeps day 1.
    default: break;
  }
  return dateText(year, month, day);
}

bool isPlainDate(const QString& date) {
  if (date.size() != 8) return false;
  for (QChar c : date)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  // Digits alone are not enough: 20230229 gets this far and fails here.
  return QDate::fromString(date, QStringLiteral("yyyyMMdd")).isValid();
}

int monthsSpanned(const QString& start, const QString& end) {
  const int a = start.toInt(), b = end.toInt();
  // Both end months count: 20231115 to 20240203 is 12 - 9 + 1 = 4.
  const int months = (b / 10000 - a / 10000) * 12 + (b / 100 % 100 - a / 100 % 100) + 1;
  return months > 0 ? months : 0;
}
