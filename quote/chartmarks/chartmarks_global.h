#pragma once
// The chart-marks plug-in's exports: CreateChartObject and the TradeChart
// constants.

#include <QtGlobal>

#if defined(CHARTMARKS_LIBRARY)
#define CHARTMARKS_EXPORT Q_DECL_EXPORT
#else
#define CHARTMARKS_EXPORT Q_DECL_IMPORT
#endif
