// A run of the stock-picking engine: the calendar of the reference index,
// the per-run buffers, each stock's bars and the operand rows of every
// condition.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "formula/compiler/formula_records.h"
#include "formula/compiler/selfface.h"
#include "formula/kernel/calc_kernel.h"
#include "quote/comm/quote_comm.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/stock_type.h"
#include "quote/strategy/my_strategy.h"
#include "quote/strategy/strategy_check.h"
#include "quote/strategy/strategy_data_items.h"

namespace Orvex {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Bar times carry nine digits below the yyyymmdd date, so 20240105093000000 / 1000000000 gives
// 20240105. That form compares directly with a condition's nDate and with m_lEnd.
constexpr long long kDateScale = 1000000000LL;
constexpr char kReferenceCode[] = "000001";
constexpr short kReferenceMarket = 1;
// Room in every row beyond the reference index's own bar count, because a stock may have more bars
// than the index over the same span.
constexpr int kSpareBars = 5000;
constexpr int kMaxOutputs = 1000;

long long barDate(const tag_HISDAT& bar) { return bar.llTime / kDateScale; }

// A code of 32 characters carries no terminator.
QByteArray codeOf(const char* code, size_t size) { return QByteArray(code, int(strnlen(code, size))); }

void fill(double* row, int n, double v) { std::fill(row, row + std::max(n, 0), v); }

}  // namespace

// The visible outputs of one calculation, as arrays of the formula store.
struct MyStrategy::Outputs {
  // The store that allocated the arrays and must free them. It has to be set before the first
  // array is pushed, since the destructor calls through it for each one.
  ISelfFace* face = nullptr;
  std::vector<double*> arrays;
  ~Outputs() {
    for (double* a : arrays)
      face->FreeDouble(a);
  }
  // An index outside the collected outputs gives null rather than an error, and the caller then
  // leaves its row at NaN.
  const double* at(int i) const { return i >= 0 && i < int(arrays.size()) ? arrays[size_t(i)] : nullptr; }
};

CQuoteComm* MyStrategy::communicator() const {
  return context_ ? context_->quoteLink().communicator() : nullptr;
}

// A new kernel has no formula in it, so the cached set is reset along with it. Otherwise
// runFormula would take the old formula as still loaded and skip ChangeFormular.
void MyStrategy::ensureKernel() {
  if (!m_pKernel) {
    m_pKernel = NewCalcKernel();
    loadedSet_ = -1;
  }
}

// Call this before CalcEndGap and InitAllData, which read the span and period set here. The end is
// compared with bar dates, so it is in yyyymmdd form.
void MyStrategy::InputCalcDataTime(long long from, long long to, int period) {
  ensureKernel();
  m_lStart = from;
  m_lEnd = to;
  m_nPeriod = period;
}

// Counts the reference index's bars dated after m_lEnd, walking back from the newest. With bars of
// the 2nd to the 5th and an end on the 3rd, the gap is 2. The result is 1 when every bar lies
// after the end, and a failed read passes on its negative count.
int MyStrategy::CalcEndGap() {
  ensureKernel();
  const int n = m_pKernel->InputData(0, short(m_nPeriod), kReferenceMarket, kReferenceCode, nullptr, -1, 1,
                                     nullptr, nullptr);
  const tag_HISDAT* bars = m_pKernel->pHisDat;
  if (n <= 0 || !bars)
    return std::min(n, 0);
  int after = 0;
  while (after < n && barDate(bars[n - 1 - after]) > m_lEnd)
    ++after;
  if (after == n) {
    m_nEndGap = 0;
    return 1;
  }
  m_nEndGap = after;
  return 0;
}

// Needs the plan in place, as the number of verdict rows comes from it. All rows share one width,
// the index's bars plus the spare: 250 bars give 5250, so m_pValue holds 10500 doubles (row M,
// then row O) and three conditions take 15750 verdicts.
void MyStrategy::InitAllData() {
  ensureKernel();
  const int b = m_pKernel->InputData(0, short(m_nPeriod), kReferenceMarket, kReferenceCode, m_lStart, m_lEnd,
                                     nullptr, -1, 1, nullptr, nullptr);
  m_lReadNum = std::max(b, 0) + kSpareBars;
  m_pValue.reset(new double[size_t(2 * m_lReadNum)]);
  fill(m_pValue.get(), 2 * m_lReadNum, kNaN);
  m_nCon = m_curPlans.myCons.size();
  m_pConOut.reset(new int64_t[size_t(m_nCon) * size_t(m_lReadNum)]());
  m_pCurOut.reset(new int64_t[size_t(m_lReadNum)]());
  m_pFinalOut.reset(new int64_t[size_t(m_lReadNum)]());
  m_lMyReadNum = 0;
  m_nConGap = 0;
  // The kernel holds the index's bars at this point, not a stock's. With a null pointer barsRead
  // reports 0 until GetMyAnalData has read a stock.
  m_pCalcData = nullptr;
  m_pCurMap = nullptr;
}

// Records which kinds the plan uses, so that GetMyAnalData can tell whether bars are needed at
// all. Flags are only set here, not cleared, and the check expects InitAllData to have run on the
// same plan.
void MyStrategy::ParseType() {
  STRATEGY_CHECK("ParseType", m_nCon == m_curPlans.myCons.size());
  for (const SingleCon& con : m_curPlans.myCons) {
    if (con.nKind >= 0 && con.nKind < 6)
      m_bType[con.nKind] = true;
  }
}

// The count from the stock's read and the kernel's present count can part once feedSeries has
// handed in further series. Taking the smaller keeps loops inside both the rows and the kernel's
// bars.
int MyStrategy::barsRead() const {
  return m_pKernel && m_pCalcData ? std::min(m_lMyReadNum, int(m_pKernel->nDataNum)) : 0;
}

// Starts a stock: wipes the value and verdict rows, then reads its bars over the span. InitAllData
// must have run. False means the stock cannot be judged; true without bars is possible when none
// of the kinds 0 to 4 is in the plan.
bool MyStrategy::GetMyAnalData() {
  if (m_curGp.setcode == -1 || !m_pValue)
    return false;
  fill(m_pValue.get(), 2 * m_lReadNum, kNaN);
  std::fill_n(m_pConOut.get(), size_t(m_nCon) * size_t(m_lReadNum), 0);
  std::fill_n(m_pCurOut.get(), m_lReadNum, 0);
  std::fill_n(m_pFinalOut.get(), m_lReadNum, 0);
  // Pattern conditions read the bars too: without them their verdict
  // would land before the first position.
  if (!(m_bType[0] || m_bType[1] || m_bType[2] || m_bType[3] || m_bType[4]))
    return true;
  ensureKernel();
  const QByteArray code = codeOf(m_curGp.code, sizeof m_curGp.code);
  const int n = m_pKernel->InputData(0, short(m_nPeriod), m_curGp.setcode, code.constData(), m_lStart, m_lEnd,
                                     nullptr, -1, 1, nullptr, nullptr);
  // Borrowed from the kernel, not owned. A later InputData may move the bars, which is why
  // feedSeries fetches this pointer again.
  m_pCalcData = m_pKernel->pHisDat;
  m_lMyReadNum = n;
  // More bars than the rows hold: the stock is skipped, never read past.
  if (n < 1 || !m_pCalcData || n > m_lReadNum) {
    m_lMyReadNum = 0;
    m_pCalcData = nullptr;
    return false;
  }
  if (m_bType[4])
    LoadKLineSeries();
  return true;
}

// Finds how many bars lie after the given date. If the newest bars are of the 10th, 9th and 8th
// and the date is the 8th, the gap is 2. When no bar is old enough the result is false and
// m_nConGap keeps its former value, so callers must stop there.
bool MyStrategy::CalcConGap(long date) {
  const int n = barsRead();
  for (int j = 0; j < n; ++j) {
    if (barDate(m_pCalcData[n - 1 - j]) <= date) {
      m_nConGap = j;
      return true;
    }
  }
  return false;
}

// Takes each condition through the same steps: find its gap, load its verdict row and ranking map,
// fill the value rows, judge, store the verdict. The order matters because the steps share the
// gap, the working row and the two value rows. A skipped condition keeps the zeros GetMyAnalData
// wrote.
bool MyStrategy::CalcMyPlan() {
  if (!m_pConOut)
    return false;
  const int conditions = std::min(m_nCon, int(m_curPlans.myCons.size()));
  for (int c = 0; c < conditions; ++c) {
    const SingleCon& con = m_curPlans.myCons[c];
    // No bar on or before the condition's date (a stock listed later):
    // no verdict, and nothing is read at a stale gap.
    if (m_lMyReadNum > 0 && !CalcConGap(con.nDate))
      continue;
    PutCurTransDataToCalc(c);
    // A condition whose values cannot be had keeps NaN rows: its verdict
    // is then 0 from an operator, other from its own value.
    InputCurConData(con);
    CalcCurCon(con);
    PutCurTransDataBack(c);
  }
  return CalcFinalOut(m_curPlans.bAnd);
}

void MyStrategy::PutCurTransDataToCalc(int c) {
  if (c < 0 || c >= m_nCon || !m_pCurOut)
    return;
  std::copy_n(m_pConOut.get() + size_t(c) * size_t(m_lReadNum), m_lReadNum, m_pCurOut.get());
  // A condition that is not registered collects into no map.
  m_pCurMap = nullptr;
  if (!m_bSort)
    return;
  // Map k belongs to the condition whose index stands in m_iSort[k], so both vectors must keep the
  // same order. FiltSortRes relies on the same pairing.
  for (size_t k = 0; k < m_iSort.size() && k < m_aMapSort.size(); ++k) {
    if (m_iSort[k] == c)
      m_pCurMap = &m_aMapSort[k];
  }
}

void MyStrategy::PutCurTransDataBack(int c) {
  if (c < 0 || c >= m_nCon || !m_pCurOut)
    return;
  const int gap = std::clamp(m_nConGap, 0, m_lReadNum);
  // The copy is shortened by the gap so that it ends exactly at the row's end. With width 5250 and
  // gap 2, entries 0 to 5247 land at 2 to 5249; a full-width copy would run into the next
  // condition's row.
  std::copy_n(m_pCurOut.get(), m_lReadNum - gap, m_pConOut.get() + size_t(c) * size_t(m_lReadNum) + gap);
}

// Ends the run. The ranking maps are emptied here, so FiltSortRes has to be called first.
// InitAllData must run again before another stock is read.
void MyStrategy::UnInitAllData() {
  m_pHisData.reset();
  m_lHisReadNum = 0;
  m_pValue.reset();
  m_pConOut.reset();
  m_pCurOut.reset();
  m_pFinalOut.reset();
  // Points into the kernel's memory, so it must not outlive the kernel deleted below.
  m_pCalcData = nullptr;
  m_pCurMap = nullptr;
  m_lReadNum = 0;
  m_lMyReadNum = 0;
  if (m_bSort) {
    STRATEGY_CHECK("UnInitAllData", m_iSort.size() == m_aMapSort.size());
    for (SortMap& map : m_aMapSort)
      map.clear();
  }
  DelCalcKernel(m_pKernel);
  m_pKernel = nullptr;
  loadedSet_ = -1;
  DelCalcKernel(trendKernel_);
  trendKernel_ = nullptr;
  trendLoaded_ = false;
}

// Hands the kernel every series the loaded formula asks for. In a description, -1 as period or
// market and an empty code each stand for the current stock's own, so a formula can ask for the
// same stock in another period or for another code altogether.
void MyStrategy::feedSeries() {
  int listed = 0;
  const CalcDataInfo* info = m_pKernel->GetCalcDataInfo(listed);
  // The descriptions live in the kernel, which InputData may change.
  const std::vector<CalcDataInfo> wanted(info, info ? info + std::max(listed, 0) : info);
  const QByteArray own = codeOf(m_curGp.code, sizeof m_curGp.code);
  // The own series over the span is what GetMyAnalData read: handed in
  // again from a copy rather than read anew.
  const int n = barsRead();
  // Copied before the loop because m_pCalcData points into the kernel, whose bars may change with
  // the first InputData below.
  const std::vector<tag_HISDAT> ownBars(m_pCalcData, m_pCalcData + n);
  for (CalcDataInfo series : wanted) {
    const short period = series.nPeriod == -1 ? short(m_nPeriod) : series.nPeriod;
    const short market = series.nSetCode == -1 ? short(m_curGp.setcode) : series.nSetCode;
    const QByteArray other = codeOf(series.szCode, sizeof series.szCode);
    const QByteArray& code = other.isEmpty() ? own : other;
    if (period == m_nPeriod && market == m_curGp.setcode && code == own && n > 0) {
      // InputData takes a writable buffer, so each call gets its own copy and ownBars stays as
      // read for the next series.
      std::vector<tag_HISDAT> copy(ownBars);
      m_pKernel->InputData(1, period, market, code.constData(), copy.data(), n, 1, nullptr, &series);
    } else {
      m_pKernel->InputData(1, period, market, code.constData(), m_lStart, m_lEnd, nullptr, -1, 1, nullptr,
                           &series);
    }
  }
  // The own series may have moved.
  m_pCalcData = m_pKernel->pHisDat;
}

// Finds the condition's formula, loads it if needed, feeds its series, recalculates and copies the
// visible outputs. False means the formula could not be found or loaded; a failed recalculation is
// still true, with no arrays collected, so the rows built from them stay NaN.
bool MyStrategy::runFormula(const SingleCon& con, Outputs& outputs) {
  ISelfFace* face = context_ ? context_->SelfFace() : nullptr;
  SelfIndex* record = face ? face->GetIndexInfo(short(con.nKind), con.nCode) : nullptr;
  if (!record || !m_pKernel)
    return false;
  const QByteArray code = codeOf(record->code, sizeof record->code);
  // The formula stays loaded from one stock to the next: InputData keeps
  // it, so only another formula is loaded.
  if (loadedSet_ != record->nset || loadedCode_ != code) {
    // Cleared before the attempt: if ChangeFormular fails, the next call tries to load again
    // instead of trusting a half-changed kernel.
    loadedSet_ = -1;
    if (!m_pKernel->ChangeFormular(record->nset, code.constData()))
      return false;
    loadedSet_ = record->nset;
    loadedCode_ = code;
  }
  feedSeries();
  outputs.face = face;
  if (!m_pKernel->ReCalc())
    return true;  // every output stays NaN
  // Arrays are as long as the stock's read, but only the bars the kernel now has are copied. With
  // 200 read and 180 present, the last 20 entries stay NaN.
  const int n = m_lMyReadNum, bars = barsRead();
  int count = 0;
  const OutVarInfo* out = m_pKernel->GetOutPut(count);
  for (int i = 0; out && i < count && int(outputs.arrays.size()) < kMaxOutputs; ++i) {
    // Skipped outputs take no place in the list, so a line's sIndex counts visible outputs only.
    // With draw kinds 0, 1, 0, index 1 means the third output.
    if (int8_t(out[i].cDrawKind) > 0)
      continue;  // not a visible line
    double* values = face->AllocDouble(std::max(n, 1));
    if (!values)
      break;
    outputs.arrays.push_back(values);
    fill(values, std::max(n, 1), kNaN);
    if (out[i].cType == '2') {
      const double* series = nullptr;
      // The bytes at pData are themselves the address of the series. memcpy reads them without
      // assuming alignment.
      std::memcpy(&series, out[i].pData, sizeof series);
      if (series)
        std::copy_n(series, bars, values);
    } else if (out[i].cType == '0') {
      double constant = 0;
      std::memcpy(&constant, out[i].pData, sizeof constant);
      fill(values, std::max(n, 1), constant);
    }
  }
  return true;
}

// Fills one price for each bar. Prices under 0.001 become NaN, so a missing price fails every
// comparison instead of passing as a very low one. An unknown price number gives a row of NaN;
// false is returned only when there are no bars.
bool MyStrategy::priceRow(int price, double* row) {
  const int n = barsRead();
  if (n <= 0)
    return false;
  for (int i = 0; i < n; ++i) {
    const tag_HISDAT& bar = m_pCalcData[i];
    double v = kNaN;
    switch (price) {
      case 0: v = bar.dHigh; break;
      case 1: v = bar.dOpen; break;
      case 2: v = bar.dLow; break;
      case 3: v = bar.dClose; break;
      default: break;
    }
    row[i] = v < 0.001 ? kNaN : v;
  }
  return true;
}

// Collects what CalcDataItem may need. The base and info pointers stay null when their lookup
// fails, and without a communicator only the bars, the gap and the index test are filled in. Both
// structures are locals, so the inputs are valid only during this call.
double MyStrategy::dataItem(int code) {
  DataItemInputs in;
  BaseInfo base{};
  StkInfo info{};
  if (CQuoteComm* comm = communicator()) {
    if (comm->GetBaseInfo(m_curGp, base))
      in.base = &base;
    comm->GetCurrStockDataEx(m_curGp, in.quote);
    if (comm->GetStockCode(m_curGp, info))
      in.info = &info;
    if (code == 52)
      in.minuteIndex = comm->GetMinuteIdxByMarket(m_curGp, PERIOD_MIN1, QuoteTimeMinute(in.quote.quoteTime));
  }
  const QByteArray stock = codeOf(m_curGp.code, sizeof m_curGp.code);
  in.index = testzs(stock.constData(), m_curGp.setcode);
  in.bars = m_pCalcData;
  in.n = barsRead();
  in.gap = m_nConGap;
  return CalcDataItem(code, in);
}

// Fills row M from the main line and row O from the other lines. When several other lines give
// values, the last one stands. At least one entry is prepared even with no bars, because the
// operators then compare position 0.
bool MyStrategy::InputCurConData(SingleCon con) {
  if (!m_pValue)
    return false;
  const int n = m_lMyReadNum, at = last();
  double* const M = mainRow();
  double* const O = otherRow();
  // Rows start NaN for every condition: nothing of the one before remains.
  fill(M, std::max(n, 1), kNaN);
  fill(O, std::max(n, 1), kNaN);
  Outputs outputs;
  const bool formula = con.nKind == 0 || con.nKind == 1 || con.nKind == 3;
  if (formula && !runFormula(con, outputs))
    return false;
  auto output = [&](int index, double* row) {
    if (const double* values = outputs.at(index))
      std::copy_n(values, std::max(n, 1), row);
  };
  switch (con.mainLine.sType) {
    case 0:
      if (!priceRow(con.mainLine.sIndex, M))
        return false;
      break;
    case 1: output(con.mainLine.sIndex, M); break;
    case 2: {
      M[at] = dataItem(con.nCode);
      // Bar t holds it too, where a ranking reads a dated condition.
      const int t = n - 1 - m_nConGap;
      if (t >= 0 && t < n)
        M[t] = M[at];
      break;
    }
    case 3:
      if (con.nKind == 4)
        M[at] = CalcKLineCon(con);
      break;
    default: break;
  }
  for (const CalcLine& line : con.otherLines) {
    switch (line.sType) {
      case 4: fill(O, std::max(n, 1), line.dValue); break;
      case 1: output(line.sIndex, O); break;
      case 0:
        if (!priceRow(line.sIndex, O))
          return false;
        break;
      default: break;
    }
  }
  return true;
}

// Kinds 1, 3 and 4 carry their verdict as the value itself; kinds 0 and 2 get it from an operator
// on the two rows. Any other kind leaves the verdict row as it was loaded.
void MyStrategy::CalcCurCon(SingleCon con) {
  if (!m_pCurOut || !m_pValue)
    return;
  const int n = m_lMyReadNum, at = last();
  const double* const M = mainRow();
  switch (con.nKind) {
    case 1:
    case 3:
    case 4: m_pCurOut[at] = ToVerdict(M[at]); return;
    case 0:
    case 2: break;
    default: return;
  }
  if (con.sProc >= 3 && con.sProc <= 5) {
    // A ranking cannot be decided from one stock, so it gives no verdict and the combination
    // passes over it. The value is collected here and FiltSortRes applies the ranking later.
    m_pCurOut[at] = kNoVerdict;
    const int t = n - 1 - m_nConGap;
    // NaN has no place in an ordering and would upset the map, so only finite values are entered.
    // The value is the key: of two stocks with an equal value, the later one stands.
    if (m_pCurMap && t >= 0 && t < n && std::isfinite(M[t]))
      (*m_pCurMap)[M[t]] = m_curGp;
    return;
  }
  if (con.sProc < 0 || con.sProc >= 12)
    return;
  if (const ConProc op = UConProc[con.sProc])
    (this->*op)();
}

// Drops the fraction, so 1.0 gives 1 and 0.9 gives 0. The limit 9.2e18 lies just under the largest
// int64_t, which keeps the cast below defined.
int64_t MyStrategy::ToVerdict(double v) {
  // The integer conversion of NaN (and of anything out of range) is the
  // value x86 gives it: never one of the known verdicts.
  if (!std::isfinite(v) || std::fabs(v) >= 9.2e18)
    return std::numeric_limits<int64_t>::min();
  return int64_t(v);
}

// Looks for a bar with exactly this time, from the newest back, and stops at the first older one;
// the bars must therefore be in ascending order. The time is in the full llTime form, not
// yyyymmdd.
bool MyStrategy::IsDayWork(long time) const {
  const int n = barsRead();
  for (int i = n - 1; i >= 0 && m_pCalcData[i].llTime >= time; --i) {
    if (m_pCalcData[i].llTime == time)
      return true;
  }
  return false;
}

// Uses the plan's first condition as a carrier: its nCode is overwritten and stays so afterwards.
// The item is read only if that condition's main line is of type 2. The result is 0.0 when the
// stock cannot be read.
double MyStrategy::GetStockHisValue(int item, const tagCodeWithMultiNames& stock, long date) {
  if (m_curPlans.myCons.isEmpty())
    return 0.0;
  SetCurGpIndex(stock);
  if (!GetMyAnalData())
    return 0.0;
  if (!CalcConGap(date))
    return kNaN;  // no bar on or before the date
  m_curPlans.myCons[0].nCode = item;
  InputCurConData(m_curPlans.myCons[0]);
  return mainRow()[last()];
}

bool MyStrategy::GetStockHisData(AnalyData* out, const tagCodeWithMultiNames& stock, long date) {
  if (!out || m_curPlans.myCons.isEmpty())
    return false;
  SetCurGpIndex(stock);
  if (!GetMyAnalData() || !IsDayWork(date))
    return false;
  // CalcConGap wants yyyymmdd, so a full bar time is scaled down first: 20240105150000000 becomes
  // 20240105.
  if (!CalcConGap(date >= kDateScale ? long(date / kDateScale) : date))
    return false;
  // The order here fixes which field each value goes to below: 43 is the open, 41 the high, 42 the
  // low, 44 the close, 46 the amount, 45 the volume and 8 the reference. Change both together.
  const int items[] = {43, 41, 42, 44, 46, 45, 8};
  double values[7];
  for (int i = 0; i < 7; ++i) {
    m_curPlans.myCons[0].nCode = items[i];
    InputCurConData(m_curPlans.myCons[0]);
    values[i] = mainRow()[last()];
  }
  out->open = values[0];
  out->high = values[1];
  out->low = values[2];
  out->close = values[3];
  out->amount = values[4];
  out->volume = values[5];
  out->reference = values[6];
  return true;
}

}  // namespace Orvex
