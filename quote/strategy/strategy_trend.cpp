// The trend in front of a K-line pattern, the series the patterns read, and
// the value of a pattern condition.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "formula/compiler/formula_records.h"
#include "formula/compiler/selfface.h"
#include "formula/kernel/calc_kernel.h"
#include "quote/comm/quote_comm.h"
#include "quote/services/context/data_provider.h"
#include "quote/services/context/orvex_context.h"
#include "quote/strategy/condition_tables.h"
#include "quote/strategy/my_strategy.h"

namespace Orvex {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Day bars asked for behind the end gap, so a run that ends in the past still has history.
constexpr int kSeriesBars = 300;
constexpr short kDayPeriod = 4;
constexpr char kTrendFormula[] = "ZXNH";

// One segment of the broken line, newest first.
struct Segment {
  // Counts both end bars, so a segment from bar 6 to bar 9 has length 4.
  int len = 0;
  double slope = 0;
  double area = 0;
};

struct Shape {
  int segments = 0;
  Segment newest;
  double pos = 0;
};

// Splits the closes into segments, going back from the newest bar. N must be at least 5 for the
// mean of the recent closes.
Shape shapeOf(const AnalyData* D, int N, const double* Z) {
  Shape shape;
  int end = N - 1, f = N - 2;
  while (f >= 0) {
    // A segment ends at a bar whose Z is at least 0.05 in size and at least two bars back, or else
    // at bar 0. NaN fails the comparison, so bars without a value never end a segment.
    while (f > 0 && !(std::fabs(Z[f]) >= 0.05 && end - f >= 2))
      --f;
    Segment s;
    s.len = end - f + 1;
    // The relative change per bar: a rise from 10 to 11 over 5 bars gives 1 / (5 * 10) = 0.02.
    s.slope = (D[end].close - D[f].close) / (s.len * D[f].close);
    for (int j = f; j <= end; ++j)
      s.area += (D[j].close - D[f].close) / D[end].close;
    if (shape.segments++ == 0)
      shape.newest = s;
    // Neighbouring segments share their turning bar: after one from 6 to 9, the next ends at 6.
    end = f;
    f = end - 1;
  }
  double low = D[0].close, high = D[0].close, recent = 0;
  for (int i = 0; i < N; ++i) {
    low = std::min(low, D[i].close);
    high = std::max(high, D[i].close);
  }
  for (int i = N - 5; i < N; ++i)
    recent += D[i].close;
  // Places the mean of the last five closes within the whole range. With a low of 10, a high of 20
  // and a mean of 17.5, the position is 0.75.
  shape.pos = (recent / 5 - low) / (high - low);
  return shape;
}

// A mild rise: slope or area inside the band is enough. ruleC mirrors it for a mild fall.
bool ruleB(const Segment& s) { return (s.slope > 0.0001 && s.slope < 0.025) || (s.area > 0.0001 && s.area < 0.025); }
bool ruleC(const Segment& s) {
  return (s.slope > -0.025 && s.slope < -0.0001) || (s.area > -0.025 && s.area < -0.0001);
}

// Tells whether trend number x fits the shape. For 300 bars lim is 45: more segments than that
// count as a flat line, and a rise or fall in the middle range then needs a newest segment longer
// than 0.9 * a bars.
bool holds(int x, const Shape& sh, int N, int a) {
  const Segment& s = sh.newest;
  const double pos = sh.pos, lim = 0.15 * N;
  const bool flatLine = sh.segments > lim || (s.area > -0.0001 && s.area < 0.0001);
  const bool middle = pos >= 0.25 && pos <= 0.75;
  const bool lasting = sh.segments < lim || s.len > 0.9 * a;
  switch (x) {
    case 1: return pos > 0.75;
    case 2: return pos < 0.25;
    case 3:
    case 4: return flatLine;
    case 7:
    case 9: return pos >= 0.75 && flatLine;
    case 8:
    case 10: return pos <= 0.25 && flatLine;
    case 5: return middle && (s.slope > 0.0001 || s.area > 0.0001) && lasting;
    case 6: return middle && (s.slope < -0.0001 || s.area < -0.0001) && lasting;
    case 13: return !(s.slope > 0.025 && s.area > 0.025) && (s.slope > 0.0001 || s.area > 0.0001);
    case 14: return !(s.slope < -0.025 && s.area < -0.025) && (s.slope < -0.0001 || s.area < -0.0001);
    case 11: return s.slope > 0.03;
    case 12: return s.slope < -0.03;
    case 27: return pos >= 0.75 && s.slope > 0.03;
    case 28: return pos >= 0.75 && s.slope < -0.03;
    case 31: return pos <= 0.25 && s.slope > 0.03;
    case 32: return pos <= 0.25 && s.slope < -0.03;
    case 29: return pos >= 0.75 && ruleB(s);
    case 33: return pos <= 0.25 && ruleB(s);
    case 30: return pos >= 0.75 && ruleC(s);
    case 34: return pos <= 0.25 && ruleC(s);
    default: return false;  // 15-26 have no rule
  }
}

}  // namespace

// Returns x when the trend holds and 0 otherwise, also when the formula or its data cannot be had.
// At least 6 * a bars are needed, 30 for the a of 5 that CalcKLineCon passes.
int MyStrategy::isTrendK_Style(const tagCodeWithMultiNames& stock, const AnalyData* D, int N, int a, int, int x) {
  if (!D || N < 6 * a || N < 5)
    return 0;
  ISelfFace* face = context_ ? context_->SelfFace() : nullptr;
  if (!face)
    return 0;
  char name[sizeof kTrendFormula];
  std::memcpy(name, kTrendFormula, sizeof name);
  const int index = face->GetIndexNo(0, name);
  SelfIndex* record = index >= 0 ? face->GetIndexInfo(0, index) : nullptr;
  if (!record)
    return 0;
  // A kernel of its own, because feeding these bars into m_pKernel would replace the stock's bars
  // that m_pCalcData points to.
  if (!trendKernel_) {
    trendKernel_ = NewCalcKernel();
    trendLoaded_ = false;
  }
  const QByteArray code(stock.code, int(strnlen(stock.code, sizeof stock.code)));
  std::vector<tag_HISDAT> bars(static_cast<size_t>(N));
  if (!RawData2CalcData(code.constData(), stock.setcode, kDayPeriod, D, bars.data(), N, 0))
    return 0;
  if (trendKernel_->InputData(0, kDayPeriod, stock.setcode, code.constData(), bars.data(), N, 0, nullptr,
                              nullptr) < 0)
    return 0;
  // Loaded once and kept from stock to stock until UnInitAllData deletes the kernel.
  if (!trendLoaded_) {
    const QByteArray formula(record->code, int(strnlen(record->code, sizeof record->code)));
    if (!trendKernel_->ChangeFormular(record->nset, formula.constData()))
      return 0;
    trendLoaded_ = true;
  }
  if (!trendKernel_->ReCalc())
    return 0;
  int count = 0;
  const OutVarInfo* out = trendKernel_->GetOutPut(count);
  std::vector<double> z(size_t(N), kNaN);
  if (!out || count < 1)
    return 0;
  // Only the first output is read. If it is neither a series nor a constant, z stays NaN and the
  // whole span becomes one segment.
  if (out[0].cType == '2') {
    const double* series = nullptr;
    std::memcpy(&series, out[0].pData, sizeof series);
    if (series)
      std::copy_n(series, std::min(N, int(trendKernel_->nDataNum)), z.begin());
  } else if (out[0].cType == '0') {
    double constant = 0;
    std::memcpy(&constant, out[0].pData, sizeof constant);
    std::fill(z.begin(), z.end(), constant);
  }
  return holds(x, shapeOf(D, N, z.data()), N, a) ? x : 0;
}

// The former stock's series is dropped before anything can fail, so a failed read leaves no series
// rather than another stock's bars.
void MyStrategy::LoadKLineSeries() {
  m_pHisData.reset();
  m_lHisReadNum = 0;
  CQuoteComm* comm = communicator();
  const int want = std::max(m_nEndGap, 0) + kSeriesBars;
  if (!comm || m_curGp.setcode == -1)
    return;
  std::unique_ptr<AnalyData[]> bars(new AnalyData[size_t(want)]);
  const int n = comm->GetAnalyData(m_curGp, kDayPeriod, bars.get(), want, 1);
  if (n <= 0)
    return;
  _TQData(m_curGp, bars.get(), 0, n - 1, n, 1, kDayPeriod);
  m_pHisData = std::move(bars);
  m_lHisReadNum = n;
}

double MyStrategy::CalcKLineCon(const SingleCon& con) {
  const AnalyData* D = m_pHisData.get();
  const int N = D ? m_lHisReadNum : 0;
  // The condition's bar: the last of D on or before its date.
  int t = N - 1;
  while (t >= 0 && long(D[t].time) > long(con.nDate))
    --t;
  const int group = con.nCode / 100;
  // Index 14 is the fifteenth bar, so at least 14 bars must precede the tested one. Negative codes
  // need their own test, as -50 / 100 is 0 and would pass as group 0.
  if (m_lMyReadNum < 15 || t < 14 || con.nCode < 0 || group > 3)
    return kNaN;
  const CleKLine* entry = FindCleKLine(con.nCode);
  if (!entry)
    return kNaN;
  if (isTrendK_Style(m_curGp, D, N, 5, 0, entry->trend) == 0)
    return 0.0;
  if (entry->id < 4 || entry->id > 135)
    return 0.0;
  return KPatternTest(entry->id, D, N, t);
}

}  // namespace Orvex
