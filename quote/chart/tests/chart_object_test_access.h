/*
 * Lets tests and benchmarks read a chart object's fields through static functions that take it by
 * const reference, and call two of its static helpers with their arguments passed straight on. It
 * keeps no state of its own.
 */
#pragma once
// Reaches a chart object's fields for tests and benchmarks.

#include "quote/chart/chart_self_index_object.h"

namespace Orvex {

class ChartObjectTestAccess {
 public:
  using Object = CChartSelfIndexObject;
  static int outputCount(const Object& o) { return o.outputCount_; }
  // No range check: i must be a valid index of outputs_. The pointer is the object's own, not a
  // copy.
  static const double* output(const Object& o, int i) { return o.outputs_[i]; }
  static ICalcKernel* kernel(const Object& o) { return o.kernel_; }
  static uint32_t property(const Object& o) { return o.property_; }
  static const tagCodeWithMultiNames& stock(const Object& o) { return o.stock_; }
  static Period period(const Object& o) { return o.period_; }
  static int factor(const Object& o) { return o.factor_; }
  static bool custom(const Object& o) { return o.custom_; }
  static const CustomPeriod& customPeriod(const Object& o) { return o.customPeriod_; }
  static QString formatTitleValue(double v, int decimals, int format, const QString& unit) {
    return Object::formatTitleValue(v, decimals, format, unit);
  }
  static void copyOutput(const OutVarInfo& out, double* target, int count, int bars) {
    Object::copyOutput(out, target, count, bars);
  }
};

}  // namespace Orvex
