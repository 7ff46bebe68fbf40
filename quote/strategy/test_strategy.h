#pragma once
// The back-test plan of the stock-picking engine: a plan's conditions with
// rules that thin out repeated buys (SignStrategy) and stops that add sells
// after a loss (KStrategy). Verdict rows read 1 buy, -1 sell.

#include <quote/strategy/strategy_plan.h>

#include <QVector>

#include <cstdint>

namespace Orvex {

struct SignStrategy {
  int32_t nCon = 0;     // the condition whose verdict row is rewritten
  bool bConti = false;  // apply a thinning rule
  int16_t sConti = 0;   // non-zero: first buy of each run; zero: day rule
  int32_t nDays = 0;    // day rule: no buy on the nDays - 1 bars after one
};

struct KStrategy {
  int16_t sKsType = 0;   // 0 loss from the buy, 1 loss over a look-back; others: none
  int32_t nBars = 0;     // look-back in bars minus one
  int16_t sPercent = 0;  // loss in percent
};

struct TestStrategy {
  QVector<SingleCon> myCons;
  bool bAnd = true;
  QString strScript;
  QVector<SignStrategy> signs;
  QVector<KStrategy> kss;
};

}  // namespace Orvex
