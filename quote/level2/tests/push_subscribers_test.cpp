// Every kind of push subscriber of the boards and the tick and Level-2
// panels, and the bus relay, as a table: while another view holds a stock,
// each shows it, turns to another stock, comes back and closes. Its own
// subscriptions follow what it shows, the other view's stock is pushed
// throughout, and nothing it held is pushed after it closed: the
// communicator's holds and the server's subscriptions agree.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QSet>

#include <cstring>
#include <functional>
#include <memory>

#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_types.h"
#include "quote/level2/pt_fs_panel.h"
#include "quote/level2/pt_lv2_tick.h"
#include "quote/level2/tests/level2_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::waitUntil;

namespace {

// A subscriber under test: how it comes, shows a stock and goes.
struct SubscriberKind {
  const char* name;
  int panelKind;  // 0: the bus relay
  int style;
  const char* first;  // Shanghai codes
  const char* second;
  int pastDay = 0;  // a day of the past shown (no pushes), 0 today
};

const SubscriberKind kKinds[] = {
    {"quote board", 2, 1, "600000", "600036"},
    {"quote board of an index", 2, 1, "000001", "600036"},
    {"order book", 3, 0, "600000", "600036"},
    {"quote strip", 41, 0, "600000", "600036"},
    {"trade list", 5, 0, "600000", "600036"},
    {"Level-2 trade stream", 6, 0, "600000", "600036"},
    {"Level-2 ladder", 4, 0, "600000", "600036"},
    {"full-depth book", 40, 0, "600000", "600036"},
    {"price-volume table", 9, 0, "600000", "600036"},
    {"per-minute table", 10, 0, "600000", "600036"},
    {"Level-2 trade stream of a past day", 6, 0, "600000", "600036", 20261215},
    {"per-minute table of a past day", 10, 0, "600000", "600036", 20261215},
    {"bus relay", 0, 0, "600000", "600036"},
};

void PrintTo(const SubscriberKind& kind, std::ostream* os) { *os << kind.name; }

class PushSubscribers : public level2test::Level2Fixture, public ::testing::WithParamInterface<SubscriberKind> {
 protected:
  // Shows `code` in the panel, or asks the relay for it (and to stop the
  // one before).
  void show(const char* code) {
    const tagCodeWithMultiNames s = stock(1, code);
    ASSERT_NE(s.nkey, context->invalidStock().nkey) << code;
    if (GetParam().panelKind != 0) {
      host->panel()->setPanelAttributeValue(kAttributeStock, s);
      return;
    }
    if (relayed_)
      relay("UnSubcribeStock", relayed_);
    relay("SubcribeStock", code);
    relayed_ = code;
  }
  void close() {
    if (GetParam().panelKind != 0)
      host.reset();
    else
      relay("UnSubcribeStock", relayed_);
  }
  void relay(const char* cmd, const char* code) {
    const QJsonObject message{{"cmd", cmd}, {"setcode", 1}, {"code", code}};
    context->onModuleMessage("OrvexQuote", QJsonDocument(message).toJson(QJsonDocument::Compact), "Global");
  }
  // The server has read everything sent before: a monitor request goes
  // behind it on the same link.
  bool flush() {
    const int before = asks(21).size();
    auto* request = new CQuoteRequest(1);
    const int16_t type = 21;
    std::memcpy(request->addRequest(sizeof type) + kRequestHeaderSize, &type, sizeof type);
    if (!comm().SendRequest(request)) {
      delete request;
      return false;
    }
    return waitUntil([&] { return asks(21).size() > before; });
  }
  QSet<qint64> serverHolds() {
    QSet<qint64> all;
    for (const QSet<qint64>& keys : server.subscriptions())
      all += keys;
    return all;
  }
  QSet<qint64> communicatorHolds() {
    const QVector<long long> keys = comm().PushSubscribedKeys();
    return QSet<qint64>(keys.begin(), keys.end());
  }
  // Once the server has read everything sent: it pushes `pushed` and not
  // `stopped`, and exactly what the communicator holds.
  void expectServer(const QSet<qint64>& pushed, const QSet<qint64>& stopped, const char* when) {
    SCOPED_TRACE(when);
    ASSERT_TRUE(flush());
    const QSet<qint64> seen = serverHolds();
    EXPECT_TRUE(seen.contains(pushed)) << seen.size() << " keys at the server";
    EXPECT_FALSE(seen.intersects(stopped));
    EXPECT_EQ(seen, communicatorHolds());
  }

  std::unique_ptr<COrvexWidget> host;
  const char* relayed_ = nullptr;
};

TEST_P(PushSubscribers, ItsSubscriptionsFollowWhatItShowsAndEndWithIt) {
  const SubscriberKind& kind = GetParam();
  if (kind.panelKind != 0) {
    host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
    host->resize(300, 400);
    ASSERT_TRUE(host->createPanel(kind.panelKind, kind.style, nullptr));
    if (kind.panelKind == 6)
      static_cast<CPTLV2Tick*>(host->panel())->OnSetDate(kind.pastDay);
    if (kind.panelKind == 10)
      static_cast<CPTFSPanel*>(host->panel())->OnSetDate(kind.pastDay);
  }
  const int own = kind.pastDay == 0 ? 1 : 0;  // its own hold of what it shows
  const qint64 first = stock(1, kind.first).nkey;
  const qint64 second = stock(1, kind.second).nkey;
  QObject otherView;
  ASSERT_TRUE(comm().PushSubscribe(&otherView, first));
  ASSERT_TRUE(flush());
  const QSet<qint64> before = serverHolds();
  ASSERT_EQ(before, QSet<qint64>{first});

  ASSERT_NO_FATAL_FAILURE(show(kind.first));
  EXPECT_EQ(comm().PushHolders(first), 1 + own) << "it holds what it shows today";
  expectServer({first}, {}, "shown");

  ASSERT_NO_FATAL_FAILURE(show(kind.second));
  EXPECT_EQ(comm().PushHolders(first), 1) << "the old stock stays the other view's alone";
  EXPECT_EQ(comm().PushHolders(second), own);
  expectServer(own ? QSet<qint64>{first, second} : QSet<qint64>{first}, own ? QSet<qint64>{} : QSet<qint64>{second},
               "turned to another stock");

  ASSERT_NO_FATAL_FAILURE(show(kind.first));
  EXPECT_EQ(comm().PushHolders(first), 1 + own);
  expectServer({first}, {second}, "back");

  close();
  EXPECT_EQ(comm().PushHolders(first), 1);
  ASSERT_TRUE(flush());
  EXPECT_EQ(serverHolds(), before) << "what it held is pushed after it closed, or the other view's stock is not";
}

INSTANTIATE_TEST_SUITE_P(Kinds, PushSubscribers, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<SubscriberKind>& info) {
                           return std::to_string(info.index);
                         });

}  // namespace
