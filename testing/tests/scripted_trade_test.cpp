// The scripted trader that credit tests answer their requests with: the
// record of what was sent, answer queues, the four deliveries, refusals and
// the session's records.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <thread>

#include "testing/fake_trade.h"
#include "testing/wait.h"

namespace {

using orvex::testing::ScriptedTrade;

// Records the thread and the answer of each delivery.
struct Receiver : QObject {
  void take(const QelmTrade::IResponse* rsp) {
    threads << QThread::currentThread();
    codes << rsp->errorcode();
    sizes << rsp->GetArraySize();
    const char* first = rsp->GetArraySize() ? rsp->GetArrayStringField(0, "k", nullptr) : nullptr;
    texts << QString::fromUtf8(first ? first : "");
  }
  QList<QThread*> threads;
  QList<int> codes, sizes;
  QStringList texts;
};

QelmTrade::IRequest* ask(ScriptedTrade& trade, Receiver& receiver, const char* funcid, int kind = 2) {
  QelmTrade::IRequest* request = trade.GetSession("c1")->PrepareRequest(funcid, kind);
  QObject::connect(request, &QelmTrade::IRequest::OnResponse, &receiver, &Receiver::take);
  return request;
}

TEST(ScriptedTrade, RecordsWhatWasSentInOrder) {
  ScriptedTrade trade;
  trade.login("c1", "880001");
  trade.setDelivery(ScriptedTrade::Delivery::Never);
  Receiver receiver;
  QelmTrade::IRequest* request = ask(trade, receiver, "420510");
  request->SetParam("b", "2", false);
  request->SetParam("a", "1", false);
  request->SetParam("b", "3", false);
  EXPECT_GE(trade.RequestAsyn(request), 1);
  QelmTrade::IRequest* plain = trade.PrepareRequest("", "410510");
  EXPECT_GE(trade.RequestAsyn(plain), 1);
  const auto sent = trade.sent();
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[0].funcid, "420510");
  EXPECT_EQ(sent[0].kind, 2);
  EXPECT_EQ(sent[0].names(), (QStringList{"b", "a", "b"}));
  EXPECT_EQ(sent[0].param("b"), "3") << "the last value set";
  EXPECT_EQ(sent[0].param("z"), "");
  EXPECT_EQ(sent[1].kind, 0);
  EXPECT_EQ(trade.sentCount("420510"), 1);
  EXPECT_EQ(trade.answered(), 0);
}

TEST(ScriptedTrade, WorkerAnswersArriveQueuedAndTheLastAnswerRepeats) {
  ScriptedTrade trade;
  trade.login("c1", "880001");
  trade.answer("1", ScriptedTrade::rows({QJsonObject{{"k", "first"}}}));
  trade.answer("1", ScriptedTrade::rows({QJsonObject{{"k", "second"}}, QJsonObject{{"k", "x"}}}));
  Receiver receiver;
  for (int i = 0; i < 3; ++i) ASSERT_GE(trade.RequestAsyn(ask(trade, receiver, "1")), 1);
  ASSERT_TRUE(trade.waitForAnswers(3));
  EXPECT_EQ(receiver.texts, (QStringList{"first", "second", "second"}));
  EXPECT_EQ(receiver.sizes, (QList<int>{1, 2, 2}));
  for (QThread* t : receiver.threads) EXPECT_EQ(t, QThread::currentThread()) << "queued to the receiver";
  // A new answer behind a used last one replaces it.
  trade.answer("1", ScriptedTrade::error(-150, "错误X"));
  ASSERT_GE(trade.RequestAsyn(ask(trade, receiver, "1")), 1);
  ASSERT_TRUE(trade.waitForAnswers(4));
  EXPECT_EQ(receiver.codes.last(), -150);
  // No script: an error answer, never silence.
  ASSERT_GE(trade.RequestAsyn(ask(trade, receiver, "2")), 1);
  ASSERT_TRUE(trade.waitForAnswers(5));
  EXPECT_EQ(receiver.codes.last(), -1);
}

TEST(ScriptedTrade, DeliveriesDuringHeldAndNever) {
  ScriptedTrade trade;
  trade.login("c1", "880001");
  trade.answer("1", ScriptedTrade::timeout());
  trade.answer("2", ScriptedTrade::rows({}));
  trade.answer("3", ScriptedTrade::rows({}));
  trade.setDelivery("1", ScriptedTrade::Delivery::During);
  trade.setDelivery("2", ScriptedTrade::Delivery::Held);
  trade.setDelivery("3", ScriptedTrade::Delivery::Never);
  Receiver receiver;
  ASSERT_GE(trade.RequestAsyn(ask(trade, receiver, "1")), 1);
  ASSERT_EQ(receiver.codes, QList<int>{-9999}) << "inside RequestAsyn";
  ASSERT_GE(trade.RequestAsyn(ask(trade, receiver, "2")), 1);
  ASSERT_GE(trade.RequestAsyn(ask(trade, receiver, "3")), 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(receiver.codes.size(), 1);
  EXPECT_EQ(trade.releaseHeld(), 1) << "never-answered requests stay";
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(receiver.codes, (QList<int>{-9999, 0}));
  EXPECT_EQ(trade.releaseHeld(), 0);
  EXPECT_FALSE(trade.waitForAnswers(3, 50));
}

TEST(ScriptedTrade, RefusalsDropTheRequest) {
  ScriptedTrade trade;
  trade.login("c1", "880001");
  trade.answer("1", ScriptedTrade::rows({}));
  trade.refuseNext(2);
  Receiver receiver;
  EXPECT_EQ(trade.RequestAsyn(ask(trade, receiver, "1")), -1);
  EXPECT_EQ(trade.RequestAsyn(ask(trade, receiver, "1")), -1);
  const int serial = trade.RequestAsyn(ask(trade, receiver, "1"));
  EXPECT_GE(serial, 1);
  ASSERT_TRUE(trade.waitForAnswers(1));
  EXPECT_EQ(receiver.codes.size(), 1) << "refused requests are never answered";
  EXPECT_EQ(trade.sentCount(), 3);
}

// What a test reads between its steps: an answer the worker has posted
// but the request's thread has not run yet is not counted, so a count read
// then and waited past covers that answer's delivery; a wait ends with no
// answer on its way, follow-ups sent by handlers included.
TEST(ScriptedTrade, AnAnswerCountsOnceDeliveredAndWaitsLeaveNoneOnItsWay) {
  ScriptedTrade trade;
  trade.login("c1", "880001");
  trade.answer("1", ScriptedTrade::rows({QJsonObject{{"k", "asked"}}}));
  trade.answer("2", ScriptedTrade::rows({QJsonObject{{"k", "follow-up"}}}));
  Receiver receiver;
  ASSERT_GE(trade.RequestAsyn(ask(trade, receiver, "1")), 1);
  // No events run here: the worker's post stays queued.
  QElapsedTimer clock;
  clock.start();
  while (trade.handedOver() == 0 && clock.elapsed() < orvex::testing::kEventMs) std::this_thread::yield();
  ASSERT_EQ(trade.handedOver(), 1);
  EXPECT_EQ(trade.answered(), 0) << "posted, not delivered";
  EXPECT_EQ(trade.inFlight(), 1);
  ASSERT_TRUE(trade.waitForAnswers(1));
  EXPECT_EQ(receiver.texts, QStringList{"asked"});
  EXPECT_EQ(trade.inFlight(), 0);

  // A handler's follow-up is waited for with the answer that sent it.
  Receiver followUp;
  QObject::connect(&receiver, &QObject::objectNameChanged, &receiver,
                   [&] { ASSERT_GE(trade.RequestAsyn(ask(trade, followUp, "2")), 1); });
  QelmTrade::IRequest* first = ask(trade, receiver, "1");
  QObject::connect(first, &QelmTrade::IRequest::OnResponse, &receiver,
                   [&] { receiver.setObjectName(QString::number(receiver.codes.size())); });
  ASSERT_GE(trade.RequestAsyn(first), 1);
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(followUp.texts, QStringList{"follow-up"}) << "answered before the wait ended";
  EXPECT_EQ(trade.answered(), 3);

  // Refused, held and never-answered requests are not waited for.
  trade.refuseNext();
  EXPECT_EQ(trade.RequestAsyn(ask(trade, receiver, "1")), -1);
  trade.setDelivery("2", ScriptedTrade::Delivery::Never);
  ASSERT_GE(trade.RequestAsyn(ask(trade, receiver, "2")), 1);
  clock.restart();
  EXPECT_TRUE(trade.waitForAllAnswers());
  EXPECT_LT(clock.elapsed(), orvex::testing::kEventMs / 2) << "nothing waited for the bound";
  EXPECT_EQ(trade.answered(), 3);
}

TEST(ScriptedTrade, SessionsAndTheirRecords) {
  ScriptedTrade trade;
  auto* a = trade.login("A", "880001", "770001");
  trade.login("B", "");
  EXPECT_EQ(a->GetUserInfo()->fundid, "770001");
  EXPECT_EQ(trade.login("A", "880009"), a) << "the same session, its record as given now";
  EXPECT_EQ(trade.GetAccountsList(), (QStringList{"A", "B"}));
  EXPECT_EQ(a->GetUserInfo()->custid, "A");
  EXPECT_EQ(a->GetUserInfo()->credit_fundid, "880009");
  EXPECT_EQ(a->GetUserInfo()->fundid, "");
  a->SetCreditGdInfo("1", "E01");
  a->SetCreditGdInfo("1", "E02");
  a->SetCreditGdInfo("2", "060");
  EXPECT_EQ(a->GetCreditGdInfo("1"), (QStringList{"E01", "E02"}));
  EXPECT_EQ(a->GetCreditGdInfo(""), (QStringList{"R1:E01", "R1:E02", "R2:060"}));
  EXPECT_TRUE(a->GetCreditGdInfo("9").isEmpty());
  EXPECT_NE(trade.GetConfig(), nullptr);
  EXPECT_EQ(trade.GetSession("nobody"), nullptr);
  EXPECT_TRUE(trade.Logout("B"));
  EXPECT_EQ(trade.GetAccountsList(), QStringList{"A"});
  EXPECT_EQ(trade.GetSession("B"), nullptr);
}

}  // namespace
