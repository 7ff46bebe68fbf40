#pragma once
// Month arithmetic on yyyyMMdd texts, computed on the text's integer value.

#include <QString>

// The first day of the following month (December goes to January of the
// next year).
QString NextMonth(const QString& date);
// The last day of the date's month (Gregorian leap years); a month outside
// 1 to 12 gives day 01 of that month value.
QString GetMonthLastDay(const QString& date);
// True for an eight-digit yyyyMMdd text naming a real day.
bool isPlainDate(const QString& date);
// Months touched from `start` to `end` (both yyyyMMdd), 1 for the same
// month; 0 when end's month lies before start's.
int monthsSpanned(const QString& start, const QString& end);
