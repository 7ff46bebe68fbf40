/*
 * Folds one later record into a running aggregate; the templates in the header start a group as a
 * copy of its first record and pass the others in time order.
 */
#include "quote/services/combine_analy.h"

#include <algorithm>

namespace Orvex {

void _UpdateAnalyData(AnalyData& aggregate, const AnalyData& bar, bool addCount, bool keepReference) {
  aggregate.time = bar.time;
  aggregate.close = bar.close;
  aggregate.high = std::max(aggregate.high, bar.high);
  aggregate.low = std::min(aggregate.low, bar.low);
  aggregate.amount += bar.amount;
  aggregate.volume += bar.volume;
  // With addCount the aggregate keeps its first reference, whatever keepReference says.
  if (addCount)
    aggregate.count += bar.count;
  else if (!keepReference)
    aggregate.reference = bar.reference;
}

void _UpdateMoneyflowData(tagMONEY_FLOW& aggregate, const tagMONEY_FLOW& record) {
  aggregate.time = record.time;
  for (int i = 0; i < 8; ++i) aggregate.amounts[i] += record.amounts[i];
}

}  // namespace Orvex
