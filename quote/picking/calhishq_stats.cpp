// The calculator's bar selection and the figures of one stock.
#include <QComboBox>
#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

#include "quote/comm/quote_comm.h"
#include "quote/picking/calhishq_dlg.h"
#include "quote/services/context/data_provider.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"

namespace Orvex {

namespace hisstat {

namespace {

constexpr short kDayPeriod = 4;

bool before(const AnalyData& bar, long date) { return long(bar.time) < date; }

}  // namespace

long DateNumber(const QDate& date) { return long(date.year()) * 10000 + date.month() * 100 + date.day(); }

// The stored bars are in date order, so the bars of a date range are one
// run of the list; of a run of one date the last bar is the one a search
// from the newest backwards meets first.
void SelectDays(const std::vector<AnalyData>& stored, long from, long to, std::vector<AnalyData>& out) {
  if (from > to)
    return;
  auto it = std::lower_bound(stored.begin(), stored.end(), from, before);
  for (; it != stored.end() && long(it->time) <= to; ++it) {
    const auto next = it + 1;
    if (next != stored.end() && next->time == it->time)
      continue;
    out.push_back(*it);
  }
}

bool SelectSpan(const std::vector<AnalyData>& stored, long referenceFrom, long spanEnd, long spanStart,
                long fetchTo, std::vector<AnalyData>& out) {
  std::vector<AnalyData> list;
  SelectDays(stored, referenceFrom, fetchTo, list);
  if (list.empty())
    return false;
  const auto first = std::lower_bound(list.begin(), list.end(), spanStart, before);
  if (first == list.end())
    return false;
  // One past the last bar dated on or before the end.
  const auto last = std::upper_bound(list.begin(), list.end(), spanEnd,
                                     [](long date, const AnalyData& bar) { return date < long(bar.time); });
  if (last == list.begin() || first >= last)
    return false;
  const auto from = first == list.begin() ? first : first - 1;
  out.insert(out.end(), from, last);
  return true;
}

TJStock FreshRecord() {
  TJStock record;
  record.zf = record.zef = QCoreApplication::translate("CCalHisHqDlg", "--");
  return record;
}

namespace {

// Two decimals; a value that rounds to zero is shown without a sign.
QString twoDecimals(double value) {
  QString text = QString::number(value, 'f', 2);
  if (text == QLatin1String("-0.00")) text.remove(0, 1);
  return text;
}

}  // namespace

QString ChangeText(double value, double percent) {
  return QStringLiteral("%1(%2%)").arg(twoDecimals(value), twoDecimals(percent));
}

void ComputeTJStock(std::vector<AnalyData>& bars, float floating, const QString& name, TJStock& result,
                    int* count) {
  if (bars.empty())
    return;
  result.name = name;
  result.pre_close = bars.front().close;
  bars.erase(bars.begin());
  if (count)
    *count = int(bars.size());
  // Only the reference bar: its close and the defaults.
  if (bars.empty())
    return;
  // A reference close of 0 gives no percentages: they stay 0 and the texts
  // keep their defaults.
  const bool reference = !IsDoubleZero(result.pre_close);
  result.open = bars.front().open;
  result.close = bars.back().close;
  result.zdv = result.close - result.pre_close;
  if (reference) {
    result.zdf = 100 * result.zdv / result.pre_close;
    result.zf = ChangeText(result.zdv, result.zdf);
  }
  result.high = bars.front().high;
  result.low = bars.front().low;
  double vol = 0;
  double amount = 0;
  int32_t even = 0, sun = 0, shade = 0, inc = 0, dec = 0, eq = 0;
  double previous = result.pre_close;
  for (const AnalyData& bar : bars) {
    vol += bar.volume;
    amount += bar.amount;
    if (IsDoubleZero(bar.close - bar.open))
      ++even;
    else if (bar.close > bar.open)
      ++sun;
    else
      ++shade;
    if (bar.high > result.high)
      result.high = bar.high;
    if (bar.low < result.low)
      result.low = bar.low;
    if (IsDoubleZero(bar.close - previous))
      ++eq;
    else if (previous > bar.close)
      ++dec;
    else
      ++inc;
    previous = bar.close;
  }
  result.even = even;
  result.sun = sun;
  result.shade = shade;
  result.inc = inc;
  result.dec = dec;
  result.eq = eq;
  result.amount = amount;
  result.average = amount / vol;
  result.zefv = result.high - result.low;
  if (reference) {
    result.zeff = 100 * result.zefv / result.pre_close;
    result.zef = ChangeText(result.zefv, result.zeff);
  }
  const float hundredths = floating * 100.0f;
  result.hsl = floating > 0 ? vol / hundredths : 0;
  result.vol = vol / 100;
}

}  // namespace hisstat

void CCalHisHqDlg::GetSectionData(const tagCodeWithNkey& stock, long from, long to, std::vector<AnalyData>& out) {
  out.clear();
  buffer_.clear();
  if (CQuoteComm* comm = communicator())
    comm->GetAnalyData(stock, hisstat::kDayPeriod, buffer_, 1);
  // "前复权" and "后复权" adjust the bars before the selection.
  const int mode = ui.comboBox_fq ? ui.comboBox_fq->currentIndex() : 0;
  if ((mode == 1 || mode == 2) && !buffer_.empty()) {
    const long n = long(buffer_.size());
    _TQData(stock, buffer_.data(), 0, n - 1, n, short(mode), hisstat::kDayPeriod);
  }
  hisstat::SelectDays(buffer_, from, to, out);
}

bool CCalHisHqDlg::TestGetSectionsData(const tagCodeWithNkey& stock, long referenceFrom, long spanEnd,
                                       long spanStart, long fetchTo, std::vector<AnalyData>& out) {
  std::vector<AnalyData> list;
  GetSectionData(stock, referenceFrom, fetchTo, list);
  // The list is already one bar per date of the window.
  return hisstat::SelectSpan(list, referenceFrom, spanEnd, spanStart, fetchTo, out);
}

void CCalHisHqDlg::GetTJResult(const tagCodeWithMultiNames& stock, std::vector<AnalyData>& bars,
                               TJStock& result) {
  if (bars.empty())
    return;
  float floating = 0;
  BaseInfo info{};
  if (CQuoteComm* comm = communicator()) {
    if (comm->GetBaseInfo(stock, info))
      floating = info.circulatingA();
  }
  hisstat::ComputeTJStock(bars, floating, GetStockNameByLocale(stock, QLocale()), result);
}

}  // namespace Orvex
