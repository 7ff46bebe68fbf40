// CFilterPanel: the test of one batch of candidates against the current
// conditions, on the communicator's cached snapshots, code-list and base
// records and local bars.
#include <QCheckBox>
#include <QDateTime>
#include <QLineEdit>
#include <QLocale>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "formula/compiler/formula_records.h"
#include "formula/kernel/calc_kernel.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_records.h"
#include "quote/facade/period.h"
#include "quote/picking/filter_panel.h"
#include "quote/services/context/data_provider.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"

namespace Orvex {

namespace {

// Marks a bound that was left blank; present() is false for it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// What one stock is tested on.
struct Facts {
  // The references point at objects of one turn of DoFilter's loop, so Facts must not outlive that
  // turn.
  const tagCodeWithMultiNames& stock;
  const CurrStockDataEx& q;
  const CQuoteComm& comm;
  // info may be used only when this is true; figures that need it give no value otherwise.
  bool hasInfo = false;
  StkInfo info{};
  BaseInfo base{};
  // Before the first trade of the day nowPrice is zero, and the previous close stands in for it.
  double price() const { return IsDoubleZero(q.nowPrice) ? q.preClosePrice : q.nowPrice; }
};

using Value = std::optional<double>;

// The bid and ask volumes of levels 1-5, each cut to a whole number.
void bookSums(const CurrStockDataEx& q, long long& bids, long long& asks) {
  bids = asks = 0;
  for (int i = 0; i < 5; ++i) {
    bids += static_cast<long long>(q.buyVolumeArray[i]);
    asks += static_cast<long long>(q.sellVolumeArray[i]);
  }
}

// Ids of levels 2 to 5 run in blocks of four and map to array places 1 to 4: 2023 reads
// buyPriceArray[2]. Level 1 sits at place 0 and answers to two ids for each figure.
Value bookFigure(int id, const CurrStockDataEx& q) {
  if (id >= 2022 && id <= 2025)
    return q.buyPriceArray[id - 2021];
  if (id >= 2027 && id <= 2030)
    return q.buyVolumeArray[id - 2026];
  if (id >= 2032 && id <= 2035)
    return q.sellPriceArray[id - 2031];
  if (id >= 2037 && id <= 2040)
    return q.sellVolumeArray[id - 2036];
  switch (id) {
    case 2015: case 2026: return q.buyVolumeArray[0];
    case 2016: case 2036: return q.sellVolumeArray[0];
    case 2017: case 2021: return q.buyPriceArray[0];
    case 2018: case 2031: return q.sellPriceArray[0];
    default: return std::nullopt;
  }
}

Value plainFigure(int id, const CurrStockDataEx& q) {
  switch (id) {
    case 2003: return q.preClosePrice;
    case 2004: return q.openPrice;
    case 2005: return q.highPrice;
    case 2006: return q.lowPrice;
    case 2007: return q.nowPrice;
    case 2008: return q.volume;
    case 2009: return q.nowVol;
    case 2010: return q.amount;
    case 2019: return q.inSide;
    case 2020: return q.outSide;
    case 2042: return q.nowPrice - q.preClosePrice;
    // Change in percent of the previous close: 10.5 after 10 gives 5.
    case 2045: return (q.nowPrice - q.preClosePrice) * 100 / q.preClosePrice;
    case 2046: return (q.highPrice - q.lowPrice) * 100 / q.preClosePrice;
    case 2047: case 2052: return q.zengsu;
    default: return bookFigure(id, q);
  }
}

// 量比: today's volume over the base volume of as many minutes as have run.
Value volumeRatio(const Facts& f) {
  if (!f.hasInfo)
    return std::nullopt;
  // The server's clock decides how much of the session has run, converted to this machine's time
  // zone.
  const QTime now = QDateTime::fromSecsSinceEpoch(f.comm.GetServerTime()).time();
  const int m = f.comm.GetMinuteIdxByMarket(f.stock, PERIOD_MIN1, short(now.hour() * 60 + now.minute()));
  // m counts from zero, hence m + 1 minutes. A volume of 6000 with a base of 100 per minute gives
  // 2 after 30 minutes (m = 29).
  return f.q.volume / f.info.volBase / (m + 1);
}

// Computes the figures that need more than one snapshot field and leaves the rest to plainFigure.
// An empty result means either missing data or an unknown id; DoFilter treats the two differently.
Value derivedFigure(int id, const Facts& f) {
  const CurrStockDataEx& q = f.q;
  long long bids = 0, asks = 0;
  switch (id) {
    case 2011:
      if (!f.hasInfo)
        return std::nullopt;
      return cal_averagetmp(f.stock.setcode, f.stock.code, q, f.info.unit);
    case 2012:
      bookSums(q, bids, asks);
      // With an empty book the ratio would divide by zero. Otherwise it runs from -100 to 100:
      // bids of 300 against asks of 100 give 50.
      if (bids + asks == 0)
        return std::nullopt;
      return double(float(bids - asks) * 100.0f / float(bids + asks));
    case 2013:
      bookSums(q, bids, asks);
      return double(bids - asks);
    case 2014:
      return volumeRatio(f);
    case 2043:
      // The share count is scaled up by 10000 here, and DoFilter scales the typed bounds of 2043
      // and 2044 by 10000 as well; change neither alone.
      return f.price() * double(float(f.base.totalShares() * 10000.0f));
    case 2044:
      return f.price() * double(float(f.base.circulatingA() * 10000.0f));
    case 2053:
      if (!f.hasInfo)
        return std::nullopt;
      // Turnover in percent. The division by 100 combines the 10000 scale of the share count with
      // the factor 100 for percent: 50000 lots of 100 against a count of 10000 give 5.
      return f.info.unit * q.volume / double(f.base.circulatingA()) / 100;
    case 2054:
      // The profit is spread over the months reported, so reports of different length compare.
      // Price 12, profit 5000, 6 months and a share count of 1000 give 12 / (5000 * 1.2 / 6 /
      // 1000) = 12. A loss gives a negative figure.
      return f.price() / (double(f.base.netProfit()) * 1.2 / double(f.base.reportMonths()) /
                          double(f.base.totalShares()));
    case 2055:
      return double(f.base.netProfit() / f.base.shareholdersEquity() * 100.0f);
    default:
      return plainFigure(id, q);
  }
}

bool present(double bound) { return std::isfinite(bound); }

// Both ends are inclusive. The comparisons are negated on purpose: a value that is not a number,
// as from 0 / 0, fails whichever bound is present instead of slipping through.
bool inRange(double value, double lower, double upper) {
  if (present(lower) && !(value >= lower))
    return false;
  if (present(upper) && !(value <= upper))
    return false;
  return true;
}

bool limitFlag(int id, const CurrStockDataEx& q) {
  // Without a trade the zero price would lie below any positive lower limit and count as
  // limit-down.
  if (IsDoubleZero(q.nowPrice) || IsDoubleZero(q.preClosePrice))
    return false;
  return id == 2057 ? q.nowPrice >= q.limitUpPrice : q.nowPrice <= q.limitDownPrice;
}

// Output line `out` at bar `index`; false for a line without a number.
bool outputAt(const OutVarInfo& out, int index, double& value) {
  const double* series = nullptr;
  // Type '0' keeps the number itself in pData, type '2' keeps a pointer to the series there, and
  // type 'E' is read through its first value array when that is a series. Other types leave
  // `series` null and give no value.
  if (out.cType == '0') {
    std::memcpy(&value, out.pData, sizeof value);
    return true;
  }
  if (out.cType == '2')
    std::memcpy(&series, out.pData, sizeof series);
  else if (out.cType == 'E' && out.szOutTypes[0] == '2')
    series = static_cast<const double*>(out.pValues[0]);
  if (!series || index < 0)
    return false;
  value = series[index];
  return true;
}

// Today's bar from the snapshot, in place of a stored bar of today.
void addToday(std::vector<AnalyData>& bars, const CurrStockDataEx& q, int date) {
  AnalyData today;
  // Fields the snapshot does not supply stay zero.
  std::memset(static_cast<void*>(&today), 0, sizeof today);
  today.time = uint32_t(date);
  today.open = q.openPrice;
  today.high = q.highPrice;
  today.low = q.lowPrice;
  today.close = q.nowPrice;
  today.amount = q.amount;
  today.volume = q.volume;
  today.reference = q.preClosePrice;
  // A stored bar of the same date is replaced, so today is not counted twice. This expects the
  // bars oldest first.
  if (!bars.empty() && bars.back().time == today.time)
    bars.back() = today;
  else
    bars.push_back(today);
}

// The kernel steps after the formula is loaded.
bool runKernel(ICalcKernel& k, const zbElem& f, const tagCodeWithMultiNames& stock, std::vector<AnalyData>& bars,
               double& value) {
  const long count = long(bars.size());
  if (count < 1)
    return false;
  // The steps below go by the returned number of bars, n, which need not equal count.
  const int n = int(_TQData(stock, bars.data(), 0, count - 1, count, 1, short(f.period)));
  if (n < 1)
    return false;
  std::vector<tag_HISDAT> records(static_cast<size_t>(n));
  // The code may fill its array without a terminating zero, so its length is bounded.
  const QByteArray code(stock.code, int(strnlen(stock.code, sizeof stock.code)));
  if (!RawData2CalcData(code.constData(), stock.setcode, short(f.period), bars.data(), records.data(), n, 0))
    return false;
  int listed = 0;
  const CalcDataInfo* info = k.GetCalcDataInfo(listed);
  if (!info || listed <= 0)
    return false;
  // The descriptions live in the kernel, which InputData may change.
  std::vector<CalcDataInfo> series(info, info + listed);
  // Only the result of the last InputData call is kept; less one, it is the bar at which the
  // output is read.
  int r = 0;
  for (CalcDataInfo& s : series)
    r = k.InputData(1, short(f.period), stock.setcode, code.constData(), records.data(), n, 1, nullptr, &s);
  if (r <= 0 || !k.ReCalc())
    return false;
  int m = 0;
  const OutVarInfo* out = k.GetOutPut(m);
  // The chosen output line must exist in the formula as it is now.
  if (!out || m <= 0 || f.nout < 0 || f.nout >= m)
    return false;
  return outputAt(out[f.nout], r - 1, value);
}

}  // namespace

// Runs the formula over the stock's local bars and gives the chosen output line at the latest bar.
// False covers every way to get no number, and DoFilter then rejects the stock.
bool CFilterPanel::indicatorValue(const zbElem& f, const tagCodeWithMultiNames& stock, const CurrStockDataEx& quote,
                                  double& value) const {
  CQuoteComm* comm = communicator();
  if (!comm || !formulaOf(f))
    return false;
  // Each call owns a fresh kernel. After this point the method has a single way out, so that
  // DelCalcKernel is reached even when the formula or the data fail.
  ICalcKernel* k = NewCalcKernel();
  if (!k)
    return false;
  bool ok = false;
  if (k->ChangeFormular(f.set, f.code.constData())) {
    std::vector<AnalyData> bars;
    comm->GetAnalyData(stock, short(f.period), bars, 1);
    // Only day bars are completed from the snapshot; other periods use the stored bars as they
    // are.
    if (f.period == PERIOD_DAY)
      addToday(bars, quote, comm->GetServerDate());
    ok = runKernel(*k, f, stock, bars, value);
  }
  DelCalcKernel(k);
  return ok;
}

// Reads the bounds of one condition; a blank or absent field leaves its bound as NaN, which is no
// error.
bool CFilterPanel::GetValue(FilterControl& control, double& lower, double& upper) {
  lower = upper = kNaN;
  if (control.left) {
    const QString t = control.left->text().trimmed();
    if (!t.isEmpty()) {
      lower = t.toDouble();
      if (lower == 0 && !t.startsWith(QLatin1Char('0')))
        return false;
    }
  }
  if (control.right) {
    const QString t = control.right->text();
    if (!t.isEmpty()) {
      upper = double(t.toFloat());
      if (upper == 0 && !t.startsWith(QLatin1Char('0')))
        return false;
    }
  }
  return true;
}

// Collects the conditions that are filled in, then tests candidates first up to but not including
// end and appends those that meet them all. A bad input or a deleted formula returns false before
// any stock is tested, so results stays untouched.
bool CFilterPanel::DoFilter(QVector<tagCodeWithMultiNames>& results, QVector<tagCodeWithMultiNames>& candidates,
                            unsigned long first, unsigned long end) {
  std::vector<int> active;
  std::map<int, QString> texts;
  std::map<int, std::pair<double, double>> bounds;
  auto range = [&](const FilterElem& c) {
    FilterControl control = controls_.value(c.id);
    double lower = kNaN, upper = kNaN;
    if (!GetValue(control, lower, upper)) {
      statusEdit_->setText(c.name + tr("参数错误"));
      return false;
    }
    if (c.id == 2043 || c.id == 2044) {
      // A blank bound stays NaN when multiplied.
      lower *= 10000;
      upper *= 10000;
    }
    // A condition with both fields blank is not tested at all.
    if (present(lower) || present(upper)) {
      active.push_back(c.id);
      bounds[c.id] = {lower, upper};
    }
    return true;
  };
  for (const FilterElem& c : conditions_) {
    if (isIndicator(c.id))
      continue;
    const FilterControl control = controls_.value(c.id);
    if (c.id == 2057 || c.id == 2058) {
      // For the two limit conditions the control's label is itself the check box.
      auto* box = qobject_cast<QCheckBox*>(control.label);
      if (box && box->isChecked())
        active.push_back(c.id);
    } else if (c.id == 2001 || c.id == 2002) {
      if (control.left && !control.left->text().isEmpty()) {
        active.push_back(c.id);
        texts[c.id] = control.left->text();
      }
    } else if (!range(c)) {
      return false;
    }
  }
  // Indicators go in after the plain conditions. Testing stops at the first failure, so the costly
  // formula runs are spent only on stocks that passed the cheap tests.
  for (const FilterElem& c : conditions_) {
    if (!isIndicator(c.id))
      continue;
    // Checked before the bounds, so a deleted formula ends the run even when its fields are blank.
    if (!formulaOf(indicators_.value(c.id))) {
      statusEdit_->setText(c.name + tr("的公式已被删除"));
      return false;
    }
    if (!range(c))
      return false;
  }

  CQuoteComm* comm = communicator();
  const unsigned long last = std::min<unsigned long>(end, static_cast<unsigned long>(candidates.size()));
  // With no active condition the loop does not run, and no stock is appended.
  for (unsigned long i = first; comm && !active.empty() && i < last; ++i) {
    const tagCodeWithMultiNames& stock = candidates[int(i)];
    CurrStockDataEx q;
    // A stock without a snapshot cannot be tested and is left out.
    if (!comm->GetCurrStockDataEx(stock, q))
      continue;
    Facts f{stock, q, *comm};
    f.hasInfo = comm->GetStockCode(stock, f.info);
    // The result of GetBaseInfo is not looked at, so the record starts from zeros rather than
    // stray memory.
    std::memset(&f.base, 0, sizeof f.base);
    comm->GetBaseInfo(stock, f.base);
    bool pass = true;
    for (int id : active) {
      if (id == 2001) {
        // Code and name must match the typed text exactly; a part of it is not enough.
        pass = texts[id] == QString::fromLatin1(stock.code, int(strnlen(stock.code, sizeof stock.code)));
      } else if (id == 2002) {
        pass = texts[id] == GetStockNameByLocale(stock, QLocale());
      } else if (id == 2057 || id == 2058) {
        pass = limitFlag(id, q);
      } else if (bounds.count(id)) {
        const auto [lower, upper] = bounds[id];
        double value = kNaN;
        if (isIndicator(id)) {
          const auto z = indicators_.constFind(id);
          pass = z != indicators_.constEnd() && indicatorValue(*z, stock, q, value) && inRange(value, lower, upper);
        } else {
          const Value v = derivedFigure(id, f);
          // An id without a figure does not restrict the stocks.
          pass = !v || inRange(*v, lower, upper);
          // These four ids are known but lacked their data for this stock, so the stock fails
          // instead of passing untested.
          if (!v && (id == 2011 || id == 2012 || id == 2014 || id == 2053))
            pass = false;
        }
      }
      if (!pass)
        break;
    }
    if (pass)
      results.append(stock);
  }
  // Reached only when the conditions were valid; the refusals above return with their own message
  // in the status field.
  RecoverFilterState(true, tr("过滤%1/%2").arg(results.size()).arg(candidates.size()));
  return true;
}

}  // namespace Orvex
