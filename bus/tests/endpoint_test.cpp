// The endpoint as every window and module uses it: topics in groups,
// request/reply services, and the failures a caller sees.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSet>
#include <QVariant>
#include <QThread>

#include <dlfcn.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "bus/bus_settings.h"
#include "bus/endpoint.h"
#include "bus/endpoint_interface.h"
#include "testing/bus_observer.h"
#include "testing/log_capture.h"
#include "testing/wait.h"

using namespace LocalCommunication;
using orvex::testing::BusObserver;
using orvex::testing::LogCapture;
using orvex::testing::settle;
using orvex::testing::waitUntil;

namespace {

// Endpoints connected with the same path meet on one bus. The tests sharing this path therefore
// count on their endpoints being destroyed at the end, which takes their groups and services with
// them.
const QString kPath = QStringLiteral("/opt/orvex/bin");

// The reply is captured by value because the handler runs later, on an NNG thread, when the
// argument may be gone.
ServiceHandler fixedReply(const QByteArray& reply) {
  return [reply](const QByteArray&, const QByteArray&) { return reply; };
}

}  // namespace

TEST(EndPointUnconnected, EveryOperationFailsWithItsLine) {
  EndPoint e;
  LogCapture log;
  EXPECT_FALSE(e.sendMessage("Global", "StockChanged", "m"));
  EXPECT_TRUE(log.contains(QtCriticalMsg, " sendMessage fail:miss implement"));
  EXPECT_TRUE(e.request("Svc", "x").isEmpty());
  EXPECT_TRUE(log.contains(QtCriticalMsg, " request fail:miss implement"));
  EXPECT_FALSE(e.subscribe("G", QList<QByteArray>{"a", "b"}));
  // The list form stops at the missing transport and logs one line, not one for each topic.
  EXPECT_EQ(log.count(" subscribe fail:miss implement"), 1);
  EXPECT_FALSE(e.sendMessageToAll("t", "m"));
  EXPECT_FALSE(e.unsubscribeAllGroup());
  EXPECT_FALSE(e.registerService("Svc", fixedReply("r")));
  // There is no transport object before the first connect().
  EXPECT_EQ(getInterface(&e), nullptr);
}

TEST(EndPointGroups, SubscriberReceivesAndSenderNever) {
  BusObserver a(kPath), b(kPath);
  ASSERT_TRUE(a.endpoint().subscribe("Global", "StockChanged"));
  ASSERT_TRUE(b.endpoint().subscribe("Global", "StockChanged"));
  // The explicit length, 6 + 1 + 2 = 9, keeps the zero byte and what follows it; built from the
  // literal alone, the array would end after "600000".
  const QByteArray withNul("600000\0SH", 9);
  ASSERT_TRUE(b.endpoint().sendMessage("Global", "StockChanged", withNul));
  // An empty payload is still a message: the frame carries its topic and must be delivered.
  ASSERT_TRUE(b.endpoint().sendMessage("Global", "StockChanged", QByteArray()));
  ASSERT_TRUE(a.waitForCount(2));
  const auto got = a.messages();
  EXPECT_EQ(got[0].topic, "StockChanged");
  EXPECT_EQ(got[0].msg, withNul);
  EXPECT_EQ(got[0].group, "Global");
  EXPECT_TRUE(got[1].msg.isEmpty());
  // The sender subscribed to the same topic, so the core sends its frames back to it as well, and
  // recvmsg() drops them by sender id. The wait gives a wrongly delivered echo time to arrive.
  settle(50);
  EXPECT_EQ(b.count(), 0);
  EXPECT_EQ(a.count(), 2);
}

TEST(EndPointGroups, TopicsMatchExactly) {
  BusObserver stock(kPath), changed(kPath), sender(kPath);
  // "Stock" is a prefix of "StockChanged", and NNG's own subscriptions match by prefix. The match
  // has to be made on the whole topic for this observer to miss the first message.
  ASSERT_TRUE(stock.endpoint().subscribe("Global", "Stock"));
  ASSERT_TRUE(changed.endpoint().subscribe("Global", "StockChanged"));
  ASSERT_TRUE(sender.endpoint().sendMessage("Global", "StockChanged", "1"));
  ASSERT_TRUE(sender.endpoint().sendMessage("Global", "Stock", "2"));
  // The topic is right but the group is not, so neither observer may see this one.
  ASSERT_TRUE(sender.endpoint().sendMessage("Other", "Stock", "3"));
  ASSERT_TRUE(stock.waitForCount(1));
  ASSERT_TRUE(changed.waitForCount(1));
  settle(50);
  ASSERT_EQ(stock.count(), 1);
  EXPECT_EQ(stock.messages()[0].msg, "2");
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.messages()[0].msg, "1");
}

TEST(EndPointGroups, SubscriptionResults) {
  EndPoint e;
  ASSERT_TRUE(e.connect(kPath));
  EXPECT_TRUE(e.subscribe("G", "t"));
  // A topic already held is reported as false and stays subscribed, which the successful
  // unsubscribe below confirms.
  EXPECT_FALSE(e.subscribe("G", "t"));
  EXPECT_TRUE(e.subscribe("G", QList<QByteArray>{}));
  EXPECT_TRUE(e.subscribe("G", QList<QByteArray>{"t"}));  // list forms ignore single results
  EXPECT_TRUE(e.unsubscribe("G", "t"));
  EXPECT_FALSE(e.unsubscribe("G", "t"));
  // Leaving a group that was never joined fails, whereas G below is still joined after losing its
  // last topic, so clearing it succeeds.
  EXPECT_FALSE(e.unsubscribe("NeverJoined"));
  EXPECT_TRUE(e.unsubscribe("G"));
  // The forms that act on all groups succeed even when no group holds the topic.
  EXPECT_TRUE(e.unsubscribeAllGroup("absent"));
  EXPECT_TRUE(e.subscribeAllGroup("x"));
}

TEST(EndPointGroups, SendToAllReachesEveryJoinedGroupOnce) {
  BusObserver receiver(kPath), sender(kPath);
  ASSERT_TRUE(receiver.endpoint().subscribe("G1", "Quote"));
  ASSERT_TRUE(receiver.endpoint().subscribe("G2", "Quote"));
  // Sending to a group joins it, and sendMessageToAll() reaches the groups the sender has joined.
  // The receiver does not subscribe to "Join", so these two messages leave its count alone.
  ASSERT_TRUE(sender.endpoint().sendMessage("G1", "Join", ""));
  ASSERT_TRUE(sender.endpoint().sendMessage("G2", "Join", ""));
  ASSERT_TRUE(sender.endpoint().sendMessageToAll("Quote", "q"));
  ASSERT_TRUE(receiver.waitForCount(2));
  settle(50);
  ASSERT_EQ(receiver.count(), 2);
  // A count of two could also be one group delivering twice; the set of group names rules that
  // out.
  QSet<QByteArray> groups;
  for (const auto& m : receiver.messages()) groups.insert(m.group);
  EXPECT_EQ(groups, (QSet<QByteArray>{"G1", "G2"}));
}

TEST(EndPointGroups, RecreatedGroupDeliversAgainToWaitingMembers) {
  BusObserver member(kPath), other(kPath);
  auto creator = std::make_unique<EndPoint>();
  ASSERT_TRUE(creator->connect(kPath));
  // The first endpoint to name the group creates it and runs its core, so the order of these two
  // subscriptions decides whose departure takes the core down.
  ASSERT_TRUE(creator->subscribe("Phoenix", "t"));
  ASSERT_TRUE(member.endpoint().subscribe("Phoenix", "t"));
  creator.reset();  // the group core goes away with its creator
  // `other` never joined: naming the group creates it again.
  ASSERT_TRUE(waitUntil([&] {
    // The message is sent again on each try because NNG redials in the background, and whatever is
    // published before the member is connected again is lost. The member keeps its topic
    // throughout and does not subscribe anew.
    other.endpoint().sendMessage("Phoenix", "t", "again");
    return member.count() > 0;
  }));
  EXPECT_EQ(member.messages()[0].msg, "again");
}

TEST(EndPointLifecycle, ReconnectKeepsTheIdAndDisconnectRenewsIt) {
  EndPoint e;
  ASSERT_TRUE(e.connect(kPath));
  const quint64 first = getInterface(&e)->id();
  EXPECT_NE(first, 0u);
  ASSERT_TRUE(e.connect(kPath));
  // Members recognise their own messages by this id, so connecting again must not change it. The
  // single child transport below shows that the second connect() did not add another one.
  EXPECT_EQ(getInterface(&e)->id(), first);
  EXPECT_EQ(e.findChildren<EndPointInterface*>().size(), 1);
  EXPECT_TRUE(e.disconnect());
  EXPECT_EQ(getInterface(&e), nullptr);
  ASSERT_TRUE(e.connect(kPath));
  // After a disconnect the transport is gone, and the next connect() has to come up with a new id.
  EXPECT_NE(getInterface(&e)->id(), first);
}

TEST(EndPointLifecycle, IpcPropertyCountsOnlyBeforeTheFirstConnect) {
  EndPoint e;
  EXPECT_EQ(e.property(for_ipc), QVariant(false));
  ASSERT_TRUE(e.connect(kPath));
  // The transport already exists at this point, so the changed property must not switch the
  // endpoint to another kind.
  e.setProperty(for_ipc, true);
  ASSERT_TRUE(e.connect(kPath));
  EXPECT_STREQ(getInterface(&e)->metaObject()->className(), "LocalCommunication::EndPointInproc");
}

// GoogleTest builds a new fixture for each test, so every test starts with two freshly connected
// endpoints and no services left from the one before.
class EndPointServices : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.connect(kPath));
    ASSERT_TRUE(client.connect(kPath));
  }
  EndPoint server, client;
};

TEST_F(EndPointServices, RepliesAsTheHandlerSays) {
  struct Case {
    const char* name;
    QByteArray reply;
    // A reply ends at its first zero byte for the caller: the five bytes "ab\0cd" come back as
    // "ab". Request payloads are not cut, as the next test shows.
    QByteArray expected;
  } cases[] = {
      {"Fixed", "pong", "pong"},
      {"CutAtZero", QByteArray("ab\0cd", 5), "ab"},
      {"Empty", QByteArray(), QByteArray()},
  };
  for (const Case& c : cases) ASSERT_TRUE(server.registerService(c.name, fixedReply(c.reply)));
  LogCapture log;
  for (const Case& c : cases) EXPECT_EQ(client.request(c.name, "ping"), c.expected) << c.name;
  EXPECT_TRUE(log.contains(QtWarningMsg, " response is empty,request="));
}

TEST_F(EndPointServices, RequestPayloadArrivesWholeOnAnotherThread) {
  QByteArray seen;
  Qt::HANDLE handlerThread = nullptr;
  // The captured locals are written on the handler's thread and read here after request() has
  // returned with the reply. Returning the name lets the reply show which service name the handler
  // was given.
  ASSERT_TRUE(server.registerService("Echo", [&](const QByteArray& name, const QByteArray& payload) {
    seen = payload;
    handlerThread = QThread::currentThreadId();
    return name;
  }));
  const QByteArray payload("a\0b\0c", 5);
  // An endpoint may call its own service: this thread blocks in request() while the handler runs
  // on an NNG thread. A handler needing this thread would never get to answer.
  EXPECT_EQ(server.request("Echo", payload), "Echo");  // its own service
  EXPECT_EQ(seen, payload);
  EXPECT_NE(handlerThread, QThread::currentThreadId());
}

TEST_F(EndPointServices, MissingServiceAnswersEmptyAtOnce) {
  // An empty answer is also what a time-out gives, so the elapsed time and the logged line are
  // what show that the service was found missing.
  LogCapture log;
  QElapsedTimer timer;
  timer.start();
  EXPECT_TRUE(client.request("Nobody", "x").isEmpty());
  // Well before the request's time-out, however loaded the machine.
  EXPECT_LT(timer.elapsed(), busSettings().requestTimeoutMs / 2);
  EXPECT_TRUE(log.contains(QtWarningMsg, " requested service not exist:"));
}

TEST_F(EndPointServices, HungHandlerTimesOut) {
  // The settings are shared by the whole process, so the old value is put back at the end for the
  // tests that follow.
  const int saved = busSettings().requestTimeoutMs;
  busSettings().requestTimeoutMs = 300;
  std::promise<void> release;
  // A ServiceHandler is a std::function and needs a copyable callable; a shared_future can be
  // captured by copy where a plain future cannot.
  std::shared_future<void> released = release.get_future().share();
  ASSERT_TRUE(server.registerService("Hang", [released](auto, auto) {
    released.wait();
    return QByteArray("late");
  }));
  QElapsedTimer timer;
  timer.start();
  EXPECT_TRUE(client.request("Hang", "x").isEmpty());
  // The bounds around the 300 ms time-out are loose on purpose: 50 ms below for timer granularity,
  // and well above for a loaded machine.
  EXPECT_GE(timer.elapsed(), 250);
  EXPECT_LT(timer.elapsed(), 3000);
  // The handler must be let go before the fixture is torn down, because destroying a service waits
  // for its running handler call.
  release.set_value();
  busSettings().requestTimeoutMs = saved;
}

TEST_F(EndPointServices, SecondRegistrationsOfAName) {
  ASSERT_TRUE(server.registerService("Dup", fixedReply("first")));
  LogCapture log;
  // The same endpoint cannot register a name twice, and the first handler stays in place.
  EXPECT_FALSE(server.registerService("Dup", fixedReply("again")));
  EXPECT_TRUE(log.contains(QtWarningMsg, QString::fromUtf8("服务已存在")));
  log.clear();
  // From another endpoint the registration reports success with a warning, but the address is
  // already being listened on, so requests still go to the first handler.
  EXPECT_TRUE(client.registerService("Dup", fixedReply("second")));
  EXPECT_TRUE(log.contains(QtWarningMsg, QString::fromUtf8("服务已存在，重新绑定")));
  EXPECT_EQ(client.request("Dup", "x"), "first");
}

TEST_F(EndPointServices, EmptyHandlerIsRefused) {
  EXPECT_FALSE(server.registerService("NoHandler", ServiceHandler()));
  // The refused name was not registered, so asking for it gives the empty answer of a missing
  // service.
  EXPECT_TRUE(client.request("NoHandler", "x").isEmpty());
}

// Endpoints made, asked and closed on several threads at once: each one's
// services answer while it lives and are gone from the bus afterwards.
TEST(EndPointLifecycle, EndpointsComeAndGoOnSeveralThreads) {
  EndPoint core;  // keeps the bus of the path up throughout
  ASSERT_TRUE(core.connect(kPath));
  std::atomic<int> answered{0}, gone{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 5; ++round) {
        // Each thread and round has its own name, such as svc2_3, so an answer cannot come from
        // another thread's endpoint.
        const QByteArray name = "svc" + QByteArray::number(t) + "_" + QByteArray::number(round);
        {
          EndPoint e;
          // A failed round skips both counters, so it shows up as a total below 20 at the end.
          if (!e.connect(kPath) || !e.registerService(name, fixedReply(name))) continue;
          answered += core.request(name, "x") == name;
        }
        // The endpoint went out of scope just above, and its destructor has closed the service by
        // now, so the same request has to come back empty.
        gone += core.request(name, "x").isEmpty();
      }
    });
  for (std::thread& thread : threads) thread.join();
  // Four threads of five rounds each make 20.
  EXPECT_EQ(answered.load(), 20);
  EXPECT_EQ(gone.load(), 20);
}

TEST(EndPointLimits, SixtyFiveGroupsAndServicesOverflowTheTable) {
  EndPoint e;
  // A path of its own keeps entries of other tests out of the count.
  ASSERT_TRUE(e.connect("/bus/limits"));
  // Groups and services are counted separately: 64 of each fit side by side, and the 65th of
  // either kind is refused.
  for (int i = 0; i < 64; ++i) {
    ASSERT_TRUE(e.subscribe("group" + QByteArray::number(i), "t")) << i;
    ASSERT_TRUE(e.registerService("svc" + QByteArray::number(i), fixedReply("r"))) << i;
  }
  LogCapture log;
  EXPECT_FALSE(e.subscribe("group64", "t"));
  EXPECT_TRUE(log.contains(QtCriticalMsg, " subscribe fail:miss group"));
  EXPECT_FALSE(e.registerService("svc64", fixedReply("r")));
  EXPECT_TRUE(log.contains(QtCriticalMsg, " registerService fail: service is full"));
  // The last service that fitted must still answer after the refused registrations.
  EXPECT_EQ(e.request("svc63", "x"), "r");
}

// Members leave a group while pushes keep arriving: endpoints on eight
// threads join, take a message and close, again and again. NNG 1.5's cooked
// subscriber could complete a receive that was being cancelled a second
// time, after its endpoint was gone.
TEST(EndPointLifecycle, MembersLeaveABusyGroup) {
  EndPoint sender;
  ASSERT_TRUE(sender.connect(kPath));
  // This first send creates the group, so the sender runs the core and the group outlives the
  // members that come and go.
  ASSERT_TRUE(sender.sendMessage("Burst", "T", "warm"));
  std::atomic<bool> done{false};
  std::thread pusher([&] {
    while (!done) {
      sender.sendMessage("Burst", "T", QByteArray(200, 'x'));
      // No member subscribes to this second topic; it keeps traffic flowing that the members must
      // filter out, and any that gets through is counted as a stray.
      sender.sendMessage("Burst", "Other", QByteArray(200, 'y'));
    }
  });
  std::atomic<int> rounds{0}, received{0}, strays{0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::vector<std::thread> members;
  for (int t = 0; t < 8; ++t)
    members.emplace_back([&] {
      while (std::chrono::steady_clock::now() < deadline) {
        EndPoint e;
        std::atomic<int> got{0};
        QObject::connect(&e, &EndPoint::messageReceived, &e,
                         [&](const QByteArray& topic) { topic == "T" ? ++got : ++strays; },
                         Qt::DirectConnection);
        if (!e.connect(kPath) || !e.subscribe("Burst", "T")) continue;
        ++rounds;
        // Waits for a first message, for 200 sleeps of 100 microseconds, so about 20 ms at the
        // least. Leaving right after a message makes the close fall into the middle of the
        // traffic.
        for (int i = 0; i < 200 && got == 0; ++i) std::this_thread::sleep_for(std::chrono::microseconds(100));
        received += got > 0;
      }
    });
  for (std::thread& m : members) m.join();
  // The pusher stops only after the last member has left, so each close happens under load, and it
  // is joined before the sender is destroyed.
  done = true;
  pusher.join();
  EXPECT_GT(rounds.load(), 100);
  // A round may end without a message when the connection comes up late, so more than half is
  // asked for, not all.
  EXPECT_GT(received.load(), rounds.load() / 2);
  EXPECT_EQ(strays.load(), 0);
}

// A page library joins a group with its own literals and is unloaded; the
// endpoint goes on receiving on that group and leaving it.
TEST(EndPointLifecycle, NamesOfAnUnloadedLibraryStayTheBus) {
  EndPoint member, sender;
  ASSERT_TRUE(member.connect(kPath));
  ASSERT_TRUE(sender.connect(kPath));
  std::atomic<int> got{0};
  QObject::connect(&member, &EndPoint::messageReceived, &member,
                   [&](const QByteArray& topic, const QByteArray&, const QByteArray& group) {
                     if (topic == "LiteralTopic" && group == "LiteralGroup") ++got;
                   }, Qt::DirectConnection);
  void* library = dlopen(BUS_LITERAL_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_TRUE(library) << dlerror();
  auto join = reinterpret_cast<void (*)(EndPoint*)>(dlsym(library, "JoinWithLiterals"));
  ASSERT_TRUE(join);
  join(&member);
  ASSERT_EQ(dlclose(library), 0);
  // RTLD_NOLOAD gives a handle only if the library is still loaded. Null proves that its literals
  // are really unmapped; otherwise the rest of the test would pass without showing anything.
  ASSERT_EQ(dlopen(BUS_LITERAL_MODULE, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library stayed mapped";

  // Sending is repeated because messages published before the sender and the member are both
  // connected to the core are lost.
  EXPECT_TRUE(waitUntil([&] {
    sender.sendMessage("LiteralGroup", "LiteralTopic", "quote");
    return got > 0;
  }));
  // Looking up the topic compares it with the stored key, and so reads the bytes the bus kept.
  // They have to be its own copy, since the literal they came from is gone.
  EXPECT_FALSE(member.subscribe("LiteralGroup", "LiteralTopic")) << "already subscribed";
  EXPECT_TRUE(member.unsubscribe("LiteralGroup", "LiteralTopic"));
}
