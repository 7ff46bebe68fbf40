// The answer dispatch, fed the way the communication plug-in feeds it:
// pushed snapshots, the record bounds of every answer type, completion only
// of a request of the same type and stock, and the caches and history store
// updated before the request's response.
#include <gtest/gtest.h>

#include "quote/comm/dorv_communication.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/tests/answer_bytes.h"
#include "quote/comm/tests/comm_test_access.h"
#include "quote/comm/tests/comm_test_support.h"
#include "quote/comm/tests/test_stocks.h"
#include "quote/services/stock_type.h"
#include "testing/exact_bytes.h"
#include "testing/log_capture.h"
#include "testing/recording_history_store.h"

#include <QPointer>

#include <cstring>
#include <functional>

using namespace Orvex;
using commtest::code32;
using commtest::le;
using commtest::snapshot;
using orvex::testing::ExactBytes;
using orvex::testing::LoopbackQuoteServer;
using orvex::testing::QuoteAnswerFrame;
using orvex::testing::QuoteRequestFrame;
using orvex::testing::RecordingHistoryStore;
using orvex::testing::waitUntil;

namespace {

// Counts the responses of one request. The connected lambda captures this, so a Watched must stay
// where it was built: a copy or a moved one would leave the count going to the old address.
struct Watched {
  explicit Watched(CQuoteRequest* r) : request(r) {
    QObject::connect(r, &CQuoteRequest::response, [this] { ++responses; });
  }
  // The guarded pointer becomes null when the request is deleted, so the struct never holds a
  // dangling address even if the communicator disposes of a finished request.
  QPointer<CQuoteRequest> request;
  int responses = 0;
};

// Each test gets a fresh communicator with a recording store and two cached stocks. Answers are
// handed directly to handleData, so no connection takes part and every effect can be checked right
// after deliver returns.
class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    comm.setHistoryStore(store);
    // Keeps every emitted block of snapshots, including empty ones, so a test can tell a signal
    // without records from no signal at all.
    QObject::connect(&comm, &CQuoteComm::quoteChanged, [this](QByteArray q) { quotes.append(q); });
    commtest::cacheShanghaiStocks(comm);
  }
  void TearDown() override {
    // The release comes before the flush, so that deletions it may queue are still carried out
    // within this test and do not run into the next one.
    CommTestAccess::releaseAll(comm);
    commtest::flushDeletes();
  }
  // A pending request of one sub-request: `type`, then `payload`.
  CQuoteRequest* pending(int16_t type, const QByteArray& payload = QByteArray(40, '\0')) {
    auto* r = new CQuoteRequest(0);
    // The size asked for leaves out the header: the writes below start kRequestHeaderSize into the
    // block and cover 2 + payload bytes, which is 42 for the default payload of 40.
    char* sub = r->addRequest(2 + payload.size());
    std::memcpy(sub + kRequestHeaderSize, &type, 2);
    std::memcpy(sub + kRequestHeaderSize + 2, payload.constData(), size_t(payload.size()));
    // Once filed, the request is pending under its requestId, and deliver can address it by that
    // id.
    CommTestAccess::file(comm, r);
    return r;
  }
  // Hands an answer to the dispatch in a heap block of exactly its size.
  void deliver(uint32_t id, int32_t type, const QByteArray& body, uint32_t index = 0) {
    // A QByteArray keeps at least a terminating byte after its data, which could hide a read past
    // the end. In a block of the exact size such a read leaves the allocation, where a memory
    // checker can report it.
    const ExactBytes bytes(commtest::frame(id, index, type, body).encode());
    comm.handleData(nullptr, bytes.as<tagAnsHeader>());
  }
  static tagCodeWithNkey stockOf(const char* code) { return commtest::stockOf(1, code); }

  // Declared before comm, so the settings are in place while the communicator is built and are
  // still there while it is destroyed.
  commtest::QuickSettings quick;
  std::shared_ptr<RecordingHistoryStore> store = std::make_shared<RecordingHistoryStore>();
  CQuoteComm comm;
  QList<QByteArray> quotes;
};

TEST_F(DispatchTest, PushedSnapshotsChangeOnlyCachedStocks) {
  const long long cached = GetNKey(1, "600000");
  // Three kinds of key in one push: zero, a stock that is not cached, and a cached one last. The
  // first two must not stop the dispatch from reaching the third.
  const QByteArray records = snapshot(0, 1.5) + snapshot(GetNKey(1, "688999"), 2.5) + snapshot(cached, 10.5);
  deliver(0, 1728, le<int16_t>(3) + records);
  ASSERT_EQ(quotes.size(), 1);
  EXPECT_EQ(quotes[0].size(), 5712);
  // The signal carries the records as they arrived, 3 * 1904 = 5712 bytes without the count, and
  // the uncached stocks are not filtered out.
  EXPECT_EQ(quotes[0], records);
  CurrStockDataEx q{};
  ASSERT_TRUE(comm.GetCurrStockDataEx(cached, q));
  // The unary plus makes a temporary copy of the value, so the macro does not have to bind a
  // reference to a field of a wire structure.
  EXPECT_EQ(+q.nowPrice, 10.5);
  EXPECT_EQ(comm.GetStockNum(-1), 2);  // nothing added

  // A push with a count of zero is still a valid answer: the signal goes out once with no records.
  deliver(0, 134, le<int16_t>(0));
  ASSERT_EQ(quotes.size(), 2);
  EXPECT_TRUE(quotes[1].isEmpty());
  deliver(0, 1727, le<int16_t>(1) + snapshot(cached, 11.5));  // only 134 and 1728 are pushed
  deliver(0, 1728, le<int16_t>(2) + snapshot(cached, 12.5));  // one record short
  EXPECT_EQ(quotes.size(), 2);
  comm.GetCurrStockDataEx(cached, q);
  // Neither 11.5 nor 12.5 arrived. For the short push this also shows that its one complete record
  // was not applied before the drop.
  EXPECT_EQ(+q.nowPrice, 10.5);
}

// A body of `records` records of `size` bytes from `from`, the count at `at`.
template <typename Count>
QByteArray counted(int at, int from, int size, int claimed, int records) {
  // The head is `from` zero bytes and the records are zero too, so only the claimed count varies.
  // With at 0, from 2, size 80, claimed 2 and one record, the body has 82 bytes where the count
  // calls for 162.
  QByteArray b(from, '\0');
  const Count c = Count(claimed);
  // The count must lie wholly inside the head, so at + sizeof(Count) may not exceed from;
  // otherwise the copy runs past the array.
  std::memcpy(b.data() + at, &c, sizeof c);
  return b + QByteArray(size * records, '\0');
}

// The shape shared by a group of answer types. body(claimed, records) builds an answer, and
// payload is what the matching request must hold for the dispatch to accept that answer.
struct Layout {
  QList<int32_t> types;
  std::function<QByteArray(int claimed, int records)> body;
  QByteArray payload = QByteArray(40, '\0');
};

// The test calls body(2, 1) for a broken answer and body(1, 1) for a whole one. Layouts without a
// plain record count use c > r as the sign to build a body that is too short. A new layout has to
// give a short body for the first call and a complete one for the second.
QList<Layout> everyLayout() {
  using B = std::function<QByteArray(int, int)>;
  auto i16 = [](int at, int from, int size) -> B {
    // Captures by value, because at, from and size are parameters of the outer lambda and are gone
    // by the time the returned function runs.
    return [=](int c, int r) { return counted<int16_t>(at, from, size, c, r); };
  };
  auto i32 = [](int at, int from, int size) -> B {
    return [=](int c, int r) { return counted<int32_t>(at, from, size, c, r); };
  };
  // These three payloads name 600000 at the place where the request type keeps its stock. The
  // answers below name the same stock, since an answer for another one would leave the request
  // pending.
  const QByteArray stockPayload = le<int16_t>(1) + code32("600000") + QByteArray(6, '\0');
  const QByteArray flowPayload = le<int16_t>(4) + le<int16_t>(1) + code32("600000") + QByteArray(10, '\0');
  const QByteArray keyPayload = le<int64_t>(GetNKey(1, "600000")) + QByteArray(4, '\0');
  return {
      {{22},
       [](int c, int r) {
         // Each record is 35 bytes: one byte, the 32-byte code and a 16-bit length of zero, so
         // nothing follows the fixed part.
         QByteArray b = le<int16_t>(int16_t(c));
         for (int i = 0; i < r; ++i) b += QByteArray(1, 1) + code32("600000") + le<int16_t>(0);
         return b;
       }},
      {{23}, i16(0, 2, sizeof(BaseInfo))},
      {{134, 1727, 1728}, i16(0, 2, 1904)},
      {{1106, 1110}, i16(0, 2, sizeof(StkInfo))},
      {{1111}, i16(0, 2, sizeof(StkInfoEx)), le<int16_t>(1) + le<int16_t>(0)},
      {{1205},
       [](int c, int r) {  // the groups must be whole and hold at most 20 items
         // The leading value is 3 in both cases and what changes is the length: 2736 bytes are
         // whole, 2735 cut the last group by one byte.
         QByteArray b = counted<int32_t>(0, 2736 - (c > r ? 1 : 0), 0, 3, 0);
         return b;
       }},
      {{1361, 1362}, [](int c, int r) { return c > r ? QByteArray(1, 1) : le<int16_t>(1); }},
      {{1364}, [](int c, int r) { return QByteArray(65 - (c > r ? 1 : 0), '\0'); }},
      {{1365}, i16(0, 1906, sizeof(PriceVolTable))},
      {{1366}, i16(0, 2, 80)},
      {{1370}, i16(0, 2, 240)},
      {{1367},
       [](int c, int r) {
         // The count sits at offset 47, after market (2), code (32), period (2) and 11 more bytes,
         // and the 80-byte bars start at 49.
         QByteArray head =
             le<int16_t>(1) + code32("600000") + le<int16_t>(4) + QByteArray(11, '\0') + le<int16_t>(int16_t(c));
         return head + QByteArray(80 * r, '\0');
       },
       stockPayload},
      {{1369},
       [](int c, int r) {
         // Between the count and the 76-byte minutes lie 8 bytes and a full snapshot, whose key
         // tells the dispatch which stock the answer is for.
         return le<int16_t>(int16_t(c)) + QByteArray(8, '\0') + snapshot(GetNKey(1, "600000"), 1) +
                QByteArray(76 * r, '\0');
       },
       keyPayload},
      {{1724, 1725}, i16(2, 4, 1904)},
      {{1726, 1729}, i16(2, 4, 2058)},
      {{1730}, [](int c, int r) { return le<int32_t>(c) + le<int32_t>(1) + QByteArray(r + 1, 'x'); }},
      {{1733}, i16(2, 4, 1)},
      {{2005, 2006, 2010, 2011}, i16(0, 2, 1)},
      {{1734},
       [](int c, int r) {
         return le<int16_t>(1) + code32("600000") + QByteArray(1, '\0') + le<int16_t>(int16_t(c)) +
                QByteArray(1904 * r, '\0');
       }},
      {{1731,  1732,  1735,  10018, 10029, 10030, 10038, 20002, 20003, 20004,
        20005, 20006, 20100, 20104, 20106, 20109, 20111, 20112, 20113, 20114},
       i32(0, 4, 1)},
      {{10032}, i32(0, 4, 900)},
      {{20105}, i32(0, 4, 12)},
      {{20108, 20110}, i32(4, 8, 1)},
      {{1805, 1807},
       [](int c, int r) {
         // The answer repeats period, market and code from flowPayload before its 32-bit count,
         // and each record takes 108 bytes.
         return le<int16_t>(4) + le<int16_t>(1) + code32("600000") + le<int32_t>(c) + QByteArray(108 * r, '\0');
       },
       flowPayload},
      {{1818}, i32(0, 328, 1)},
      {{2001}, i16(0, 2, sizeof(FundHisDat)), stockPayload},
      {{2008, 2012, 2015},
       [](int c, int r) {
         // The 32-bit 3 adds that many bytes to each record, so a record takes 1904 + 3 = 1907
         // bytes. A claim of two needs 3814 bytes and the broken body holds half of that.
         return QByteArray(2, '\0') + le<int16_t>(int16_t(c)) + le<int32_t>(3) + QByteArray((1904 + 3) * r, '\0');
       }},
      {{4024}, i16(0, 6, 20)},
      {{4068}, i16(0, 6, 76)},
      {{4069}, i16(0, 2, 26)},
      {{4070}, i16(0, 6, 26)},
      {{5013}, i32(0, 92, 1)},
      {{20101}, i32(0, 4, 20)},
      {{20107}, i32(0, 4, 100)},
      {{20201},
       [](int c, int r) { return le<int32_t>(2) + le<int32_t>(5) + le<int32_t>(6) + le<int32_t>(c) + QByteArray(168 * r, '\0'); }},
      {{20202}, i32(0, 4, 72)},
  };
}

// For every answer type whose records the system knows: an answer whose
// count claims one record more than its body holds is dropped without a
// read past the body (its request ends at once with an empty answer), and
// the same answer with a true count goes through.
TEST_F(DispatchTest, AnswersWhoseRecordsRunPastTheirBodyAreDropped) {
  orvex::testing::LogCapture log;
  int types = 0;
  for (const Layout& layout : everyLayout()) {
    for (int32_t type : layout.types) {
      SCOPED_TRACE(type);
      ++types;
      // Taken afresh for every type, because the whole answers of earlier rounds may have emitted
      // quotes or stored records.
      const int quotesBefore = quotes.size();
      const int storedBefore = store->calls().size();
      // The request carries its type in 16 bits while the answer header takes 32. All types listed
      // stay below 32768, so the narrowing loses nothing.
      Watched broken(pending(int16_t(type), layout.payload));
      deliver(broken.request->requestId(), type, layout.body(2, 1));
      EXPECT_EQ(broken.responses, 1);
      EXPECT_EQ(broken.request->answerSize(0), kAnswerHeaderSize) << "no body";
      EXPECT_EQ(quotes.size(), quotesBefore);
      EXPECT_EQ(store->calls().size(), storedBefore);

      Watched whole(pending(int16_t(type), layout.payload));
      deliver(whole.request->requestId(), type, layout.body(1, 1));
      EXPECT_EQ(whole.responses, 1);
    }
  }
  // Guards the table itself: a row lost by accident would otherwise shrink the test silently.
  // Adding a type to everyLayout means raising this number.
  EXPECT_EQ(types, 68);
  EXPECT_TRUE(log.contains(QtWarningMsg, "quote answer dropped, its records run past its body: type=10038"));
}

// The relative-strength answer counts its values before its records: a
// count of values beyond the body, or a negative one, drops the answer
// (its request gets an empty one); an answer with no values is whole
// without a record count.
TEST_F(DispatchTest, RelativeStrengthValuesMustFitBeforeTheRecordCount) {
  const struct {
    QByteArray body;
    bool whole;
  } cases[] = {
      {le<int32_t>(3) + le<int32_t>(1) + le<int32_t>(2) + le<int32_t>(0), false},
      {le<int32_t>(-1) + le<int32_t>(0), false},
      {le<int32_t>(0), true},
      {le<int32_t>(1) + le<int32_t>(1) + le<int32_t>(1) + QByteArray(168, '\0'), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body.toHex().toStdString());
    Watched w(pending(20201));
    deliver(w.request->requestId(), 20201, c.body);
    EXPECT_EQ(w.responses, 1);
    // A dropped answer leaves just the header in the request, while a whole one is kept with its
    // complete body.
    EXPECT_EQ(w.request->answerSize(0), kAnswerHeaderSize + (c.whole ? c.body.size() : 0));
  }
}

TEST_F(DispatchTest, AnAnswerCompletesOnlyARequestOfItsTypeAndStock) {
  Watched plain(pending(4031));
  const uint32_t id = plain.request->requestId();
  // Neither mismatch may use up the request: it has to stay pending so that the right answer below
  // still completes it.
  deliver(id, 4032, "x");     // another type
  deliver(id, 4031, "x", 1);  // no such sub-request
  EXPECT_EQ(plain.responses, 0);
  deliver(id, 4031, "x");
  EXPECT_EQ(plain.responses, 1);

  const QByteArray payload = le<int16_t>(1) + code32("600000") + QByteArray(6, '\0');
  Watched bars(pending(1367, payload));
  // A bars answer with a count of zero. Its length is correct for any code, so only the stock
  // decides whether it is accepted.
  auto echo = [](const char* code) {
    return le<int16_t>(1) + code32(code) + le<int16_t>(4) + QByteArray(11, '\0') + le<int16_t>(0);
  };
  deliver(bars.request->requestId(), 1367, echo("600036"));
  EXPECT_EQ(bars.responses, 0);
  deliver(bars.request->requestId(), 1367, echo("600000"));
  EXPECT_EQ(bars.responses, 1);

  Watched minutes(pending(1369, le<int64_t>(GetNKey(1, "600000")) + QByteArray(4, '\0')));
  // The answer to a minutes request has no separate stock field; the mismatch is in the key of the
  // embedded snapshot, 600036 against the 600000 asked for.
  const QByteArray other = le<int16_t>(0) + QByteArray(8, '\0') + snapshot(GetNKey(1, "600036"), 9);
  deliver(minutes.request->requestId(), 1369, other);
  EXPECT_EQ(minutes.responses, 0);
  // The first two requests have completed, so the one still pending is the minutes request that
  // got the wrong stock.
  EXPECT_EQ(comm.pendingCount(), 1);
}

TEST_F(DispatchTest, CachesAndStoreAreUpdatedBeforeTheResponse) {
  const QByteArray payload = le<int16_t>(1) + code32("600000") + QByteArray(6, '\0');
  Watched bars(pending(1367, payload));
  // Starting at -1 keeps a response that never came apart from one that came before anything was
  // stored, which would give 0.
  int storedAtResponse = -1;
  QObject::connect(bars.request, &CQuoteRequest::response, [&] { storedAtResponse = store->count("bars"); });
  AnalyData bar;
  // Clears every byte of the structure, since the stored records are compared byte by byte further
  // down.
  std::memset(static_cast<void*>(&bar), 0, sizeof bar);
  bar.time = 20261215;
  bar.close = 10.1;
  const QByteArray one(reinterpret_cast<const char*>(&bar), sizeof bar);
  deliver(bars.request->requestId(), 1367,
          le<int16_t>(1) + code32("600000") + le<int16_t>(4) + QByteArray(11, '\0') + le<int16_t>(2) + one + one);
  // One store call had been recorded when the signal arrived: both bars go to the store together,
  // not one call each.
  EXPECT_EQ(storedAtResponse, 1);
  const auto call = store->calls().last();
  EXPECT_EQ(call.setcode, 1);
  EXPECT_EQ(call.code, "600000");
  EXPECT_EQ(call.period, 4);
  EXPECT_EQ(call.count, 2);
  EXPECT_EQ(call.records, one + one);

  // Money flow names its stock and period; fund history takes the request's.
  Watched flow(pending(1805, le<int16_t>(4) + le<int16_t>(1) + code32("600000") + QByteArray(10, '\0')));
  deliver(flow.request->requestId(), 1805,
          le<int16_t>(4) + le<int16_t>(1) + code32("600000") + le<int32_t>(1) + QByteArray(108, 'm'));
  EXPECT_EQ(store->calls().last().what, "moneyflow");
  EXPECT_EQ(store->calls().last().records, QByteArray(108, 'm'));
  Watched fund(pending(2001, payload));
  // The answer holds only a count and two records of 34 bytes, so the market and code that reach
  // the store can only come from the payload of the request.
  deliver(fund.request->requestId(), 2001, le<int16_t>(2) + QByteArray(68, 'f'));
  EXPECT_EQ(store->calls().last().what, "fund");
  EXPECT_EQ(store->calls().last().code, "600000");
  EXPECT_EQ(store->calls().last().count, 2);

  // CDP values of the request's stock.
  Watched cdp(pending(1364, payload));
  CDPInfo values{};
  // 9.75 has an exact binary form, so the comparison after the round trip can ask for equality.
  values.values[2] = 9.75;
  deliver(cdp.request->requestId(), 1364, QByteArray(reinterpret_cast<const char*>(&values), sizeof values));
  CDPInfo back{};
  ASSERT_TRUE(comm.GetCDP(stockOf("600000"), back));
  EXPECT_EQ(+back.values[2], 9.75);
}

TEST_F(DispatchTest, MinutesOfOneDayAreKeptWithTheirSnapshot) {
  const QByteArray key = le<int64_t>(GetNKey(1, "600000")) + QByteArray(4, '\0');
  // Builds an answer with n equal minutes and a snapshot at the same price, so the price seen
  // later tells which answer a cached value came from.
  auto body = [](int n, double price) {
    MinuteData m{};
    m.price = price;
    QByteArray minutes;
    for (int i = 0; i < n; ++i) minutes += QByteArray(reinterpret_cast<const char*>(&m), sizeof m);
    return le<int16_t>(int16_t(n)) + QByteArray(8, '\0') + snapshot(GetNKey(1, "600000"), price) + minutes;
  };
  Watched today(pending(1369, key));
  deliver(today.request->requestId(), 1369, body(3, 10.5));
  EXPECT_EQ(today.responses, 1);
  QVector<MinuteData> kept;
  comm.GetMinuteData(stockOf("600000"), kept);
  ASSERT_EQ(kept.size(), 3);
  EXPECT_EQ(+kept[2].price, 10.5);
  CurrStockDataEx q{};
  comm.GetCurrStockDataEx(stockOf("600000"), q);
  EXPECT_EQ(+q.nowPrice, 10.5);
  EXPECT_TRUE(quotes.isEmpty());  // no quote signal for this snapshot

  Watched days(pending(1369, key));
  deliver(days.request->requestId(), 1369, body(241, 11.5));  // more than one day
  comm.GetMinuteData(stockOf("600000"), kept);
  // The 241 minutes are not kept and the three from the first answer stay, yet the snapshot of the
  // same answer is taken, as the price of 11.5 shows.
  EXPECT_EQ(kept.size(), 3);
  comm.GetCurrStockDataEx(stockOf("600000"), q);
  EXPECT_EQ(+q.nowPrice, 11.5);

  // A stock whose market has no trading sections: a warning, and the
  // request still completes.
  orvex::testing::LogCapture log;
  comm.clearMarkets();
  Watched unknown(pending(1369, key));
  deliver(unknown.request->requestId(), 1369, body(3, 12.5));
  EXPECT_EQ(unknown.responses, 1);
  EXPECT_TRUE(log.contains(QtWarningMsg, "600000 total不对 0,0,0,0,0,0,0,0"));
}

TEST(PriceDecimals, ThousandthKindsTakeThreeDecimals) {
  // The last argument is the number of decimals already known. The two fund codes raise it from 2
  // to 3, and the other codes get back what was passed in.
  EXPECT_EQ(CQuoteComm::ModifyPrecise(1, "510050", 2), 3);  // a fund
  EXPECT_EQ(CQuoteComm::ModifyPrecise(0, "159915", 2), 3);
  EXPECT_EQ(CQuoteComm::ModifyPrecise(1, "600000", 2), 2);
  EXPECT_EQ(CQuoteComm::ModifyPrecise(5, "rb2101", 0), 0);  // futures keep theirs
}

// Monitor answers and unsubscription replies stay with the connection,
// except that one answering a request of the communicator still reaches it.
TEST(MonitorAnswers, TheConnectionKeepsThemAndDropsAnUnreadyServer) {
  commtest::QuickSettings quick;
  LoopbackQuoteServer server;
  server.answerMonitor(10, 5000, true);
  commtest::RecordingHandler handler;
  orvex::testing::LogCapture log;
  ServerResult entry(commtest::serverAt(server.port(), 1));
  // The link is declared after the handler it points to, so it is destroyed first and cannot call
  // a handler that is gone.
  CDorvCommunication link(1, &handler, {entry});
  ASSERT_TRUE(handler.waitFor(commtest::Event::Connected));
  // The client can see its connection established before the server has accepted it, and sendToAll
  // would then reach nobody.
  ASSERT_TRUE(waitUntil([&] { return server.openClients() == 1; }));
  // Five answers in one write. The two with request id 0 should stay with the connection; 9, 8 and
  // 7 should be passed on.
  server.sendToAll(commtest::frame(0, 0, 21, orvex::testing::monitorBody(1, 2, true)).encode() +
                   commtest::frame(0, 0, 135, "x").encode() +
                   commtest::frame(9, 0, 21, orvex::testing::monitorBody(1, 2, true)).encode() +
                   commtest::frame(8, 0, 135, "y").encode() + commtest::frame(7, 0, 4031, "z").encode());
  ASSERT_TRUE(handler.waitFor(commtest::Event::Data, 3));
  QList<uint32_t> ids;
  for (const auto& e : handler.events())
    if (e.kind == commtest::Event::Data)
      ids.append(reinterpret_cast<const tagAnsHeader*>(e.answer.constData())->requestId);
  // The answers travel in order on one stream, so once 7 has arrived the earlier ones have been
  // handled, and the missing zeros mean they were held back rather than late.
  EXPECT_EQ(ids, (QList<uint32_t>{9, 8, 7}));
  EXPECT_TRUE(log.contains(QtWarningMsg, QString("HQHost ip=127.0.0.1,port=%1, ready=1").arg(server.port())));

  server.sendToAll(commtest::frame(0, 0, 21, orvex::testing::monitorBody(1, 2, false)).encode());
  ASSERT_TRUE(handler.waitFor(commtest::Event::Disconnected, 2));
  QStringList reasons;
  for (const auto& e : handler.events())
    if (e.kind == commtest::Event::Disconnected) reasons << e.text;
  // Just the first two reasons are compared, in order, so a later disconnection does not disturb
  // the check.
  EXPECT_EQ(reasons.mid(0, 2), (QStringList{"server is broken", "接收协议包头出错"}));
}

}  // namespace
