// The grid's refresh cycle over the loopback market: which request a tick
// sends for a domain and sort state, and how answers (real ones from the
// loopback market and forged ones handed to a request) land in the rows.
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>
#include <functional>

#include "quote/comm/quote_request.h"
#include "quote/grid/tests/grid_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_domain.h"
#include "testing/bytes_at.h"
#include "testing/bus_observer.h"
#include "testing/wait.h"

using namespace Orvex;
using gridtest::columnSet;
using orvex::testing::QuoteRequestFrame;

namespace {

constexpr int kSnapshot = int(sizeof(CurrStockDataEx));

using orvex::testing::bytesAt;

template <typename T>
void put(QByteArray& b, int offset, T v) {
  std::memcpy(b.data() + offset, &v, sizeof v);
}

class RefreshTest : public gridtest::GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    ASSERT_TRUE(load(columnSet(8200, {151, 0, 1, 6, 9, 14})));
    host->resize(600, 228);  // 10 page rows
    host->show();
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return host->isVisible(); }));
    panel->setRect(QRectF(0, 0, 600, 228));
    ASSERT_EQ(panel->pageRows(), 10);
  }

  // `n` made-up stocks as rows of server domain 6.
  void fakeRows(int n) {
    panel->SetDomain(6);
    panel->m_rows.clear();
    for (int i = 0; i < n; ++i) {
      tagCodeWithMultiNames s = context->invalidStock();
      s.setcode = 1;
      std::snprintf(s.code, sizeof s.code, "9%05d", i);
      s.nkey = 1000 + i;
      panel->m_rows.append(s);
    }
  }

  // The page requests (1727, 2015, 2008, 1728, 1729) the grid sends while
  // `act` runs and for `ms` after it; the request timer is stopped first.
  QList<QuoteRequestFrame> sentBy(const std::function<void()>& act, int ms = 150) {
    panel->m_requestTimer->stop();
    orvex::testing::settle(100);  // requests already under way
    const int before = server.requests().size();
    act();
    orvex::testing::settle(ms);
    return pageRequests(before);
  }

  QList<QuoteRequestFrame> pageRequests(int from) const {
    QList<QuoteRequestFrame> out;
    const QList<QuoteRequestFrame> all = server.requests();
    for (int i = from; i < all.size(); ++i)
      if (QList<qint16>{1727, 2015, 2008, 1728, 1729}.contains(all[i].type))
        out << all[i];
    return out;
  }

  // The one page request `act` sends.
  QuoteRequestFrame requestOf(const std::function<void()>& act) {
    panel->m_requestTimer->stop();
    orvex::testing::settle(100);  // requests already under way
    const int before = server.requests().size();
    act();
    // The send thread may take seconds on a loaded machine under the thread checker.
    EXPECT_TRUE(orvex::testing::waitUntil([&] { return !pageRequests(before).isEmpty(); }))
        << "no page request reached the server";
    orvex::testing::settle(50);
    const QList<QuoteRequestFrame> sent = pageRequests(before);
    EXPECT_EQ(sent.size(), 1);
    return sent.value(0);
  }

  // A request that is never sent, connected to the grid, answered here.
  std::unique_ptr<CQuoteRequest> pending(CQuoteRequest* request) {
    EXPECT_NE(request, nullptr);
    QObject::connect(request, &CQuoteRequest::response, panel, &gridtest::GridProbe::response);
    return std::unique_ptr<CQuoteRequest>(request);
  }

  static void answer(CQuoteRequest& request, int type, const QByteArray& body, int index = 0) {
    QByteArray a(kAnswerHeaderSize, '\0');
    put<uint32_t>(a, 8, uint32_t(body.size()));
    put<uint32_t>(a, 12, uint32_t(body.size()));
    put<uint32_t>(a, 24, request.requestId());
    put<uint32_t>(a, 28, uint32_t(index));
    put<int32_t>(a, 33, type);
    a += body;
    request.setAnswer(reinterpret_cast<const tagAnsHeader*>(a.constData()));
  }

  // The cached snapshot of a stock with its last price moved by `delta`.
  QByteArray snapshotOf(const tagCodeWithMultiNames& s, double delta = 0) {
    CurrStockDataEx q{};
    EXPECT_TRUE(comm().GetCurrStockDataEx(s.nkey, q));
    q.nowPrice += delta;
    return QByteArray(reinterpret_cast<const char*>(&q), kSnapshot);
  }

  // A 1727 body of the stocks' snapshots.
  QByteArray page(const QVector<tagCodeWithMultiNames>& stocks, double delta = 0) {
    QByteArray body(2, '\0');
    put<int16_t>(body, 0, int16_t(stocks.size()));
    for (const auto& s : stocks)
      body += snapshotOf(s, delta);
    return body;
  }

  QVector<qint64> keys(int from, int count) const {
    QVector<qint64> out;
    for (int i = from; i < from + count; ++i)
      out << panel->m_rows[i].nkey;
    return out;
  }
};

TEST_F(RefreshTest, TheWindowCoversThePageBeforeTheVisiblePageAndThePageAfter) {
  fakeRows(100);
  struct Case {
    int firstRow, start, count;
  };
  for (const Case& c : {Case{25, 15, 30}, Case{3, 0, 23}, Case{0, 0, 20}, Case{85, 75, 25}, Case{95, 85, 15}}) {
    panel->m_vOffset = -20 * c.firstRow;
    const QuoteRequestFrame r = requestOf([&] { panel->Request(); });
    EXPECT_EQ(r.type, 1727);
    EXPECT_EQ(bytesAt<int16_t>(r.payload, 0), 6);
    EXPECT_EQ(bytesAt<int16_t>(r.payload, 4), c.start) << c.firstRow;
    EXPECT_EQ(bytesAt<int16_t>(r.payload, 6), c.count) << c.firstRow;
  }
}

TEST_F(RefreshTest, TheKindFollowsDomainSortFieldAndExtendedFields) {
  panel->SetDomain(6);
  const int rows = panel->GetTotalRow();
  ASSERT_GT(rows, 10);

  // Sorted by last price (display position 3), both directions.
  panel->ChangeSortColunm(6, true);
  QuoteRequestFrame r = requestOf([&] { panel->Request(); });
  EXPECT_EQ(r.type, 1727);
  EXPECT_EQ(bytesAt<int16_t>(r.payload, 2), 6);
  EXPECT_EQ(bytesAt<int16_t>(r.payload, 8), 1);
  panel->ChangeSortColunm(6, false);
  r = requestOf([&] { panel->Request(); });
  EXPECT_EQ(bytesAt<int16_t>(r.payload, 8), 2);

  // No sort column: field -1, order 0. Marked as a change, as the grid's
  // own sort changes are: a plain request leaves a load under way alone.
  panel->m_column.sort = -1;
  panel->MergeRequest();
  r = requestOf([&] { panel->Request(); });
  EXPECT_EQ(bytesAt<int16_t>(r.payload, 2), -1);
  EXPECT_EQ(bytesAt<int16_t>(r.payload, 8), 0);

  // Extended fields: 2015 listing them in item order.
  ASSERT_TRUE(load(columnSet(8201, {0, 1, 6, 156, 155})));
  ASSERT_EQ(panel->m_exFields, (QVector<short>{156, 155}));
  r = requestOf([&] { panel->Request(); });
  EXPECT_EQ(r.type, 2015);
  EXPECT_EQ(bytesAt<int16_t>(r.payload, 10), 2);
  EXPECT_EQ(bytesAt<int16_t>(r.payload, 12), 156);
  EXPECT_EQ(bytesAt<int16_t>(r.payload, 14), 155);

  // A block by code: 2008 naming the block.
  panel->SetDomain(stock(1, "880471"));
  ASSERT_EQ(panel->GetDomain(), -1);
  r = requestOf([&] { panel->Request(); });
  EXPECT_EQ(r.type, 2008);
  EXPECT_EQ(QByteArray(r.payload.constData()), "880471");

  // Fields the server cannot sort: the window's codes.
  for (int sortField : {352, 362}) {
    ASSERT_TRUE(load(columnSet(8202 + sortField, {0, 6, sortField}, sortField)));
    panel->SetDomain(6);
    r = requestOf([&] { panel->Request(); });
    EXPECT_EQ(r.type, 1728) << sortField;
    EXPECT_EQ(bytesAt<int16_t>(r.payload, 0), std::min(20, rows));
    EXPECT_EQ(QByteArray(r.payload.constData() + 3), QByteArray(panel->m_rows[0].code));
  }

  // Rating fields are sorted by the server, and its pages are applied.
  ASSERT_TRUE(load(columnSet(8210, {0, 6, 390}, 390)));
  panel->SetDomain(6);
  r = requestOf([&] { panel->Request(); });
  EXPECT_EQ(r.type, 2015);
  EXPECT_EQ(bytesAt<int16_t>(r.payload, 2), 390);
  const tagCodeWithMultiNames moved = panel->m_rows[4];
  QByteArray rated(8, '\0');
  put<int16_t>(rated, 2, 1);
  put<int32_t>(rated, 4, 8);
  rated += snapshotOf(moved) + QByteArray(8, '\0');
  auto rating = pending(comm().GetMultiQuoteEx(6, 390, 0, 1, 1, 1, panel->m_exFields.constData()));
  answer(*rating, 2015, rated);
  EXPECT_EQ(panel->m_rows[0].nkey, moved.nkey);

  // The server's hot list: 20 rows of domain 4004 by field 198, no rows needed.
  ASSERT_TRUE(load(columnSet(8203, {0, 1, 6})));
  panel->SetDomain(9012);
  EXPECT_EQ(panel->GetTotalRow(), 0);
  r = requestOf([&] { panel->Request(); });
  EXPECT_EQ(r.type, 1727);
  EXPECT_EQ(bytesAt<int16_t>(r.payload, 0), 4004);
  EXPECT_EQ(bytesAt<int16_t>(r.payload, 2), 198);
  EXPECT_EQ(bytesAt<int16_t>(r.payload, 4), 0);
  EXPECT_EQ(bytesAt<int16_t>(r.payload, 6), 20);
  EXPECT_EQ(bytesAt<int16_t>(r.payload, 8), 1);
  // Block lists ask for their markets' domains.
  panel->SetDomain(34);
  ASSERT_GT(panel->GetTotalRow(), 0);
  r = requestOf([&] { panel->Request(); });
  EXPECT_EQ(bytesAt<int16_t>(r.payload, 0), 30);
}

TEST_F(RefreshTest, BurstsMergeAndHiddenMarketsAskNothing) {
  panel->SetDomain(6);
  const auto sent = sentBy(
      [&] {
        for (int i = 0; i < 5; ++i) {
          panel->MergeRequest();
          orvex::testing::settle(20);
        }
      },
      500);
  EXPECT_EQ(sent.size(), 1);

  // Empty domains and grids without a page row ask nothing.
  panel->SetDomain(4444);
  EXPECT_TRUE(sentBy([&] { panel->Request(); }).isEmpty());
  panel->SetDomain(6);
  panel->m_pageRows = 0;
  EXPECT_TRUE(sentBy([&] { panel->Request(); }).isEmpty());
  panel->ReLayout();

  host->hide();
  EXPECT_TRUE(sentBy([&] { panel->Request(); }).isEmpty());
  // A hidden watch list goes on: all its codes, as one request.
  showWatchList({stock(1, "600000"), stock(0, "000001")});
  const QuoteRequestFrame r = requestOf([&] { panel->Request(); });
  EXPECT_EQ(r.type, 1728);
  EXPECT_EQ(bytesAt<int16_t>(r.payload, 0), 2);
}

TEST_F(RefreshTest, ThePagesOfTheLoopbackMarketComeInServerOrder) {
  panel->SetDomain(6);
  panel->ChangeSortColunm(6, true);  // last price, larger first
  const QVector<orvex::testing::MarketStock> expected =
      market->sortedPage(market->domainStocks(6), 6, 1, 0, 20);
  ASSERT_TRUE(orvex::testing::waitUntil([&] {
    panel->OnRequestTimer();
    orvex::testing::settle(100);
    return QByteArray(panel->m_rows[0].code) == expected[0].code &&
           QByteArray(panel->m_rows[1].code) == expected[1].code;
  }));
  for (int i = 0; i < std::min(expected.size(), panel->m_rows.size()); ++i)
    EXPECT_EQ(QByteArray(panel->m_rows[i].code), expected[i].code) << i;
  // The first answer selected row 0.
  EXPECT_EQ(panel->m_curRow, 0);
  EXPECT_FALSE(panel->m_selectFirstRow);

  // With extended fields (2015) and for a block (2008) as well.
  ASSERT_TRUE(load(columnSet(8204, {0, 1, 6, 156, 390})));
  panel->ChangeSortColunm(6, false);
  const orvex::testing::MarketStock lowest = market->sortedPage(market->domainStocks(6), 6, 2, 0, 1)[0];
  const tagCodeWithMultiNames last = stock(lowest.setcode, lowest.code.constData());
  ASSERT_TRUE(orvex::testing::waitUntil([&] {
    panel->OnRequestTimer();
    orvex::testing::settle(100);
    return panel->m_rows[0].nkey == last.nkey;
  }));
  const auto& data = panel->m_rowData[panel->m_rows[0].nkey];
  EXPECT_EQ(data.exBytes.size(), 6 + 8);
  EXPECT_TRUE(data.cells.value(156).draw);

  panel->SetDomain(stock(1, "880471"));
  ASSERT_EQ(panel->GetTotalRow(), 4);
  ASSERT_TRUE(orvex::testing::waitUntil([&] {
    panel->OnRequestTimer();
    orvex::testing::settle(100);
    return QByteArray(panel->m_rows[0].code) == "601398";  // the block's lowest price
  }));
}

TEST_F(RefreshTest, APageAnswerPutsItsStocksInItsOrderFromItsStart) {
  panel->SetDomain(6);
  ASSERT_GE(panel->GetTotalRow(), 8);
  const QVector<qint64> before = keys(0, panel->GetTotalRow());
  const QVector<tagCodeWithMultiNames> answered{panel->m_rows[7], panel->m_rows[3], panel->m_rows[5]};
  auto request = pending(comm().GetMultiQuote(6, 6, 2, 3, 1));
  answer(*request, 1727, page(answered, 0.5));
  EXPECT_EQ(keys(2, 3), (QVector<qint64>{answered[0].nkey, answered[1].nkey, answered[2].nkey}));
  EXPECT_EQ(keys(0, 2), before.mid(0, 2));
  EXPECT_EQ(panel->m_rows.size(), before.size());
  CurrStockDataEx cached{};
  ASSERT_TRUE(comm().GetCurrStockDataEx(answered[0].nkey, cached));
  EXPECT_DOUBLE_EQ(panel->m_rowData[answered[0].nkey].quote.nowPrice, cached.nowPrice + 0.5);
  EXPECT_EQ(panel->m_rowData[answered[0].nkey].cells.value(6).text,
            QString::number(cached.nowPrice + 0.5, 'f', 2));

  // Records past the last row are skipped.
  const int n = panel->GetTotalRow();
  const QVector<qint64> current = keys(0, n);
  auto tail = pending(comm().GetMultiQuote(6, 6, short(n - 1), 3, 1));
  answer(*tail, 1727, page({panel->m_rows[0], panel->m_rows[1]}));
  EXPECT_EQ(panel->m_rows[n - 1].nkey, current[0]);
  EXPECT_EQ(panel->m_rows[0].nkey, current[n - 1]);
  EXPECT_EQ(panel->m_rows[1].nkey, current[1]);
  EXPECT_EQ(panel->m_rows.size(), n);
}

TEST_F(RefreshTest, StaleDomainsMissingStocksAndFormulaWork) {
  orvex::testing::LogCapture log;
  panel->SetDomain(2);  // Shenzhen A shares
  const QVector<qint64> before = keys(0, panel->GetTotalRow());
  const tagCodeWithMultiNames spdb = stock(1, "600000"), cmb = stock(1, "600036");
  auto request = pending(comm().GetMultiQuote(2, 6, 0, 2, 1));
  answer(*request, 1727, page({spdb, cmb}));
  EXPECT_EQ(keys(0, panel->GetTotalRow()), before);
  EXPECT_EQ(log.count("CReportGrid::response(),i="), 2);
  EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("CReportGrid::response(),i=0,key=%1,code=600000,name=浦发银行,miss")
                                             .arg(spdb.nkey)));

  // A 1727 asked for another domain is dropped, the selection untouched.
  panel->m_selectFirstRow = true;
  panel->m_curRow = -1;
  auto stale = pending(comm().GetMultiQuote(6, 6, 0, 2, 1));
  answer(*stale, 1727, page({panel->m_rows[1], panel->m_rows[0]}));
  EXPECT_EQ(keys(0, 2), before.mid(0, 2));
  EXPECT_EQ(panel->m_curRow, -1);

  // Block lists take the answers to their markets' domain.
  panel->SetDomain(34);
  ASSERT_GE(panel->GetTotalRow(), 2);
  const QVector<tagCodeWithMultiNames> blocks{panel->m_rows[1], panel->m_rows[0]};
  auto mapped = pending(comm().GetMultiQuote(30, 6, 0, 2, 1));
  answer(*mapped, 1727, page(blocks, 1));
  EXPECT_EQ(keys(0, 2), (QVector<qint64>{blocks[0].nkey, blocks[1].nkey}));

  // Every changed snapshot queues one work item per formula column, in one go.
  calc_item dropped;
  while (panel->m_calcQueue.try_dequeue(dropped)) {
  }
  panel->m_zbKeys.insert(4, calc_key{nullptr, 4, 0, 4});
  panel->m_zbKeys.insert(5, calc_key{nullptr, 4, 1, 5});
  auto changed = pending(comm().GetMultiQuote(30, 6, 0, 2, 1));
  answer(*changed, 1727, page(blocks, 2));
  EXPECT_EQ(panel->m_calcQueue.size_approx(), 4u);
  auto same = pending(comm().GetMultiQuote(30, 6, 0, 2, 1));
  answer(*same, 1727, page(blocks, 2));
  EXPECT_EQ(panel->m_calcQueue.size_approx(), 4u);
  panel->m_zbKeys.clear();
  panel->RecalcZb();
}

TEST_F(RefreshTest, TheFirstAnswerSelectsRowZeroForTheInnerGroupOnly) {
  host->setObjectName("grid");
  host->setMessageGroup("view");
  host->setInnerGroup("in");
  host->setOuterGroup("out");
  orvex::testing::BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("view", QByteArray("in")));
  ASSERT_TRUE(observer.endpoint().subscribe("view", QByteArray("out")));
  ASSERT_TRUE(panelstest::waitUntilListening(observer, context->RouterName(), "view", "in"));
  panel->SetDomain(6);
  panel->m_requestTimer->stop();
  ASSERT_TRUE(panel->m_selectFirstRow);
  auto request = pending(comm().GetMultiQuote(6, 6, 0, 1, 1));
  answer(*request, 1727, page({panel->m_rows[0]}));
  EXPECT_EQ(panel->m_curRow, 0);
  EXPECT_FALSE(panel->m_selectFirstRow);
  ASSERT_TRUE(observer.waitForCount(1));
  orvex::testing::settle(200);
  ASSERT_EQ(observer.messages().size(), 1);
  EXPECT_EQ(observer.messages()[0].topic, "in");
  EXPECT_EQ(QJsonDocument::fromJson(observer.messages()[0].msg).object().value("cmd"), "StockChanged");

  // Only once after a domain change.
  panel->m_curRow = 3;
  auto again = pending(comm().GetMultiQuote(6, 6, 0, 1, 1));
  answer(*again, 1727, page({panel->m_rows[0]}));
  EXPECT_EQ(panel->m_curRow, 3);
}

TEST_F(RefreshTest, ForgedAndTimedOutAnswersChangeNoRow) {
  panel->SetDomain(6);
  panel->m_requestTimer->stop();
  const QVector<qint64> before = keys(0, panel->GetTotalRow());
  const double last = panel->m_rowData[before[1]].quote.nowPrice;
  const QVector<tagCodeWithMultiNames> swapped{panel->m_rows[1], panel->m_rows[0]};

  // Counts that run past the body, for every record layout the grid reads.
  QByteArray plain = page(swapped, 1);
  put<int16_t>(plain, 0, 3);
  QByteArray extended(8, '\0');
  put<int16_t>(extended, 2, 3);
  put<int32_t>(extended, 4, 4);
  extended += snapshotOf(swapped[0], 1) + QByteArray(4, 'x') + snapshotOf(swapped[1], 1) + QByteArray(4, 'x');
  QByteArray truncated = page(swapped, 1).left(2 + kSnapshot + 100);
  QByteArray negative(8, '\0');
  put<int16_t>(negative, 2, 1);
  put<int32_t>(negative, 4, -kSnapshot);
  negative += snapshotOf(swapped[0], 1);
  struct Case {
    int type;
    QByteArray body;
  };
  for (const Case& c : {Case{1727, plain}, Case{2015, extended}, Case{1727, truncated}, Case{2015, negative},
                        Case{1727, QByteArray(1, '\x01')}}) {
    auto request = pending(comm().GetMultiQuote(6, 6, 0, 2, 1));
    answer(*request, c.type, c.body);
    EXPECT_EQ(keys(0, before.size()), before) << c.type << " " << c.body.size();
    EXPECT_EQ(panel->m_rowData[before[1]].quote.nowPrice, last);
  }

  // A request that timed out: empty answers of its type.
  auto expired = pending(comm().GetMultiQuote(6, 6, 0, 2, 1));
  EXPECT_TRUE(expired->expire());
  EXPECT_EQ(keys(0, before.size()), before);

  // The hot list keeps its rows too.
  panel->SetDomain(9012);
  auto hot = pending(comm().GetMultiQuote(4004, 198, 0, 20, 1));
  answer(*hot, 1727, plain);
  EXPECT_EQ(panel->GetTotalRow(), 0);
}

TEST_F(RefreshTest, TheHotListTakesAtMostTwentyRowsFromTheAnswer) {
  panel->SetDomain(9012);
  QVector<tagCodeWithMultiNames> stocks;
  FilterCode(*context, 6, stocks);
  ASSERT_GE(stocks.size(), 10);
  QVector<tagCodeWithMultiNames> many;
  while (many.size() < 25)
    many += stocks;
  many.resize(25);
  auto request = pending(comm().GetMultiQuote(4004, 198, 0, 20, 1));
  answer(*request, 1727, page(many));
  ASSERT_EQ(panel->GetTotalRow(), 20);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(panel->m_rows[i].nkey, many[i].nkey) << i;
  EXPECT_STREQ(panel->m_rows[0].name, many[0].name);
  EXPECT_EQ(panel->m_curRow, 0);

  // With extended fields: each row takes its bytes.
  ASSERT_TRUE(load(columnSet(8205, {0, 6, 155})));
  QByteArray body(8, '\0');
  put<int16_t>(body, 2, 2);
  put<int32_t>(body, 4, 2);
  body += snapshotOf(many[1]) + QByteArray("\x10\x00", 2) + snapshotOf(many[0]) + QByteArray("\x20\x00", 2);
  auto ex = pending(comm().GetMultiQuoteEx(4004, 198, 0, 20, 1, 1, panel->m_exFields.constData()));
  answer(*ex, 2015, body);
  ASSERT_EQ(panel->GetTotalRow(), 2);
  EXPECT_EQ(panel->m_rows[0].nkey, many[1].nkey);
  EXPECT_EQ(panel->m_rowData[many[0].nkey].exBytes, QByteArray("\x20\x00", 2));
}

TEST_F(RefreshTest, UserListsTakeTheCalculatedBlocksAndLocalSortsTheCache) {
  ASSERT_TRUE(load(columnSet(8206, {0, 6, 155})));
  const QVector<tagCodeWithMultiNames> list{stock(1, "600519"), stock(0, "000001")};
  panel->SetDomain(list, 9011);
  const QuoteRequestFrame r = requestOf([&] { panel->Request(); });
  EXPECT_EQ(r.type, 1729);
  // The loopback answer's calculated block lands in the row.
  ASSERT_TRUE(orvex::testing::waitUntil([&] {
    return bytesAt<double>(QByteArray(panel->m_rowData[list[0].nkey].calcData, 154), 10) == 19.0;
  }));
  EXPECT_EQ(bytesAt<double>(QByteArray(panel->m_rowData[list[1].nkey].calcData, 154), 18), 2.0);

  // A locally sorted field takes only snapshot answers by code.
  ASSERT_TRUE(load(columnSet(8207, {0, 6, 352}, 352)));
  panel->SetDomain(6);
  panel->m_requestTimer->stop();
  const qint64 key = panel->m_rows[0].nkey;
  panel->m_rowData[key].quote.nowPrice = 1;
  auto plainPage = pending(comm().GetMultiQuote(6, 352, 0, 1, 1));
  answer(*plainPage, 1727, page({panel->m_rows[0]}, 3));
  EXPECT_EQ(panel->m_rowData[key].quote.nowPrice, 1);
  EXPECT_TRUE(panel->m_selectFirstRow);
  tagCode code{};
  std::memcpy(&code, static_cast<const tagCode*>(&panel->m_rows[0]), sizeof code);
  auto byCode = pending(comm().GetMultiQuote(1, &code));
  answer(*byCode, 1728, page({panel->m_rows[0]}));
  CurrStockDataEx cached{};
  ASSERT_TRUE(comm().GetCurrStockDataEx(key, cached));
  EXPECT_EQ(panel->m_rowData[key].quote.nowPrice, cached.nowPrice);
  EXPECT_EQ(panel->m_curRow, 0);
}

}  // namespace

// Every kind of refresh the grid sends ends loaded against the loopback
// market: a kind of answer misjudged as unusable would leave the grid in
// its failed state in plain use.
TEST_F(RefreshTest, EveryKindOfRefreshEndsLoadedOnAWholeAnswer) {
  struct Case {
    const char* what;
    GridColumn set;
    std::function<void()> show;
    qint16 type;
  } cases[] = {
      {"a market page", columnSet(8220, {0, 1, 6}, 2), [&] { panel->SetDomain(6); }, 1727},
      {"extended fields", columnSet(8221, {0, 1, 6, 156, 155}), [&] { panel->SetDomain(6); }, 2015},
      {"a block by code", columnSet(8222, {0, 1, 6}), [&] { panel->SetDomain(stock(1, "880471")); }, 2008},
      {"a field only the grid sorts", columnSet(8223, {0, 6, 352}, 352), [&] { panel->SetDomain(6); }, 1728},
      {"the hot list", columnSet(8224, {0, 1, 6}), [&] { panel->SetDomain(9012); }, 1727},
      {"the watch list", columnSet(8225, {0, 1, 6}),
       [&] { showWatchList({stock(1, "600000"), stock(1, "600036")}); }, 1728},
      {"the watch list with extended fields", columnSet(8226, {0, 1, 6, 156}),
       [&] { showWatchList({stock(1, "600000"), stock(1, "600036")}); }, 1729},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(load(c.set));
    c.show();
    const QuoteRequestFrame sent = requestOf([&] { panel->Request(); });
    EXPECT_EQ(sent.type, c.type);
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return !panel->pageLoad().isLoading(); }));
    EXPECT_TRUE(panel->pageLoad().isLoaded());
    EXPECT_EQ(panel->pageLoad().attempts(), 1);
  }
}
