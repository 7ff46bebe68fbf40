// The trader's request road against the loopback gateway: ids and filing,
// no ready link, answers, time-outs on an injected clock, the shut-down
// answers, the log copy, the answer callback on raw bytes, restarts and the
// configuration.
#include "trade/session/rts_trader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QEventLoop>

#include <atomic>
#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "common/dialogs/wr_config_file.h"
#include "testing/credit_functions.h"
#include "testing/iconv_reference.h"
#include "testing/log_capture.h"
#include "testing/wait.h"
#include "trade/module/trade_mng.h"
#include "trade/module/trade_settings.h"
#include "trade/session/log_copy.h"
#include "trade/session/rts_request.h"
#include "trade/session/rts_response.h"
#include "trade/session/tests/trader_fixture.h"
#include "trade/session/timer_worker.h"
#include "trade/session/trader_cache.h"

namespace {

using orvex::testing::GatewayServer;
using orvex::testing::LogCapture;
using orvex::testing::settle;
using orvex::testing::waitUntil;
using tradertest::TraderFixture;

// The injected clock counts in nanoseconds, so 10 * kSecond is the ten-second limit the time-out
// tests work around.
constexpr int64_t kSecond = 1000000000;

// Answers seen by a receiver on the test's thread, in arrival order.
struct Seen {
  // Guards both vectors. count() takes it too and it is not recursive, so a test that holds the
  // lock must read the vectors directly and not call count().
  std::mutex mutex;
  std::vector<std::pair<uint64_t, std::string>> answers;  // syn, message
  // Runs parallel to answers: the same index in both belongs to the same response.
  std::vector<int> codes;
  size_t count() {
    std::lock_guard<std::mutex> lock(mutex);
    return answers.size();
  }
};

// The tests share one way to build a request, gateways that fail in different ways, and a clock
// they move by hand. Knobs and clock have to be set before the trader starts.
class Dispatch : public TraderFixture {
 protected:
  // A positions query on DIVEZ whose answers `seen` collects on this thread.
  CRtsRequest* query(Seen& seen, const char* funcid = "410503") {
    auto* request = static_cast<CRtsRequest*>(trader()->PrepareRequest("", funcid));
    request->setProperty("RTS_TYPE", QStringLiteral("DIVEZ"));
    // With context as the receiver, an answer emitted on another thread is queued to the test's
    // thread and arrives while that thread handles events. The lambda copies what it needs from
    // the response, and it holds seen by reference, so seen must outlive the answers.
    QObject::connect(request, &QelmTrade::IRequest::OnResponse, &context,
                     [&seen](const QelmTrade::IResponse* rsp) {
                       std::lock_guard<std::mutex> lock(seen.mutex);
                       seen.answers.emplace_back(rsp->syn(), rsp->errmsg());
                       seen.codes.push_back(rsp->errorcode());
                     });
    return request;
  }
  // A gateway that records requests and never answers them.
  void startUnanswering() {
    GatewayServer::Knobs drop;
    drop.drop = true;
    startTrader(drop);
  }
  // A gateway that never completes a link.
  void startWithoutLinks() {
    GatewayServer::Knobs silent;
    silent.silent = true;
    startTrader(silent);
  }
  // Time stands at 0 until a test writes to now. The short pass interval lets a time-out show
  // within milliseconds of real time once the clock has moved.
  void useClock() {
    zocomm::tradeSettings().clock = [this] { return now.load(); };
    zocomm::tradeSettings().timeoutPassMs = 5;
  }
  QObject context;
  // Atomic because the trader's time-out thread reads it through the clock while the test's thread
  // sets it.
  std::atomic<int64_t> now{0};
};

// Every function the credit pages send, refused by the gateway with an
// error answer: each answer reaches its own request at once (the
// session's clock stands still, so no time-out could end it) with the
// gateway's code and words; a request the gateway serves is answered as
// ever after them.
TEST_F(Dispatch, AnErrorAnswerEndsItsRequestAtOnceWithTheGatewaysText) {
  const auto& funcids = orvex::testing::kCreditPageFuncids;
  useClock();
  GatewayServer::Knobs refuse;
  for (const char* funcid : funcids) refuse.funcRefusedCodes[funcid] = {""};
  startTrader(refuse);
  Seen seen;
  std::map<uint64_t, std::string> sent;
  for (const char* funcid : funcids) {
    const int id = trader()->RequestAsyn(query(seen, funcid));
    ASSERT_GT(id, 0) << funcid;
    // Remembers which function went out under which id, so that an answer can be traced back to
    // its request by its syn alone.
    sent[static_cast<uint64_t>(id)] = funcid;
  }
  const size_t n = orvex::testing::kCreditPageFuncidCount;
  ASSERT_TRUE(waitUntil([&] { return seen.count() == n; })) << seen.count() << " of " << n << " answered";
  std::lock_guard<std::mutex> lock(seen.mutex);
  // Rebuilt from the answers and compared with sent at the end. There are exactly n answers, each
  // under a known id, so one id answered twice would leave another out and the maps would differ.
  std::map<uint64_t, std::string> answered;
  for (size_t i = 0; i < n; ++i) {
    const auto found = sent.find(seen.answers[i].first);
    ASSERT_NE(found, sent.end()) << "an answer for no request: " << seen.answers[i].first;
    answered[found->first] = found->second;
    EXPECT_EQ(seen.codes[i], -150) << found->second;
    EXPECT_EQ(seen.answers[i].second, "[-150]证券不允许办理该业务") << found->second;
  }
  EXPECT_EQ(answered, sent) << "each request its own answer";
  EXPECT_EQ(trader()->sentCount(), 0u);
}

TEST_F(Dispatch, AServedRequestAfterARefusalIsAnsweredAsEver) {
  useClock();
  GatewayServer::Knobs refuse;
  refuse.funcRefusedCodes["410503"] = {""};
  startTrader(refuse);
  Seen seen;
  ASSERT_GT(trader()->RequestAsyn(query(seen)), 0);
  ASSERT_GT(trader()->RequestAsyn(query(seen, "410510")), 0);
  ASSERT_TRUE(waitUntil([&] { return seen.count() == 2; }));
  std::lock_guard<std::mutex> lock(seen.mutex);
  std::vector<int> codes = seen.codes;
  // The two answers may arrive in either order, so the codes are sorted before they are compared:
  // -150 comes before 0.
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<int>{-150, 0}));
}

TEST_F(Dispatch, GivenIdsAreKeptAndMissingOnesTakenAsHeaderParameters) {
  startUnanswering();
  Seen seen;
  CRtsRequest* given = query(seen);
  // The third argument makes this a header parameter. An id that is already a number is used as it
  // stands, both as the return value and as the key the request is filed under.
  given->SetParam("synid", "42", true);
  EXPECT_EQ(trader()->RequestAsyn(given), 42);
  EXPECT_EQ(trader()->GetRequest(42), given);
  EXPECT_STREQ(given->GetStringParam("synid", ""), "42");

  CRtsRequest* bare = query(seen);
  const int id = trader()->RequestAsyn(bare);
  ASSERT_GT(id, 0);
  // The id the trader chose is written back into the request as a header parameter, so it can be
  // read there but does not show in the body text.
  EXPECT_EQ(std::to_string(id), bare->GetStringParam("synid", ""));
  EXPECT_EQ(bare->GetRequestBody().find("synid"), std::string::npos) << bare->GetRequestBody();
  EXPECT_EQ(trader()->sentCount(), 2u);
  // The gateway receives on its own time, so the test waits for both requests before it looks at
  // the last one, which is the one without an id of its own.
  ASSERT_TRUE(gateway->waitFor([&] { return received("410503") == 2; }));
  EXPECT_EQ(gateway->requests().back().json.value("synid").toString().toStdString(), std::to_string(id));

  CRtsRequest* again = query(seen);
  again->SetParam("synid", "not a number", true);
  EXPECT_GT(trader()->RequestAsyn(again), id) << "a synid that is no number counts as absent";
}

TEST_F(Dispatch, WithoutAReadyLinkNothingIsSentNorAnswered) {
  startWithoutLinks();
  Seen seen;
  // A QPointer turns null when its object is destroyed, which lets the test watch the deletion
  // without touching a freed request.
  QPointer<CRtsRequest> request = query(seen);
  LogCapture log;
  EXPECT_EQ(trader()->RequestAsyn(request), -1);
  EXPECT_TRUE(log.contains("checkConnection no  connection error"));
  EXPECT_EQ(trader()->sentCount(), 0u);
  ASSERT_FALSE(request.isNull()) << "deleted later, not at once";
  // Deferred deletions wait for an event loop, and none is running here, so the test sends them
  // itself.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(request.isNull());
  // Leaves time for a stray answer or a late send to appear before the test claims there was none.
  settle(50);
  EXPECT_EQ(seen.count(), 0u);
  EXPECT_TRUE(gateway->requests().empty());
}

TEST_F(Dispatch, AnAnswerReachesItsRequestOnce) {
  // The gateway sends its answer twice. The first one takes the request out of the filing, so the
  // second must not reach the receiver.
  GatewayServer::Knobs duplicate;
  duplicate.duplicate = true;
  startTrader(duplicate);
  Seen seen;
  QPointer<CRtsRequest> request = query(seen);
  const int id = trader()->RequestAsyn(request);
  ASSERT_GT(id, 0);
  ASSERT_TRUE(waitUntil([&] { return seen.count() == 1; }));
  ASSERT_TRUE(gateway->waitFor([&] { return received("410503") == 1; }));
  settle(300);  // the duplicate finds nothing filed
  ASSERT_EQ(seen.count(), 1u);
  EXPECT_EQ(seen.answers[0].first, static_cast<uint64_t>(id));
  EXPECT_EQ(seen.codes[0], 0);
  EXPECT_EQ(trader()->sentCount(), 0u);
  EXPECT_TRUE(waitUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return request.isNull();
  })) << "auto-delete";
}

TEST_F(Dispatch, UnansweredRequestsTimeOutAfterMoreThanTheLimit) {
  useClock();  // before the time-out thread starts
  startUnanswering();
  Seen seen;
  CRtsRequest* request = query(seen);
  const int id = trader()->RequestAsyn(request);
  ASSERT_GT(id, 0);
  // The request was sent at 0, so its age is now exactly ten seconds. The limit has to be
  // exceeded, so the passes that run during the next 60 ms must leave it alone.
  now = 10 * kSecond;  // exactly the limit: not yet late
  settle(60);
  EXPECT_EQ(seen.count(), 0u);
  // Set up before the clock moves, since the next pass of the time-out thread may log at once.
  LogCapture log;
  now = 10 * kSecond + 1;
  ASSERT_TRUE(waitUntil([&] { return seen.count() == 1; }));
  EXPECT_EQ(seen.answers[0].first, 0u) << "time-out answers name no id";
  EXPECT_EQ(seen.answers[0].second, "请求超时...");
  EXPECT_EQ(seen.codes[0], -9999);
  EXPECT_TRUE(log.contains("CRtsTrader Time out:"));
  EXPECT_EQ(trader()->sentCount(), 0u);
}

// A handler that runs an event loop of its own (a modal box, say) before
// it reads the answer: the gateway's answer, the time-out's and the
// shut-down's each live until the handler returned, and the request goes
// after it (a deletion posted from the delivering thread ran in that
// loop). Under ASan a freed answer is a report, not a pass.
class LoopingHandler : public Dispatch {
 protected:
  // The three ways a request can end. Each delivers its answer by another path in the trader, and
  // the same rule on lifetimes has to hold for all of them.
  enum class Ending { Gateway, TimeOut, ShutDown };
  void answeredWhileTheHandlerLoops(Ending ending, int expectedCode) {
    if (ending == Ending::TimeOut) useClock();
    GatewayServer::Knobs knobs;
    // The gateway answers only when its own answer is the one under test. Otherwise it stays
    // silent, so the time-out or the shut-down must end the request.
    knobs.drop = ending != Ending::Gateway;
    startTrader(knobs);
    auto* request = static_cast<CRtsRequest*>(trader()->PrepareRequest("", "410503"));
    request->setProperty("RTS_TYPE", QStringLiteral("DIVEZ"));
    QPointer<CRtsRequest> watched = request;
    bool aliveAfterLoop = false, handled = false;
    // The code starts at 1, a value no case expects, so a handler that never ran cannot pass.
    // waited counts the 10 ms ticks of the timer below.
    int code = 1, waited = 0;
    QObject::connect(request, &QelmTrade::IRequest::OnResponse, &context, [&](const QelmTrade::IResponse* rsp) {
      // The nested loop runs for 50 ms and handles events queued meanwhile, including a deletion
      // of the request posted too early. The answer is read only afterwards, when such a deletion
      // would have done its damage.
      QEventLoop loop;
      QTimer::singleShot(50, &loop, &QEventLoop::quit);
      loop.exec();
      aliveAfterLoop = !watched.isNull();
      code = rsp->errorcode();
      handled = true;
    });
    ASSERT_GT(trader()->RequestAsyn(request), 0);
    // Makes sure the request has reached the gateway before the clock moves or the trader stops,
    // so that it is truly outstanding at that point.
    ASSERT_TRUE(gateway->waitFor([&] { return received("410503") == 1; }));
    if (ending == Ending::TimeOut) now = 10 * kSecond + 1;
    if (ending == Ending::ShutDown) {
      ASSERT_TRUE(trader()->Uninit());
    } else {
      // Delivered in a running event loop, as in the program.
      QEventLoop running;
      QTimer bound;
      // Ends the outer loop once the handler is done, or after about five seconds (500 ticks of 10
      // ms), so a lost answer fails the test and does not hang it.
      QObject::connect(&bound, &QTimer::timeout, &running, [&] {
        if (handled || ++waited > 500) running.quit();
      });
      bound.start(10);
      running.exec();
    }
    ASSERT_TRUE(waitUntil([&] { return handled; }));
    EXPECT_TRUE(aliveAfterLoop) << "the request, and its answer, until the handler returned";
    EXPECT_EQ(code, expectedCode);
    EXPECT_TRUE(waitUntil([&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return watched.isNull();
    })) << "auto-delete, afterwards";
  }
};

TEST_F(LoopingHandler, TheGatewaysAnswerOutlivesAHandlerThatRunsAnEventLoop) {
  answeredWhileTheHandlerLoops(Ending::Gateway, 0);
}

TEST_F(LoopingHandler, TheTimeOutAnswerOutlivesAHandlerThatRunsAnEventLoop) {
  answeredWhileTheHandlerLoops(Ending::TimeOut, -9999);
}

TEST_F(LoopingHandler, TheShutDownAnswerOutlivesAHandlerThatRunsAnEventLoop) {
  answeredWhileTheHandlerLoops(Ending::ShutDown, -9999);
}

TEST_F(Dispatch, AnAnswerJustInTimeIsDeliveredALateOneDropped) {
  GatewayServer::Knobs delayed;
  delayed.delayMs = 150;
  useClock();
  startTrader(delayed);
  Seen inTime, late;
  now = 10 * kSecond;  // sent at 10 s, answered while the clock stands at 19.999... s
  ASSERT_GT(trader()->RequestAsyn(query(inTime)), 0);
  // One nanosecond short of ten seconds since sending: still in time, so the gateway's answer is
  // delivered with its own code 0.
  now = 20 * kSecond - 1;
  ASSERT_TRUE(waitUntil([&] { return inTime.count() == 1; }));
  EXPECT_EQ(inTime.codes[0], 0);

  ASSERT_GT(trader()->RequestAsyn(query(late)), 0);
  // Sent at 20 s less 1 ns, the request is now ten seconds and 2 ns old. The time-out pass takes
  // it long before the 150 ms delay of the gateway is over.
  now = 30 * kSecond + 1;  // late at once; the gateway answers 150 ms later
  ASSERT_TRUE(waitUntil([&] { return late.count() == 1; }));
  EXPECT_EQ(late.answers[0].second, "请求超时...");
  ASSERT_TRUE(gateway->waitFor([&] { return received("410503") == 2; }));
  // Longer than the gateway's delay, so its answer has had time to arrive and be dropped as
  // belonging to no filed request.
  settle(400);
  EXPECT_EQ(late.count(), 1u) << "the gateway's answer came too late";
}

TEST_F(Dispatch, StoppingAnswersWhatIsOutstandingInIdOrderBeforeItReturns) {
  startUnanswering();
  Seen seen;
  std::vector<uint64_t> ids;
  // Sent out of order on purpose: the shut-down has to go through them as 901, 902, 903, and that
  // differs from the order of sending.
  for (const char* synid : {"903", "901", "902"}) {
    CRtsRequest* request = query(seen);
    request->SetParam("synid", synid, true);
    ids.push_back(static_cast<uint64_t>(trader()->RequestAsyn(request)));
  }
  std::vector<std::string> texts;
  LogCapture log;
  ASSERT_TRUE(trader()->Uninit());
  ASSERT_EQ(seen.count(), 3u) << "queued to this thread, served before Uninit returned";
  for (const auto& answer : seen.answers) EXPECT_EQ(answer.second, "网络连接已断开，请求未完成");
  QList<LogCapture::Line> lines = log.lines();
  std::vector<QString> order;
  // The order is taken from the log lines, since the shut-down answers themselves are checked for
  // their text alone.
  for (const auto& line : lines)
    if (line.text.startsWith("CRtsTrader network error:")) order.push_back(line.text);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_TRUE(order[0].contains("\"901\"") && order[1].contains("\"902\"") && order[2].contains("\"903\""));
  EXPECT_EQ(trader()->sentCount(), 0u);
  EXPECT_FALSE(trader()->timeoutThreadRunning());
}

TEST_F(Dispatch, DebugLinesCarryNoSecrets) {
  startUnanswering();
  Seen seen;
  CRtsRequest* request = query(seen);
  // The secrets are spread over body (false) and header (true) parameters and written in different
  // cases, so the log has to hide them in both places and whatever the case.
  request->SetParam("fundpwd", "FUNDPW-1", false);
  request->SetParam("Password", "PASSW-2", true);
  request->SetParam("user_token", "TOKEN-3", true);
  request->SetParam("stkcode", "600000", false);
  request->SetParam("trdpwd", "TRDPW-4", false);
  LogCapture log;
  ASSERT_GT(trader()->RequestAsyn(request), 0);
  // Checked first because the tests for absence would also pass if no line had been logged. The
  // stock code shows that harmless values do stay in the line.
  ASSERT_TRUE(log.contains("CRtsTrader RequestAsyn:"));
  EXPECT_TRUE(log.contains("600000"));
  for (const char* secret : {"FUNDPW-1", "PASSW-2", "TOKEN-3", "TRDPW-4"})
    EXPECT_FALSE(log.contains(secret)) << secret;
}

TEST(LogCopy, RemovesEveryMemberNamingASecret) {
  const char* text = R"({"USER_TOKEN":"a","TOKEN_SERIAL_NO":"b","kx_iwm_id":"c","Ticket":"d",
    "auth_key":"e","client_secret":"f","passwd":"g","PWD":"h","funcid":"410503",
    "nested":{"trdpwd":"i","keep":"j"},"list":[{"password":"k"}]})";
  const std::string copy = zocomm::requestLogCopy(text);
  // The values are single letters a to k, searched with their quotes so that a letter inside a
  // name does not count. Only j belongs to a harmless member and must stay, even inside the nested
  // object whose trdpwd is removed.
  for (char secret = 'a'; secret <= 'k'; ++secret) {
    if (secret == 'j') continue;
    EXPECT_EQ(copy.find(std::string("\"") + secret + "\""), std::string::npos) << secret << copy;
  }
  EXPECT_NE(copy.find("410503"), std::string::npos);
  EXPECT_NE(copy.find("\"j\""), std::string::npos);
  // Text that is no JSON object cannot be filtered by member, so the copy gives just its length:
  // "trdpwd=x&" has 9 bytes.
  EXPECT_EQ(zocomm::requestLogCopy("trdpwd=x&"), "<9 bytes, no JSON object>");
}

TEST_F(Dispatch, AnswersAreReadFromGbkWhetherOrNotTheirIdTextNamesARequest) {
  startWithoutLinks();
  const QByteArray gbk("\xC2\xF2\xC8\xEB");
  // The expected text comes from iconv, a converter apart from the trader's own, and the next line
  // checks that it gives the right characters.
  const QByteArray utf8 = orvex::testing::iconvBytes(gbk, "GBK", "UTF-8");
  ASSERT_EQ(QString::fromUtf8(utf8), QStringLiteral("买入"));
  struct Case {
    const char* name;
    const char* idText;
  } cases[] = {{"matched", "77"}, {"id text names nothing", "12345"}, {"no id text", ""}};
  for (const Case& c : cases) {
    Seen seen;
    CRtsRequest* request = query(seen);
    request->SetParam("synid", "77", true);
    // Files the request by hand. There is no link to send it over, and the callback needs just the
    // filing.
    trader()->AddSentRequest(77, request);
    // The body names id 77 in all three cases. When the id text is "12345" or empty, the request
    // can still be found through this synid.
    QByteArray body = "{\"code\":-5,\"msg\":\"" + gbk + "\",\"synid\":\"77\",\"funcid\":\"410503\"}";
    std::string id = c.idText;
    CRtsTrader::AsynRequestCallback(0, body.data(), body.size(), id.data(), 887, nullptr, 887, nullptr, 87,
                                    0, nullptr);
    ASSERT_TRUE(waitUntil([&] { return seen.count() == 1; })) << c.name;
    EXPECT_EQ(QString::fromStdString(seen.answers[0].second), QString::fromUtf8(utf8)) << c.name;
    EXPECT_EQ(seen.codes[0], -5) << c.name;
  }
  // Nothing filed: dropped.
  QByteArray stray = R"({"code":0,"synid":"555"})";
  char none[] = "555";
  // An answer that matches no request is dropped quietly: the callback still returns 0 and the
  // filing stays empty.
  EXPECT_EQ(CRtsTrader::AsynRequestCallback(0, stray.data(), stray.size(), none, 0, nullptr, 0, nullptr, 0,
                                            0, nullptr),
            0);
  EXPECT_EQ(trader()->sentCount(), 0u);
}

TEST_F(Dispatch, InitTwiceLeavesOneTimeoutThreadAndOneWorker) {
  startTrader();
  // Linux lists each thread of the process as a directory under /proc/self/task, so the number of
  // entries is the number of threads.
  auto threads = [] { return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };
  TimerWorker* first = trader()->worker();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(waitUntil([&] { return first->isRunning(); }));
  settle(100);
  // Taken once the worker runs and things have settled, as a thread that started later would spoil
  // the comparison.
  const int before = threads();
  ASSERT_TRUE(trader()->Init());
  // Asks the trader for its worker again, since the second Init may have replaced the one that
  // first points to.
  ASSERT_TRUE(waitUntil([&] { return trader()->worker()->isRunning(); }));
  settle(100);
  EXPECT_EQ(threads(), before);
  EXPECT_TRUE(trader()->timeoutThreadRunning());
  ASSERT_TRUE(trader()->Uninit());
  EXPECT_EQ(trader()->worker(), nullptr);
  EXPECT_FALSE(trader()->timeoutThreadRunning());
  // Two fewer: the time-out thread and the worker. The count is polled because an ended thread can
  // stay listed for a moment.
  EXPECT_TRUE(waitUntil([&] { return threads() == before - 2; }));
}

TEST_F(Dispatch, ConfigurationIsReadAtConstructionAndWrittenBySetConfig) {
  const QString dir = folders.homeFile("wt");
  QelmTrade::MyConfig stored;
  stored.iSellQty = 700;
  // Written before the trader starts, because the trader reads the file when it is constructed.
  ASSERT_TRUE(WRConfigFile().WriteInitFile("wt_config.ini", dir, &stored));
  startTrader();
  EXPECT_EQ(trader()->GetConfig()->iSellQty, 700);
  QSignalSpy changed(CTradeMng::GetInstance(), &CTradeMng::configChanged);
  // GetConfig() hands out the trader's own configuration, so this changes it in memory.
  // SetConfig() then writes it to the file and emits configChanged once.
  trader()->GetConfig()->iBuyQty = 300;
  trader()->SetConfig();
  EXPECT_EQ(changed.count(), 1);
  QelmTrade::MyConfig read;
  ASSERT_TRUE(WRConfigFile().ReadConfigInitFile("wt_config.ini", dir, &read));
  EXPECT_EQ(read.iBuyQty, 300);
  EXPECT_EQ(read.iSellQty, 700);
}

TEST_F(Dispatch, LtsRequestsNeedTheExactServiceAndABoundClient) {
  startTrader();
  Seen seen;
  for (const char* service : {"lts", "LTS"}) {
    CRtsRequest* request = query(seen);
    request->setProperty("RTS_TYPE", QString::fromLatin1(service));
    EXPECT_EQ(trader()->LtsRequestAsyn(request), -1) << service << ": no client in this folder";
    // A refused LtsRequestAsyn leaves the request with the caller, unlike RequestAsyn without a
    // link, which arranges the deletion itself.
    delete request;
  }
  EXPECT_EQ(trader()->sentCount(), 0u);
}

}  // namespace

namespace {

// A cache of one function that records what the trader stores.
class RecordingCache : public zocomm::TraderCache {
 public:
  // The cache registers itself while it lives and is taken out again by its destructor, so a later
  // test does not reach a destroyed object.
  RecordingCache() { zocomm::setTraderCache(this); }
  ~RecordingCache() override { zocomm::setTraderCache(nullptr); }
  bool needCache(const std::string& funcid) override { return funcid == "410503"; }
  bool getCache(const std::string& key, std::string& body) override {
    std::lock_guard<std::mutex> lock(mutex);
    auto found = entries.find(key);
    if (found == entries.end()) return false;
    body = found->second;
    return true;
  }
  void setCache(const std::string& key, const std::string& body, int seconds) override {
    std::lock_guard<std::mutex> lock(mutex);
    entries[key] = body;
    validity = seconds;
    // Counts calls and not entries, so storing the same key again would show.
    ++stored;
  }
  std::mutex mutex;
  std::map<std::string, std::string> entries;
  int validity = 0;
  int stored = 0;
};

TEST_F(Dispatch, CachedAnswersComeBeforeRequestAsynReturns) {
  startTrader();
  RecordingCache cache;
  Seen first;
  ASSERT_GT(trader()->RequestAsyn(query(first)), 0);
  ASSERT_TRUE(waitUntil([&] { return first.count() == 1; }));
  // Waited for separately, because the answer may reach the receiver before the trader has stored
  // it.
  ASSERT_TRUE(waitUntil([&] { return cache.stored == 1; }));
  EXPECT_EQ(cache.validity, 2);
  EXPECT_EQ(cache.entries.begin()->first, zocomm::cacheKey("", "funcid=410503&"))
      << "keyed by the customer and the body text";

  Seen second;
  CRtsRequest* request = query(second);
  const int id = trader()->RequestAsyn(request);
  // Checked without waiting or handling events, so an answer that was merely queued would fail
  // here.
  ASSERT_EQ(second.count(), 1u) << "delivered on this thread, at once";
  // The cached answer carries the id of the new request and not the one the stored answer first
  // came with.
  EXPECT_EQ(second.answers[0].first, static_cast<uint64_t>(id));
  EXPECT_EQ(received("410503"), 1) << "the gateway saw the first only";
  EXPECT_EQ(cache.stored, 1) << "answers from the cache are not stored again";
}

TEST_F(Dispatch, ShortAndEmptyAnswersAreNotCached) {
  startWithoutLinks();
  RecordingCache cache;
  struct Case {
    QByteArray body;
    bool stored;
  } cases[] = {{R"({"synid":"61","code":0})", true}, {"{\"x\":}", false}, {"", false}};
  int expected = 0;
  for (const Case& c : cases) {
    Seen seen;
    CRtsRequest* request = query(seen);
    request->SetParam("synid", "61", true);
    trader()->AddSentRequest(61, request);
    char id[] = "61";
    QByteArray body = c.body;
    CRtsTrader::AsynRequestCallback(0, body.data(), body.size(), id, 0, nullptr, 0, nullptr, 0, 0, nullptr);
    expected += c.stored;
    EXPECT_EQ(cache.stored, expected) << c.body.constData();
    // Six bytes cannot name the request: it stays filed, unanswered.
    CRtsRequest* left = trader()->RemoveSentRequest(61);
    EXPECT_EQ(left == nullptr, c.stored) << c.body.constData();
    delete left;
  }
  // The request that was answered is waiting for its deferred deletion, which no event loop would
  // carry out here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
