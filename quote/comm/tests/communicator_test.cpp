// The quote communicator against loopback quote servers: connection set-up,
// authorization, the send path and its request life, level choice, the
// heartbeat and the communication plug-in.
#include <gtest/gtest.h>

#include "quote/comm/dorv_communication.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/tests/comm_plugin_control.h"
#include "quote/comm/tests/comm_test_support.h"
#include "testing/log_capture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>
#include <QPointer>

#include <cstdlib>
#include <cstring>
#include <mutex>

using namespace Orvex;
using commtest::flushDeletes;
using commtest::plainRequest;
using commtest::serverAt;
using orvex::testing::answerTo;
using orvex::testing::LoopbackQuoteServer;
using orvex::testing::QuoteAnswerFrame;
using orvex::testing::QuoteRequestFrame;
using orvex::testing::settle;
using orvex::testing::waitUntil;

namespace {

using Clock = std::chrono::steady_clock;

// What the communicator said, recorded on whatever thread it said it.
struct Signals {
  // The lambdas have no context object, so each runs directly on the emitting thread and needs the
  // lock in add. They capture this, so the communicator must stop emitting before the recorder
  // goes away. A bool prints as 1 or 0, which gives texts such as "complete:1".
  explicit Signals(CQuoteComm& comm) {
    QObject::connect(&comm, &CQuoteComm::initializeProgress, [this](QString text, int, int) { add(progress, text); });
    QObject::connect(&comm, &CQuoteComm::authorized, [this](bool ok, QString msg) {
      add(authorizations, QString("%1:%2").arg(ok).arg(msg));
    });
    QObject::connect(&comm, &CQuoteComm::connected, [this] { add(events, "connected"); });
    QObject::connect(&comm, &CQuoteComm::disconnected, [this](QString why) { add(events, "disconnected:" + why); });
    QObject::connect(&comm, &CQuoteComm::complete, [this](bool ok) { add(events, QString("complete:%1").arg(ok)); });
    QObject::connect(&comm, &CQuoteComm::sourceTypeChanged, [this](int t) { add(events, QString("source:%1").arg(t)); });
  }
  void add(QStringList& list, const QString& text) {
    std::lock_guard<std::mutex> lock(mutex);
    list.append(text);
  }
  // Callers name a member list without the lock, which is fine because only a reference is passed;
  // the copy is made under the lock.
  QStringList get(const QStringList& list) {
    std::lock_guard<std::mutex> lock(mutex);
    return list;
  }
  bool has(const QStringList& list, const QString& text) { return get(list).contains(text); }
  void clear() {
    std::lock_guard<std::mutex> lock(mutex);
    progress.clear();
    authorizations.clear();
    events.clear();
  }

  std::mutex mutex;
  QStringList progress, authorizations, events;
};

QList<QuoteRequestFrame> seen(const LoopbackQuoteServer& server, int16_t type) {
  return commtest::requestsOf(server, type);
}

// Counts `response` of a request and keeps track of its deletion.
struct Watched {
  // The counter lives here and not in the request, so it can still be read after the request is
  // gone. It is atomic because response may be emitted on another thread.
  explicit Watched(CQuoteRequest* r) : request(r) {
    QObject::connect(r, &CQuoteRequest::response, [this] { ++responses; });
  }
  // Not a plain query: it first runs the deletions queued for the calling thread, after which the
  // QPointer is null if the request was among them. Tests therefore poll it.
  bool deleted() {
    flushDeletes();
    return request.isNull();
  }
  QPointer<CQuoteRequest> request;
  std::atomic<int> responses{0};
};

// Member order matters. The quick settings come first, so they are in force before the server and
// the communicator exist; destruction runs the other way, with the recorder going first and the
// settings restored last.
class CommunicatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.answerMonitor(10, 5000, true);
    // The market answer's content is the start-up chain's; an empty one
    // ends the request.
    server.onRequest(31, [](const QuoteRequestFrame& r) { return QList<QuoteAnswerFrame>{answerTo(r, "")}; });
  }
  // Disconnecting here stops the communicator before the recorder, whose lambdas it calls, is
  // destroyed. The flush then frees the requests whose deletion was queued on this thread.
  void TearDown() override {
    comm.Disconnect();
    flushDeletes();
  }
  // Up, with its first request (authorization or market) sent.
  virtual bool firstRequestOut() { return !seen(server, 31).isEmpty() || !seen(server, 30000).isEmpty(); }
  // IsConnected alone is too early a sign, since the link counts as up before the start-up request
  // leaves. Waiting for that request as well keeps it from arriving in the middle of a test that
  // counts requests. It is type 30000 when an id is set and type 31 otherwise.
  bool connectLevel1() {
    return comm.Connect({serverAt(server.port(), 1)}, 1) &&
           waitUntil([&] { return comm.IsConnected() && firstRequestOut(); });
  }

  commtest::QuickSettings quick;
  LoopbackQuoteServer server;
  CQuoteComm comm;
  Signals said{comm};
};

TEST_F(CommunicatorTest, ConnectNeedsAServerOfLevelOneOrTwo) {
  // Types 3 and 0 are neither level, so the list counts as having no usable server and the call
  // fails before the first progress text.
  EXPECT_FALSE(comm.Connect({serverAt(server.port(), 3), serverAt(server.port(), 0)}, 1));
  // Longer than the 100 ms noServerPause, so a cycle started by mistake would have time to show up
  // at the server.
  settle(150);
  EXPECT_TRUE(server.requests().isEmpty());
  EXPECT_FALSE(comm.IsConnected());
  EXPECT_EQ(comm.connectedLevels(), 0);
  EXPECT_TRUE(said.get(said.progress).isEmpty());
}

TEST_F(CommunicatorTest, AuthorizesWithTheDigestOfTheIdAndAsksForTheMarket) {
  quick.config().setCampaignId("camp7");
  server.answerAuthorize("1", "welcome");
  orvex::testing::LogCapture log;
  EXPECT_TRUE(comm.SetAuthorize("test"));  // not connected: only kept
  ASSERT_TRUE(connectLevel1());
  ASSERT_TRUE(waitUntil([&] { return !said.get(said.authorizations).isEmpty() && !seen(server, 31).isEmpty(); }));

  // The first two texts belong to the link, the next three to the authorization and the last to
  // the market request, which goes out only after the authorization succeeded. The server's
  // "welcome" is not among them; it travels with the authorized signal.
  EXPECT_EQ(said.get(said.progress),
            (QStringList{"正在连接行情服务器", "连接行情服务器成功", "发送认证请求...", "认证请求返回...",
                         "认证成功...", "正在请求市场数据"}));
  EXPECT_EQ(said.get(said.authorizations), QStringList{"1:welcome"});
  EXPECT_EQ(said.get(said.events), QStringList{"connected"});

  const auto logins = seen(server, 30000);
  ASSERT_EQ(logins.size(), 1);
  // The payload is a 4-byte length followed by the JSON text, and the length does not count its
  // own 4 bytes.
  uint32_t length;
  std::memcpy(&length, logins[0].payload.constData(), 4);
  ASSERT_EQ(int(length), logins[0].payload.size() - 4);
  const QJsonObject json = QJsonDocument::fromJson(logins[0].payload.mid(4)).object();
  const QByteArray md5 = commtest::md5sumOf("test");
  EXPECT_EQ(md5, "098f6bcd4621d373cade4e832627b4f6");
  EXPECT_EQ(json.value("pwd").toString().toLatin1(), md5);
  EXPECT_EQ(json.value("cpu").toString(), QString(16, '0'));
  EXPECT_EQ(json.value("id").toString(), "test");
  EXPECT_EQ(json.value("__system_cmd__").toString(), "auth");
  EXPECT_EQ(json.value("cmd").toString(), "login");
  // The default of -1 comes back for a missing key or a value that is not a number, so neither can
  // pass as the expected 1.
  EXPECT_EQ(json.value("encodetype").toInt(-1), 1);
  EXPECT_TRUE(json.value("encodetype").isDouble());
  EXPECT_EQ(json.value("campainid").toString(), "camp7");
  // With "x" as the default, a missing key fails the check while a present but empty string
  // passes.
  EXPECT_EQ(json.value("diskid").toString("x"), "");
  EXPECT_EQ(json.value("otherinfo").toString("x"), "");
  EXPECT_TRUE(json.value("mac").isString());
  // The ten keys are those checked above, so an added field has to be added here as well.
  EXPECT_EQ(json.size(), 10);

  const auto markets = seen(server, 31);
  ASSERT_EQ(markets.size(), 1);
  EXPECT_EQ(markets[0].payload, QByteArray("\xff\xff\x01", 3));
  // The capture was opened before SetAuthorize, so it covers the whole login. The pwd value must
  // not be written to the log at any point of it.
  EXPECT_FALSE(log.contains(QString::fromLatin1(md5)));

  // A refresh still running sends nothing more.
  EXPECT_FALSE(comm.UpdateMarket());
  settle(50);
  EXPECT_EQ(seen(server, 31).size(), 1);
}

// No SetAuthorize call is made, so the id is still empty and type 31 is the first request the
// server sees. The progress list accordingly lacks the three authorization texts.
TEST_F(CommunicatorTest, AnEmptyIdStartsTheMarketRefreshWithoutAuthorization) {
  ASSERT_TRUE(connectLevel1());
  EXPECT_TRUE(seen(server, 30000).isEmpty());
  EXPECT_EQ(said.get(said.progress),
            (QStringList{"正在连接行情服务器", "连接行情服务器成功", "正在请求市场数据"}));
}

// Only the JSON string "1" grants access in these tests; "0", a number and a word all refuse. On
// refusal the server's msg is used twice, as a progress text and behind "0:" in the authorized
// signal.
TEST_F(CommunicatorTest, RefusedAuthorizationsDisconnect) {
  struct Case {
    QByteArray json, progress, authorized;
  } cases[] = {
      {R"({"result":"0","msg":"bad id"})", "bad id", "0:bad id"},
      {R"({"result":1,"msg":"number"})", "number", "0:number"},  // a JSON number counts as 0
      {R"({"result":"yes","msg":"word"})", "word", "0:word"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json.constData());
    // The answer is captured by copy because the server outlives this function's locals.
    server.onRequest(30000, [json = c.json](const QuoteRequestFrame& r) {
      return QList<QuoteAnswerFrame>{answerTo(r, orvex::testing::authorizeBody(json))};
    });
    comm.Disconnect();  // a connected communicator would authorize at once
    comm.SetAuthorize("someone");
    // Cleared after the disconnect, so that the wait below cannot be met by the signals of the
    // previous pass.
    said.clear();
    ASSERT_TRUE(comm.Connect({serverAt(server.port(), 1)}, 1));
    ASSERT_TRUE(waitUntil([&] { return !said.get(said.authorizations).isEmpty(); }));
    EXPECT_EQ(said.get(said.authorizations), QStringList{QString::fromUtf8(c.authorized)});
    EXPECT_TRUE(said.has(said.progress, QString::fromUtf8(c.progress)));
    // Checked without a wait: the link has to be down already when authorized is emitted.
    EXPECT_FALSE(comm.IsConnected());
    EXPECT_EQ(comm.connectedLevels(), 0);
  }
}

TEST_F(CommunicatorTest, AnswersThatCannotBeJudgedLeaveTheLinkUp) {
  // Neither body is a clean refusal, so the link stays. The first is valid JSON but an array, not
  // an object, and no authorized signal follows. In the second the length bytes read as 65535 on a
  // little-endian machine, far more than the body holds; the text that is there gets parsed and
  // its result of "1" accepted.
  struct Case {
    int32_t type;
    QByteArray body;
    QString progress;
  } cases[] = {
      // (An answer of another type never reaches the authorization: the
      // dispatch lets an answer complete only a request of its own type.)
      {30000, orvex::testing::authorizeBody("[1]"), "认证应答包json解析失败..."},
      {30000, QByteArray("\xff\xff\x00\x00", 4) + R"({"result":"1"})", "认证成功..."},  // a length past the body is cut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress.toStdString());
    server.onRequest(30000, [c](const QuoteRequestFrame& r) {
      QuoteAnswerFrame a = answerTo(r, c.body);
      a.type = c.type;
      return QList<QuoteAnswerFrame>{a};
    });
    comm.Disconnect();  // a connected communicator would authorize at once
    comm.SetAuthorize("someone");
    said.clear();
    ASSERT_TRUE(comm.Connect({serverAt(server.port(), 1)}, 1));
    ASSERT_TRUE(waitUntil([&] { return said.has(said.progress, "认证请求返回..."); }));
    // The verdict is told after the text waited for above, so it gets a moment to arrive.
    settle(30);
    EXPECT_TRUE(said.has(said.progress, c.progress)) << said.get(said.progress).join("|").toStdString();
    EXPECT_TRUE(comm.IsConnected());
  }
  // The recorder is emptied in each pass, so this is what the second case left. Nothing follows
  // the colon because its JSON has no msg.
  EXPECT_EQ(said.get(said.authorizations), QStringList{"1:"});  // only the cut length was judged
}

TEST_F(CommunicatorTest, SetAuthorizeWhileConnectedSendsAtOnce) {
  ASSERT_TRUE(connectLevel1());
  // The answer must be installed first, because SetAuthorize sends at once on a link that is up.
  server.answerAuthorize("1", "again");
  EXPECT_TRUE(comm.SetAuthorize("other"));
  ASSERT_TRUE(waitUntil([&] { return seen(server, 30000).size() == 1; }));
  ASSERT_TRUE(waitUntil([&] { return said.has(said.authorizations, "1:again"); }));
}

TEST_F(CommunicatorTest, ARequestQueuedBeforeTheLinkGoesOutRightAfterIt) {
  // The signal may come on another thread, so the time is kept as a raw tick count in an atomic,
  // with 0 meaning not yet connected.
  std::atomic<long long> upAt{0};
  QObject::connect(&comm, &CQuoteComm::connected,
                   [&] { upAt = Clock::now().time_since_epoch().count(); });
  Watched early(plainRequest(0, 4031));
  ASSERT_TRUE(comm.SendRequest(early.request));
  ASSERT_TRUE(comm.Connect({serverAt(server.port(), 1)}, 1));
  // The request may reach the server before the thread that sent it has
  // announced the link: only the distance between the two counts.
  ASSERT_TRUE(waitUntil([&] { return upAt != 0 && !seen(server, 4031).isEmpty(); }));
  const auto arrived = seen(server, 4031)[0].arrived.time_since_epoch();
  // Both times come from the same steady clock, so they can be subtracted. The result may be
  // negative when the request arrives before the signal is told, hence the absolute value below.
  // The limit of 50 ms equals the noSocketPause that the quick settings give.
  const auto lag = std::chrono::duration_cast<std::chrono::milliseconds>(arrived - Clock::duration(upAt.load()));
  EXPECT_LT(std::abs(lag.count()), 50);
}

TEST_F(CommunicatorTest, AnswersInAnyOrderEndTheRequestWithOneResponse) {
  server.onRequest(1728, [](const QuoteRequestFrame& r) {
    QList<QuoteAnswerFrame> out;
    // Nothing is answered until the last part has arrived; then the three answers go out as 2, 0,
    // 1. Each body ends with its own part number, which shows where the answer was filed.
    if (r.subIndex == 2)
      for (quint32 i : {2u, 0u, 1u})
        out.append(commtest::frame(r.requestId, i, 1728, QByteArray(2, '\0') + QByteArray::number(i)));  // no quotes
    return out;
  });
  ASSERT_TRUE(connectLevel1());
  std::vector<tagCode> codes(450);
  for (size_t i = 0; i < codes.size(); ++i) {
    codes[i].setcode = 1;
    std::snprintf(codes[i].code, sizeof codes[i].code, "%06zu", 600000 + i);
  }
  CQuoteRequest* request = comm.GetMultiQuote(short(codes.size()), codes.data());
  ASSERT_NE(request, nullptr);
  Watched w(request);
  QList<QByteArray> bodies;
  // With comm as the context object the lambda runs on comm's thread, which is the test's, so
  // bodies needs no lock. The answers are copied here because the request is deleted soon after
  // its response.
  QObject::connect(request, &CQuoteRequest::response, &comm, [&] {
    CQuoteRequest* r = w.request;
    for (int i = 0; i < r->requestCount(); ++i)
      bodies.append(QByteArray(r->answer(i) + kAnswerHeaderSize, r->answerSize(i) - kAnswerHeaderSize));
  });
  ASSERT_TRUE(comm.SendRequest(request));
  ASSERT_TRUE(waitUntil([&] { return bodies.size() == 3; }));
  const QByteArray none(2, '\0');
  // Filed by part index and not by arrival: the order sent was 2, 0, 1.
  EXPECT_EQ(bodies, (QList<QByteArray>{none + "0", none + "1", none + "2"}));
  EXPECT_EQ(w.responses, 1);
  ASSERT_TRUE(waitUntil([&] { return w.deleted(); }));
  EXPECT_EQ(comm.pendingCount(), 0);
  const auto parts = seen(server, 1728);
  ASSERT_EQ(parts.size(), 3);
  // The sizes fit parts of 200, 200 and 50 codes at 33 bytes each plus 4 bytes: 200 * 33 + 4 =
  // 6604 and 50 * 33 + 4 = 1654.
  EXPECT_EQ(parts[0].raw.size() - kRequestHeaderSize, 6604);
  EXPECT_EQ(parts[1].raw.size() - kRequestHeaderSize, 6604);
  EXPECT_EQ(parts[2].raw.size() - kRequestHeaderSize, 1654);
}

// An empty body still counts as an answer and completes the request. Its result has the same shape
// as that of a time-out, a header with nothing behind it, so a receiver cannot tell the two apart
// by size.
TEST_F(CommunicatorTest, EmptyAnswersEndTheRequestWithAHeaderAlone) {
  server.onRequest(4031, [](const QuoteRequestFrame& r) { return QList<QuoteAnswerFrame>{answerTo(r, "")}; });
  ASSERT_TRUE(connectLevel1());
  Watched w(plainRequest(0, 4031));
  ASSERT_TRUE(comm.SendRequest(w.request));
  ASSERT_TRUE(waitUntil([&] { return w.responses == 1; }));
  EXPECT_EQ(w.request->answerSize(0), kAnswerHeaderSize);
  ASSERT_TRUE(waitUntil([&] { return w.deleted(); }));
}

TEST_F(CommunicatorTest, UnansweredRequestsTimeOutWithAnEmptyAnswer) {
  // Set before the request is sent; the quick settings' destructor puts the old value back.
  commSettings().requestTimeout = std::chrono::milliseconds(200);
  ASSERT_TRUE(connectLevel1());
  Watched w(plainRequest(0, 4031));
  QByteArray header;
  QObject::connect(w.request, &CQuoteRequest::response, &comm, [&] {
    CQuoteRequest* r = w.request;
    header = QByteArray(r->answer(0), r->answerSize(0));
  });
  // Taken before SendRequest, so the lower bound of 200 ms holds wherever between this line and
  // the actual send the time-out starts to run.
  const auto sent = Clock::now();
  ASSERT_TRUE(comm.SendRequest(w.request));
  ASSERT_TRUE(waitUntil([&] { return !header.isEmpty(); }));
  EXPECT_GE(Clock::now() - sent, std::chrono::milliseconds(200));
  ASSERT_EQ(header.size(), kAnswerHeaderSize);
  tagAnsHeader h;
  std::memcpy(&h, header.constData(), sizeof h);
  // The unary plus turns the header field into a plain value, so the macro does not bind a
  // reference to the member itself.
  EXPECT_EQ(+h.type, 4031);
  EXPECT_EQ(+h.rawLength, 0u);
  EXPECT_EQ(comm.pendingCount(), 0);
  // The id is read back from what the server received, because the late answer below must carry it
  // after the request has gone.
  const uint32_t id = seen(server, 4031)[0].requestId;
  ASSERT_TRUE(waitUntil([&] { return w.deleted(); }));
  // A late answer finds nothing to answer.
  server.sendToAll(commtest::frame(id, 0, 4031, "late").encode());
  settle(50);
  EXPECT_EQ(w.responses, 1);
}

TEST_F(CommunicatorTest, SendRequestRefusesNullAndRequestsWithoutParts) {
  EXPECT_FALSE(comm.SendRequest(nullptr));
  // Refusal leaves ownership with the caller. This object is on the stack and the ones below are
  // held by unique_ptr, so a SendRequest that deleted what it refuses would free them twice.
  CQuoteRequest bare(0);
  EXPECT_FALSE(comm.SendRequest(&bare));
  ASSERT_TRUE(connectLevel1());
  tagCode code{1, "600000"};
  // A count of zero or less gives a request without parts, not a null pointer, so the caller still
  // has an object to free.
  std::unique_ptr<CQuoteRequest> none(comm.GetMultiQuote(0, &code));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->requestCount(), 0);
  EXPECT_FALSE(comm.SendRequest(none.get()));
  std::unique_ptr<CQuoteRequest> negative(comm.GetMultiQuote(-5, &code));
  EXPECT_EQ(negative->requestCount(), 0);
}

// A true result from SendRequest means only that the request was queued. Here it is then deleted
// without a response, so code that waits for response alone would never hear of it.
TEST_F(CommunicatorTest, ARequestNoConnectionCanTakeIsFreedWithoutResponse) {
  ASSERT_TRUE(connectLevel1());
  Watched w(comm.GetMMPTick(tagCode{1, "600000"}, 10.5));
  ASSERT_TRUE(comm.SendRequest(w.request));
  ASSERT_TRUE(waitUntil([&] { return w.deleted(); }));
  EXPECT_EQ(w.responses, 0);
  EXPECT_TRUE(seen(server, 1731).isEmpty());
  // The send thread forgets the request after its deletion was queued.
  EXPECT_TRUE(waitUntil([&] { return comm.pendingCount() == 0; })) << comm.pendingCount();
}

TEST_F(CommunicatorTest, DisconnectEndsQueuedAndPendingRequests) {
  LoopbackQuoteServer unready;
  // A server that answers every probe as not ready keeps the communicator from linking, so the
  // request below stays in the queue. Its second probe shows that a further cycle has passed.
  unready.answerMonitor(0, 5000, false);
  ASSERT_TRUE(comm.Connect({serverAt(unready.port(), 1)}, 1));
  Watched queued(plainRequest(0, 4031));
  ASSERT_TRUE(comm.SendRequest(queued.request));
  ASSERT_TRUE(waitUntil([&] { return unready.requests().size() >= 2; }));  // a few cycles, no link
  EXPECT_TRUE(comm.Disconnect());
  // Asked once and without polling: the deletion has to be queued by the time Disconnect returns.
  EXPECT_TRUE(queued.deleted());

  ASSERT_TRUE(connectLevel1());
  // The server has no answer for type 4032, so this one is sent and then stays pending, unlike the
  // first, which never left the queue.
  Watched pending(plainRequest(0, 4032));
  ASSERT_TRUE(comm.SendRequest(pending.request));
  ASSERT_TRUE(waitUntil([&] { return comm.pendingCount() == 1 && !seen(server, 4032).isEmpty(); }));
  // Connecting again stops the running communication first.
  ASSERT_TRUE(comm.Connect({serverAt(server.port(), 1)}, 1));
  EXPECT_TRUE(pending.deleted());
  EXPECT_EQ(comm.pendingCount(), 0);
  EXPECT_TRUE(comm.Disconnect());
  // A second call finds nothing running and still succeeds.
  EXPECT_TRUE(comm.Disconnect());
  EXPECT_EQ(queued.responses + pending.responses, 0);
}

TEST_F(CommunicatorTest, LevelZeroFollowsLevelTwoUntilItDegenerates) {
  LoopbackQuoteServer deep;
  // This server gets no answer for type 31, so the market request sent to it stays pending. The
  // count of 2 further down relies on that.
  deep.answerMonitor(10, 5000, true);
  ASSERT_TRUE(comm.Connect({serverAt(server.port(), 1), serverAt(deep.port(), 2)}, 2));
  // Levels 1 and 2 together give 3.
  ASSERT_TRUE(waitUntil([&] { return comm.connectedLevels() == 3; }));
  // The level is counted before the source change is told.
  EXPECT_TRUE(waitUntil([&] { return said.has(said.events, "source:2"); }));

  // Probes are type 21 as well but carry request id 0, so a non-zero id marks a heartbeat.
  auto heartbeats = [&] {
    int n = 0;
    for (const QuoteRequestFrame& r : seen(server, 21)) n += r.requestId != 0;
    return n;
  };
  // The link counts as up before its start-up sends the market request.
  ASSERT_TRUE(waitUntil([&] { return seen(deep, 31).size() == 1; }));
  ASSERT_TRUE(comm.SendRequest(plainRequest(0, 4031)));
  ASSERT_TRUE(waitUntil([&] { return seen(deep, 4031).size() == 1; }));
  const int unanswered = comm.pendingCount();  // the market request and the 4031
  // With level 2 serving level 0, the level 1 link would otherwise see no traffic from these
  // requests, and the heartbeat goes to it.
  EXPECT_TRUE(comm.HeartBeat());  // level 2 serves: a level-1 heartbeat
  ASSERT_TRUE(waitUntil([&] { return heartbeats() == 1; }));
  // The monitor answer ends the heartbeat's request.
  EXPECT_TRUE(waitUntil([&] { return comm.pendingCount() == unanswered; }));
  EXPECT_EQ(unanswered, 2);
  for (const QuoteRequestFrame& r : seen(server, 21))
    if (r.requestId) {
      // The heartbeat has the same 31 bytes as a probe.
      EXPECT_EQ(r.raw.size(), 31);
    }

  // Not ready first, dropped second: the other way round the link could find the server ready and
  // come back before it degenerates.
  deep.answerMonitor(10, 5000, false);
  ASSERT_TRUE(commtest::dropAccepted(deep));
  ASSERT_TRUE(waitUntil([&] { return said.has(said.events, "source:1"); }));
  // Level 0 now resolves to the very connection that serves level 1.
  EXPECT_EQ(comm.GetDefaultCommunication(0), comm.GetDefaultCommunication(1));
  ASSERT_TRUE(comm.SendRequest(plainRequest(0, 4032)));
  ASSERT_TRUE(waitUntil([&] { return seen(server, 4032).size() == 1; }));
  EXPECT_TRUE(seen(deep, 4032).isEmpty());
  EXPECT_TRUE(comm.HeartBeat());  // level 1 serves: nothing to send
  settle(50);
  EXPECT_EQ(heartbeats(), 1);
}

TEST_F(CommunicatorTest, OnlyLevelTwoServersAtLevelOneConnectNowhere) {
  // The call succeeds because the list does hold a server of level 1 or 2. Level 1 was asked for,
  // though, so the level 2 entry is not used and no connection is made.
  EXPECT_TRUE(comm.Connect({serverAt(server.port(), 2)}, 1));
  // Three times the 100 ms noServerPause, enough for repeated probes to show.
  settle(300);
  EXPECT_TRUE(server.requests().isEmpty());
  EXPECT_FALSE(comm.IsConnected());
  EXPECT_EQ(comm.GetDefaultCommunication(2), nullptr);
}

TEST_F(CommunicatorTest, ConnectionInfoAndTheEndOfStartUp) {
  EXPECT_TRUE(comm.GetConnectionInfo().address.isEmpty());
  EXPECT_EQ(comm.GetConnectionInfo().port, 0);
  ASSERT_TRUE(connectLevel1());
  EXPECT_EQ(comm.GetConnectionInfo().port, server.port());

  struct Context : ICommContext {
    void InitializeCalcInterface() override { ++calls; }
    int calls = 0;
  } context;
  comm.setContext(&context);
  // Called directly, since the empty market answer set in SetUp has ended the start-up chain
  // early. The effects are checked without a wait, so they have to be complete when it returns.
  comm.NormalEnd();
  EXPECT_EQ(context.calls, 1);
  EXPECT_EQ(quick.config().loadQuoteConfigCalls(), 1);
  EXPECT_TRUE(comm.IsInitialized());
  EXPECT_TRUE(said.has(said.progress, "正在初始化公式引擎"));
  EXPECT_TRUE(said.has(said.events, "complete:1"));
  EXPECT_TRUE(comm.UpdateMarket());  // the refresh may run again
  // The context is a local of this test and would be gone before TearDown disconnects, so the
  // communicator must let go of it here.
  comm.setContext(nullptr);

  // Without automatic switching a loss ends the start-up state.
  quick.config().setAutoSwitchServer(false);
  ASSERT_TRUE(commtest::dropAccepted(server));
  ASSERT_TRUE(waitUntil([&] { return said.has(said.events, "complete:0"); }));
  EXPECT_TRUE(said.has(said.events, "disconnected:接收协议包头出错"));
  EXPECT_FALSE(comm.IsInitialized());
}

TEST_F(CommunicatorTest, DisconnectingReportsNoLossOfItsOwn) {
  // With switching off, a loss is reported as "disconnected:" and "complete:0". That makes this
  // the setting in which a loss wrongly reported by Disconnect would show.
  quick.config().setAutoSwitchServer(false);
  ASSERT_TRUE(connectLevel1());
  said.clear();
  EXPECT_TRUE(comm.Disconnect());
  settle(100);
  EXPECT_TRUE(said.get(said.events).isEmpty()) << said.get(said.events).join('|').toStdString();
  EXPECT_TRUE(said.get(said.progress).isEmpty()) << said.get(said.progress).join('|').toStdString();
  EXPECT_EQ(comm.connectedLevels(), 0);
}

// The test plug-in, loaded by the file name the configuration gives.
class PluginTest : public CommunicatorTest {
 protected:
  void SetUp() override {
    CommunicatorTest::SetUp();
    oldAppDir_ = qgetenv("ORVEX_APPDIR");
    // Both the folder and the file name must be in place before a test connects, because the
    // plug-in is loaded then.
    qputenv("ORVEX_APPDIR", COMM_PLUGIN_DIR);
    library_.setFileName(QString(COMM_PLUGIN_DIR) + "/" + kName);
    // The library is loaded here and again by the communicator. Loading the same file twice in one
    // process yields one image, so the control block reached here is the one the communicator's
    // plug-in writes to.
    ASSERT_TRUE(library_.load()) << library_.errorString().toStdString();
    control = reinterpret_cast<CommPluginControlFunc>(library_.resolve("TestCommPluginControl"))();
    // The block belongs to the library and can outlive a test, so counts and refusals left by the
    // previous one are wiped.
    control->reset();
    quick.config().setCommunicationDllName(kName);
  }
  // The plug-in is offered each request first, and what it takes does not reach the server, so the
  // base check alone could wait in vain.
  bool firstRequestOut() override {
    std::lock_guard<std::mutex> lock(control->mutex);
    return !control->taken.empty() || CommunicatorTest::firstRequestOut();
  }
  void TearDown() override {
    // The base goes first, so the communicator has stopped before the plug-in folder setting is
    // changed back.
    CommunicatorTest::TearDown();
    qputenv("ORVEX_APPDIR", oldAppDir_);
  }
  static constexpr const char* kName = "libtest_comm_plugin.so";
  CommPluginControl* control = nullptr;

 private:
  QByteArray oldAppDir_;
  QLibrary library_;
};

TEST_F(PluginTest, ARefusedPartSendsTheWholeRequestThroughTheBuiltInLink) {
  ASSERT_TRUE(connectLevel1());
  EXPECT_EQ(control->created, 1);
  EXPECT_EQ(control->createdLevel, 1);
  // The cast matters: the handler base may lie at another address inside the communicator than the
  // object itself.
  EXPECT_EQ(control->handler.load(), static_cast<IProtocolHandler*>(&comm));
  // Refusing the middle of three parts shows two things: part 2 is still offered to the plug-in
  // afterwards, and the built-in link then sends all three parts, including 0 and 2 which the
  // plug-in had already taken.
  control->refuseIndex = 1;
  std::vector<tagCode> codes(450, tagCode{1, "600000"});
  ASSERT_TRUE(comm.SendRequest(comm.GetMultiQuote(short(codes.size()), codes.data())));
  ASSERT_TRUE(waitUntil([&] { return seen(server, 1728).size() == 3; }));
  std::lock_guard<std::mutex> lock(control->mutex);
  ASSERT_EQ(control->taken.size(), 3u);  // 31, then parts 0 and 2 of the quotes
  EXPECT_EQ(+control->taken[1].subIndex, 0u);
  EXPECT_EQ(+control->taken[2].subIndex, 2u);
  ASSERT_EQ(control->refused.size(), 1u);
  EXPECT_EQ(+control->refused[0].subIndex, 1u);
}

TEST_F(PluginTest, WhatThePlugInTakesItAnswers) {
  ASSERT_TRUE(connectLevel1());
  Watched w(plainRequest(0, 4031));
  ASSERT_TRUE(comm.SendRequest(w.request));
  ASSERT_TRUE(waitUntil([&] {
    std::lock_guard<std::mutex> lock(control->mutex);
    // The start-up market request is the first one taken, so the 4031 is entry 1.
    return control->taken.size() == 2;
  }));
  uint32_t id;
  {
    std::lock_guard<std::mutex> lock(control->mutex);
    // The id is copied out so that the lock is no longer held during handleData.
    id = control->taken[1].requestId;
  }
  const QByteArray answer = commtest::frame(id, 0, 4031, "from plug-in").encode();
  // Plays the plug-in's part by handing the answer to the handler it was given. The frame's buffer
  // must stay alive until the call returns.
  control->handler.load()->handleData(control->connection, reinterpret_cast<const tagAnsHeader*>(answer.constData()));
  ASSERT_TRUE(waitUntil([&] { return w.responses == 1; }));
  EXPECT_TRUE(seen(server, 4031).isEmpty());
  EXPECT_TRUE(w.deleted());

  comm.Disconnect();
  // The connection the plug-in created is released before Disconnect returns.
  EXPECT_EQ(control->destroyed, 1);
}

TEST_F(PluginTest, PushSubscriptionsGoToThePlugInWhenItTakesThem) {
  ASSERT_TRUE(connectLevel1());
  ASSERT_TRUE(waitUntil([&] { return comm.GetDefaultCommunication(0) != nullptr; }));
  const long long key = GetNKey(1, "600000");
  control->acceptPush = true;
  QObject view;
  EXPECT_TRUE(comm.PushSubscribe(&view, key));
  // The second key is one the view no longer holds: nothing more is asked.
  EXPECT_TRUE(comm.PushUnSubscribe(&view, QVector<long long>{key, key}));
  // One call for the subscription and one for the removal; the repeated key adds none.
  EXPECT_EQ(control->pushCalls, 2);
  settle(100);
  EXPECT_TRUE(seen(server, 134).isEmpty());
  EXPECT_TRUE(seen(server, 135).isEmpty());

  // Refused: the built-in default connection takes it and queues its TCP
  // subscription (which the plug-in, first on the send path, carries).
  control->acceptPush = false;
  EXPECT_TRUE(comm.PushSubscribe(&view, key));
  EXPECT_EQ(control->pushCalls, 3);
  auto subscriptions = [&] {
    std::lock_guard<std::mutex> lock(control->mutex);
    int n = 0;
    // The recorded headers do not hold the request type, which is in the payload, so subscriptions
    // are recognised by their payload length of 12.
    for (const tagReqHeader& h : control->taken) n += h.payloadLength == 12;
    return n;
  };
  EXPECT_TRUE(waitUntil([&] { return subscriptions() + seen(server, 134).size() >= 1; }));
  auto comm1 = dynamic_cast<CDorvCommunication*>(comm.GetDefaultCommunication(1).get());
  ASSERT_NE(comm1, nullptr);
  // Just the one key: the earlier subscription was taken by the plug-in and never reached this
  // connection.
  EXPECT_EQ(comm1->subscribedKeys(), QVector<long long>{key});
}

TEST_F(PluginTest, OnlyAPlainFileNameOfThePlugInFolderLoads) {
  // Any name with a directory part is refused, even one that would lead back to an existing file,
  // and so is the bare "..".
  for (const char* name : {"../comm_plugins/libtest_comm_plugin.so", "/tmp/libtest_comm_plugin.so",
                           "sub/libtest_comm_plugin.so", ".."}) {
    SCOPED_TRACE(name);
    orvex::testing::LogCapture log;
    quick.config().setCommunicationDllName(name);
    // A refused plug-in does not prevent the connection; the built-in link serves alone.
    ASSERT_TRUE(connectLevel1());
    EXPECT_EQ(control->created, 0);
    EXPECT_EQ(comm.GetCurrentCommunication(), nullptr);
    EXPECT_TRUE(log.contains(QtWarningMsg, "communication plug-in refused"));
    comm.Disconnect();
  }
  orvex::testing::LogCapture log;
  // A plain name passes the check and fails only when loading, which is why another log text is
  // expected.
  quick.config().setCommunicationDllName("libmissing_plugin.so");
  ASSERT_TRUE(connectLevel1());
  EXPECT_TRUE(log.contains("load libmissing_plugin.so fail:"));
  EXPECT_EQ(comm.GetCurrentCommunication(), nullptr);
}

}  // namespace
