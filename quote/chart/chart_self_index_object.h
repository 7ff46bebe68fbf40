#pragma once
// The chart's own object for everything the chart computes itself: one
// formula (indicator, trading system, coloured K-lines, special indicator)
// with a calculation kernel of its own, or one built-in series (price bars
// of the shown, an overlaid or the similar-K stock; ex-rights, information
// and other marks) in one region. It registers the bar series its formula
// needs with the chart data cache, feeds its kernel from there, keeps the
// output series aligned to the chart's bars until the next calculation and
// reports its value range for the Y scale.
//
// Kinds (OBJECT_TYPE): 0, 1, 10 drawable formulas of that set of the store;
// 2 trading system; 3 coloured K-lines; 4, 6, 7, 9 formulas loaded but not
// computed; 5 one series supplied from outside; 8 special line; 31
// ex-rights marks ("GBBQ", 7 outputs); 32 information marks ("THUNDER", 3);
// 33 built-in marks ("GGBW", 2); 34 price bars ("STANDK", "OVERLAPK",
// "SIMILARK"); 35 special indicator of set 0 found by name.
//
// Owner: the chart frame's region list. The object reads the formula store
// and the chart data cache of its context (the process's context unless one
// is given) and the context must outlive it. The output arrays come from
// the formula store's allocator and are count + 360 values long; NaN
// means no value. GUI thread only.

#include <quote/chart/chart_object.h>
#include <quote/facade/chart_records.h>
#include <quote/orvex_global.h>

#include <QString>

#include <atomic>
#include <vector>

#include "formula/compiler/formula_records.h"

class ICalcKernel;
struct CalcDataInfo;
struct OutVarInfo;

namespace Orvex {

class COrvexGlobal;

// Kind of a chart object; values 0 to 10 are also the formula store's sets.
enum OBJECT_TYPE : int {};

class ORVEX_EXPORT CChartSelfIndexObject : public IChartObject {
 public:
  static constexpr int kMaxOutputs = 1000;
  static constexpr int kSpareValues = 360;  // beyond the bar count in every output array

  // `code` may be null (an empty code). The first form reads the process's
  // context.
  CChartSelfIndexObject(IChartAxis& axis, const tagCodeWithMultiNames& stock, OBJECT_TYPE kind,
                        long index, Period period, const char* code);
  CChartSelfIndexObject(COrvexGlobal& context, IChartAxis& axis, const tagCodeWithMultiNames& stock,
                        OBJECT_TYPE kind, long index, Period period, const char* code);
  ~CChartSelfIndexObject() override;
  CChartSelfIndexObject(const CChartSelfIndexObject&) = delete;
  CChartSelfIndexObject& operator=(const CChartSelfIndexObject&) = delete;

  // IChartObject.
  int type() const override { return 0; }
  bool deleteObject() override;
  bool calcIt(const tagCodeWithMultiNames& stock, const AnalyData* bars, int count, Period period,
              int factor, int adjust) override;
  bool calcRatio(int first, int last) override;
  double maximizeValue(int& bar) override;
  double minimizeValue(int& bar) override;
  // The region's title pieces of the object, then its series.
  bool paintIt(IChartPainter& painter) override;
  // Hit test by kind; pointer moves show a tip for the bar under the
  // pointer; a right press and release on the object opens its menu
  // (usage, parameters, delete, edit formula). After "delete" the chart
  // has deleted the object.
  int hitTest(double x, double y) override;
  void handleMousePress(double x, double y) override;
  void handleMousePressR(double x, double y) override;
  void handleMouseRelease(double x, double y) override;
  void handleMouseReleaseR(double x, double y) override;
  void handleMouseMove(double x, double y) override;

  bool isDrawableObject() const;
  bool isMainObject() const;
  bool isStockObject() const;
  bool isZbObject() const;
  bool isExpertObject() const;
  bool isKlineObject() const;
  bool isOverlapObject() const;
  bool locateObject(OBJECT_TYPE kind, long index) const;
  OBJECT_TYPE zbtype() const { return kind_; }
  long zbindex() const { return index_; }
  const char* zbcode() const { return code_; }
  // The store's record of (kind, index); null when absent.
  SelfIndex* selfindex() const;
  // The object's stock as a tagCode: the market byte, then the code text.
  const char* stock() const { return reinterpret_cast<const char*>(&stock_); }
  const std::vector<AnalyData>& hisData() const { return bars_; }

  // The formula was edited or replaced under the same code: reload it.
  void changeGS();
  // Code and property word anew from the store's record.
  void changeProperty();
  // Checks the object's formula against the store after the store changed
  // and takes up its position in the set anew. Objects without a formula
  // of the store are always kSame.
  enum class StoreState { kSame, kChanged, kGone };
  StoreState followStore();
  void changeToSimilarK();
  void restoreToStandK();

  // Registering and releasing the object's series with the chart data
  // cache around stock and period changes.
  void cacheAnalyData(const tagCodeWithMultiNames& stock, Period period, int factor);
  void cacheAnalyData(const tagCodeWithMultiNames& stock, CustomPeriod period);
  void updateCacheLength(const tagCodeWithMultiNames& stock, int count) const;
  void cleanupAnalyCache(const tagCodeWithMultiNames& stock);

  // Refills the bar series from the cache, matched to the chart's bars by
  // time.
  void readStockData(const AnalyData* bars, int adjust);
  // Sizes the bar series and gives every output a fresh array of NaN.
  void adjustDataSize(int count);
  // Close of the first valid own bar in first..last (the open when that is
  // bar 0); 0 for other kinds and when there is none.
  double baseprice(int first, int last) const;

 private:
  friend class ChartObjectTestAccess;

  static constexpr int kKindOutside = 5;
  static constexpr int kKindSpecialLine = 8;
  static constexpr int kKindExRights = 31;
  static constexpr int kKindThunder = 32;
  static constexpr int kKindMarks = 33;
  static constexpr int kKindPrice = 34;
  static constexpr int kKindSpecial = 35;
  static constexpr uint32_t kPropertyZero = 0x1000;  // the value range always includes 0

  void construct();
  bool calcFormula(int count, int adjust);
  void inputSeries(const std::vector<CalcDataInfo>& series, int count, int adjust);
  void applySavedParams(const SelfIndex& record);
  void copyOutputs(int count);
  // One kernel output into `target` (count values) by its type, from a
  // kernel of `bars` bars.
  static void copyOutput(const OutVarInfo& out, double* target, int count, int bars);
  void markExRights();
  bool priceRange(int first, int last);
  bool outputRange(int first, int last);
  bool kernelRange(int first, int last);
  std::vector<CalcDataInfo> dataSeries() const;
  void registerSeries();
  void releaseSeries(const tagCodeWithMultiNames& stock);
  short formulaSet() const;
  uint32_t propertyOf(const SelfIndex& record) const;
  void setCode(const char* code);
  bool codeIs(const char* name) const;
  bool priceCode() const;  // "STANDK" or "OVERLAPK"
  void freeOutputs();
  // Painting: title pieces, formula series and their drawing functions,
  // trading signals; an output's value at a bar (NaN outside its values);
  // the text of a title value in value format 0, 1 or 2 with its unit.
  void paintTitle(IChartPainter& painter);
  void paintSeries(IChartPainter& painter);
  void paintFunction(IChartPainter& painter, int i, const OutVarInfo& out, const double* series, double w,
                     int s);
  void paintSignals(IChartPainter& painter);
  double titleValue(int output, int bar) const;
  // Interaction: the kernel output's name (empty when none); the tips by
  // kind.
  QByteArray outputName(int i) const;
  int drawableHit(int bar, double y) const;
  QString priceTip(int bar) const;
  QString signalTip(int bar) const;
  QString exRightsTip(int bar) const;
  QString lineTip(int bar, double y) const;
  // The context menu's choice; true when the chart deleted the object.
  bool runChoice(int choice);
  static QString formatTitleValue(double v, int decimals, int format, const QString& unit);
  // Decimals of an output's title and tip values: the 32-bit attribute at
  // byte 62 of its drawing attributes (3 unless set), at most 4.
  static int titleDecimals(const OutVarInfo& out);

  IChartAxis* axis_;
  tagCodeWithMultiNames stock_;
  OBJECT_TYPE kind_;
  long index_;  // within the store's set; -1 for the price object
  char code_[100];  // GBK; the kernel keeps a pointer to it
  uint32_t property_ = 0;
  Period period_;
  bool custom_ = false;
  CustomPeriod customPeriod_;
  int factor_ = 1;
  std::vector<AnalyData> bars_;
  int outputCount_ = 0;
  double* outputs_[kMaxOutputs] = {};
  double maximum_;
  double minimum_;
  int maximumBar_ = -1;
  int minimumBar_ = -1;
  ICalcKernel* kernel_ = nullptr;
  std::atomic<bool> leftButton_{false};
  std::atomic<bool> rightButton_{false};

  COrvexGlobal& context_;
  int arrayCount_ = 0;  // the bar count the output arrays were made for
};

}  // namespace Orvex
