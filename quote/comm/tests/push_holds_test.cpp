// Push subscriptions counted per stock and subscriber, each subscriber
// holding a stock once: the counting table alone, then the communicator
// against the loopback server, whose own view of each link's subscriptions
// (134 and 135 as it read them) must be the union of what the subscribers
// hold, across lost links and subscribers that go without a word.
#include <gtest/gtest.h>

#include <QObject>
#include <QSet>

#include <memory>
#include <vector>

#include "quote/comm/dorv_communication.h"
#include "quote/comm/push_holds.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/tests/comm_test_support.h"
#include "testing/quote_market.h"
#include "testing/quote_server.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::LoopbackQuoteServer;
using orvex::testing::QuoteMarket;
using orvex::testing::waitUntil;

namespace {

using Keys = QVector<long long>;

// The counting table takes the keys as plain numbers, so these need only differ from each other
// and from 0, which it refuses to hold.
constexpr long long kPufa = 11, kCmb = 12, kMaotai = 13;

// One step of a table: a subscriber's call and what it changed.
struct HoldStep {
  int subscriber;
  enum Op { Hold, Release, End } op;
  // May name a key twice, as the subscribe-again case does; an End step leaves it empty because
  // releaseAll takes no keys.
  Keys keys;
  Keys first;  // newly held by anyone: to subscribe
  Keys last;   // held by nobody now: to unsubscribe
};

struct HoldCase {
  const char* name;
  std::vector<HoldStep> steps;
  // Compared with holds.keys() element by element, so the order written here matters: {kCmb,
  // kMaotai} would not match the same two keys the other way round.
  Keys held;  // at the end
};

// The subscribe-again case shows why holds are not a plain count. View 1 names kPufa three times
// and view 2 once; one release by view 1 must end its whole hold, so the next release, by view 2,
// reports kPufa in last. A count of calls would still stand at two there. The closing release by
// view 1 then finds nothing to end.
const HoldCase kHoldCases[] = {
    {"two views of a stock: the first to close ends nothing",
     {{1, HoldStep::Hold, {kPufa}, {kPufa}, {}},
      {2, HoldStep::Hold, {kPufa}, {}, {}},
      {1, HoldStep::Release, {kPufa}, {}, {}},
      {2, HoldStep::Release, {kPufa}, {}, {kPufa}}},
     {}},
    {"a view releasing what it never held leaves the other's",
     {{1, HoldStep::Hold, {kPufa}, {kPufa}, {}},
      {2, HoldStep::Release, {kPufa}, {}, {}},
      {2, HoldStep::Release, {kPufa, kCmb}, {}, {}}},
     {kPufa}},
    {"a view subscribing a stock again still holds it once",
     {{1, HoldStep::Hold, {kPufa, kPufa}, {kPufa}, {}},
      {1, HoldStep::Hold, {kPufa}, {}, {}},
      {2, HoldStep::Hold, {kPufa}, {}, {}},
      {1, HoldStep::Release, {kPufa}, {}, {}},
      {2, HoldStep::Release, {kPufa}, {}, {kPufa}},
      {1, HoldStep::Release, {kPufa}, {}, {}}},
     {}},
    {"a stock changed: the old one ends unless another view shows it",
     {{1, HoldStep::Hold, {kPufa}, {kPufa}, {}},
      {2, HoldStep::Hold, {kCmb}, {kCmb}, {}},
      {1, HoldStep::Release, {kPufa}, {}, {kPufa}},
      {1, HoldStep::Hold, {kCmb}, {}, {}}},
     {kCmb}},
    {"a board scrolled: rows that stay are not ended on the way",
     {{1, HoldStep::Hold, {kPufa, kCmb}, {kPufa, kCmb}, {}},
      {2, HoldStep::Hold, {kCmb}, {}, {}},
      {1, HoldStep::Release, {kPufa, kCmb}, {}, {kPufa}},
      {1, HoldStep::Hold, {kCmb, kMaotai}, {kMaotai}, {}}},
     {kCmb, kMaotai}},
    {"a view that ends drops all its holds and nothing of others",
     {{1, HoldStep::Hold, {kPufa, kCmb}, {kPufa, kCmb}, {}},
      {1, HoldStep::Hold, {kPufa}, {}, {}},
      {2, HoldStep::Hold, {kCmb}, {}, {}},
      {1, HoldStep::End, {}, {}, {kPufa}},
      {1, HoldStep::End, {}, {}, {}}},
     {kCmb}},
    {"key 0 is never held",
     {{1, HoldStep::Hold, {0}, {}, {}},
      {1, HoldStep::Release, {0}, {}, {}}},
     {}},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
// instead of the raw bytes of the struct.
void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

class HoldTable : public ::testing::TestWithParam<HoldCase> {};

TEST_P(HoldTable, WhatTheServerMustBeToldFollowsTheHolders) {
  CPushHolds holds;
  // Just the addresses are used, as subscriber identities. The steps number their views 1 and 2,
  // so element 0 stays unused.
  int views[3] = {};  // identities
  for (const HoldStep& step : GetParam().steps) {
    const void* who = &views[step.subscriber];
    const CPushHolds::Change change = step.op == HoldStep::Hold      ? holds.hold(who, step.keys)
                                      : step.op == HoldStep::Release ? holds.release(who, step.keys)
                                                                     : holds.releaseAll(who);
    // Both lists are compared as vectors, so order and repeats count: holding {kPufa, kPufa} must
    // report kPufa once.
    EXPECT_EQ(change.first, step.first) << "view " << step.subscriber;
    EXPECT_EQ(change.last, step.last) << "view " << step.subscriber;
  }
  EXPECT_EQ(holds.keys(), GetParam().held);
  for (long long key : GetParam().held)
    EXPECT_GT(holds.holders(key), 0);
  // A key missing from the final list must have no holder left, which catches a count that stays
  // behind after its key was dropped from keys().
  for (long long key : {kPufa, kCmb, kMaotai}) {
    if (!GetParam().held.contains(key)) {
      EXPECT_EQ(holds.holders(key), 0);
    }
  }
}

// Tests are named by index because GoogleTest allows just letters, digits and underscores in a
// parameter name, and the case names hold spaces and punctuation. The name itself still shows
// through PrintTo.
INSTANTIATE_TEST_SUITE_P(Cases, HoldTable, ::testing::ValuesIn(kHoldCases),
                         [](const ::testing::TestParamInfo<HoldCase>& info) { return std::to_string(info.index); });

// ---- the communicator and what the server sees ----

const long long kKey600000 = CQuoteComm::GetNKey(1, "600000");
const long long kKey600036 = CQuoteComm::GetNKey(1, "600036");
const long long kKey000001 = CQuoteComm::GetNKey(0, "000001");

// A step of a view's life, or of the link's.
struct LinkStep {
  // LoseServer and ServerBack act on the link and leave view and keys at their defaults.
  enum Op { Hold, Release, Close, LoseServer, ServerBack } op;
  int view = 0;
  Keys keys{};
  // Ignored after a step that leaves the link down, so the Hold and Close steps of the outage case
  // leave it out.
  QSet<qint64> serverHolds{};  // after the step, once the link is up
};

struct LinkCase {
  const char* name;
  bool connectFirst;  // else the first holds come before Connect
  std::vector<LinkStep> steps;
};

// The keys above are set at run time if GetNKey is not constant, so they must stay defined before
// this table, which copies them. In the outage case view 2 takes 600000 and 600036 while the
// server is away and view 1 goes. The returning server must get both keys on view 2's account
// alone, and releasing 600036 then leaves 600000.
const LinkCase kLinkCases[] = {
    {"a chart and a board of 600000, the board closed",
     true,
     {{LinkStep::Hold, 1, {kKey600000}, {kKey600000}},
      {LinkStep::Hold, 2, {kKey600000, kKey000001}, {kKey600000, kKey000001}},
      {LinkStep::Close, 2, {}, {kKey600000}},
      {LinkStep::Close, 1, {}, {}}}},
    {"a panel that lets go of a stock it never showed",
     true,
     {{LinkStep::Hold, 1, {kKey600000}, {kKey600000}},
      {LinkStep::Release, 2, {kKey600000}, {kKey600000}},
      {LinkStep::Release, 1, {kKey600000}, {}}}},
    {"views opened before the link came",
     false,
     {{LinkStep::Hold, 1, {kKey600000}, {kKey600000}},
      {LinkStep::Hold, 2, {kKey600000, kKey600036}, {kKey600000, kKey600036}},
      {LinkStep::Close, 1, {}, {kKey600000, kKey600036}}}},
    {"a view opened while the server was away, another closed then",
     true,
     {{LinkStep::Hold, 1, {kKey600000}, {kKey600000}},
      {LinkStep::LoseServer},
      {LinkStep::Hold, 2, {kKey600000, kKey600036}},
      {LinkStep::Close, 1},
      {LinkStep::ServerBack, 0, {}, {kKey600000, kKey600036}},
      {LinkStep::Release, 2, {kKey600036}, {kKey600000}}}},
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkTable : public ::testing::TestWithParam<LinkCase> {
 protected:
  void SetUp() override {
    // Held apart from the server, so that the server started after an outage serves the same
    // market.
    market = std::make_shared<QuoteMarket>(QuoteMarket::standard());
    serve();
  }
  void TearDown() override {
    // The remaining subscribers are destroyed while the communicator they subscribed with still
    // exists.
    views.clear();
    comm.Disconnect();
    commtest::flushDeletes();
  }
  void serve() {
    // The first call finds port 0 and lets the server choose; a later one reuses that port,
    // because the communicator knows the server by the address once given to Connect. The old
    // server must be gone by then, as LoseServer sees to.
    server = port ? std::make_unique<LoopbackQuoteServer>(port) : std::make_unique<LoopbackQuoteServer>();
    port = server->port();
    orvex::testing::serveMarket(*server, market);
  }
  bool connect() {
    // A true result from Connect is not yet a link, hence the wait for IsConnected.
    return comm.Connect({commtest::serverAt(port, 1)}, 1) && waitUntil([&] { return comm.IsConnected(); });
  }
  // Waits until the server has read everything sent so far: a monitor
  // request goes behind it on the same link.
  bool flush() {
    // Counted before sending. Taken afterwards, the count could already include the new request,
    // and the wait for a higher one would run out.
    const int before = commtest::requestsOf(*server, 21).size();
    return comm.SendRequest(commtest::plainRequest(1, 21)) &&
           waitUntil([&] { return commtest::requestsOf(*server, 21).size() > before; });
  }
  // Every key the server's clients have subscribed and not cancelled.
  QSet<qint64> serverHolds() const {
    // United over the server's links, so a key carried on two of them appears once.
    QSet<qint64> all;
    for (const QSet<qint64>& keys : server->subscriptions())
      all += keys;
    return all;
  }
  QObject* view(int n) {
    // Grows the list up to n, so view(2) on an empty list makes three objects. A closed view keeps
    // its slot as a null pointer, and this does not refill it: a case must not use a view again
    // after its Close.
    while (int(views.size()) <= n)
      views.push_back(std::make_unique<QObject>());
    return views[size_t(n)].get();
  }

  // Declared ahead of the communicator, and so in place before it is built and until after it is
  // destroyed.
  commtest::QuickSettings quick;
  std::shared_ptr<QuoteMarket> market;
  quint16 port = 0;
  std::unique_ptr<LoopbackQuoteServer> server;
  CQuoteComm comm;
  std::vector<std::unique_ptr<QObject>> views;
};

TEST_P(LinkTable, TheServerPushesWhatAnyViewShows) {
  const LinkCase& c = GetParam();
  if (c.connectFirst) {
    ASSERT_TRUE(connect());
  }
  bool up = c.connectFirst;
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const LinkStep& s = c.steps[i];
    SCOPED_TRACE(testing::Message() << c.name << ", step " << i);
    switch (s.op) {
      case LinkStep::Hold: comm.PushSubscribe(view(s.view), s.keys); break;
      case LinkStep::Release: comm.PushUnSubscribe(view(s.view), s.keys); break;
      // Destroys the subscriber without an unsubscribe call, so the communicator has to notice the
      // end by itself.
      case LinkStep::Close: views[size_t(s.view)].reset(); break;
      case LinkStep::LoseServer:
        server.reset();
        ASSERT_TRUE(waitUntil([&] { return !comm.IsConnected(); }));
        up = false;
        // Goes on with the next step of the case, past the comparisons below, which need a link.
        continue;
      // No new Connect here: the wait below passes once the communicator has found the server
      // again on its own.
      case LinkStep::ServerBack: serve(); break;
    }
    // The link comes after the case's first step, or with the server back.
    if (!up && (s.op == LinkStep::ServerBack || !c.connectFirst)) {
      ASSERT_TRUE(s.op == LinkStep::ServerBack ? waitUntil([&] { return comm.IsConnected(); }) : connect());
      up = true;
    }
    if (!up)
      continue;
    const QSet<qint64> want = s.serverHolds;
    // Each poll flushes again, since subscriptions may be sent after an earlier flush, for
    // instance those that follow a new link. Reading the server's view without the flush could
    // miss requests still on their way.
    EXPECT_TRUE(waitUntil([&] { return flush() && serverHolds() == want; }))
        << serverHolds().size() << " keys subscribed at the server, " << want.size() << " wanted";
    const Keys keys = comm.PushSubscribedKeys();
    // Compared as sets, because the order of the communicator's keys is not part of what is
    // tested.
    EXPECT_EQ(QSet<qint64>(keys.begin(), keys.end()), want);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkTable, ::testing::ValuesIn(kLinkCases),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return std::to_string(info.index); });

}  // namespace
