#include "quote/services/number_format.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>

#include <cmath>
#include <initializer_list>
#include <iterator>

namespace Orvex {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("Orvex", text); }

bool chinese() { return QLocale().language() == QLocale::Chinese; }

QString fixed(double v, int decimals) { return QString::number(v, 'f', decimals); }

QString none() { return QStringLiteral("--"); }

// One step of a unit ladder: below `limit`, v / divisor with two decimals
// and the unit word; a divisor of 1 writes the whole number.
struct Step {
  double limit;
  double divisor;
  const char* unit;
};

QString ladder(double v, std::initializer_list<Step> steps) {
  for (const Step& s : steps) {
    if (v < s.limit)
      return s.divisor == 1 ? fixed(v, 0) + tr(s.unit) : fixed(v / s.divisor, 2) + tr(s.unit);
  }
  return none();
}

constexpr double kHuge = 1e300;

// The signed ladders of MakeVol2 and MakeVol3 (within +-2x10^10).
QString signedChinese(double v, const char* yi, const char* wan, const char* plain) {
  if (v < -2e10)
    return none();
  return ladder(
      v, {{-1e8, 1e8, yi}, {-1e4, 1e4, wan}, {1e4, 1, plain}, {1e8, 1e4, wan}, {2e10, 1e8, yi}});
}

QString signedOther(double v) {
  if (v < -2e10)
    return none();
  return ladder(v, {{-1e9, 1e9, "B"},
                    {-1e6, 1e6, "M"},
                    {-1000, 1000, "K"},
                    {1000, 1, ""},
                    {1e6, 1000, "K"},
                    {1e9, 1e6, "M"},
                    {2e10, 1e9, "B"}});
}

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

QString MakeVol(double v) {
  if (std::isnan(v) || v < 0.0001 || v > 1e20)
    return none();
  if (chinese())
    return ladder(v, {{1e4, 1, ""},
                      {1e8, 1e4, "万"},
                      {1e12, 1e8, "亿"},
                      {1e16, 1e12, "万亿"},
                      {kHuge, 1e16, "兆"}});
  return ladder(v, {{1000, 1, ""},
                    {1e6, 1000, "K"},
                    {1e9, 1e6, "M"},
                    {1e12, 1e9, "B"},
                    {1e15, 1e12, "T"},
                    {kHuge, 1e15, "P"}});
}

QString MakeVol2(double v) {
  if (std::isnan(v))
    return none();
  return chinese() ? signedChinese(v, "亿", "万", "") : signedOther(v);
}

QString MakeVol3(double v) {
  if (std::isnan(v))
    return none();
  return chinese() ? signedChinese(v, "亿股", "万股", "股") : signedOther(v);
}

QString MakeVol4(double v) { return chinese() ? MakeVol(v) + tr("手") : MakeVol(v); }

QString MakeJE(double v) { return std::isnan(v) || std::fabs(v) < 1e-6 ? none() : MakeVol(v); }

QString MakeJE2(double v) { return v < 0 ? none() : MakeVol(v); }

QString MakeJE3(double v) { return v < 1e-4 || v > 1e15 ? none() : MakeVol(v); }

QString MakeJE5(double v) {
  if (!std::isfinite(v))
    return none();
  if (std::fabs(v) < 1e-6)
    return QStringLiteral("0.00");
  return MakeVol2(v);
}

QString MakeJE4(double v) {
  const double a = std::fabs(v);
  if (std::isnan(v) || a > 1e15)
    return none();
  struct Form {
    double limit;
    double divisor;
    int decimals;
    const char* pattern;
  };
  static const Form kChinese[] = {{100, 1, 2, "%1"},      {1000, 1, 1, "%1"},
                                  {1e4, 1, 0, "%1"},      {1e6, 1e4, 2, "%1万"},
                                  {1e7, 1e4, 1, "%1万"},  {1e8, 1e4, 0, "%1万"},
                                  {1e10, 1e8, 2, "%1亿"}, {1e11, 1e8, 1, "%1亿"},
                                  {1e12, 1e8, 0, "%1亿"}, {kHuge, 1e12, 2, "%1万亿"}};
  static const Form kOther[] = {
      {100, 1, 2, "%1"},      {1000, 1, 1, "%1"},     {1e5, 1000, 2, "%1K"}, {1e6, 1000, 1, "%1K"},
      {1e8, 1e6, 2, "%1M"},   {1e9, 1e6, 1, "%1M"},   {1e11, 1e9, 2, "%1B"}, {1e12, 1e9, 1, "%1B"},
      {1e14, 1e12, 2, "%1T"}, {kHuge, 1e12, 1, "%1T"}};
  const bool zh = chinese();
  const Form* forms = zh ? kChinese : kOther;
  const int n = zh ? int(std::size(kChinese)) : int(std::size(kOther));
  for (int i = 0; i < n; ++i) {
    if (a < forms[i].limit)
      return tr(forms[i].pattern)
          .arg(v / forms[i].divisor, 5, 'f', forms[i].decimals, QLatin1Char(' '));
  }
  return none();
}

QString MakeGB(double capital) {
  return capital < 1 || capital > 1e12 || std::isnan(capital) ? none() : MakeVol(capital * 1e4);
}

QString GetCPTDateStr(long yyyymmdd, DateFormatType type) {
  const QDate date(int(yyyymmdd / 10000), int(yyyymmdd % 10000 / 100), int(yyyymmdd % 100));
  const char* pattern = "MM月dd日";
  switch (int(type)) {
    case 1:
      pattern = "yyyy年";
      break;
    case 2:
      pattern = "MM月";
      break;
    case 3:
      pattern = "dd日";
      break;
    case 4:
      pattern = "yyyy年MM月";
      break;
    case 6:
      pattern = "yyyy年MM月dd日";
      break;
    default:
      break;
  }
  return date.isValid() ? date.toString(tr(pattern)) : QString();
}

QString GetCPTTimeStr(int minuteOfDay) {
  const int hours = minuteOfDay / 60 - minuteOfDay / 1440 * 24;
  return tr("%1:%2").arg(twoDigits(hours), twoDigits(minuteOfDay % 60));
}

QString GetCPTTimeStr(int minuteOfDay, int seconds) {
  const int hours = minuteOfDay / 60 - minuteOfDay / 1440 * 24;
  return tr("%1:%2:%3").arg(twoDigits(hours), twoDigits(minuteOfDay % 60), twoDigits(seconds));
}

QString GetWexaDateStr(QuoteTime time, DateFormatType type) {
  const QString year =
      QStringLiteral("%1").arg(GetYearFromQuoteTime(time), 4, 10, QLatin1Char('0'));
  const QString month = twoDigits(GetMonthFromQuoteTime(time));
  const QString day = twoDigits(GetDayFromQuoteTime(time));
  switch (int(type)) {
    case 1:
      return tr("%1年").arg(year);
    case 2:
      return tr("%1月").arg(month);
    case 3:
      return tr("%1日").arg(day);
    case 4:
      return tr("%1年%2月").arg(year, month);
    case 6:
      return tr("%1年%2月%3日").arg(year, month, day);
    default:
      return tr("%1月%2日").arg(month, day);
  }
}

QString GetWexaTimeStr(QuoteTime time, bool withSeconds, bool withMillis) {
  const int h = GetHourFromQuoteTime(time), m = GetMinuteFromQuoteTime(time);
  if (!withSeconds)
    return QString::asprintf("%02d:%02d", h, m);
  const int s = GetSecondFromQuoteTime(time);
  if (!withMillis)
    return QString::asprintf("%02d:%02d:%02d", h, m, s);
  return QString::asprintf("%02d:%02d:%02d.%03d", h, m, s, GetMSecondFromQuoteTime(time));
}

}  // namespace Orvex
