// The back test's rules over the verdict rows: thinning of repeated buys
// and stops that add sells after a loss.
#include <algorithm>

#include "formula/kernel/calc_kernel.h"
#include "quote/strategy/my_strategy.h"

namespace Orvex {

const MyStrategy::ConProc MyStrategy::KSProc[2] = {&MyStrategy::CalcMaxKS, &MyStrategy::CalcTopKS};

namespace {

constexpr int64_t kBuy = 1;
constexpr int64_t kSell = -1;

int nextOf(const int64_t* row, int from, int n, int64_t v) {
  for (int i = std::max(from, 0); i < n; ++i) {
    if (row[i] == v)
      return i;
  }
  return n;
}

}  // namespace

void MyStrategy::CalcTestStrategy() {
  m_curPlans.myCons = m_testPlan.myCons;
  m_curPlans.bAnd = m_testPlan.bAnd;
  m_curPlans.strScript = m_testPlan.strScript;
  CalcMyPlan();
  for (const SignStrategy& sign : m_testPlan.signs) {
    m_curSign = sign;
    TransWithSign();
  }
  for (const KStrategy& ks : m_testPlan.kss) {
    m_curKs = ks;
    TransWithKS();
  }
}

void MyStrategy::TransWithSign() {
  if (m_curSign.nCon < 0 || m_curSign.nCon >= m_nCon)
    return;
  PutCurTransDataToCalc(m_curSign.nCon);
  if (m_curSign.bConti) {
    if (m_curSign.sConti != 0)
      CalcContiNoBuy();
    else
      CalcContiDayNoBuy(m_curSign.nDays);
  }
  PutCurTransDataBack(m_curSign.nCon);
}

void MyStrategy::TransWithKS() {
  // A stop type without a rule is ignored.
  if (m_curKs.sKsType == 0 || m_curKs.sKsType == 1) {
    // Read once: a call through the table entry itself makes GCC's bounds
    // check reuse an index it set on the virtual-call path only.
    const ConProc proc = KSProc[m_curKs.sKsType];
    (this->*proc)();
  }
}

void MyStrategy::CalcContiNoBuy() {
  if (!m_pCurOut)
    return;
  const int n = std::min(m_lMyReadNum, m_lReadNum);
  // Runs are those of the row as it came.
  bool inRun = false;
  for (int i = 0; i < n; ++i) {
    const bool buy = m_pCurOut[i] == kBuy;
    if (buy && inRun)
      m_pCurOut[i] = 0;
    inRun = buy;
  }
}

void MyStrategy::CalcContiDayNoBuy(int days) {
  if (!m_pCurOut)
    return;
  const int n = std::min(m_lMyReadNum, m_lReadNum);
  for (int k = 0; k < n; ++k) {
    if (m_pCurOut[k] != kBuy)
      continue;
    const int end = std::min(n, k + std::max(days, 1));
    for (int j = k + 1; j < end; ++j)
      m_pCurOut[j] = 0;
    k = end - 1;
  }
}

void MyStrategy::CalcMaxKS() {
  if (!m_pFinalOut || !m_pCalcData)
    return;
  const int n = std::min({m_lMyReadNum, m_lReadNum, barsRead()});
  int64_t* row = m_pFinalOut.get();
  const double keep = (100.0 - m_curKs.sPercent) / 100.0;
  for (int b = nextOf(row, 0, n, kBuy); b < n;) {
    const int s = nextOf(row, b + 1, n, kSell);
    const double x = m_pCalcData[b].dClose * keep;
    // Bar 0 has no close before it.
    for (int j = std::max(b, 1); j < s; ++j) {
      if (m_pCalcData[j].dClose < x && m_pCalcData[j - 1].dClose > x) {
        row[j] = kSell;
        break;
      }
    }
    if (s >= n)
      break;
    b = nextOf(row, s + 1, n, kBuy);
  }
}

void MyStrategy::CalcTopKS() {
  if (!m_pFinalOut || !m_pCalcData)
    return;
  const int n = std::min({m_lMyReadNum, m_lReadNum, barsRead()});
  int64_t* row = m_pFinalOut.get();
  const int m = std::max(m_curKs.nBars + 1, 1);
  const double keep = (100.0 - m_curKs.sPercent) / 100.0;
  for (int b = nextOf(row, 0, n, kBuy); b < n;) {
    const int s = nextOf(row, b + 1, n, kSell);
    for (int j = b + m; j < s; ++j) {
      if (m_pCalcData[j - m].dClose > m_pCalcData[j].dClose * keep) {
        row[j] = kSell;
        break;
      }
    }
    if (s >= n)
      break;
    b = nextOf(row, s + 1, n, kBuy);
  }
}

}  // namespace Orvex
