// Request traffic: ids, answers and pushes, what arrives broken, time-outs
// of both request forms, and requests issued from inside a callback.
#include "marketdata/client/tests/client_fixture.h"
#include "testing/marketdata_server.h"

#include <QElapsedTimer>

#include <cstring>
#include <set>

namespace quorin_test {
namespace {

using Answer = orvex::testing::MarketDataServer::Answer;
using orvex::testing::MarketDataServer;
using orvex::testing::settle;
using orvex::testing::waitUntil;

class RequestsTest : public ClientTest {
 protected:
  // A started transport with a session up to `server`.
  void connectTo(MarketDataServer& server, int32_t timeout = 300) {
    startClient(server.entry().toStdString(), timeout);
    ASSERT_TRUE(waitConnected());
  }
  int32_t send(int32_t funcid, const std::string& params) { return client->async_request(funcid, params); }

  MarketDataServer server;
};

TEST_F(RequestsTest, IdsStartBetween2And101AndCountUpAsTheirDecimalReqid) {
  server.setAnswer(501, Answer{0, "ok"});
  connectTo(server);
  std::vector<int32_t> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(send(501, "p" + std::to_string(i)));
  EXPECT_GE(ids[0], 2);
  EXPECT_LE(ids[0], 101);
  EXPECT_EQ(ids[1], ids[0] + 1);
  EXPECT_EQ(ids[2], ids[0] + 2);
  ASSERT_TRUE(server.waitForRequests(3));
  const auto requests = server.requests();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(requests[i].envelope);
    EXPECT_EQ(requests[i].funcid, 501);
    EXPECT_EQ(requests[i].param, QByteArray::fromStdString("p" + std::to_string(i))) << "sent in order";
    EXPECT_EQ(requests[i].reqid, QByteArray::number(ids[i]));
  }
  ASSERT_TRUE(recorder.waitForMessages(3));
  for (int i = 0; i < 3; ++i) {
    const Message m = recorder.messageList()[i];
    EXPECT_EQ(m.reqid, ids[i]);
    EXPECT_EQ(m.funcid, 501);
    EXPECT_EQ(m.errorcode, 0);
    EXPECT_EQ(m.data, "ok");
  }
}

TEST_F(RequestsTest, IdsWrapToOneAndSkipPendingOnes) {
  std::set<int32_t> pending{INT32_MAX, 1, 2, 5};
  auto taken = [&](int32_t id) { return pending.count(id) != 0; };
  EXPECT_EQ(fmdc::next_free_id(INT32_MAX - 1, taken), 3);
  EXPECT_EQ(fmdc::next_free_id(3, taken), 4);
  EXPECT_EQ(fmdc::next_free_id(4, taken), 6);
  EXPECT_EQ(fmdc::next_free_id(INT32_MAX, [](int32_t) { return false; }), 1);
}

TEST_F(RequestsTest, AnswersCarryBinaryDataWholeWithTheirErrorCodes) {
  const std::string binary("\x00\x01\x00zero\x00bytes\x00", 13);
  server.setAnswer(600, Answer{0, QByteArray::fromStdString(binary)});
  server.setAnswer(601, Answer{7, "查询失败：代码不存在"});
  connectTo(server);
  const int32_t a = send(600, std::string("\x00params\x00", 8));
  const int32_t b = send(601, "x");
  ASSERT_TRUE(recorder.waitForMessages(2));
  const auto messages = recorder.messageList();
  EXPECT_EQ(messages[0].reqid, a);
  EXPECT_EQ(messages[0].data, binary);
  EXPECT_EQ(messages[1].reqid, b);
  EXPECT_EQ(messages[1].errorcode, 7);
  EXPECT_EQ(messages[1].data, "查询失败：代码不存在");
  EXPECT_EQ(server.requests()[0].param, QByteArray("\x00params\x00", 8));
}

TEST_F(RequestsTest, PushesWithAnEmptyOrZeroReqidArriveAsZero) {
  connectTo(server);
  server.push(10001, "first");
  server.push(10002, QByteArray("se\x00cond", 7), "0", 3);
  server.push(10003, "third", "-12");
  ASSERT_TRUE(recorder.waitForMessages(3));
  const auto messages = recorder.messageList();
  EXPECT_EQ(messages[0].reqid, 0);
  EXPECT_EQ(messages[0].funcid, 10001);
  EXPECT_EQ(messages[1].reqid, 0);
  EXPECT_EQ(messages[1].errorcode, 3);
  EXPECT_EQ(messages[1].data, std::string("se\x00cond", 7));
  EXPECT_EQ(messages[2].reqid, 0) << "no leading digits";
}

TEST_F(RequestsTest, UnknownReqidsAndBytesThatAreNoEnvelopeRaiseEventsAndReadingGoesOn) {
  server.setAnswer(700, Answer{0, "answer"});
  connectTo(server);
  server.setReply(MarketDataServer::Reply::UnknownReqid);
  const int32_t id = send(700, "a");
  ASSERT_TRUE(recorder.waitForEvents("server return, but client not found req_id:", 1, -1));
  const std::string expected = "server return, but client not found req_id:" + std::to_string(id + 1000000) + ",throw msg:";
  EXPECT_EQ(recorder.count(expected, -1), 1);

  server.setReply(MarketDataServer::Reply::NotEnvelope);
  send(700, "b");
  ASSERT_TRUE(recorder.waitForEvents("convert to pb failed:", 1, -1));

  server.setReply(MarketDataServer::Reply::Answer);
  const int32_t next = send(700, "c");
  ASSERT_TRUE(recorder.waitForMessages(1));
  EXPECT_EQ(recorder.messageList()[0].reqid, next);
  EXPECT_EQ(recorder.messageList().size(), 1u) << "the unknown and the broken answer reach no callback";
  EXPECT_EQ(recorder.count("connect ws success."), 1) << "the session stayed up";
}

TEST_F(RequestsTest, AMessageOverTheSizeLimitIsAReadFailure) {
  fmdc::marketDataSettings().maxMessageBytes = 4096;
  connectTo(server);
  server.push(1, QByteArray(8192, 'x'));
  ASSERT_TRUE(recorder.waitForEvents("ping failed, ", 1, 1001));
  ASSERT_TRUE(waitConnected(2));
  server.push(2, QByteArray(1000, 'y'));
  ASSERT_TRUE(recorder.waitForMessages(1));
  EXPECT_EQ(recorder.messageList()[0].funcid, 2);
}

TEST_F(RequestsTest, AnUnansweredRequestTimesOutAndItsLateAnswerFindsNoClient) {
  fmdc::marketDataSettings().requestSecond = std::chrono::milliseconds(1);
  server.setAnswer(800, Answer{0, "late"});
  server.setAnswerDelay(1500);
  connectTo(server);
  const int32_t id = send(800, "q");
  settle(100);
  EXPECT_TRUE(recorder.messageList().empty()) << "not before its time-out";
  clockOffsetSeconds() = 301;
  ASSERT_TRUE(recorder.waitForMessages(1, 3000));
  const Message m = recorder.messageList()[0];
  EXPECT_EQ(m.reqid, id);
  EXPECT_EQ(m.funcid, -1);
  EXPECT_EQ(m.errorcode, -1);
  EXPECT_EQ(m.data, "timeout");
  ASSERT_TRUE(recorder.waitForEvents("server return, but client not found req_id:" + std::to_string(id) + ",throw msg:", 1, -1, 3000));
  EXPECT_EQ(recorder.messageList().size(), 1u);
}

TEST_F(RequestsTest, RequestsWithoutASessionAreRefused) {
  // No socket yet: refused with an event.
  client = std::make_shared<fmdc::client_impl>();
  ASSERT_TRUE(client->init(server.entry().toStdString(), 300, 1000, recorder.events(), recorder.messages()));
  EXPECT_EQ(client->async_request(1, "x"), -1);
  EXPECT_EQ(recorder.count("socket is closed, try later.", -1), 1);
  EXPECT_EQ(client->async_request(1, "x", 0), -1);
  EXPECT_EQ(client->async_request(1, nullptr, 4), -1);
  EXPECT_EQ(recorder.count("socket is closed, try later.", -1), 1) << "no event for an empty request";
  stopClient();

  // The socket is open but the hand-shake is not done: refused quietly.
  MarketDataServer silent;
  silent.setSilent(true);
  startClient(silent.entry().toStdString());
  ASSERT_TRUE(silent.waitForUpgrades(1));
  recorder.clear();
  EXPECT_EQ(client->async_request(1, "x"), -1);
  EXPECT_EQ(recorder.count("socket is closed"), 0);
}

TEST_F(RequestsTest, ASyncRequestReturnsItsAnswerAndKeepsToTheCapacity) {
  server.setAnswer(900, Answer{4, "sync answer"});
  connectTo(server);
  char out[64];
  std::memset(out, '#', sizeof out);
  int32_t error = 99;
  int16_t length = sizeof out;
  EXPECT_EQ(client->sync_request(900, "q", 1, error, out, length), 0);
  EXPECT_EQ(error, 4);
  EXPECT_EQ(std::string(out, std::size_t(length)), "sync answer");

  std::memset(out, '#', sizeof out);
  error = 99;
  length = 5;
  EXPECT_EQ(client->sync_request(900, "q", 1, error, out, length), -1) << "11 bytes do not fit 5";
  EXPECT_EQ(out[0], '#');
  EXPECT_EQ(error, 99);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(client->sync_request(900, "q", 0, error, out, length), -1);
}

TEST_F(RequestsTest, AnUnansweredSyncRequestGetsTheTimeoutAnswerWithOrWithoutASession) {
  server.setReply(MarketDataServer::Reply::Never);
  connectTo(server, 2);  // 2 "seconds" of 20 ms
  char out[32];
  int32_t error = 0;
  int16_t length = sizeof out;
  EXPECT_EQ(client->sync_request(1, "q", 1, error, out, length), 0);
  EXPECT_EQ(error, -1);
  EXPECT_EQ(length, 15);
  EXPECT_EQ(std::string(out, 15), "request timeout");
  stopClient();

  // No session at all: passes never run, the waiter's own bound answers.
  startClient(loopbackEntry(refusingPort()), 2);
  QElapsedTimer elapsed;
  elapsed.start();
  length = sizeof out;
  EXPECT_EQ(client->sync_request(1, "q", 1, error, out, length), 0);
  EXPECT_LT(elapsed.elapsed(), 2000);
  EXPECT_EQ(error, -1);
  EXPECT_EQ(std::string(out, std::size_t(length)), "request timeout");
  EXPECT_GE(recorder.count("send request failed,reqid:", -1), 1) << "its write failed without a session";
}

TEST_F(RequestsTest, ACallbackThatSendsGetsItsIdWithoutDeadlock) {
  server.setAnswer(1, Answer{0, "one"});
  server.setAnswer(2, Answer{0, "two"});
  std::atomic<int32_t> inner{0};
  client = std::make_shared<fmdc::client_impl>();
  fmdc::client_impl* transport = client.get();
  auto record = recorder.messages();
  ASSERT_TRUE(client->init(server.entry().toStdString(), 300, 1000, recorder.events(),
                           [&inner, transport, record](int reqid, int funcid, int errorcode, const char* data,
                                                       unsigned size) {
                             record(reqid, funcid, errorcode, data, size);
                             if (funcid == 1) inner = transport->async_request(2, "from callback");
                           }));
  client->start();
  ASSERT_TRUE(waitConnected());
  const int32_t outer = send(1, "first");
  ASSERT_TRUE(recorder.waitForMessages(2));
  EXPECT_EQ(inner.load(), outer + 1);
  EXPECT_EQ(recorder.messageList()[1].reqid, inner.load());
  EXPECT_EQ(recorder.messageList()[1].data, "two");
}

}  // namespace
}  // namespace quorin_test
