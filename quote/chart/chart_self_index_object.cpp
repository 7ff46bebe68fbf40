// The chart object's data, construction by kind, its queries, the formula
// reloads and its registrations with the chart data cache. Calculation and
// value range: chart_self_index_calc.cpp.
#include "quote/chart/chart_self_index_object.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <limits>
#include <strings.h>

#include "formula/kernel/calc_kernel.h"
#include "quote/chart/chart_data_cache.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/stock_type.h"
#include "quote/services/text_codec.h"

namespace Orvex {

namespace {

// Holds one chart object's state from construction to release. Construction fixes the output count
// by kind, or compiles a formula from the store into a kernel, then registers the needed series
// with the chart data cache. Later calls move the object to another stock or period, reload its
// formula or compare it with the store. Cache entries are keyed by stock and period, so a release
// must name the same ones as the registration. The kernel supplies the list of series, so it has
// to outlive their release.
constexpr uint32_t kPropertyMain = 0x1;
constexpr uint32_t kRecordZero = 0x80;  // the store's word for kPropertyZero

}  // namespace

CChartSelfIndexObject::CChartSelfIndexObject(IChartAxis& axis, const tagCodeWithMultiNames& stock,
                                             OBJECT_TYPE kind, long index, Period period,
                                             const char* code)
    : CChartSelfIndexObject(COrvexGlobal::Instance(), axis, stock, kind, index, period, code) {}

CChartSelfIndexObject::CChartSelfIndexObject(COrvexGlobal& context, IChartAxis& axis,
                                             const tagCodeWithMultiNames& stock, OBJECT_TYPE kind,
                                             long index, Period period, const char* code)
    : axis_(&axis),
      stock_(stock),
      kind_(kind),
      index_(index),
      period_(period),
      maximum_(std::numeric_limits<double>::quiet_NaN()),
      minimum_(std::numeric_limits<double>::quiet_NaN()),
      context_(context) {
  // The code must be set before construct, which uses it to look up a special line and to load the
  // formula.
  setCode(code);
  construct();
}

// Built-in kinds get a fixed number of outputs and return early; the rest need a formula record.
// If the face, record or kernel is unavailable, the object still exists but has no kernel_, which
// the other methods check for.
void CChartSelfIndexObject::construct() {
  switch (kind_) {
    case kKindExRights:
      // exRightsTip reads outputs 0 to 6, so this count and its indexes belong together.
      outputCount_ = 7;
      return;
    case kKindThunder:
      outputCount_ = 3;
      return;
    case kKindMarks:
      outputCount_ = 2;
      return;
    case kKindPrice:
      property_ = 2;
      outputCount_ = 1;
      if (CChartDataCache* cache = context_.ChartCache())
        cache->AddDataType(stock_.setcode, stock_.code, period_);
      return;
    case kKindOutside:
      return;
    default:
      break;
  }
  ISelfFace* face = context_.SelfFace();
  if (!face)
    return;
  const SelfIndex* record =
      kind_ == kKindSpecial ? face->GetIt(0, code_) : face->GetIndexInfo(short(kind_), int(index_));
  if (!record)
    return;
  // An ordinary formula was found by position, so the code passed in may be different; the
  // record's code replaces it before the kernel loads.
  if (kind_ != kKindSpecial)
    setCode(record->code);
  kernel_ = NewCalcKernel();
  if (!kernel_)
    return;
  // The record's spelling of the code: ours matches it ignoring case.
  if (!kernel_->ChangeFormular(record->nset, code_)) {
    // A kernel that could not load the formula is given back at once, so a non-null kernel_ means
    // construction loaded one.
    DelCalcKernel(kernel_);
    kernel_ = nullptr;
    return;
  }
  property_ = propertyOf(*record);
  int outputs = 0;
  kernel_->GetOutPut(outputs);
  // The output arrays have kMaxOutputs slots, so extra outputs are cut off and a negative count
  // becomes 0.
  outputCount_ = std::min(std::max(outputs, 0), int(kMaxOutputs));
  // This comes last because the list of series is read from the kernel with its formula loaded.
  registerSeries();
}

// What is released depends on the kind, but the kernel goes last in each case, because
// releaseSeries reads its list. The context must still be alive here.
CChartSelfIndexObject::~CChartSelfIndexObject() {
  ISelfFace* face = context_.SelfFace();
  if (kind_ == kKindOutside) {
    if (face)
      face->FreeDouble(outputs_[0]);
    outputs_[0] = nullptr;
  } else if (kind_ == kKindPrice) {
    bars_.clear();
    if (CChartDataCache* cache = context_.ChartCache()) {
      // The last argument tells the cache whether the entry belongs to a similar-K object, so the
      // current code decides how the entry is dropped.
      if (priceCode())
        cache->DelDataType(stock_.setcode, stock_.code, period_, false);
      else if (codeIs("SIMILARK"))
        cache->DelDataType(stock_.setcode, stock_.code, period_, true);
    }
  } else {
    // A special line holds no arrays, but what its formula registered is
    // released as for every formula.
    freeOutputs();
    if (kernel_)
      releaseSeries(stock_);
  }
  if (kernel_)
    DelCalcKernel(kernel_);
}

void CChartSelfIndexObject::freeOutputs() {
  ISelfFace* face = context_.SelfFace();
  // The loop covers all slots rather than outputCount_, because changeGS can lower the count while
  // arrays of the former formula are still held. Clearing the pointers makes a second call
  // harmless.
  for (int i = 0; i < kMaxOutputs; ++i) {
    if (outputs_[i] && face)
      face->FreeDouble(outputs_[i]);
    outputs_[i] = nullptr;
  }
}

// Does not destroy the object or free anything; it makes the context forget this index as its
// system or main choice, so that it is not remembered after removal.
bool CChartSelfIndexObject::deleteObject() {
  // The code's UTF-8 bytes as Latin-1 text: the code itself for ASCII codes.
  const QString code = QString::fromLatin1(toUtf8String(code_).c_str());
  if (int(kind_) == 3 && context_.systemIndex().compare(code, Qt::CaseInsensitive) == 0)
    context_.systemIndex().clear();
  if (isDrawableObject()) {
    // The main index is remembered per market group, so only the entry for this stock's group is
    // cleared, and only if it names this code.
    IndicatorEntry& main = context_.zbMain(BigIndexofSetCode(stock_.setcode));
    if (main.name.compare(code, Qt::CaseInsensitive) == 0)
      main = IndicatorEntry{};
  }
  return true;
}

bool CChartSelfIndexObject::isDrawableObject() const {
  return kind_ == 0 || kind_ == 1 || kind_ == 10;
}
bool CChartSelfIndexObject::isMainObject() const { return (property_ & kPropertyMain) != 0; }
bool CChartSelfIndexObject::isStockObject() const { return kind_ == kKindPrice; }
bool CChartSelfIndexObject::isZbObject() const { return kind_ == 0; }
bool CChartSelfIndexObject::isExpertObject() const { return kind_ == 2; }
bool CChartSelfIndexObject::isKlineObject() const { return kind_ == 3; }
bool CChartSelfIndexObject::isOverlapObject() const {
  return kind_ == kKindPrice && codeIs("OVERLAPK");
}
bool CChartSelfIndexObject::locateObject(OBJECT_TYPE kind, long index) const {
  return kind_ == kind && index_ == index;
}

// The lookup goes by position, so it depends on index_ matching the store's order; followStore
// refreshes it.
SelfIndex* CChartSelfIndexObject::selfindex() const {
  ISelfFace* face = context_.SelfFace();
  return face ? face->GetIndexInfo(short(kind_), int(index_)) : nullptr;
}

// Loads the formula again under the same code. If the kernel refuses it, the method returns before
// touching the output count and property.
void CChartSelfIndexObject::changeGS() {
  ISelfFace* face = context_.SelfFace();
  if (!kernel_ || !kernel_->ChangeFormular(formulaSet(), code_))
    return;
  int outputs = 0;
  kernel_->GetOutPut(outputs);
  // The next calcIt makes the arrays anew.
  outputCount_ = std::min(std::max(outputs, 0), int(kMaxOutputs));
  if (const SelfIndex* record = face ? face->GetIt(formulaSet(), code_) : nullptr)
    property_ = propertyOf(*record);
}

// Takes over the stored spelling of the code and the drawing flags without reloading the kernel.
// If the record is gone, nothing changes.
void CChartSelfIndexObject::changeProperty() {
  ISelfFace* face = context_.SelfFace();
  const SelfIndex* record = face ? face->GetIt(formulaSet(), code_) : nullptr;
  if (!record)
    return;
  setCode(record->code);
  property_ = propertyOf(*record);
}

// Compares the loaded formula with the store without reloading it; the caller acts on the result.
// An object with no kernel has nothing to compare and reports kSame.
CChartSelfIndexObject::StoreState CChartSelfIndexObject::followStore() {
  ISelfFace* face = context_.SelfFace();
  if (!kernel_ || !face)
    return StoreState::kSame;
  const SelfIndex* record = face->GetIt(formulaSet(), code_);
  if (!record)
    return StoreState::kGone;
  if (kind_ != kKindSpecial)
    index_ = face->GetIndexNo(formulaSet(), code_);
  // Letter case is ignored, so a source that differs only in case counts as the same. A record
  // without source text does too.
  if (record->source && strcasecmp(record->source, kernel_->GetSrc()) != 0)
    return StoreState::kChanged;
  return StoreState::kSame;
}

// Only the code changes here, but it also selects the flag passed to DelDataType on release. An
// overlap object keeps its code.
void CChartSelfIndexObject::changeToSimilarK() {
  if (kind_ == kKindPrice && codeIs("STANDK"))
    setCode("SIMILARK");
}

void CChartSelfIndexObject::restoreToStandK() {
  if (kind_ == kKindPrice && codeIs("SIMILARK"))
    setCode("STANDK");
}

void CChartSelfIndexObject::cacheAnalyData(const tagCodeWithMultiNames& stock, Period period,
                                           int factor) {
  // An overlap object shows a stock of its own, so a change of the chart's stock must not replace
  // it; period and factor still follow the chart.
  if (!isOverlapObject())
    stock_ = stock;
  custom_ = false;
  period_ = period;
  factor_ = factor;
  CChartDataCache* cache = context_.ChartCache();
  // A similar-K object asks for the plain series here too.
  if (cache && (priceCode() || codeIs("SIMILARK")))
    cache->AddDataType(stock_.setcode, stock_.code, period_);
  // Series are registered under stock_ and period_, so both must have their new values by now.
  registerSeries();
}

void CChartSelfIndexObject::cacheAnalyData(const tagCodeWithMultiNames& stock, CustomPeriod period) {
  cacheAnalyData(stock, Period(period.period), period.factor);
  // The call above clears custom_, so the flag can only be set after it.
  custom_ = true;
  customPeriod_ = period;
}

void CChartSelfIndexObject::updateCacheLength(const tagCodeWithMultiNames& stock, int count) const {
  CChartDataCache* cache = context_.ChartCache();
  if (!cache)
    return;
  // One drawn bar is built from factor_ cached bars: 300 bars with a factor of 5 request 1500.
  if (priceCode())
    cache->RequestCacheLength(stock_.setcode, stock_.code, period_, count * factor_);
  for (const CalcDataInfo& info : dataSeries()) {
    // A set code of -1 stands for the chart's stock, so the passed stock fills it in; other series
    // name their own market and code.
    const bool own = info.nSetCode == -1;
    cache->RequestCacheLength(own ? short(stock.setcode) : info.nSetCode, own ? stock.code : info.szCode,
                              period_, count);
  }
}

// Entries are released under the current period_, so for a period change this has to run before
// cacheAnalyData stores the new one.
void CChartSelfIndexObject::cleanupAnalyCache(const tagCodeWithMultiNames& stock) {
  if (CChartDataCache* cache = context_.ChartCache()) {
    if (priceCode())
      cache->DelDataType(stock.setcode, stock.code, period_, false);
    else if (codeIs("SIMILARK"))
      cache->DelDataType(stock.setcode, stock.code, period_, true);
  }
  releaseSeries(stock);
  // Resetting stock_ comes last, so the releases above still see the right stock even if the
  // caller passed a reference to stock_ itself.
  if (kind_ == kKindPrice && stock_ == stock)
    stock_ = context_.invalidStock();
}

// Returns a copy, empty when there is no kernel or no list, so callers can loop without checking.
std::vector<CalcDataInfo> CChartSelfIndexObject::dataSeries() const {
  int n = 0;
  const CalcDataInfo* list = kernel_ ? kernel_->GetCalcDataInfo(n) : nullptr;
  return list && n > 0 ? std::vector<CalcDataInfo>(list, list + n) : std::vector<CalcDataInfo>();
}

void CChartSelfIndexObject::registerSeries() {
  if (CChartDataCache* cache = context_.ChartCache())
    for (const CalcDataInfo& info : dataSeries())
      cache->AddDataType(info, stock_, period_);
}

void CChartSelfIndexObject::releaseSeries(const tagCodeWithMultiNames& stock) {
  if (CChartDataCache* cache = context_.ChartCache())
    for (const CalcDataInfo& info : dataSeries())
      cache->DelDataType(info, stock, period_);
}

// Special lines live in set 0 of the store whatever their kind number, matching the lookup in
// construct.
short CChartSelfIndexObject::formulaSet() const {
  return kind_ == kKindSpecial ? 0 : short(kind_);
}

// The record's flags are kept and kPropertyZero is added when the 0x80 bit is set: 0x81 stays a
// main object and gains the zero property. Special lines do not get the translation.
uint32_t CChartSelfIndexObject::propertyOf(const SelfIndex& record) const {
  uint32_t property = uint32_t(record.ndrawmode);
  if (kind_ != kKindSpecial && (property & kRecordZero))
    property |= kPropertyZero;
  return property;
}

// The buffer is wiped first and its last byte is not written again, so the code stays terminated
// and a longer one is cut. Null gives an empty code. The argument must not point into code_, which
// is cleared before copying.
void CChartSelfIndexObject::setCode(const char* code) {
  std::memset(code_, 0, sizeof code_);
  if (code)
    std::strncpy(code_, code, sizeof code_ - 1);
}

bool CChartSelfIndexObject::codeIs(const char* name) const { return strcasecmp(code_, name) == 0; }

// SIMILARK is left out on purpose of these two codes, because its release passes a different flag;
// callers that include it test for it separately.
bool CChartSelfIndexObject::priceCode() const { return codeIs("STANDK") || codeIs("OVERLAPK"); }

}  // namespace Orvex
