// The operators that turn the value rows into a condition's verdict, and
// the combination of the verdicts into the stock's answer.
#include <cmath>

#include "quote/strategy/my_strategy.h"

namespace Orvex {

namespace {

bool finite(double a) { return std::isfinite(a); }
bool finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// The operands of an operator: rows M and O over n bars, the verdict row.
struct Operands {
  const double* M;
  const double* O;
  int n;
  int64_t* out;
  bool ready() const { return M && out; }
};

// A test of the last bar's two values; with no bars position 0 gets 1, -1
// or 0 (a value that is not finite).
template <class Test>
void lastBar(const Operands& x, Test test) {
  if (!x.ready())
    return;
  if (x.n <= 0) {
    x.out[0] = !finite(x.M[0], x.O[0]) ? 0 : test(x.M[0], x.O[0]) ? 1 : -1;
    return;
  }
  const double m = x.M[x.n - 1], o = x.O[x.n - 1];
  x.out[x.n - 1] = finite(m, o) && test(m, o) ? 1 : 0;
}

// The up and down tests compare the bar before with the last; with no bars
// they compare position 0 like lastBar.
template <class Test>
void step(const Operands& x, Test test) {
  if (!x.ready())
    return;
  if (x.n <= 0) {
    x.out[0] = !finite(x.M[0], x.O[0]) ? 0 : test(x.M[0], x.O[0]) ? 1 : -1;
    return;
  }
  if (x.n < 2) {
    x.out[0] = 0;
    return;
  }
  const double before = x.M[x.n - 2], o = x.O[x.n - 1];
  x.out[x.n - 1] = finite(before, o) && test(before, o) ? 1 : 0;
}

// Tests over the last `need` bars of both rows (each test checks that its
// operands are finite); fewer bars give 0.
template <class Test>
void window(const Operands& x, int need, Test test) {
  if (!x.ready() || x.n <= 0)
    return;
  if (x.n < need) {
    x.out[x.n - 1] = 0;
    return;
  }
  x.out[x.n - 1] = test(x.M + x.n - 1, x.O + x.n - 1) ? 1 : 0;
}

bool known(int64_t v) { return v == MyStrategy::kNoVerdict || (v >= -1 && v <= 1); }

// One step of the combination: F before, the next verdict v.
int64_t combine(int64_t f, int64_t v, bool all) {
  if (!known(f) || !known(v))
    return f;
  if (f == MyStrategy::kNoVerdict)
    return v;
  if (v == MyStrategy::kNoVerdict)
    return f;
  if (f == 0) {
    if (v == 0)
      return 0;
    return all ? 0 : v;
  }
  if (f == 1) {
    if (v == -1)
      return 0;
    return v == 1 || !all ? 1 : 0;
  }
  if (v == 1)
    return 0;
  return v == -1 || !all ? -1 : 0;
}

}  // namespace

#define OPERANDS Operands{m_pValue.get(), m_pValue.get() + m_lReadNum, m_lMyReadNum, m_pCurOut.get()}

void MyStrategy::CalcEqual() {
  lastBar(OPERANDS, [](double m, double o) { return std::fabs(m - o) < 0.0001; });
}
void MyStrategy::CalcGreater() {
  lastBar(OPERANDS, [](double m, double o) { return m > o; });
}
void MyStrategy::CalcLess() {
  lastBar(OPERANDS, [](double m, double o) { return m < o; });
}
void MyStrategy::CalcUp() {
  // O[n-1] > M[n-2]; with no bars O[0] > M[0].
  step(OPERANDS, [](double m, double o) { return o > m; });
}
void MyStrategy::CalcDn() {
  step(OPERANDS, [](double m, double o) { return m > o; });
}
void MyStrategy::CalcUpCross() {
  window(OPERANDS, 2, [](const double* m, const double* o) {
    return finite(m[-1], o[-1]) && finite(m[0], o[0]) && m[-1] < o[-1] && m[0] > o[0];
  });
}
void MyStrategy::CalcDnCross() {
  window(OPERANDS, 2, [](const double* m, const double* o) {
    return finite(m[-1], o[-1]) && finite(m[0], o[0]) && m[-1] > o[-1] && m[0] < o[0];
  });
}
void MyStrategy::CalcTurnUp() {
  window(OPERANDS, 3, [](const double* m, const double* o) {
    return finite(m[-1], o[-2]) && finite(o[0]) && m[-1] < o[-2] && m[-1] < o[0];
  });
}
void MyStrategy::CalcTurnDn() {
  window(OPERANDS, 3, [](const double* m, const double* o) {
    return finite(m[-1], o[-2]) && finite(o[0]) && m[-1] > o[-2] && m[-1] > o[0];
  });
}

#undef OPERANDS

const MyStrategy::ConProc MyStrategy::UConProc[12] = {
    &MyStrategy::CalcEqual,   &MyStrategy::CalcGreater, &MyStrategy::CalcLess,   nullptr,
    nullptr,                  nullptr,                  &MyStrategy::CalcUpCross, &MyStrategy::CalcDnCross,
    &MyStrategy::CalcUp,      &MyStrategy::CalcDn,      &MyStrategy::CalcTurnUp,  &MyStrategy::CalcTurnDn,
};

bool MyStrategy::CalcFinalOut(int all) {
  if (!m_pConOut || !m_pFinalOut || m_nCon <= 0)
    return false;
  const int64_t* rows = m_pConOut.get();
  const size_t width = size_t(m_lReadNum);
  std::copy_n(rows, width, m_pFinalOut.get());
  const int n = m_lMyReadNum;
  if (n > 0) {
    int64_t f = rows[n - 1];
    for (int c = 0; c < m_nCon; ++c)
      f = combine(f, rows[size_t(c) * width + size_t(n - 1)], all != 0);
    m_pFinalOut[n - 1] = f;
    return f == 1;
  }
  int64_t f = rows[0];
  for (int c = 1; c < m_nCon; ++c) {
    const int64_t v = rows[size_t(c) * width];
    if ((f == 1 && v == -1) || (f == -1 && v == 1))
      f = all ? -1 : 1;
  }
  return f == 1;
}

}  // namespace Orvex
