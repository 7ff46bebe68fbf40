// The loopback TCP transport, selected with "__for_ipc__".
#include <gtest/gtest.h>

#include <QVariant>

#include <mutex>

#include "bus/endpoint.h"
#include "bus/endpoint_interface.h"
#include "testing/bus_observer.h"
#include "testing/log_capture.h"
#include "testing/wait.h"

using namespace LocalCommunication;
using orvex::testing::LogCapture;
using orvex::testing::settle;
using orvex::testing::waitUntil;

namespace {

// Endpoints on the TCP bus; the path's last byte picks the ports.
struct IpcPeer {
  explicit IpcPeer(const QString& path) {
    endpoint.setProperty(for_ipc, true);
    // A direct connection runs the handler in whichever thread emits the signal, so got may be
    // filled outside the test's thread; the handler, count() and at() therefore share the mutex.
    // It is attached before connect() so that no early frame goes unseen.
    QObject::connect(&endpoint, &EndPoint::messageReceived, &endpoint,
                     [this](QByteArray topic, QByteArray msg, QByteArray group) {
                       std::lock_guard<std::mutex> lock(mutex);
                       got.append({topic, msg, group});
                     }, Qt::DirectConnection);
    connected = endpoint.connect(path);
  }
  int count() {
    std::lock_guard<std::mutex> lock(mutex);
    return got.size();
  }
  orvex::testing::BusMessage at(int i) {
    std::lock_guard<std::mutex> lock(mutex);
    return got.at(i);
  }
  EndPoint endpoint;
  bool connected = false;
  std::mutex mutex;
  QList<orvex::testing::BusMessage> got;
};

// Frames sent before the TCP links are up are lost: resend until one lands.
bool deliver(IpcPeer& to, const std::function<void()>& send) {
  // Each poll sends again, so several copies of one frame may land. The tests read the first entry
  // or loop over what arrived and expect no exact count.
  return waitUntil([&] { send(); return to.count() > 0; });
}

}  // namespace

TEST(EndPointIpc, GroupAndAllGroupFramesReachOnlyTheirSubscribers) {
  // The three paths differ but end in the same byte, z, so they share one bus.
  IpcPeer core("/ipc/pathz"), member("/other/z"), sender("/third/z");
  ASSERT_TRUE(core.connected && member.connected && sender.connected);
  EXPECT_STREQ(getInterface(&core.endpoint)->metaObject()->className(), "LocalCommunication::EndPointIPC");
  ASSERT_TRUE(core.endpoint.subscribe("Global", "Stock"));
  EXPECT_FALSE(core.endpoint.subscribe("Global", "Stock"));
  ASSERT_TRUE(member.endpoint.subscribeAllGroup("Stock"));
  // The explicit length 5 keeps the zero byte inside the array. Built from the literal alone it
  // would already end at "ab", and the payload check below would prove nothing about the
  // transport.
  ASSERT_TRUE(deliver(core, [&] { sender.endpoint.sendMessage("Global", "Stock", QByteArray("ab\0cd", 5)); }));
  EXPECT_EQ(core.at(0).group, "Global");
  EXPECT_EQ(core.at(0).topic, "Stock");
  EXPECT_EQ(core.at(0).msg, "ab");  // payloads are text here
  ASSERT_TRUE(deliver(member, [&] { sender.endpoint.sendMessageToAll("Stock", "all"); }));
  EXPECT_EQ(member.at(0).group, "");
  EXPECT_EQ(member.at(0).msg, "all");
  // Resent copies may still be on their way; the wait lets a frame with the wrong group arrive
  // before the loops look for one.
  settle(50);
  for (int i = 0; i < core.count(); ++i) EXPECT_EQ(core.at(i).group, "Global");
  for (int i = 0; i < member.count(); ++i) EXPECT_EQ(member.at(i).group, "");
}

TEST(EndPointIpc, PathsEndingInOtherBytesAreOtherBuses) {
  IpcPeer a("/ipc/a"), b("/ipc/k");
  ASSERT_TRUE(a.connected && b.connected);
  ASSERT_TRUE(a.endpoint.subscribeAllGroup("T"));
  // Early frames can be lost, so one send that fails to arrive would prove little; twenty make the
  // zero count below meaningful.
  for (int i = 0; i < 20; ++i) b.endpoint.sendMessageToAll("T", "m");
  settle(100);
  EXPECT_EQ(a.count(), 0);
}

TEST(EndPointIpc, ResultsAndServicesNotImplemented) {
  IpcPeer a("/ipc/d");
  ASSERT_TRUE(a.connected);
  // Leaving a group that was not joined returns false, while leaving the all-group subscriptions
  // succeeds even when there are none.
  EXPECT_FALSE(a.endpoint.unsubscribe("NoKeys"));
  EXPECT_TRUE(a.endpoint.unsubscribeAllGroup());
  EXPECT_TRUE(a.endpoint.subscribe("G", "t"));
  EXPECT_TRUE(a.endpoint.unsubscribe("G"));
  LogCapture log;
  EXPECT_FALSE(a.endpoint.registerService("S", [](auto, auto) { return QByteArray("r"); }));
  EXPECT_TRUE(log.contains(QtCriticalMsg, " registerService fail: not implemented"));
  EXPECT_TRUE(a.endpoint.request("S", "x").isEmpty());
  EXPECT_TRUE(log.contains(QtCriticalMsg, " request fail: not implemented"));
}
