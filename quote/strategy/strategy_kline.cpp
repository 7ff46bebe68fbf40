// Classes of single bars and of bar pairs, and the searches over them.
#include <algorithm>
#include <cmath>

#include "quote/grid/grid_records.h"
#include "quote/strategy/my_strategy.h"

namespace Orvex {

namespace {

// Sorts single bars by direction, size and shadows, sorts neighbouring bars into pair kinds 1 to
// 38, and looks back through a series for either. The OddK functions class one bar and pairIs
// builds its kinds from those classes and from price comparisons; the two E_ functions pass their
// test to the shared search, which returns a bar index or -1. The class numbers are also written
// as plain literals in the pattern tests, so changing a value here would silently break those.
enum { kUp = 9, kDown = 10, kFlat = 11, kBig = 12, kSmall = 3 };

bool up(const AnalyData& b) { return MyStrategy::OddK_UpDown(b) == kUp; }
bool down(const AnalyData& b) { return MyStrategy::OddK_UpDown(b) == kDown; }
bool flat(const AnalyData& b) { return MyStrategy::OddK_UpDown(b) == kFlat; }
bool big(const AnalyData& b) { return MyStrategy::OddK_Size(b) == kBig; }
bool small(const AnalyData& b) { return MyStrategy::OddK_Size(b) == kSmall; }
bool plainShadow(const AnalyData& b) {
  // Classes 1 to 3 lack at least one shadow. A bar with no body at all gets class 7 from
  // OddK_Shadow and so passes, even without shadows.
  const int s = MyStrategy::OddK_Shadow(b);
  return s < 1 || s > 3;
}

// Prices compared with the grid's tolerance.
bool below(double a, double b) { return ComparePrice(a, b, false) < 0; }
bool above(double a, double b) { return ComparePrice(a, b, false) > 0; }
bool same(double a, double b) { return ComparePrice(a, b, false) == 0; }

// Bar i and the one before it, so i must be at least 1. F compares the lower ends of the two
// bodies and G the upper ends. With bodies 10.00 to 10.20 and then 9.90 to 10.30, F is 0.10 and G
// is -0.10: the second engulfs the first. Shadows play no part.
struct Pair {
  const AnalyData* D;
  int i;
  const AnalyData& P() const { return D[i - 1]; }
  const AnalyData& Q() const { return D[i]; }
  double F() const { return std::min(P().open, P().close) - std::min(Q().open, Q().close); }
  double G() const { return std::max(P().open, P().close) - std::max(Q().open, Q().close); }
  bool engulfs() const { return G() <= -0.01 && F() >= 0.01; }
  bool inside() const { return G() >= 0.01 && F() <= -0.01; }
};

bool parallelUp(const AnalyData& p, const AnalyData& q) {
  // Both opens and both closes must lie closer than 0.6 of the smaller body. Bars 10 to 11 and
  // 10.4 to 11.5 pass: the limit is 0.6, the distances are 0.4 and 0.5, and the ratio is about
  // 0.91. pairIs checks first that both bars rise, which keeps the divisor above zero.
  const double b = 0.6 * std::min(q.close - q.open, p.close - p.open);
  const double ratio = (p.close - p.open) / (q.close - q.open);
  return std::fabs(p.open - q.open) < b && std::fabs(p.close - q.close) < b && ratio > 0.7 && ratio < 1.3;
}

bool parallelDown(const AnalyData& p, const AnalyData& q) {
  // Bodies are measured open minus close here, so both bars must already be known to fall.
  const double b = 0.6 * std::min(q.open - q.close, p.open - p.close);
  const double ratio = (p.open - p.close) / (q.open - q.close);
  return std::fabs(p.open - q.open) < b && std::fabs(p.close - q.close) < b && ratio > 0.7 && ratio < 1.3;
}

bool pairIs(const Pair& x, int k);

bool sandwich(const Pair& x, bool upFirst) {
  // Reads a third bar, i - 2, which exists only from i = 2 on. upFirst speaks of the middle bar p:
  // the outer two go the other way, and the oldest one's close must lie within p's body.
  if (x.i <= 1)
    return false;
  const AnalyData &p = x.P(), &q = x.Q(), &b = x.D[x.i - 2];
  if (small(p) || small(q) || small(b))
    return false;
  if (upFirst)
    return up(p) && down(q) && down(b) && p.open < b.close && b.close <= p.close;
  return down(p) && up(q) && up(b) && p.close < b.close && b.close <= p.open;
}

// Kinds 9, 14, 17, 20, 27 and 34 are built from other kinds. Those they call are plain tests, so
// the recursion is one level deep; a new composite kind must not lead back to itself.
bool pairIs(const Pair& x, int k) {
  const AnalyData &p = x.P(), &q = x.Q();
  switch (k) {
    case 1: return up(p) && up(q) && below(q.open, p.close) && above(q.open, p.open) && above(q.close, p.close);
    case 2: return down(p) && down(q) && above(q.open, p.close) && below(q.open, p.open) && below(q.close, p.close);
    case 3: return !down(p) && !down(q) && above(q.open, p.close);
    case 4: return !up(p) && !up(q) && below(q.open, p.close);
    case 5: return up(p) && down(q) && above(q.open, p.open);
    case 6: return big(p) && down(p) && up(q) && below(q.close, p.close);
    case 7:
      return small(q) && ((up(p) && up(q) && above(q.open, p.close)) || (down(p) && down(q) && below(q.open, p.close)));
    case 8:
      return big(p) && up(p) && down(q) && above(q.open, p.close) && above(q.close, p.open) && below(q.close, p.close);
    case 9: return big(p) && pairIs(x, 38);
    case 10: return down(p) && up(q) && above(q.close, p.open) && above(q.open, p.close) && below(q.open, p.open);
    case 11: return up(p) && down(q) && above(q.open, p.open) && below(q.open, p.close);
    case 12: return down(p) && up(q) && same(q.open, p.open);
    case 13: return up(p) && down(q) && same(q.open, p.open);
    case 14: return pairIs(x, 15) || pairIs(x, 16);
    case 15: return up(p) && up(q) && below(q.close, p.close) && below(q.open, p.open);
    case 16: return down(p) && down(q) && above(q.close, p.close) && above(q.open, p.open);
    case 17: return pairIs(x, 18) || pairIs(x, 19);
    case 18: return up(p) && up(q) && parallelUp(p, q);
    case 19: return down(p) && down(q) && parallelDown(p, q);
    case 20:
      for (int j = 21; j <= 26; ++j)
        if (pairIs(x, j))
          return true;
      return false;
    case 21: return x.engulfs() && up(p) && up(q);
    case 22: return x.engulfs() && down(p) && up(q);
    case 23: return x.engulfs() && flat(p) && up(q) && plainShadow(p);
    case 24: return x.engulfs() && up(p) && down(q);
    case 25: return x.engulfs() && down(p) && down(q);
    case 26: return x.engulfs() && flat(p) && down(q) && plainShadow(p);
    case 27:
      for (int j = 28; j <= 33; ++j)
        if (pairIs(x, j))
          return true;
      return false;
    case 28: return x.inside() && up(p) && up(q);
    case 29: return x.inside() && up(p) && down(q);
    case 30: return x.inside() && up(p) && flat(q) && plainShadow(q);
    case 31: return x.inside() && down(p) && up(q);
    case 32: return x.inside() && down(p) && down(q);
    case 33: return x.inside() && down(p) && flat(q) && plainShadow(q);
    case 34: return pairIs(x, 35) || pairIs(x, 36);
    case 35: return sandwich(x, true);
    case 36: return sandwich(x, false);
    case 37: return up(p) && down(q) && above(q.open, p.close) && below(q.open, p.open);
    case 38: return down(p) && up(q) && above(q.close, p.close) && below(q.close, p.open) && below(q.open, p.close);
    default: return false;
  }
}

template <class Match>
int search(int w, int s, int c, int r, Match match) {
  int count = 0, first = -1;
  // Runs from s back over at most w bars and stops before bar 0, which has no predecessor to pair
  // with. With s 20 and w 5 it visits bars 20 to 16.
  for (int i = s; i > std::max(s - w, 0); --i) {
    if (match(i)) {
      if (count == 0)
        first = i;
      // The answer is the newest bar of the matches, not the one that completes the count. With
      // matches at 19, 17 and 16 and c 2, r = 1 restarts at the miss on 18 and returns 17, while r
      // = 0 returns 19.
      if (++count >= c)
        return first;
    } else if (r == 1) {
      count = 0;
    }
  }
  return -1;
}

}  // namespace

int MyStrategy::OddK_UpDown(const AnalyData& bar) {
  if (std::fabs(bar.close - bar.open) < 0.001)
    return kFlat;
  return bar.open < bar.close ? kUp : kDown;
}

int MyStrategy::OddK_Size(const AnalyData& bar) {
  // The body as a fraction of the close: 10 to 10.5 is about 0.048, neither big nor small, and
  // gives 16.
  const double r = std::fabs((bar.close - bar.open) / bar.close);
  if (r > 0.08)
    return kBig;
  if (r < 0.02)
    return kSmall;
  return 16;
}

int MyStrategy::OddK_Shadow(const AnalyData& bar) {
  // A zero body divides to infinity or NaN, which passes no test below.
  const double body = std::fabs(bar.close - bar.open);
  const double u = (bar.high - std::max(bar.open, bar.close)) / body;
  const double w = (std::min(bar.open, bar.close) - bar.low) / body;
  if (u < 0.0001 && w < 0.0001)
    return 1;
  if (u < 0.0001 && w > 0.0001)
    return 2;
  if (w < 0.0001 && u > 0.0001)
    return 3;
  // The order of the tests matters: bars lacking a shadow are gone by now, and equal shadows must
  // leave before the ratios. A body of 0.1 with shadows of 0.4 above and 0.01 below has u 4 and w
  // 0.1, hence class 4.
  if (std::fabs(u - w) < 0.0001)
    return 8;
  if (u > 3 && u / w > 3)
    return 4;
  if (w > 3 && w / u > 3)
    return 5;
  if (w > 0.1 && u / w > 1)
    return 6;
  return 7;
}

int MyStrategy::isTwinK_Style(const AnalyData* D, int i, int k) {
  // The length of the series is not known here, so the caller must keep i inside it.
  if (!D || i <= 0 || k < 1 || k > 38)
    return 0;
  return pairIs(Pair{D, i}, k) ? k : 0;
}

int MyStrategy::E_TwinK_Style(const AnalyData* D, int w, int s, int k, int c, int r) {
  if (!D)
    return -1;
  return search(w, s, c, r, [&](int i) { return isTwinK_Style(D, i, k) != 0; });
}

int MyStrategy::E_OddK_Style(const AnalyData* D, int w, int s, int u, int z, int h, int c, int r) {
  if (!D || w < 0 || s < 0)
    return -1;
  // A zero for u, z or h accepts every class of that kind.
  return search(w, s, c, r, [&](int i) {
    const AnalyData& b = D[i];
    return (u == 0 || OddK_UpDown(b) == u) && (z == 0 || OddK_Size(b) == z) && (h == 0 || OddK_Shadow(b) == h);
  });
}

}  // namespace Orvex
