// Ranking conditions: the top list of each map and its application to the
// picked stocks.
#include <algorithm>

#include "quote/services/price_helpers.h"
#include "quote/strategy/my_strategy.h"

namespace Orvex {

namespace {

// Compares only the tagCodeWithNkey part, so entries that differ just in the added names count as
// the same stock.
bool contains(const QVector<tagCodeWithMultiNames>& list, const tagCodeWithMultiNames& stock) {
  return std::any_of(list.begin(), list.end(), [&](const tagCodeWithMultiNames& s) {
    return static_cast<const tagCodeWithNkey&>(s) == static_cast<const tagCodeWithNkey&>(stock);
  });
}

}  // namespace

// N comes from the first other line. With N 2 and four entries, operator 5 lists the fourth and
// third, operator 4 the first and second, and operator 3 the second alone. The list is cleared
// first, so an early return leaves it empty.
void MyStrategy::CalcSortCon(unsigned long k, SingleCon& con, long, QVector<tagCodeWithMultiNames>& list) {
  list.clear();
  if (k >= m_aMapSort.size() || con.otherLines.isEmpty())
    return;
  const SortMap& map = m_aMapSort[k];
  const int n = double2int(con.otherLines[0].dValue);
  switch (con.sProc) {
    case 5:
      for (auto it = map.rbegin(); it != map.rend() && list.size() < n; ++it)
        list.append(it->second);
      break;
    case 4:
      for (auto it = map.begin(); n > 0 && it != map.end() && list.size() < n; ++it)
        list.append(it->second);
      break;
    case 3: {
      const size_t place = size_t(std::max(n, 1));
      if (place <= map.size())
        list.append(std::next(map.begin(), long(place - 1))->second);
      break;
    }
    default: break;
  }
}

// A nonzero mode keeps only stocks found in every top list; zero adds each list's missing stocks
// at the end. From A, B, C and a top list of C, D, the first gives C and the second A, B, C, D.
void MyStrategy::FiltSortRes(int mode, int, int, QVector<tagCodeWithMultiNames>& stocks) {
  QVector<tagCodeWithMultiNames> work = stocks;
  QVector<tagCodeWithMultiNames> top;
  for (size_t k = 0; k < m_aMapSort.size() && k < m_iSort.size(); ++k) {
    const int c = m_iSort[k];
    if (c < 0 || c >= m_curPlans.myCons.size())
      continue;
    SingleCon con = m_curPlans.myCons[c];
    CalcSortCon(k, con, 0, top);
    if (mode != 0) {
      QVector<tagCodeWithMultiNames> kept;
      for (const tagCodeWithMultiNames& s : work) {
        if (contains(top, s))
          kept.append(s);
      }
      work = kept;
    } else {
      for (const tagCodeWithMultiNames& s : top) {
        if (!contains(work, s))
          work.append(s);
      }
    }
  }
  stocks = work;
}

}  // namespace Orvex
