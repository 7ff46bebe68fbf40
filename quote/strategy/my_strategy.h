#pragma once
// Orvex::MyStrategy: the stock-picking engine. It holds one plan of
// conditions (plan operations, the plan stream), runs it stock by stock
// with a calculation kernel of its own over the local history and the
// communicator's caches, and cuts the ranking conditions' top lists after
// the last stock.
//
// A run: SetIsAndRatio, InputCalcDataTime (span and period), CalcEndGap,
// InitAllData, ParseType; per stock SetCurGpIndex, then GetMyAnalData and
// CalcMyPlan (picked when both are true); FiltSortRes when ranking
// conditions are registered; UnInitAllData. The plan must not change
// between InitAllData and UnInitAllData.
//
// Threads: the caller's thread only (the front ends use the GUI thread);
// no locks. A broken internal invariant stops the program with a message
// naming the operation and the condition.

#include <quote/comm/quote_records.h>
#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>
#include <quote/strategy/strategy_plan.h>
#include <quote/strategy/test_strategy.h>

#include <QDataStream>
#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "formula/kernel/calc_environ.h"

class ICalcKernel;
struct CalcDataInfo;

namespace Orvex {

class COrvexGlobal;
class CQuoteComm;

class ORVEX_EXPORT MyStrategy {
 public:
  using SortMap = std::map<double, tagCodeWithMultiNames>;
  using ConProc = void (MyStrategy::*)();

  // Verdicts of a condition at a bar.
  static constexpr int64_t kNoVerdict = -888888;  // a ranking condition's own

  // Reads formulas, history and caches through `context` (Instance() for
  // the default); a null context finds no data.
  MyStrategy();
  explicit MyStrategy(COrvexGlobal* context);
  virtual ~MyStrategy();
  MyStrategy(const MyStrategy&) = delete;
  MyStrategy& operator=(const MyStrategy&) = delete;

  // Plan.
  void AddSingleCon(SingleCon& con);
  void DelSingleCon(int index);
  void AddSortCon(int index);
  void DelSortCon(int index);
  bool IsSort();
  bool HasSortCon() const { return m_bSort; }
  bool GetConsInfo() const;
  void SetIsAndRatio(bool all) { m_curPlans.bAnd = all; }
  void PutPlanScript(QString& text) { m_curPlans.strScript = text; }
  QString GetPlanScript() const { return m_curPlans.strScript; }
  void GetListStrings(QStringList& list) const;
  bool CompCurCon(QString& text) const;
  QDateTime ParseCalcDate() const;
  bool needDownload();
  bool ParsCurCon(int index);
  // Writes the plan when the stream's device is writable, else reads it:
  // the conditions are appended and the script replaced. False, with the
  // plan as it was, for a stream without a device, a failed stream or a
  // refused record (more than kMaxPlanConditions, a field outside its
  // table).
  bool SLPlan(QDataStream& stream);
  // The formula conditions follow the catalogue: each finds its formula
  // again by code (its index moves when formulas before it go); one whose
  // formula left the catalogue (deleted, renamed) holds no formula
  // (`nCode` -1) and its display line is in the answer.
  QStringList followFormulaStore();
  // The display lines of the formula conditions whose formula left the
  // catalogue.
  QStringList conditionsWithoutFormula() const;

  // Run.
  void InputCalcDataTime(long long from, long long to, int period);
  int CalcEndGap();
  void InitAllData();
  void ParseType();
  void SetCurGpIndex(const tagCodeWithMultiNames& stock) { m_curGp = stock; }
  bool GetMyAnalData();
  bool CalcMyPlan();
  void UnInitAllData();
  bool InputCurConData(SingleCon con);
  void CalcCurCon(SingleCon con);
  void PutCurTransDataToCalc(int c);
  void PutCurTransDataBack(int c);
  // The gap of `date` for the current stock; false (gap unchanged) when no
  // bar lies on or before it.
  bool CalcConGap(long date);
  bool CalcFinalOut(int all);
  double GetStockHisValue(int item, const tagCodeWithMultiNames& stock, long date);
  bool GetStockHisData(AnalyData* out, const tagCodeWithMultiNames& stock, long date);
  bool IsDayWork(long time) const;
  static bool EqualGreaterDate(long long a, long long b) { return a > b; }
  static bool EqualLessDate(long long a, long long b) { return a <= b; }

  // Operators, writing m_pCurOut[n - 1] from the value rows.
  void CalcEqual();
  void CalcGreater();
  void CalcLess();
  void CalcUpCross();
  void CalcDnCross();
  void CalcUp();
  void CalcDn();
  void CalcTurnUp();
  void CalcTurnDn();
  static const ConProc UConProc[12];  // by operator code; null for 3-5
  // A value as a verdict: truncated; NaN and values out of range become
  // the smallest int64, which is no verdict of the table.
  static int64_t ToVerdict(double v);

  // Ranking.
  void CalcSortCon(unsigned long k, SingleCon& con, long, QVector<tagCodeWithMultiNames>& list);
  void FiltSortRes(int mode, int total, int picked, QVector<tagCodeWithMultiNames>& stocks);

  // K-line patterns over a day-bar series D (oldest first). Classes of one
  // bar: 9 up, 10 down, 11 flat; 12 big, 3 small, 16 medium; shadow 1-8.
  static int OddK_UpDown(const AnalyData& bar);
  static int OddK_Size(const AnalyData& bar);
  static int OddK_Shadow(const AnalyData& bar);
  // k when bars i - 1 and i form a pair of type k (1-38), else 0. The
  // caller keeps i within D.
  static int isTwinK_Style(const AnalyData* D, int i, int k);
  // Newest-first searches over bars s, s - 1, .. above max(s - w, 0): the
  // newest bar of the first run of c matches (r = 1: consecutive), or -1.
  // The caller keeps s within D.
  static int E_TwinK_Style(const AnalyData* D, int w, int s, int k, int c, int r);
  static int E_OddK_Style(const AnalyData* D, int w, int s, int u, int z, int h, int c, int r);
  // The trend of type x over all N bars through the formula "ZXNH" of set
  // 0 on a kernel of its own: x when it holds, else 0 (also without the
  // formula or with fewer than 6a bars).
  int isTrendK_Style(const tagCodeWithMultiNames& stock, const AnalyData* D, int N, int a, int reserved, int x);
  // The test of pattern id (4-135) ending on bar t of D: 1 or 0. Every
  // read outside D counts as no match.
  static int KPatternTest(int id, const AnalyData* D, int N, int t);
  // A pattern condition on the current series: 1 or 0, NaN when too few
  // bars or no bar on or before the condition's date.
  double CalcKLineCon(const SingleCon& con);
  // The current stock's series D: its newest m_nEndGap + 300 local day
  // bars, forward-adjusted.
  void LoadKLineSeries();

  // Back test: signal and stop rules on the verdict rows.
  void CalcTestStrategy();
  void TransWithSign();
  void TransWithKS();
  void CalcContiNoBuy();
  void CalcContiDayNoBuy(int days);
  void CalcMaxKS();
  void CalcTopKS();
  static const ConProc KSProc[2];  // by stop type
  TestStrategy m_testPlan;
  SignStrategy m_curSign;
  KStrategy m_curKs;

  // Plan state.
  Plans m_curPlans;
  std::vector<int16_t> m_iSort;
  std::vector<SortMap> m_aMapSort;
  bool m_bSort = false;
  bool m_bNeedDown = false;

  // Run state.
  ICalcKernel* m_pKernel = nullptr;
  long long m_lStart = 0, m_lEnd = 0;
  int m_nPeriod = 4;
  int m_nEndGap = 0;
  int m_nCon = 0;
  bool m_bType[6] = {};
  int m_lReadNum = 0;
  int m_lMyReadNum = 0;
  int m_nConGap = 0;
  tagCodeWithMultiNames m_curGp{};
  const tag_HISDAT* m_pCalcData = nullptr;
  int m_lHisReadNum = 0;
  std::unique_ptr<AnalyData[]> m_pHisData;
  std::unique_ptr<double[]> m_pValue;     // 2 x m_lReadNum: M, then O
  std::unique_ptr<int64_t[]> m_pConOut;   // m_nCon x m_lReadNum
  std::unique_ptr<int64_t[]> m_pCurOut;   // m_lReadNum
  std::unique_ptr<int64_t[]> m_pFinalOut; // m_lReadNum
  SortMap* m_pCurMap = nullptr;

 private:
  struct Outputs;
  double* mainRow() { return m_pValue.get(); }
  double* otherRow() { return m_pValue.get() + m_lReadNum; }
  void ensureKernel();
  void feedSeries();
  bool runFormula(const SingleCon& con, Outputs& outputs);
  bool priceRow(int price, double* row);
  double dataItem(int code);
  CQuoteComm* communicator() const;
  // The position of bar n - 1 of the rows (0 without bars).
  int last() const { return m_lMyReadNum > 0 ? m_lMyReadNum - 1 : 0; }
  // The stock's bars that the kernel holds now (at most n).
  int barsRead() const;

  COrvexGlobal* context_ = nullptr;
  // The trend test's own kernel, so the span bars stay in m_pKernel.
  ICalcKernel* trendKernel_ = nullptr;
  bool trendLoaded_ = false;
  // The formula the kernel holds (set -1: none).
  short loadedSet_ = -1;
  QByteArray loadedCode_;
};

}  // namespace Orvex
