// The pattern tests of the K-line conditions, one small function per id.
// Every bar a test reads goes through Series, which turns a read outside
// the series (bar t + 1 when t is the last bar, bars before the first) into
// no match instead of a read past the array.
#include <algorithm>
#include <cmath>

#include "quote/strategy/my_strategy.h"

namespace Orvex {

namespace {

using S = MyStrategy;

// Gives the pattern tests their view of the series: prices and classes by bar index, and searches
// that look back from bar t. KPatternTest finds the test for an id in kTests, runs it on a fresh
// Series and accepts the Hit only when it lies on bar t and missing is still false. The flag is
// never cleared, so one read outside the series spoils the result even if the test goes on to find
// something. Tests therefore check indexes before reading wherever a short series is normal.
class Series {
 public:
  Series(const AnalyData* d, int n, int t) : D(d), N(n), t(t) {}

  const AnalyData& bar(int i) {
    if (i < 0 || i >= N) {
      missing = true;
      return none_;
    }
    return D[i];
  }
  double O(int i) { return bar(i).open; }
  double H(int i) { return bar(i).high; }
  double L(int i) { return bar(i).low; }
  double C(int i) { return bar(i).close; }
  double top(int i) { return std::max(O(i), C(i)); }
  double bottom(int i) { return std::min(O(i), C(i)); }
  bool up(int i) { return has(i) && S::OddK_UpDown(bar(i)) == 9; }
  bool down(int i) { return has(i) && S::OddK_UpDown(bar(i)) == 10; }
  bool flat(int i) { return has(i) && S::OddK_UpDown(bar(i)) == 11; }
  bool big(int i) { return has(i) && S::OddK_Size(bar(i)) == 12; }
  bool small(int i) { return has(i) && S::OddK_Size(bar(i)) == 3; }
  int shadow(int i) { return has(i) ? S::OddK_Shadow(bar(i)) : 0; }
  bool plainShadow(int i) { return has(i) && (shadow(i) < 1 || shadow(i) > 3); }

  // Searches whose start lies past the series read nothing.
  int twin(int w, int s, int k, int c, int r) { return s < N ? S::E_TwinK_Style(D, w, s, k, c, r) : miss(); }
  int odd(int w, int s, int u, int z, int h, int c, int r) {
    // Only the upper end needs a check, since the search itself stops before bar 0. A negative
    // start makes the search return -1 without a read and without setting missing.
    return s < N ? S::E_OddK_Style(D, w, s, u, z, h, c, r) : miss();
  }
  // The newest run of c pairs of kind k in a row within the five bars ending at t. If the run ends
  // at t the answer is t, which is the case KPatternTest accepts.
  int pair(int k, int c) { return twin(5, t, k, c, 1); }
  int single(int u, int z, int h, int c) { return odd(5, t, u, z, h, c, 1); }

  const AnalyData* D;
  const int N;
  const int t;
  bool missing = false;

 private:
  bool has(int i) {
    if (i >= 0 && i < N)
      return true;
    missing = true;
    return false;
  }
  int miss() {
    missing = true;
    return -1;
  }
  AnalyData none_;
};

// A located bar and whether the pattern holds there.
struct Hit {
  int loc = -1;
  bool flag = false;
};

Hit found(int loc) { return Hit{loc, loc != -1}; }
// Callers that pass d + 1 turn a failed search into 0, not -1, so their condition must reject d ==
// -1 itself.
Hit when(int loc, bool flag) { return Hit{loc, loc != -1 && flag}; }

using Test = Hit (*)(Series&);

template <int K, int C>
Hit pairOf(Series& x) { return found(x.pair(K, C)); }
template <int U, int Z, int H, int C>
Hit barOf(Series& x) { return found(x.single(U, Z, H, C)); }

// Ids 8 and 9: a big bar after a small one the other way.
Hit jumpAfterSmall(Series& x, int u, bool downFirst) {
  int s = x.t;
  for (int w = 5; w >= 1; --w) {
    const int d = x.odd(w, s, u, 12, 0, 1, 1);
    if (d <= 0)
      break;
    const bool before = downFirst ? x.down(d - 1) : x.up(d - 1);
    const bool gap = downFirst ? x.O(d - 1) > x.C(d) : x.C(d) > x.O(d - 1);
    if (d < x.t && x.small(d - 1) && before && gap)
      return Hit{d, true};
    s = d - 1;
  }
  return Hit{};
}
Hit id8(Series& x) { return jumpAfterSmall(x, 9, true); }
Hit id9(Series& x) { return jumpAfterSmall(x, 10, false); }

Hit id13(Series& x) {
  const int loc = x.single(9, 12, 0, 1);
  // The falling pairs (kind 2) need not be in a row, as r is 0, but the newest of them must end on
  // the bar just before t.
  return when(loc, x.twin(5, x.t, 2, 3, 0) + 1 == x.t);
}

// Ids 16 and 84: three big or medium bars.
template <int K>
Hit threeNotSmall(Series& x) {
  const int d = x.pair(K, 3);
  // Three pairs in a row span four bars, d - 3 to d; the size test covers the last three.
  return when(d, d > 1 && !x.small(d - 2) && !x.small(d - 1) && !x.small(d));
}

Hit id17(Series& x) {
  const int d = x.pair(4, 2);
  // Two pairs in a row cover bars d - 2 to d, so all three bars must be big.
  return when(d, d > 0 && x.big(d) && x.big(d - 1) && x.big(d - 2));
}

// A gap pair (k) whose bar is of a kind.
template <int K>
Hit gapDoji(Series& x) {
  const int loc = x.pair(K, 1);
  return when(loc, loc != -1 && x.flat(loc) && x.plainShadow(loc));
}
template <int K, int Shadow, bool Small>
Hit gapShadow(Series& x) {
  const int loc = x.pair(K, 1);
  return when(loc, loc != -1 && x.shadow(loc) == Shadow && (!Small || x.small(loc)));
}

Hit id21(Series& x) {
  const int loc = x.pair(4, 1);
  // The bar opens below the previous close, as kind 4 demands, yet its own close stays above the
  // previous low.
  return when(loc, loc != -1 && x.C(loc) > x.L(loc - 1));
}
template <int K>
Hit bigPair(Series& x) {
  const int loc = x.pair(K, 1);
  return when(loc, loc != -1 && x.big(loc));
}

// Ids 29 and 30: the newest harami whose bar is small with a shadow class.
template <int Shadow>
Hit haramiShadow(Series& x) {
  // Each further search starts just below the last hit, and its width shrinks along with d, so the
  // far end stays at t - 5. With t 20 and a hit at 18, the next search covers bars 17 to 15.
  for (int d = x.pair(31, 1); d != -1; d = x.twin(d - x.t + 5, d - 1, 31, 1, 1)) {
    if (x.small(d) && x.shadow(d) == Shadow)
      return Hit{d, true};
  }
  return Hit{};
}

Hit id33(Series& x) {
  const int loc = x.pair(10, 1);
  return when(loc, loc >= 1 && x.big(loc - 1));
}

// Ids 35 and 104: a second strike after a run of k.
template <int First, int Second>
Hit secondStrike(Series& x) {
  // v ends a run of three bars made of two First pairs. A Second pair must follow at once, on bars
  // v + 1 and v + 2.
  const int v = x.twin(15, x.t, First, 2, 1);
  if (v == -1)
    return Hit{};
  const int loc = x.twin(15, v + 2, Second, 1, 0);
  if (loc != v + 2)
    return Hit{};
  // An older Second pair is also needed, ending at v - 3 or earlier. With t 20 and v 18 this
  // search covers bars 15 down to 3.
  return when(loc, x.twin(v + 15 - x.t, v - 3, Second, 1, 0) != -1);
}

Hit id39(Series& x) {
  const int loc = x.pair(3, 1);
  return when(loc, loc != -1 && x.single(11, 3, 1, 1) == loc);
}
Hit id41(Series& x) {
  const int loc = x.pair(3, 1);
  return when(loc, loc != -1 && x.pair(1, 1) == loc + 1);
}

double upBody(Series& x, int i) { return x.C(i) - x.O(i); }
double downBody(Series& x, int i) { return x.O(i) - x.C(i); }

Hit id42(Series& x) {
  const int loc = x.single(9, 0, 0, 3);
  // Each body must beat the one before by more than 0.01. The search skips bar 0, so a run of
  // three ends at 3 at the earliest.
  return when(loc, loc >= 3 && upBody(x, loc) > upBody(x, loc - 1) + 0.01 &&
                       upBody(x, loc - 1) > upBody(x, loc - 2) + 0.01);
}
Hit id46(Series& x) {
  const int loc = x.pair(5, 1);
  return when(loc, loc != -1 && x.small(loc));
}

Hit id57(Series& x) {
  const int d = x.pair(1, 2);
  if (d < 1 || d >= x.t)
    return Hit{};
  // Bars d - 2 to d climb and the next one falls, closing below the open where the climb began.
  // Turning away d >= t above keeps bar d + 1 from lying after t.
  return when(d + 1, x.down(d + 1) && x.O(d - 2) > x.C(d + 1));
}
Hit id58(Series& x) {
  const int d = x.pair(2, 2);
  if (d < 3 || d >= x.t)
    return Hit{};
  // The falling run d - 2 to d must itself follow a rising bar, d - 3, which is why d below 3 is
  // refused.
  return when(d + 1, x.up(d - 3) && x.up(d + 1) && x.C(d + 1) > x.O(d - 2));
}
Hit id59(Series& x) {
  const int d = x.pair(1, 2);
  // Checking d first matters: without it, a failed search would compare the second search with bar
  // 0.
  return when(d + 1, d != -1 && x.pair(11, 1) == d + 1);
}
Hit id60(Series& x) {
  for (int d = x.pair(1, 1); d > 3; d = x.twin(d + 5 - x.t, d - 1, 1, 1, 1)) {
    // Looks for three falling bars, d - 4 to d - 2, right before the rising pair d - 1 and d; the
    // last close must pass the open where the fall began. d > 3 keeps d - 4 inside the series.
    if (x.twin(d + 5 - x.t, d - 1, 2, 2, 1) == d - 2 && x.C(d) > x.O(d - 4))
      return Hit{d, true};
  }
  return Hit{};
}

// Ids 61 and 131: three soldiers with shrinking bodies.
template <bool Up>
Hit blockedThree(Series& x) {
  const int loc = x.single(Up ? 9 : 10, 0, 0, 3);
  if (loc == -1)
    return Hit{};
  auto body = [&](int i) { return Up ? upBody(x, i) : downBody(x, i); };
  // Equal bodies fail. The run found has three bars, so loc - 2 is inside the series.
  return when(loc, body(loc - 2) > body(loc - 1) && body(loc - 1) > body(loc));
}

// Ids 62 and 132: small, big, small the same way.
template <bool Up>
Hit pausingThree(Series& x) {
  auto way = [&](int i) { return Up ? x.up(i) : x.down(i); };
  // Tries the bars t to t - 4 as the last of the three; d > 1 keeps d - 2 from going below bar 0.
  for (int d = x.t; d > 1 && d > x.t - 5; --d) {
    if (way(d - 2) && way(d - 1) && way(d) && x.small(d - 2) && x.big(d - 1) && x.small(d))
      return Hit{d, true};
  }
  return Hit{};
}

Hit id70(Series& x) {
  const int d = x.pair(2, 1);
  // The falling pair must be followed directly by a big rising bar, and its last close must still
  // lie above the open of the bar before the pair.
  return when(d, d >= 0 && x.single(9, 12, 0, 1) == d + 1 && x.C(d) > x.O(d - 2));
}
Hit id74(Series& x) {
  const int d = x.pair(2, 1);
  // Two falling pairs with a single rising bar between them: with d 20 the pairs are bars 16, 17
  // and 19, 20, and bar 18 rises.
  return when(d, d >= 4 && x.twin(5, d - 2, 2, 1, 1) == d - 3 && x.up(d - 2));
}
Hit id75(Series& x) {
  int s = x.t;
  for (int w = 5; w >= 1; --w) {
    const int p = x.twin(w, s, 16, 1, 1);
    if (p <= 0)
      break;
    // Reads bar p + 1. For a match on t that is the bar after t, so on the last bar of the series
    // the result is 0.
    if (x.twin(w, p + 1, 2, 1, 1) == p + 1)
      return Hit{p, true};
    s = p - 1;
  }
  return Hit{};
}
Hit id80(Series& x) {
  const int loc = x.single(10, 12, 0, 1);
  // Compares with the body of the bar six earlier, hence loc > 5.
  return when(loc, loc > 5 && x.C(loc) < x.bottom(loc - 6));
}
Hit id82(Series& x) {
  const int loc = x.pair(2, 2);
  if (loc < 11)
    return Hit{};
  const int b = x.twin(5, loc, 1, 2, 1);
  // loc is at least 11 here, so loc - 10 is at least 1 and a failed search, b = -1, is refused by
  // the same range test.
  return when(loc, loc - 10 < b && b < loc);
}
Hit id86(Series& x) {
  const int f = x.pair(3, 1);
  if (f == -1)
    return Hit{};
  const int s = x.shadow(f + 1);
  return when(f, x.pair(4, 1) == f + 2 && x.small(f + 1) && s != 2 && s != 3);
}
Hit id87(Series& x) {
  const int d = x.pair(7, 1);
  if (d == -1 || d >= x.t)
    return Hit{};
  return when(d, x.up(d) && x.small(d) && x.shadow(d) == 4 && x.C(d) > x.C(d + 1));
}
Hit id88(Series& x) {
  const int d = x.odd(5, x.t, 10, 3, 5, 1, 0);
  if (d < 1 || d >= x.t)
    return Hit{};
  return when(d, x.up(d - 1) && !x.up(d + 1) && !x.flat(d + 1) && x.C(d) > x.C(d - 1) && x.C(d) > x.O(d + 1));
}
Hit id89(Series& x) {
  int s = x.t;
  for (int w = 5; w >= 1; --w) {
    const int a = x.odd(w, s, 9, 0, 0, 1, 1);
    if (a <= 0)
      break;
    // Both bars rise with a gap between their bodies, but the older bar's high still reaches above
    // the newer close. The hit is the newer bar.
    if (a < x.t && !x.small(a) && x.up(a + 1) && x.C(a) < x.O(a + 1) && x.H(a) > x.C(a + 1))
      return Hit{a + 1, true};
    s = a - 1;
  }
  return Hit{};
}

// Ids 90 and 91: a lone big bar at the top, each older one tried in turn.
bool loneDown(Series& x, int e) {
  // The falling bar opens above the previous close and may close at most a fifth of the way into
  // the previous body: after a bar from 10 to 11 its close must stay above 10.8.
  return x.up(e - 1) && x.up(e + 1) && x.O(e) > x.C(e - 1) &&
         x.C(e) > x.C(e - 1) - 0.2 * (x.C(e - 1) - x.O(e - 1)) && x.C(e) > x.C(e + 1);
}
bool loneUp(Series& x, int e) {
  return x.up(e - 1) && x.C(e - 1) < x.O(e) && x.O(e) > std::max(x.O(e + 1), x.C(e + 1));
}
template <int U>
Hit loneTop(Series& x) {
  for (int e = x.single(U, 12, 0, 1); e > 0; e = x.odd(e + 5 - x.t, e - 1, U, 12, 0, 1, 1)) {
    // Both tests read bar e + 1, so e must lie before t; the hit is that following bar, which
    // confirms the top.
    if (e < x.t && (U == 10 ? loneDown(x, e) : loneUp(x, e)))
      return Hit{e + 1, true};
  }
  return Hit{};
}

Hit id92(Series& x) {
  for (int d = x.pair(2, 1); d > 1; d = x.twin(d + 5 - x.t, d - 1, 2, 1, 1)) {
    // The first bar of the falling pair must close above the whole body of the bar before it; d >
    // 1 keeps that bar inside the series.
    if (x.C(d - 1) > x.top(d - 2))
      return Hit{d, true};
  }
  return Hit{};
}
Hit id96(Series& x) {
  int d = x.pair(25, 1);
  // The engulfed bar is the one tested, at d - 1: small, with a long lower shadow (class 5). Kind
  // 24, where that bar rises, is tried only if this fails.
  if (d > 0 && x.small(d - 1) && x.shadow(d - 1) == 5)
    return Hit{d, true};
  d = x.pair(24, 1);
  return when(d, d >= 1 && x.small(d - 1) && x.shadow(d - 1) == 5);
}
Hit id100(Series& x) {
  const int loc = x.pair(29, 1);
  return when(loc, loc != -1 && x.shadow(loc) == 5);
}
Hit id108(Series& x) {
  const int loc = x.pair(4, 1);
  // Neither bar of the gap pair nor a later one may be a big falling bar. Finding none in the five
  // bars gives -1, which also passes.
  return when(loc, loc >= 1 && x.odd(5, x.t, 10, 12, 0, 1, 0) < loc - 1);
}
Hit id109(Series& x) {
  const int loc = x.pair(4, 1);
  return when(loc, loc != -1 && x.flat(loc) && x.shadow(loc) == 1);
}
Hit id111(Series& x) {
  for (int a = x.pair(4, 1); a > 1 && a < x.t; a = x.twin(a + 5 - x.t, a - 1, 4, 1, 1)) {
    // Two like steps around the gap pair: bar a - 1 opens inside the body of a - 2 and closes
    // lower, then a + 1 does the same to bar a.
    if (x.O(a - 1) < x.O(a - 2) && x.O(a - 1) > x.C(a - 2) && x.C(a - 2) > x.C(a - 1) && x.O(a) > x.O(a + 1) &&
        x.C(a) < x.O(a + 1) && x.C(a) > x.C(a + 1))
      return Hit{a + 1, true};
  }
  return Hit{};
}
Hit id112(Series& x) {
  const int loc = x.single(10, 0, 0, 3);
  return when(loc, loc >= 2 && downBody(x, loc) > downBody(x, loc - 1) && downBody(x, loc - 1) > downBody(x, loc - 2));
}
Hit id113(Series& x) {
  for (int d = x.t; d > 1 && d - 1 > x.t - 5; --d) {
    // Each body lies wholly below the one before, though shadows may overlap. Only the last two
    // bars must be small and have a plain shadow; the first may be of any size.
    if (x.bottom(d - 2) > x.top(d - 1) && x.bottom(d - 1) > x.top(d) && x.small(d) && x.small(d - 1) &&
        x.plainShadow(d) && x.plainShadow(d - 1))
      return Hit{d, true};
  }
  return Hit{};
}
Hit id127(Series& x) {
  const int d = x.pair(2, 2);
  if (d == -1 || d >= x.t)
    return Hit{};
  return when(d + 1, x.up(d + 1) && x.C(d + 1) > x.O(d - 2));
}
Hit id128(Series& x) {
  const int d = x.pair(1, 2);
  if (d < 3 || d >= x.t)
    return Hit{};
  // The mirror of id 58: a falling bar, three rising ones, then a fall that closes below the open
  // of the first rise.
  return when(d + 1, x.down(d - 3) && x.down(d + 1) && x.O(d - 2) > x.C(d + 1));
}
Hit id129(Series& x) {
  const int d = x.pair(4, 1);
  if (d == -1 || d >= x.t)
    return Hit{};
  return when(d, x.pair(10, 1) == d + 1);
}
Hit id130(Series& x) {
  const int d = x.pair(9, 1);
  // Kind 6 is looked for only when no kind 9 pair lies within the five bars.
  return d != -1 ? Hit{d, true} : found(x.pair(6, 1));
}

struct Entry {
  int id;
  Test test;
};

// pairOf takes the pair kind and how many in a row; barOf takes direction, size, shadow and how
// many in a row, with 0 for any class. Id 12 is thus one big rising bar with any shadow. Several
// ids share one test, and an id that is not listed, such as 15, gives 0. testOf takes the first
// entry with the id, so a second one would have no effect.
const Entry kTests[] = {
    {4, pairOf<18, 2>},  {5, pairOf<19, 2>},  {6, barOf<0, 3, 5, 1>},  {7, barOf<0, 3, 4, 1>},
    {8, id8},            {9, id9},            {10, barOf<0, 3, 4, 1>}, {11, barOf<0, 3, 5, 1>},
    {12, barOf<9, 12, 0, 1>}, {13, id13},     {14, barOf<9, 3, 0, 3>}, {16, threeNotSmall<2>},
    {17, id17},          {18, gapDoji<4>},    {19, gapShadow<4, 5, true>}, {20, gapShadow<4, 4, true>},
    {21, id21},          {22, bigPair<38>},   {23, bigPair<2>},        {24, pairOf<22, 1>},
    {25, pairOf<24, 1>}, {26, pairOf<31, 1>}, {27, pairOf<32, 1>},     {28, pairOf<33, 1>},
    {29, haramiShadow<4>}, {30, haramiShadow<5>}, {31, pairOf<9, 1>},  {32, pairOf<35, 1>},
    {33, id33},          {34, barOf<10, 3, 5, 2>}, {35, secondStrike<1, 2>}, {38, bigPair<3>},
    {39, id39},          {40, pairOf<3, 2>},  {41, id41},              {42, id42},
    {43, gapDoji<3>},    {44, gapShadow<3, 5, true>}, {45, gapShadow<3, 4, true>}, {46, id46},
    {47, pairOf<16, 1>}, {48, pairOf<22, 1>}, {49, pairOf<12, 1>},     {50, pairOf<10, 1>},
    {51, pairOf<29, 1>}, {53, pairOf<9, 1>},  {54, pairOf<28, 1>},     {55, pairOf<18, 1>},
    {56, pairOf<2, 1>},  {57, id57},          {58, id58},              {59, id59},
    {60, id60},          {61, blockedThree<true>}, {62, pausingThree<true>}, {63, pairOf<35, 1>},
    {64, pairOf<21, 1>}, {65, pairOf<15, 1>}, {68, pairOf<18, 2>},     {69, pairOf<19, 2>},
    {70, id70},          {71, id9},           {72, barOf<0, 3, 4, 1>}, {73, barOf<0, 3, 5, 1>},
    {74, id74},          {75, id75},          {77, barOf<0, 3, 5, 1>}, {78, barOf<10, 12, 0, 1>},
    {79, pairOf<2, 2>},  {80, id80},          {81, pairOf<2, 2>},      {82, id82},
    {84, threeNotSmall<1>}, {85, pairOf<3, 3>}, {86, id86},            {87, id87},
    {88, id88},          {89, id89},          {90, loneTop<10>},       {91, loneTop<9>},
    {92, id92},          {93, pairOf<24, 1>}, {94, pairOf<22, 1>},     {95, pairOf<25, 1>},
    {96, id96},          {97, pairOf<29, 1>}, {98, pairOf<28, 1>},     {99, pairOf<30, 1>},
    {100, id100},        {101, pairOf<8, 1>}, {102, pairOf<35, 1>},    {103, pairOf<11, 1>},
    {104, secondStrike<2, 1>}, {108, id108},  {109, id109},            {110, pairOf<4, 2>},
    {111, id111},        {112, id112},        {113, id113},            {114, gapShadow<4, 6, false>},
    {115, gapShadow<4, 5, false>}, {116, pairOf<6, 1>}, {117, pairOf<15, 1>}, {118, pairOf<24, 1>},
    {119, pairOf<13, 1>}, {120, pairOf<11, 1>}, {121, pairOf<31, 1>},  {122, pairOf<8, 1>},
    {123, pairOf<32, 1>}, {124, pairOf<18, 1>}, {125, pairOf<19, 1>},  {126, pairOf<1, 1>},
    {127, id127},        {128, id128},        {129, id129},            {130, id130},
    {131, blockedThree<false>}, {132, pausingThree<false>}, {133, pairOf<36, 1>}, {134, pairOf<25, 1>},
    {135, pairOf<16, 1>},
};

Test testOf(int id) {
  for (const Entry& e : kTests) {
    if (e.id == id)
      return e.test;
  }
  return nullptr;
}

}  // namespace

int MyStrategy::KPatternTest(int id, const AnalyData* D, int N, int t) {
  const Test test = testOf(id);
  if (!test || !D || t < 0 || t >= N)
    return 0;
  Series x(D, N, t);
  const Hit hit = test(x);
  // The tests may report an older bar within their window; only a hit on t itself counts, so a
  // pattern is reported on one bar and not again on the bars after it.
  return hit.flag && hit.loc == t && !x.missing ? 1 : 0;
}

}  // namespace Orvex
