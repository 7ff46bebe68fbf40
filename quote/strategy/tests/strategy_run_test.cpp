// Runs of the engine as the front ends drive them, over the loopback
// market with the real communicator: bars written into the local history,
// snapshots and financial records from the server, the shipped formula
// store and the function plug-in. Results are checked against plain loops
// over the same bars and records.
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "formula/compiler/formula_records.h"
#include "formula/compiler/selfface.h"
#include "formula/compiler/text_protection.h"
#include "quote/comm/quote_comm.h"
#include "quote/services/context/data_provider.h"
#include "quote/services/context/tests/context_fixture.h"
#include "quote/services/price_helpers.h"
#include "quote/services/stock_type.h"
#include "quote/strategy/my_strategy.h"
#include "testing/quote_market.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::QuoteMarket;
using orvex::testing::waitUntil;

namespace {

// A formula source as the editor hands it to the store: Base64 of its RC5
// cipher text under the store's own key.
std::string memoryForm(std::string plain) {
  // The cipher overwrites its argument, hence the copy by value. Base64 has to come second: cipher
  // text can contain zero bytes, and the result is later handed over as a C string, which would
  // end at the first of them.
  RC5_encrypt("", plain);
  std::string out;
  Base64Encode(plain, out);
  return out;
}

int yyyymmdd(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

// `n` weekdays ending on `last`, oldest first.
std::vector<QDate> weekdays(int n, QDate last) {
  std::vector<QDate> out;
  // The walk goes backwards and inserts at the front, which gives oldest first. Qt counts Monday
  // as 1, so values up to 5 are weekdays. A last day on a weekend would be skipped and the list
  // would end on the Friday before it.
  for (QDate d = last; int(out.size()) < n; d = d.addDays(-1)) {
    if (d.dayOfWeek() <= 5)
      out.insert(out.begin(), d);
  }
  return out;
}

std::vector<AnalyData> barsOf(const std::vector<QDate>& dates, const std::vector<double>& closes) {
  std::vector<AnalyData> bars;
  // Both lists must have the same length, as closes is read by the index of dates. A bar opens at
  // the close before it and the first at its own close, so closes 10 and 11 give a second bar with
  // open 10, high 11.05 and low 9.95.
  for (size_t i = 0; i < dates.size(); ++i) {
    AnalyData a;
    a.time = uint32_t(yyyymmdd(dates[i]));
    a.close = closes[i];
    a.open = i ? closes[i - 1] : closes[i];
    a.high = std::max(a.open, a.close) + 0.05;
    a.low = std::min(a.open, a.close) - 0.05;
    a.volume = 10000 + 100 * double(i);
    a.amount = a.volume * a.close;
    a.count = 0;
    a.reference = 0;
    bars.push_back(a);
  }
  return bars;
}

double meanOfLast(const std::vector<double>& v, size_t end, int n) {
  double sum = 0;
  // The end is exclusive: v.size() gives the average at the newest bar and v.size() - 1 the one a
  // bar earlier. It must be at least n, since the unsigned subtraction would wrap otherwise.
  for (size_t i = end - size_t(n); i < end; ++i)
    sum += v[i];
  return sum / n;
}

CalcLine line(int type, int index, double value = 0) {
  CalcLine l;
  l.sType = int16_t(type);
  l.sIndex = int16_t(index);
  // The conditions below put their constants here, such as the bound 0 of a price or the 100 of a
  // ranking, on lines of type 4.
  l.dValue = value;
  return l;
}

SingleCon condition(int kind, int code, int op, CalcLine main, QVector<CalcLine> others, int date,
                    const QString& text) {
  SingleCon c;
  c.nKind = kind;
  c.nCode = code;
  c.sProc = int16_t(op);
  c.mainLine = main;
  c.otherLines = others;
  c.nDate = date;
  c.strText = text;
  return c;
}

class StrategyRun : public contexttest::ContextFixture {
 protected:
  void SetUp() override {
    market->capitalChanges.clear();  // the stored bars stay as written
    // The order of the steps matters. The server must answer and the system file, plug-in and
    // formulas must lie in their folders before the context is initialised, and the communicator
    // must exist before the index bars can be stored.
    orvex::testing::serveMarket(server, market);
    writeLoopbackSystem(server.port(), "<Market setcode=\"0\" id=\"SZ\" name=\"深圳\"/>"
                                       "<Market setcode=\"1\" id=\"SH\" name=\"上海\"/>");
    ASSERT_TRUE(QDir(folders.app()).mkpath("extern"));
    ASSERT_TRUE(QFile::copy(TARVO_PATH, folders.appFile("extern/libtarvo.so")));
    ASSERT_TRUE(QDir(folders.app()).mkpath("data"));
    ASSERT_TRUE(QFile::copy(SYSTEM_FORMULAS, folders.appFile("data/systemlab.dat")));
    adjustHooks = [](ContextHooks& hooks) { hooks.dataProvider = &CalcCallBackFunc; };
    ctx = &makeContextWithCommunicator();
    ASSERT_TRUE(ctx->Initialize(nullptr)) << qPrintable(ctx->errorMsg());
    ASSERT_TRUE(ctx->Connect("", 1));
    // Connecting finishes later, in the event loop. The tests use the formula store directly, so
    // waiting for the initialised state alone would not be enough.
    ASSERT_TRUE(waitUntil([&] { return ctx->IsInitialized() && ctx->SelfFace(); }));
    // Sixty weekdays ending on Tuesday 15 December 2026 start on 23 September. All of them lie in
    // one year, which the week grouping in the weekly test depends on.
    dates = weekdays(60, QDate(2026, 12, 15));
    last = yyyymmdd(dates.back());
    // The reference index's calendar.
    std::vector<double> index(dates.size(), 3300.0);
    store(1, "000001", barsOf(dates, index));
  }
  void TearDown() override { ctx = nullptr; }

  CQuoteComm& comm() { return ctx->communication(); }

  void store(short setcode, const char* code, const std::vector<AnalyData>& bars) {
    // A failed assertion leaves this helper and not the test that called it, so the failure is
    // recorded and the test goes on.
    ASSERT_TRUE(comm().SaveAnalyData(setcode, code, 4, bars.data(), int(bars.size())));
  }

  tagCodeWithMultiNames stock(short setcode, const char* code) {
    // The record starts zeroed, so a stock the communicator leaves unfilled keeps nkey 0.
    // storeWalks skips such stocks.
    tagCodeWithMultiNames s{};
    comm().GetStock(comm().GetNKey(setcode, code), s);
    return s;
  }

  // The listed stocks that are no index, with a close series each: walks
  // that differ by stock, and two that turn up sharply on the last day.
  struct Listed {
    tagCodeWithMultiNames stock;
    std::vector<double> closes;
  };
  // The stock at `late` was listed ten days before the end.
  std::vector<Listed> storeWalks(int late = -1) {
    std::vector<Listed> out;
    uint32_t seed = 12345;
    for (const orvex::testing::MarketStock& m : market->stocks) {
      // Indices and other markets are left out, so the place of a stock in the result differs from
      // its place in the market's list.
      if ((m.setcode != 0 && m.setcode != 1) || testzs(m.code.constData(), m.setcode))
        continue;
      Listed l{stock(m.setcode, m.code.constData()), {}};
      if (l.stock.nkey == 0)
        continue;
      double close = 10 + out.size();
      for (size_t i = 0; i < dates.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        // A step lies between -0.5 and 0.5, and the close is held at 1.0 or above. The seed runs
        // on from stock to stock, so the walks differ but are the same in every execution.
        close = std::max(1.0, close + (double((seed >> 16) % 2001) - 1000) / 2000.0);
        l.closes.push_back(close);
      }
      if (out.size() % 5 == 1) {  // a fall, then a jump over both averages
        for (size_t i = 0; i < dates.size(); ++i)
          l.closes[i] = 20 + double(out.size()) - 0.1 * double(i);
        // Take the offset out.size() away and the close falls from 20 to 14.2 on the day before
        // the last. The averages over 5 and 10 days are then 14.4 and 14.65. The jump to 30 lifts
        // them to 17.48 and 16.14, so the shorter one crosses upwards on exactly the last day.
        l.closes.back() = 30 + double(out.size());
      }
      if (int(out.size()) == late) {
        // The engine gets just the newest ten bars of this stock, while the closes in the returned
        // entry still cover all 60 dates. An expected value for an earlier date must not be taken
        // from them.
        const std::vector<QDate> recent(dates.end() - 10, dates.end());
        store(m.setcode, m.code.constData(),
              barsOf(recent, std::vector<double>(l.closes.end() - 10, l.closes.end())));
      } else {
        store(m.setcode, m.code.constData(), barsOf(dates, l.closes));
      }
      out.push_back(l);
    }
    return out;
  }

  // The server's snapshots of the stocks, into the communicator's cache.
  void fetchSnapshots(const std::vector<Listed>& listed) {
    std::vector<tagCode> codes;
    for (const Listed& l : listed)
      codes.push_back(tagCode(l.stock));
    CQuoteRequest* request = comm().GetMultiQuote(short(codes.size()), codes.data());
    ASSERT_NE(request, nullptr);
    // The flag is shared with the callback because an answer can arrive after a wait that timed
    // out, when a local variable would be gone. The callback is connected before sending, so a
    // quick answer cannot be missed.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    QObject::connect(request, &CQuoteRequest::response, [answered] { *answered = true; });
    ASSERT_TRUE(comm().SendRequest(request));
    ASSERT_TRUE(waitUntil([&] { return answered->load(); }));
  }

  int formulaIndex(const char* code) {
    char name[100] = {};
    // The copy stops one short of the zeroed buffer's size, so the name stays terminated. Callers
    // check the result for being at least 0 before they use it as a code.
    std::strncpy(name, code, sizeof name - 1);
    return ctx->SelfFace()->GetIndexNo(0, name);
  }

  // A user formula of set 0.
  int addFormula(const char* code, const std::string& source) {
    ISelfFace& store = *ctx->SelfFace();
    SelfIndex* rec = store.CreateNew();
    rec->nset = 0;
    std::strncpy(rec->code, code, sizeof rec->code - 1);
    std::strncpy(rec->name, code, sizeof rec->name - 1);
    // The encoded source is a temporary that lives until the end of this statement, so its pointer
    // is good for this call. The record is filled completely before SubNew submits it, and the
    // index is looked up afterwards, when the store has assigned it.
    store.SetSrc(rec, memoryForm(source).c_str(), nullptr);
    EXPECT_TRUE(store.SubNew(0, code)) << store.GetLastErr();
    return formulaIndex(code);
  }

  // A run as the front ends drive it; `before` sees the engine before its
  // buffers and maps are released.
  QVector<tagCodeWithMultiNames> run(MyStrategy& s, const QVector<tagCodeWithMultiNames>& domain, bool all,
                                     const std::function<void(MyStrategy&)>& before = {}) {
    // True asks for all conditions to hold, false for any one of them.
    s.SetIsAndRatio(all);
    const QDate end = s.ParseCalcDate().date();
    // The span is taken from the plan: it ends on the latest condition date and reaches 366 days
    // back, so 20261215 gives a start of 20251214. Conditions must be added before run() is
    // called.
    s.InputCalcDataTime(yyyymmdd(end.addDays(-366)), yyyymmdd(end), 4);
    s.CalcEndGap();
    // ParseType insists that the number of conditions equals the one InitAllData saw, so these two
    // calls cannot change places, and no condition may be added in between.
    s.InitAllData();
    s.ParseType();
    QVector<tagCodeWithMultiNames> picked;
    int done = 0;
    for (const tagCodeWithMultiNames& x : domain) {
      s.SetCurGpIndex(x);
      // The stock is set first because loading and judging both refer to the current one. A stock
      // whose bars cannot be loaded is not judged, so results of the stock before it are not
      // mistaken for its own.
      if (s.GetMyAnalData() && s.CalcMyPlan())
        picked.append(x);
      // The loop never returns to the event loop by itself, so every twentieth stock hands over to
      // pending events.
      if (++done % 20 == 0)
        QCoreApplication::processEvents();
    }
    if (before)
      before(s);
    s.UnInitAllData();
    return picked;
  }

  static QStringList codes(const QVector<tagCodeWithMultiNames>& list) {
    QStringList out;
    for (const tagCodeWithMultiNames& x : list)
      out << QString::number(x.setcode) + x.code;
    return out;
  }

  // Every stock of a ranking map with its value.
  static std::map<long long, double> ranked(const MyStrategy::SortMap& map) {
    std::map<long long, double> out;
    for (const auto& [value, x] : map)
      out[x.nkey] = value;
    return out;
  }

  std::shared_ptr<QuoteMarket> market = std::make_shared<QuoteMarket>(QuoteMarket::standard());
  orvex::testing::LoopbackQuoteServer server;
  COrvexGlobal* ctx = nullptr;
  std::vector<QDate> dates;
  int last = 0;
};

}  // namespace

TEST_F(StrategyRun, MovingAverageCrossPicksWhatAPlainLoopPicks) {
  const std::vector<Listed> listed = storeWalks();
  ASSERT_GE(listed.size(), 10u);
  fetchSnapshots(listed);
  QVector<tagCodeWithMultiNames> domain, expected;
  for (const Listed& l : listed) {
    domain.append(l.stock);
    const size_t n = l.closes.size();
    const double m5 = meanOfLast(l.closes, n, 5), m10 = meanOfLast(l.closes, n, 10);
    const double p5 = meanOfLast(l.closes, n - 1, 5), p10 = meanOfLast(l.closes, n - 1, 10);
    // A cross needs both days: strictly below on the day before and strictly above on the last. A
    // stock that has been above for a while does not count.
    if (p5 < p10 && m5 > m10)
      expected.append(l.stock);
  }
  // Some stocks but not all must be expected, or an engine that picks none or all would pass as
  // well.
  ASSERT_FALSE(expected.isEmpty());
  ASSERT_LT(expected.size(), domain.size());

  MyStrategy s(ctx);
  const int ma = formulaIndex("MA");
  ASSERT_GE(ma, 0);
  // Operator 6 is the upward cross, and the two lines name outputs 0 and 1 of the same formula.
  SingleCon cross = condition(0, ma, 6, line(1, 0), {line(1, 1)}, last, "MA5 上穿 MA10");
  s.AddSingleCon(cross);
  EXPECT_TRUE(s.ParsCurCon(0));
  EXPECT_TRUE(s.needDownload());
  EXPECT_EQ(codes(run(s, domain, true)), codes(expected));
  // The reference's bars after the span's end.
  s.InputCalcDataTime(20251215, yyyymmdd(dates[dates.size() - 3]), 4);
  EXPECT_EQ(s.CalcEndGap(), 0);
  // The span ends on the third date from the end, so two bars of the reference index follow it. A
  // span in 2020 lies before the whole calendar, for which CalcEndGap returns 1 and sets the gap
  // to 0.
  EXPECT_EQ(s.m_nEndGap, 2);
  s.InputCalcDataTime(20200101, 20200102, 4);
  EXPECT_EQ(s.CalcEndGap(), 1);
  EXPECT_EQ(s.m_nEndGap, 0);
  s.UnInitAllData();

  // The same cross as a second condition under "all", after one that
  // always holds, picks the same; under "any" with one that never holds
  // too.
  MyStrategy two(ctx);
  // Stored closes are never below 1, so a price above 0 holds for every stock and a price below 0
  // for none. Under "all" the first is neutral, under "any" the second is, and the cross must
  // decide in both.
  SingleCon price = condition(2, 40, 1, line(2, 0), {line(4, 0, 0)}, last, "现价大于0");
  SingleCon never = condition(2, 40, 2, line(2, 0), {line(4, 0, 0)}, last, "现价小于0");
  two.AddSingleCon(price);
  two.AddSingleCon(cross);
  EXPECT_EQ(codes(run(two, domain, true)), codes(expected));
  MyStrategy any(ctx);
  any.AddSingleCon(never);
  any.AddSingleCon(cross);
  EXPECT_EQ(codes(run(any, domain, false)), codes(expected));
}

TEST_F(StrategyRun, AConditionOnWeeklyClosesEqualsAPlainLoop) {
  const std::vector<Listed> listed = storeWalks();
  const int weekly = addFormula("WKMA3", "W:MA(CLOSE,3)#WEEK;");
  ASSERT_GE(weekly, 0);
  MyStrategy s(ctx);
  SingleCon rank = condition(0, weekly, 5, line(1, 0), {line(4, 0, 100)}, last, "周均线排名后100");
  s.AddSortCon(0);
  s.AddSingleCon(rank);
  QVector<tagCodeWithMultiNames> domain;
  for (const Listed& l : listed)
    domain.append(l.stock);
  std::map<long long, double> values;
  run(s, domain, true, [&](MyStrategy& e) { values = ranked(e.m_aMapSort[0]); });
  // The counts agree only if no two stocks share a value, since equal values would fall together
  // in the map.
  ASSERT_EQ(values.size(), listed.size());
  for (const Listed& l : listed) {
    // Week closes: the last day of each week, the current one partial.
    std::vector<double> weeks;
    int week = -1;
    for (size_t i = 0; i < dates.size(); ++i) {
      // Comparing week numbers is enough because the dates stay within one year. Later days
      // overwrite the week's entry, so the final week of two days, 14 and 15 December, stands with
      // Tuesday's close as the newest of the three averaged weeks.
      const int w = dates[i].weekNumber();
      if (w != week)
        weeks.push_back(l.closes[i]);
      else
        weeks.back() = l.closes[i];
      week = w;
    }
    EXPECT_NEAR(values[l.stock.nkey], meanOfLast(weeks, weeks.size(), 3), 1e-9) << l.stock.code;
  }
}

TEST_F(StrategyRun, AStockListedAfterTheConditionsDateGetsNoVerdictAndReadsNothing) {
  const std::vector<Listed> listed = storeWalks(1);
  ASSERT_GE(listed.size(), 3u);
  fetchSnapshots(listed);
  const Listed& late = listed[1];
  // This is date 19 of 60, forty bars before the last. The late stock's first bar falls on date
  // 50, so it has no bar on or before this condition date.
  const int early = yyyymmdd(dates[dates.size() - 41]);
  MyStrategy s(ctx);
  // Dated 40 bars back: the first stock leaves a gap of 40 behind.
  SingleCon rank = condition(2, 40, 4, line(2, 0), {line(4, 0, 50)}, early, "现价排名前50");
  SingleCon price = condition(2, 40, 1, line(2, 0), {line(4, 0, 0)}, last, "现价大于0");
  s.AddSortCon(0);
  s.AddSingleCon(rank);
  s.AddSingleCon(price);
  // The order is part of the test. The late stock comes right after one with a gap of 40, and it
  // has ten bars, so stepping back by a leftover gap would land before its first bar.
  const QVector<tagCodeWithMultiNames> domain = {listed[0].stock, late.stock, listed[2].stock};
  std::map<long long, double> values;
  const QVector<tagCodeWithMultiNames> picked =
      run(s, domain, false, [&](MyStrategy& e) { values = ranked(e.m_aMapSort[0]); });
  // The price condition is dated on the last day, where the late stock does have a bar, and under
  // "any" that is enough. Its missing rank shows in the map and not in the picks.
  EXPECT_TRUE(codes(picked).contains(codes({late.stock})[0]));
  EXPECT_EQ(values.count(late.stock.nkey), 0u);
  // The others rank their close at the condition's date.
  ASSERT_EQ(values.size(), 2u);
  // The ranked figure is the close of date 19. The snapshot's current price would be a different
  // number, so a condition with an earlier date has to read the stored bars.
  EXPECT_DOUBLE_EQ(values[listed[0].stock.nkey], listed[0].closes[dates.size() - 41]);
  EXPECT_DOUBLE_EQ(values[listed[2].stock.nkey], listed[2].closes[dates.size() - 41]);
  // Under "all" the late stock's missing verdict rejects it.
  MyStrategy all(ctx);
  all.AddSortCon(0);
  all.AddSingleCon(rank);
  all.AddSingleCon(price);
  EXPECT_FALSE(codes(run(all, domain, true)).contains(codes({late.stock})[0]));
}

TEST_F(StrategyRun, DataItemsReadTheServersSnapshotsAndFinancialRecords) {
  const std::vector<Listed> listed = storeWalks();
  fetchSnapshots(listed);
  QVector<tagCodeWithMultiNames> domain;
  for (const Listed& l : listed)
    domain.append(l.stock);

  MyStrategy s(ctx);
  SingleCon change = condition(2, 47, 5, line(2, 0), {line(4, 0, 100)}, last, "涨幅排名后100");
  SingleCon earnings = condition(2, 27, 5, line(2, 0), {line(4, 0, 100)}, last, "每股未分配排名后100");
  s.AddSortCon(0);
  s.AddSortCon(1);
  s.AddSingleCon(change);
  s.AddSingleCon(earnings);
  EXPECT_FALSE(s.needDownload());
  std::map<long long, double> changes, perShare;
  QVector<tagCodeWithMultiNames> picked = run(s, domain, true, [&](MyStrategy& e) {
    changes = ranked(e.m_aMapSort[0]);
    perShare = ranked(e.m_aMapSort[1]);
    // Extending nothing by both top lists gives every ranked stock once.
    std::set<long long> both;
    for (const auto& m : {changes, perShare})
      for (const auto& entry : m)
        both.insert(entry.first);
    QVector<tagCodeWithMultiNames> top;
    e.FiltSortRes(0, 0, 0, top);
    EXPECT_EQ(top.size(), int(both.size()));
  });
  EXPECT_TRUE(picked.isEmpty());  // ranking conditions alone judge nothing
  // The figures a plain computation gives from the communicator's records.
  std::map<long long, double> expectedChange, expectedPerShare;
  for (const Listed& l : listed) {
    CurrStockDataEx q{};
    ASSERT_TRUE(comm().GetCurrStockDataEx(l.stock, q)) << l.stock.code;
    ASSERT_GT(q.openPrice, 0) << l.stock.code;
    // The change is in percent with two decimals: 10.57 after a previous close of 10.00 gives 5.7.
    expectedChange[l.stock.nkey] = Round((q.nowPrice - q.preClosePrice) / q.preClosePrice * 100, 2);
    BaseInfo base{};
    float shares = 0, profit = 0;
    if (comm().GetBaseInfo(l.stock, base)) {
      // The floats are copied byte by byte because offsets 49 and 157 are not aligned for a float.
      // Without a base record both stay 0, the divisor is not above 1, and the expected value
      // becomes NaN. With shares 100 and profit 500 it is 500 / 1000 = 0.5.
      std::memcpy(&shares, reinterpret_cast<const char*>(&base) + 49, 4);
      std::memcpy(&profit, reinterpret_cast<const char*>(&base) + 157, 4);  // undistributed
    }
    expectedPerShare[l.stock.nkey] =
        double(shares) * 10 > 1 ? double(profit) / (double(shares) * 10) : std::nan("");
  }
  // Equal values keep one stock in a map: check the stocks whose value is
  // their own, and that no value is ranked that should not be.
  auto check = [](const std::map<long long, double>& expected, const std::map<long long, double>& got) -> int {
    int own = 0;
    for (const auto& [key, value] : expected) {
      // A value that is not finite has no place in an order, so such a stock must be missing from
      // the map.
      if (!std::isfinite(value)) {
        EXPECT_EQ(got.count(key), 0u) << key;
        continue;
      }
      const auto same = std::count_if(expected.begin(), expected.end(),
                                      [&](const auto& e) { return e.second == value; });
      if (same > 1)
        continue;
      ++own;
      if (got.count(key) != 1) {
        ADD_FAILURE() << "not ranked: " << key;
        continue;
      }
      EXPECT_NEAR(got.at(key), value, 1e-12) << key;
    }
    return own;
  };
  // The number of stocks compared is checked as well, since ties and NaNs are skipped and a check
  // that skipped everything would otherwise pass.
  EXPECT_GT(check(expectedChange, changes), 5);
  EXPECT_GT(check(expectedPerShare, perShare), 5);
}

TEST_F(StrategyRun, OneStocksFiguresAtADate) {
  const std::vector<Listed> listed = storeWalks();
  fetchSnapshots(listed);
  const Listed& l = listed[0];
  // With 60 dates this is index 49, which is 1 December, ten bars before the newest. A figure
  // taken from the newest bar by mistake would show.
  const size_t at = dates.size() - 11;
  const int date = yyyymmdd(dates[at]);
  MyStrategy s(ctx);
  SingleCon item = condition(2, 40, 1, line(2, 0), {line(4, 0, 0)}, date, "现价大于0");
  s.AddSingleCon(item);
  s.InputCalcDataTime(20251201, last, 4);
  s.InitAllData();
  s.ParseType();
  EXPECT_DOUBLE_EQ(s.GetStockHisValue(40, l.stock, date), l.closes[at]);
  EXPECT_DOUBLE_EQ(s.GetStockHisValue(43, l.stock, date), at ? l.closes[at - 1] : l.closes[at]);
  EXPECT_TRUE(std::isnan(s.GetStockHisValue(40, l.stock, 20200101)));  // before the first bar
  // One bar rebuilt from the items, found by its exact bar time.
  AnalyData bar{};
  // A bar time is the date followed by nine digits for the time of day, all zero for a day bar:
  // 20261201 becomes 20261201000000000. The product needs a 64-bit long. One unit more is no bar
  // time, and neither is the bare date.
  const long quoteTime = long(date) * 1000000000L;
  EXPECT_TRUE(s.IsDayWork(quoteTime));
  EXPECT_FALSE(s.IsDayWork(quoteTime + 1));
  ASSERT_TRUE(s.GetStockHisData(&bar, l.stock, quoteTime));
  EXPECT_DOUBLE_EQ(bar.close, l.closes[at]);
  EXPECT_DOUBLE_EQ(bar.open, l.closes[at - 1]);
  EXPECT_DOUBLE_EQ(bar.high, std::max(l.closes[at - 1], l.closes[at]) + 0.05);
  EXPECT_FALSE(s.GetStockHisData(&bar, l.stock, long(date)));  // not a bar time
  s.UnInitAllData();
  // For equal dates the first comparison is false and the second true, so the two are exact
  // opposites and the name of the first must not be read as including equality.
  EXPECT_TRUE(MyStrategy::EqualGreaterDate(20260102, 20260101));
  EXPECT_FALSE(MyStrategy::EqualGreaterDate(20260101, 20260101));
  EXPECT_TRUE(MyStrategy::EqualLessDate(20260101, 20260101));
}

TEST_F(StrategyRun, ValidityOfAConditionAgainstTheFormulaStore) {
  const int ma = formulaIndex("MA");
  ASSERT_GE(ma, 0);
  ASSERT_GT(ctx->SelfFace()->GetSelfNum(1), 0);
  ASSERT_GT(ctx->SelfFace()->GetSelfNum(2), 0);
  struct Case {
    int kind, code, op;
    bool registered, valid;
  };
  // Kind 0 needs an operator, while kind 1 takes -1 and refuses 1. The last two rows are the same
  // ranking condition, and it becomes valid through its registration alone.
  const Case cases[] = {
      {0, ma, 6, false, true},      {0, ma, 11, false, true},   {0, ma, -1, false, false},
      {0, 100000, 6, false, false}, {1, 0, -1, false, true},    {1, 0, 1, false, false},
      {2, 0, 1, false, true},       {2, 0, 4, false, false},    {2, 0, 4, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << " " << c.code << " " << c.op << " " << c.registered);
    MyStrategy s(ctx);
    SingleCon con = condition(c.kind, c.code, c.op, line(1, 0), {}, last, "c");
    s.AddSingleCon(con);
    if (c.registered)
      s.AddSortCon(0);
    EXPECT_EQ(s.ParsCurCon(0), c.valid);
  }
}

namespace {

// Day bars from opens and closes, the shadows a tenth beyond the body.
std::vector<AnalyData> candles(const std::vector<QDate>& dates, const std::vector<std::pair<double, double>>& oc) {
  std::vector<AnalyData> bars;
  // Open and close are given in pairs here, so bodies can be shaped freely. There must be a pair
  // for every date.
  for (size_t i = 0; i < dates.size(); ++i) {
    AnalyData a;
    a.time = uint32_t(yyyymmdd(dates[i]));
    a.open = oc[i].first;
    a.close = oc[i].second;
    a.high = std::max(a.open, a.close) + 0.1;
    a.low = std::min(a.open, a.close) - 0.1;
    a.volume = 10000;
    a.amount = a.volume * a.close;
    a.count = 0;
    a.reference = 0;
    bars.push_back(a);
  }
  return bars;
}

// 320 bars falling from 30 to about 10.4, then three equal up bars: the
// last five closes lie in the bottom quarter, the last two pairs are of
// type 18 ("低档多条并列阳线", code 0).
std::vector<std::pair<double, double>> fallThenParallelUps(size_t n) {
  std::vector<std::pair<double, double>> oc;
  // Written as i + 3 < n, the bound also holds for n below 3, where n - 3 would wrap to a huge
  // number.
  for (size_t i = 0; i + 3 < n; ++i) {
    // The base falls in a straight line: with n = 320 it is 30.0 at the start and 20.25 at i =
    // 160. All of these bars close below their open, with bodies of 0.3 and 0.15 in turn, so no
    // parallel up bars appear before the last three.
    const double c = 30.0 - 19.5 * double(i) / double(n);
    oc.push_back(i % 2 ? std::make_pair(c + 0.3, c) : std::make_pair(c + 0.1, c - 0.05));
  }
  for (int i = 0; i < 3; ++i)
    oc.push_back({10.0, 10.3});
  return oc;
}

}  // namespace

TEST_F(StrategyRun, PatternConditionOverTheLocalSeriesWithItsTrend) {
  const std::vector<Listed> listed = storeWalks();
  ASSERT_GE(listed.size(), 3u);
  const std::vector<QDate> longDates = weekdays(320, dates.back());
  const tagCodeWithMultiNames target = listed[0].stock;
  // The target now has 320 bars ending on the same day as everyone else's. The other stocks keep
  // 60, which leaves the target as the one stock with the shape.
  store(target.setcode, target.code, candles(longDates, fallThenParallelUps(longDates.size())));
  QVector<tagCodeWithMultiNames> domain;
  for (const Listed& l : listed)
    domain.append(l.stock);

  MyStrategy s(ctx);
  SingleCon pattern = condition(4, 0, -1, line(3, 0), {}, last, "低档多条并列阳线");
  s.AddSingleCon(pattern);
  QVector<int> seriesLengths;
  const QVector<tagCodeWithMultiNames> picked = run(s, domain, true, [&](MyStrategy& e) {
    // This runs after the last stock, so it sees the series length of that stock alone. value(0)
    // gives 0 if the callback was never called, and the comparison then fails without reading an
    // empty list.
    seriesLengths.append(e.m_lHisReadNum);
  });
  EXPECT_EQ(codes(picked), codes({target})) << "only the stock with the pattern";
  EXPECT_EQ(seriesLengths.value(0), 60) << "the last stock's series: its stored bars";

  // The same series through the trend test directly: the rule of type 2
  // holds, those of 1 and of the types without a rule do not.
  MyStrategy direct(ctx);
  direct.SetCurGpIndex(target);
  // The series is loaded on its own, without a span, buffers or a parsed plan, since just the
  // stock is needed.
  direct.LoadKLineSeries();
  ASSERT_EQ(direct.m_lHisReadNum, 300) << "the newest 300 bars";
  const AnalyData* D = direct.m_pHisData.get();
  EXPECT_EQ(D[299].time, uint32_t(last));
  // Like the pair tests, the trend test answers with the type it was asked for when the rule holds
  // and with 0 when it does not.
  EXPECT_EQ(direct.isTrendK_Style(target, D, 300, 5, 0, 2), 2);
  EXPECT_EQ(direct.isTrendK_Style(target, D, 300, 5, 0, 1), 0);
  EXPECT_EQ(direct.isTrendK_Style(target, D, 300, 5, 0, 8), 8) << "low, and the newest segment is flat";
  EXPECT_EQ(direct.isTrendK_Style(target, D, 300, 5, 0, 7), 0) << "flat, but not high";
  EXPECT_EQ(direct.isTrendK_Style(target, D, 300, 5, 0, 5), 0) << "not in the middle";
  for (int x = 15; x <= 26; ++x)
    EXPECT_EQ(direct.isTrendK_Style(target, D, 300, 5, 0, x), 0) << x;
  // D + 271 and D + 270 shift the start so that both slices end at the same newest bar. The
  // difference between 0 and 2 is therefore the length, with 30 bars as the smallest that counts.
  EXPECT_EQ(direct.isTrendK_Style(target, D + 271, 29, 5, 0, 2), 0) << "29 bars";
  EXPECT_EQ(direct.isTrendK_Style(target, D + 270, 30, 5, 0, 2), 2) << "30 bars";
  EXPECT_EQ(MyStrategy::KPatternTest(4, D, 300, 299), 1);
}

TEST_F(StrategyRun, APatternLeavesTheCrossAfterItItsOwnVerdict) {
  const std::vector<Listed> listed = storeWalks();
  ASSERT_GE(listed.size(), 10u);
  const int ma = formulaIndex("MA");
  ASSERT_GE(ma, 0);
  const SingleCon cross = condition(0, ma, 6, line(1, 0), {line(1, 1)}, last, "MA5 上穿 MA10");
  SingleCon pattern = condition(4, 0, -1, line(3, 0), {}, last, "低档多条并列阳线");
  MyStrategy both(ctx), alone(ctx);
  both.AddSingleCon(pattern);
  SingleCon c = cross;
  both.AddSingleCon(c);
  alone.AddSingleCon(c);
  const QDate end = QDate(2026, 12, 15);
  // This is the preparation of run() spelled out for two engines, so the buffers can be inspected
  // after each stock, before anything is released.
  for (MyStrategy* s : {&both, &alone}) {
    s->SetIsAndRatio(false);
    s->InputCalcDataTime(yyyymmdd(end.addDays(-366)), yyyymmdd(end), 4);
    s->CalcEndGap();
    s->InitAllData();
    s->ParseType();
  }
  int crossed = 0, checked = 0;
  for (const Listed& l : listed) {
    both.SetCurGpIndex(l.stock);
    alone.SetCurGpIndex(l.stock);
    ASSERT_TRUE(both.GetMyAnalData());
    ASSERT_TRUE(alone.GetMyAnalData());
    // The return values are ignored because the verdicts in the output rows are what gets
    // compared.
    both.CalcMyPlan();
    alone.CalcMyPlan();
    ASSERT_EQ(both.m_lMyReadNum, alone.m_lMyReadNum);
    ASSERT_GT(both.m_lMyReadNum, 0);
    const int at = both.m_lMyReadNum - 1;
    // The output holds one row per condition, and a row is m_lReadNum long, whatever number of
    // bars the stock has. The cross is the second condition, so its newest verdict is at
    // m_lReadNum + at, while in the plan of one condition it is at plain at.
    const int64_t inPlan = both.m_pConOut[size_t(both.m_lReadNum) + size_t(at)];
    EXPECT_EQ(inPlan, alone.m_pConOut[size_t(at)]) << l.stock.code;
    EXPECT_EQ(both.m_pConOut[size_t(at)], 0) << "no parallel pairs in the walks";
    crossed += inPlan == 1;
    ++checked;
  }
  // At least one real cross must occur, or the two engines could agree on zeros throughout.
  EXPECT_GT(crossed, 0);
  EXPECT_EQ(checked, int(listed.size()));
  both.UnInitAllData();
  alone.UnInitAllData();

  // A plan of one pattern on its first stock writes inside its rows.
  MyStrategy only(ctx);
  only.AddSingleCon(pattern);
  only.InputCalcDataTime(yyyymmdd(end.addDays(-366)), yyyymmdd(end), 4);
  only.CalcEndGap();
  only.InitAllData();
  only.ParseType();
  only.SetCurGpIndex(listed[0].stock);
  ASSERT_TRUE(only.GetMyAnalData());
  EXPECT_EQ(only.m_lMyReadNum, 60) << "kind 4 loads the span's bars";
  // The walks contain no parallel pairs, so the plan rejects the stock, and its final row carries
  // a 0 at index 59, the last of the 60 bars.
  EXPECT_FALSE(only.CalcMyPlan());
  EXPECT_EQ(only.m_pFinalOut[59], 0);
  only.UnInitAllData();
}
