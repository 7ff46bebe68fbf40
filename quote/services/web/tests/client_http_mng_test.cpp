// The strategy-account queries against a loopback web service: URL forms,
// JSON requests and answers, the https rule, time-outs and failures.
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <mutex>

#include "quote/facade/tests/config_fixture.h"
#include "quote/services/web/client_http_mng.h"
#include "testing/log_capture.h"
#include "testing/loopback_http.h"

using namespace configtest;
using Orvex::CClientHttpMng;
using orvex::testing::HttpRequest;
using orvex::testing::HttpResponse;
using orvex::testing::LoopbackHttpServer;

namespace {

// The position in this list gives each function its path: configured() numbers the titles from 1,
// so "用户信息查询" becomes /f1 and "修改密码" /f6. The tests compare those paths, so a reordered list
// breaks them.
const char* const kTitles[] = {"用户信息查询", "每日递延费查询", "服务费查询",
                               "交易流水查询", "资金流水查询", "修改密码"};

// A user name that needs escaping in every part of a URL.
const QString kUser = QStringLiteral("张三 a&b=c+d#e%f?");

// Every request gets a copy of `next`, which a test sets through answer() before it calls the
// manager. The server records the requests, and last(), item() and decoded() take the newest one
// apart again. A test therefore runs in the order configured(), manager(), answer(), query,
// checks.
class StrategyAccount : public ConfigFixture {
 protected:
  void SetUp() override {
    server = std::make_unique<LoopbackHttpServer>([this](const HttpRequest& r) {
      // answer() holds the same mutex while it replaces `next`, so a request never gets a
      // half-written response.
      std::lock_guard<std::mutex> lock(mutex);
      HttpResponse response = next;
      (void)r;
      return response;
    });
  }
  // A store whose web functions point at `base` (plus the function's path).
  Orvex::CConfig& configured(const QByteArray& base, bool withUser = true) {
    installMinimal();
    QByteArray web = "<web>";
    int n = 0;
    // Each address already has the query item app=orvex, so the tests also show that the manager
    // appends its own item with "&" and keeps the configured one.
    for (const char* title : kTitles)
      web += QByteArray("<url title=\"") + title + "\" web=\"" + base + "/f" +
             QByteArray::number(++n) + "?app=orvex\"/>";
    writeApp("config/addr.xml",
             "<config><menu title=\"root\"/>" + web + "</web><rights/><special/></config>");
    Orvex::CConfig& c = makeConfig();
    EXPECT_TRUE(c.load());
    if (withUser) {
      Orvex::QuoteUserInfo user;
      user.username = kUser.toUtf8();
      EXPECT_TRUE(c.addUser(user));
      c.setCurrentUser(kUser);
    }
    return c;
  }
  // The test server speaks plain http, so without the switch each query would be refused before a
  // request. A second call destroys the earlier manager and so ends the reference returned for it.
  CClientHttpMng& manager(Orvex::CConfig& c) {
    mng = std::make_unique<CClientHttpMng>(c);
    mng->settings().allowLoopbackHttp = true;
    return *mng;
  }
  void answer(const QByteArray& body, int status = 200) {
    std::lock_guard<std::mutex> lock(mutex);
    // Starting from a fresh response clears a status or a stall left by an earlier setting. The
    // new answer then serves all following requests until the next change.
    next = HttpResponse();
    next.status = status;
    next.body = body;
  }
  HttpRequest last() const { return server->requests().value(server->requests().size() - 1); }
  // The query item of the last request, fully decoded.
  QString item(const char* key) const {
    // The target has only a path and a query, so a dummy host completes the URL. The query stays
    // encoded until the item is cut out; decoded earlier, the "&b=c" inside kUser would split off
    // as an item of its own.
    const QByteArray target = last().target;
    return QUrlQuery(QUrl::fromEncoded("http://h" + target).query(QUrl::FullyEncoded))
        .queryItemValue(key, QUrl::FullyDecoded);
  }
  // Text that is not JSON gives an empty object, so later look-ups read 0 or an empty string and
  // the expectations on them fail without a crash.
  static QJsonObject decoded(const QString& base64) {
    return QJsonDocument::fromJson(QByteArray::fromBase64(base64.toLatin1())).object();
  }

  std::mutex mutex;
  HttpResponse next;
  std::unique_ptr<LoopbackHttpServer> server;
  std::unique_ptr<CClientHttpMng> mng;
};

}  // namespace

TEST_F(StrategyAccount, AccountInformation) {
  auto& m = manager(configured(server->url("")));
  answer(R"({"subzh": {"fundBalance": 1234.5, "pcx": 1, "yjx": 2.25, "bzj": 3, "rzj": 4,
             "zhstate": 1, "isagent": 6}})");
  Orvex::StrgAccountBaseInfo info;
  ASSERT_TRUE(m.GetStrgAccountBaseInfo(info));
  EXPECT_DOUBLE_EQ(info.fundBalance, 1234.5);
  EXPECT_DOUBLE_EQ(info.yjx, 2.25);
  EXPECT_DOUBLE_EQ(info.rzj, 4);
  EXPECT_EQ(info.accountState, 1);
  EXPECT_TRUE(info.accountActive);
  EXPECT_TRUE(last().target.startsWith("/f1?app=orvex&subzh="));
  EXPECT_EQ(item("subzh"), kUser);
  EXPECT_EQ(item("app"), QString("orvex"));
  EXPECT_EQ(last().method, QByteArray("GET"));

  // "isagent" 6 counts only together with "zhstate" 1: state 3 with 6 gives 0, and state 0 with 6
  // gives -1. An answer that is not JSON reads as "zhstate" 0 and so ends as -1 and inactive.
  struct Case {
    const char* answer;
    int state;
    bool active;
  } cases[] = {
      {R"({"subzh": {"zhstate": 1, "isagent": 5}})", 0, true},
      {R"({"subzh": {"zhstate": 3, "isagent": 6}})", 0, true},
      {R"({"subzh": {"zhstate": 0, "isagent": 6}})", -1, false},
      {R"(not json)", -1, false},
  };
  for (const Case& c : cases) {
    answer(c.answer);
    Orvex::StrgAccountBaseInfo i;
    // The value 99 makes the later check for 0 meaningful, since a new struct already holds 0
    // there.
    i.fundBalance = 99;
    ASSERT_TRUE(m.GetStrgAccountBaseInfo(i)) << c.answer;
    EXPECT_EQ(i.accountState, c.state) << c.answer;
    EXPECT_EQ(i.accountActive, c.active) << c.answer;
    EXPECT_DOUBLE_EQ(i.fundBalance, 0) << "missing members fill zeros";
  }
}

TEST_F(StrategyAccount, DeferralFeeSendsBase64Json) {
  auto& m = manager(configured(server->url("")));
  answer(R"({"yjxBalance": 1.5, "pcxBalance": 2, "nowYjxBalance": 3, "nowPcxBalance": 4,
             "minBalance": 500, "fundBalance": 6})");
  Orvex::FundPzParam p;
  ASSERT_TRUE(m.GetFundPzParam(7, p));
  EXPECT_DOUBLE_EQ(p.yjxBalance, 1.5);
  EXPECT_DOUBLE_EQ(p.minBalance, 500);
  EXPECT_DOUBLE_EQ(p.fundBalance, 6);
  EXPECT_TRUE(last().target.startsWith("/f2?app=orvex&data="));
  // Many servers read a bare plus in a query as a space, which would damage the Base64 text.
  EXPECT_FALSE(last().target.contains('+')) << "Base64's plus travels encoded";
  const QJsonObject request = decoded(item("data"));
  EXPECT_EQ(request.value("fundtype").toInt(), 7);
  EXPECT_EQ(request.value("subzh").toString(), kUser);
  // QJsonObject returns its keys sorted, so the comparison does not depend on insertion order, and
  // it also fails if the request gains a further member.
  EXPECT_EQ(request.keys(), QStringList({"fundtype", "subzh"}));
}

// A long user name makes a request text far beyond the old 765-byte limit;
// it is sent whole.
TEST_F(StrategyAccount, LongRequestsAreSentWhole) {
  // No user is added here, so that the long name below can become the current one. Its 900 bytes
  // alone make 1200 Base64 characters.
  Orvex::CConfig& c = configured(server->url(""), false);
  const QString longName = QString(300, QChar(0x884C));  // 900 bytes of UTF-8
  Orvex::QuoteUserInfo user;
  user.username = longName.toUtf8();
  ASSERT_TRUE(c.addUser(user));
  c.setCurrentUser(longName);
  auto& m = manager(c);
  answer("{}");
  QByteArray raw;
  ASSERT_TRUE(m.GetMoneyFlow(raw));
  const QJsonObject request = decoded(item("data"));
  EXPECT_EQ(request.value("subzh").toString(), longName);
  EXPECT_EQ(request.value("count").toInt(), 100);
  EXPECT_EQ(request.value("pageNo").toInt(), 1);
}

TEST_F(StrategyAccount, ServiceFeeListsAndLookups) {
  auto& m = manager(configured(server->url("")));
  int minBalance = -5;
  EXPECT_FALSE(m.GetMinBalance(minBalance)) << "before any update";
  EXPECT_EQ(minBalance, -5);
  // Entries 2 and 3 share setpro 20 and fund type 7, which shows that look-ups take the first in
  // answer order. GetMinBalance likewise reads 888.9 from entry 2 and gives 888, although entry 3
  // holds the smaller 1.
  answer(R"({"jsonList": [
    {"fundsetId": 1, "setpro": 10, "fundtype": 3, "serviceBalance": 9.5, "interestFee": 2.7,
     "interestCount": 4, "yjxBalance": 100},
    {"fundsetId": 2, "setpro": 20, "fundtype": 7, "yjxBalance": 888.9},
    {"fundsetId": 3, "setpro": 20, "fundtype": 7, "yjxBalance": 1},
    {"fundsetId": 4, "setpro": 30, "fundtype": 3}]})");
  ASSERT_TRUE(m.UpdateFundSetList());
  EXPECT_EQ(item("subzh"), kUser);
  Orvex::FundSetMap all;
  m.GetFundSetList(all);
  ASSERT_EQ(all.keys(), QList<int>({3, 7}));
  ASSERT_EQ(all[3].size(), 2);
  EXPECT_EQ(all[3][0].fundsetId, 1);
  EXPECT_EQ(all[3][0].interestFee, 2) << "read as an integer";
  EXPECT_DOUBLE_EQ(all[3][0].serviceBalance, 9.5);
  EXPECT_EQ(all[3][1].fundsetId, 4);
  Orvex::FundsetList f;
  ASSERT_TRUE(m.GetCurrentFundSet(20, 7, f));
  EXPECT_EQ(f.fundsetId, 2) << "the first with that setpro";
  // Neither half of the key is enough: type 7 has no setpro 99, and setpro 10 is stored only under
  // type 3, not 8.
  EXPECT_FALSE(m.GetCurrentFundSet(99, 7, f));
  EXPECT_FALSE(m.GetCurrentFundSet(10, 8, f));
  ASSERT_TRUE(m.GetMinBalance(minBalance));
  EXPECT_EQ(minBalance, 888);

  // An empty list is a valid answer that clears the stored entries, so the minimum balance is gone
  // again.
  answer(R"({"jsonList": []})");
  ASSERT_TRUE(m.UpdateFundSetList());
  m.GetFundSetList(all);
  EXPECT_TRUE(all.isEmpty());
  EXPECT_FALSE(m.GetMinBalance(minBalance));
}

TEST_F(StrategyAccount, RawAnswers) {
  auto& m = manager(configured(server->url("")));
  // A top-level array has none of the members that the parsing queries look for, so getting it
  // back shows that the bytes pass through untouched.
  answer("[1,2,3]");
  QByteArray raw;
  ASSERT_TRUE(m.GetTradeLogList(raw));
  EXPECT_EQ(raw, QByteArray("[1,2,3]"));
  EXPECT_TRUE(last().target.startsWith("/f4?app=orvex&subzh="));
  // This query puts its Base64 JSON under the item name "subzh", and the JSON has a member of the
  // same name, hence the two look-ups. GetMoneyFlow uses "data" instead.
  EXPECT_EQ(decoded(item("subzh")).value("subzh").toString(), kUser);
  EXPECT_EQ(decoded(item("subzh")).value("count").toInt(), 100);
  ASSERT_TRUE(m.GetMoneyFlow(raw));
  EXPECT_TRUE(last().target.startsWith("/f5?app=orvex&data="));
}

// Both passwords travel in a form body of a POST, never in the URL, and
// nothing of them reaches the log.
TEST_F(StrategyAccount, PasswordChangePostsAForm) {
  auto& m = manager(configured(server->url("")));
  orvex::testing::LogCapture log;
  answer(R"({"result": "ok"})");
  QByteArray raw;
  ASSERT_TRUE(m.ModifyPwd("old+pass", "新密码&=", raw));
  EXPECT_EQ(raw, QByteArray(R"({"result": "ok"})"));
  const HttpRequest r = last();
  EXPECT_EQ(r.method, QByteArray("POST"));
  // Comparing the whole target, not just its start, proves that nothing was added to the URL.
  EXPECT_EQ(r.target, QByteArray("/f6?app=orvex"));
  EXPECT_EQ(r.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
  ASSERT_TRUE(r.body.startsWith("data="));
  EXPECT_FALSE(r.body.contains('+'));
  const QString data =
      QUrlQuery(QString::fromLatin1(r.body)).queryItemValue("data", QUrl::FullyDecoded);
  const QJsonObject request = decoded(data);
  EXPECT_EQ(request.value("oldPwd").toString(), QString("old+pass"));
  EXPECT_EQ(request.value("newPwd").toString(), QString("新密码&="));
  for (const auto& line : log.lines()) {
    EXPECT_FALSE(line.text.contains("old+pass"));
    // Position 5 skips "data=", and the next 12 characters stand for the encoded form, which would
    // reveal the passwords as well as the plain text would.
    EXPECT_FALSE(line.text.contains(QString::fromLatin1(r.body.mid(5, 12))));
  }
}

// Personal data goes over https only: plain http is refused without a
// request unless the test switch allows 127.0.0.1.
TEST_F(StrategyAccount, PlainHttpIsRefused) {
  Orvex::CConfig& c = configured(server->url(""));
  // The manager is built directly because manager() would turn the loopback switch on.
  CClientHttpMng m(c);
  EXPECT_FALSE(m.settings().allowLoopbackHttp);
  answer("{}");
  orvex::testing::LogCapture log;
  Orvex::StrgAccountBaseInfo info;
  QByteArray raw = "kept";
  EXPECT_FALSE(m.GetStrgAccountBaseInfo(info));
  EXPECT_FALSE(m.ModifyPwd("a", "b", raw));
  EXPECT_FALSE(m.GetTradeLogList(raw));
  EXPECT_EQ(raw, QByteArray("kept"));
  EXPECT_TRUE(server->requests().isEmpty());
  EXPECT_TRUE(log.contains(QtWarningMsg, "修改密码"));
  EXPECT_FALSE(log.contains(kUser));

  // "localhost" is not the loopback switch's host.
  const QByteArray localhost = "http://localhost:" + QByteArray::number(server->port());
  // Here the switch is on, so the refusal comes from the host name alone, although the port is
  // that of the running server.
  CClientHttpMng& other = manager(configured(localhost));
  EXPECT_FALSE(other.GetStrgAccountBaseInfo(info));
  EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(StrategyAccount, UnconfiguredFunctionsAndFailedFetches) {
  installMinimal();
  Orvex::CConfig& bare = makeConfig();
  ASSERT_TRUE(bare.load());
  CClientHttpMng none(bare);
  Orvex::FundPzParam p;
  p.minBalance = 42;
  EXPECT_FALSE(none.GetFundPzParam(1, p));
  EXPECT_DOUBLE_EQ(p.minBalance, 42);

  auto& m = manager(configured(server->url("")));
  // The body is valid JSON and would turn 42 into 1 if it were read. The status alone must make
  // the fetch fail, and 301 counts as a failure like 404 and 500.
  for (int status : {301, 404, 500}) {
    answer(R"({"minBalance": 1})", status);
    EXPECT_FALSE(m.GetFundPzParam(1, p)) << status;
    EXPECT_DOUBLE_EQ(p.minBalance, 42) << status;
  }
}

// An answer that stalls in its body fails at the settings' time-out (5
// seconds by design; shrunk here).
TEST_F(StrategyAccount, StalledAnswerFailsAtTheTimeOut) {
  EXPECT_EQ(Orvex::ClientHttpSettings().timeout, std::chrono::milliseconds(5000));
  auto& m = manager(configured(server->url("")));
  m.settings().timeout = std::chrono::milliseconds(300);
  {
    // answer() cannot set a stall, so the response is filled here under the same mutex.
    std::lock_guard<std::mutex> lock(mutex);
    next = HttpResponse();
    next.body = R"({"jsonList": [{"fundtype": 7, "yjxBalance": 5}]})";
    next.stallInBody = true;
  }
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(m.UpdateFundSetList());
  // The limit lies 10 ms below the time-out because timers may fire slightly early.
  EXPECT_GE(clock.elapsed(), 290);
  int minBalance = 0;
  // The stalled body describes an entry of type 7 with balance 5, so false here shows that no part
  // of it was stored.
  EXPECT_FALSE(m.GetMinBalance(minBalance));
}
