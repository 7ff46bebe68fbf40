// Requests and answers through the whole client (MV_init) and the loopback
// gateway: code pages, synchronous and asynchronous answers, pieces, error
// answers, foreign, late and duplicated answers, the limits of a request,
// pausing links, and passwords kept out of the log.
#include "trade/gateway/mv_api.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>

#include "testing/gateway_server.h"
#include "testing/iconv_reference.h"
#include "testing/wait.h"
#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_list.h"
#include "trade/gateway/mv_startup.h"
#include "trade/gateway/tests/client_fixture.h"

namespace zocomm {
namespace {

using orvex::testing::GatewayServer;
using orvex::testing::waitUntil;

// The newest request frame the gateway read: a ping of the link can come
// after it.
GatewayServer::Frame lastRequestFrame(const GatewayServer& gateway) {
  const std::vector<GatewayServer::Frame> frames = gateway.frames();
  for (auto it = frames.rbegin(); it != frames.rend(); ++it)
    if (it->has(0xE0))
      return *it;
  return {};
}
namespace gw = orvex::testing::gw;

QJsonObject parse(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

class Requests : public testref::ClientFixture {
 protected:
  // Starts the client against `gateway` with both links ready and takes a
  // registration.
  void startWith(GatewayServer& gateway) {
    writeConf(clientConf(gateway.port()));
    ASSERT_EQ(start(), 0);
    ASSERT_TRUE(waitReady("DIVEZ"));
    ASSERT_TRUE(waitReady("RUZUR"));
    handle = MV_zo_login();
    ASSERT_GE(handle, 0);
  }
  int send(const std::string& body, const char* service = "DIVEZ", const unsigned char* extra = nullptr) {
    return MV_send_request(handle, nullptr, nullptr, service, "RTS", body.data(),
                           static_cast<int>(body.size()), 0, extra);
  }
  // The answer of a synchronous request as UTF-8, or nothing.
  std::optional<std::string> ask(const std::string& body, const char* service = "DIVEZ") {
    if (send(body, service) != 0) return std::nullopt;
    int length = 0, flag = -1;
    char* answer = MV_recv_answer(handle, 0, 20, &length, &flag, nullptr);
    if (!answer) return std::nullopt;
    std::string text(answer, static_cast<size_t>(length));
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(strlen(answer), static_cast<size_t>(length));
    EXPECT_EQ(MV_free_ans(answer), 0);
    return text;
  }
  static std::string request(const char* funcid, const char* synid, const std::string& more = "") {
    return std::string("{\"funcid\":\"") + funcid + "\",\"synid\":\"" + synid + "\"" + more + "}";
  }
  static GatewayServer::Knobs knobs(const std::function<void(GatewayServer::Knobs&)>& set) {
    GatewayServer::Knobs k;
    set(k);
    return k;
  }
  int handle = -1;
};

TEST_F(Requests, BodiesTravelInGbkAndAnswersComeBackInUtf8) {
  GatewayServer gateway(identity);
  startWith(gateway);
  // Not JSON: the gateway receives it and sends an error answer.
  ASSERT_EQ(send("中文"), 0);
  int length = -7, flag = -7;
  EXPECT_EQ(MV_recv_answer(handle, 0, 20, &length, &flag, nullptr), nullptr);
  EXPECT_EQ(length, -7) << "the length stays as it was";
  EXPECT_EQ(flag, 0);
  ASSERT_EQ(gateway.requests().size(), 1u);
  GatewayServer::Request r = gateway.requests()[0];
  EXPECT_EQ(r.body, QByteArray("\xD6\xD0\xCE\xC4"));
  EXPECT_EQ(r.body, orvex::testing::iconvBytes("中文", "UTF-8", "GBK"));
  EXPECT_EQ(r.text, QByteArray("中文"));
  EXPECT_EQ(r.service, "DIVEZ");
  EXPECT_EQ(r.name, "RTS");

  std::optional<std::string> answer = ask(request("410503", "7"));
  ASSERT_TRUE(answer);
  QJsonObject object = parse(answer->c_str());
  EXPECT_EQ(object.value("code").toInt(-1), 0);
  EXPECT_EQ(object.value("synid").toString(), "7");
  EXPECT_EQ(object.value("data").toArray(), gateway.account().data().positions);
  EXPECT_NE(answer->find("招商银行"), std::string::npos);
  EXPECT_EQ(MV_free_ans(nullptr), 0);
}

TEST_F(Requests, AnswersOfInvalidGbkComeBackWithReplacements) {
  GatewayServer gateway(identity);
  gateway.account().setHandler("999", [](const QJsonObject&, orvex::testing::GatewayAccountData&) {
    orvex::testing::GatewayAccount::Reply r;
    r.msg = QStringLiteral("ok");
    return r;
  });
  startWith(gateway);
  GatewayServer::Knobs drop;
  drop.drop = true;
  gateway.setKnobs(drop);
  ASSERT_EQ(send(request("999", "1")), 0);
  ASSERT_TRUE(gateway.waitFor([&] { return gateway.requests().size() == 1; }));
  const GatewayServer::Frame f = lastRequestFrame(gateway);
  ASSERT_TRUE(f.has(0xE0));
  // "中", a byte that starts nothing, "a", a lead byte cut off at the end.
  const gw::Bytes text = {0xD6, 0xD0, 0xFF, 'a', 0x81};
  gw::Bytes f9 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5};
  ASSERT_TRUE(gateway.sendItems(f.connection, {{0xE0, gw::findItem(f.items, 0xE0)->value},
                                               {0xEB, gw::findItem(f.items, 0xEB)->value},
                                               {0xF9, f9},
                                               {0xED, text}}));
  int length = 0, flag = -1;
  char* answer = MV_recv_answer(handle, 0, 20, &length, &flag, nullptr);
  ASSERT_NE(answer, nullptr);
  EXPECT_STREQ(answer, "中\xEF\xBF\xBD" "a\xEF\xBF\xBD");
  EXPECT_EQ(length, 10);
  MV_free_ans(answer);
}

// The callback's view: what the first and later calls carried.
struct Seen {
  std::mutex mutex;
  std::vector<std::string> ef;
  std::vector<int> changed;
  std::string answer;
  bool roomsOk = true;
  intptr_t slot = -1;
};
Seen g_seen;

int recordAnswer(intptr_t slot, void* answer, int length, char* ef, int efRoom, char* e8, int e8Room,
                 char* f0, int f0Room, int changed, void* reserved) {
  std::lock_guard<std::mutex> lock(g_seen.mutex);
  g_seen.ef.emplace_back(ef);
  g_seen.changed.push_back(changed);
  g_seen.answer.assign(static_cast<const char*>(answer), static_cast<size_t>(length));
  g_seen.roomsOk = g_seen.roomsOk && efRoom == 887 && e8Room == 887 && f0Room == 87 && !reserved &&
                   strlen(f0) <= 5 && e8 != nullptr;
  g_seen.slot = slot;
  return 0;
}

int otherCallback(intptr_t, void*, int, char*, int, char*, int, char*, int, int, void*) { return 0; }

TEST_F(Requests, AsynchronousAnswersReachTheCallbackWithTheLinkChange) {
  {
    std::lock_guard<std::mutex> lock(g_seen.mutex);
    g_seen.ef.clear();
    g_seen.changed.clear();
  }
  EXPECT_EQ(MV_set_async_ans_cb(recordAnswer), 0);
  EXPECT_EQ(MV_set_async_ans_cb(nullptr), -1);
  EXPECT_EQ(p_mv2018_ctx->answer_cb.load(), &recordAnswer) << "null keeps the callback";
  GatewayServer gateway(identity);
  startWith(gateway);
  auto calls = [] {
    std::lock_guard<std::mutex> lock(g_seen.mutex);
    return g_seen.ef.size();
  };
  std::string body = request("410312", "123", ",\"inputid\":\"110000888\"");
  ASSERT_EQ(MV_send_request(0, nullptr, nullptr, "DIVEZ", "RTS", body.data(),
                            static_cast<int>(body.size()), 0, nullptr),
            0);
  ASSERT_TRUE(waitUntil([&] { return calls() == 1; }));
  body = request("410312", "124", ",\"inputid\":\"110000888\"");
  ASSERT_EQ(MV_send_request(0, nullptr, nullptr, "RUZUR", "RTS", body.data(),
                            static_cast<int>(body.size()), 0, nullptr),
            0);
  ASSERT_TRUE(waitUntil([&] { return calls() == 2; }));
  std::lock_guard<std::mutex> lock(g_seen.mutex);
  EXPECT_EQ(g_seen.ef, (std::vector<std::string>{"123", "124"}));
  EXPECT_EQ(g_seen.changed, (std::vector<int>{1, 0}));
  EXPECT_TRUE(g_seen.roomsOk);
  EXPECT_EQ(g_seen.slot, 0);
  QJsonObject answer = QJsonDocument::fromJson(orvex::testing::iconvBytes(
                                                   QByteArray::fromStdString(g_seen.answer), "GBK", "UTF-8"))
                           .object();
  EXPECT_EQ(answer.value("funcid").toString(), "410312");
  EXPECT_EQ(answer.value("data").toArray().at(0).toObject().value("serverid").toString(), "1");
  MV_set_async_ans_cb(otherCallback);
}

struct PieceCase {
  const char* name;
  std::vector<int> pieces;  // ED lengths in order; the last one carries no E6
  bool errorItem;
  bool answered;
};

TEST_F(Requests, PiecesMakeAnAnswerOnlyWhenTheyAddUpToTheTotal) {
  GatewayServer gateway(identity);
  startWith(gateway);
  GatewayServer::Knobs drop;
  drop.drop = true;
  gateway.setKnobs(drop);
  const PieceCase cases[] = {{"1000+1000+1000", {1000, 1000, 1000}, false, true},
                             {"1000+1000+999", {1000, 1000, 999}, false, false},
                             {"a piece too many", {1000, 1000, 1001}, false, false},
                             {"error answer", {1000, 1000, 1000}, true, false}};
  int sent = 0;
  for (const PieceCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(send(request("1", std::to_string(++sent).c_str())), 0);
    ASSERT_TRUE(gateway.waitFor([&] { return gateway.requests().size() == static_cast<size_t>(sent); }));
    const GatewayServer::Frame f = lastRequestFrame(gateway);
    ASSERT_TRUE(f.has(0xE0));
    gw::Bytes f9 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0B, 0xB8};  // total 3000
    gw::Bytes expected;
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      gw::Bytes data(static_cast<size_t>(c.pieces[i]), static_cast<unsigned char>('a' + i));
      expected.insert(expected.end(), data.begin(), data.end());
      std::vector<gw::Item> items = {{0xE0, gw::findItem(f.items, 0xE0)->value},
                                     {0xEB, gw::findItem(f.items, 0xEB)->value},
                                     {0xF9, f9}};
      if (i + 1 < c.pieces.size()) items.push_back({0xE6, {1}});
      if (c.errorItem && i == 0) items.push_back({0xE9, {1}});
      items.push_back({0xED, data});
      ASSERT_TRUE(gateway.sendItems(f.connection, items));
    }
    int length = -5, flag = -1;
    unsigned char* answer = MV_recv_ans(handle, 0, 20, &length, &flag, nullptr);
    EXPECT_EQ(answer != nullptr, c.answered);
    if (answer) {
      EXPECT_EQ(length, 3000);
      EXPECT_EQ(gw::Bytes(answer, answer + length), expected);
      EXPECT_EQ(answer[3000], 0) << "zero behind the answer";
    } else {
      EXPECT_EQ(length, -5);
    }
  }
  EXPECT_EQ(logCount("ui_sno:"), 1) << "the piece too many is logged";
}

TEST_F(Requests, ForeignLateAndDuplicatedAnswersNeverAnswerAnotherRequest) {
  GatewayServer gateway(identity);
  startWith(gateway);
  auto synid = [](const std::optional<std::string>& a) {
    return a ? parse(a->c_str()).value("synid").toString().toStdString() : std::string("none");
  };
  gatewaySettings().answerPolls = 80;
  gateway.setKnobs(knobs([](auto& k) { k.unmatchedId = true; }));
  EXPECT_EQ(synid(ask(request("410503", "1"))), "none");
  EXPECT_EQ(mv2018_mvlist_have_data(link(handle).list), 0) << "dropped on arrival";

  gateway.setKnobs(knobs([](auto& k) { k.late = true; }));
  EXPECT_EQ(synid(ask(request("410503", "2"))), "none");
  gateway.setKnobs({});
  // The late answer of 2 arrives first now.
  EXPECT_EQ(synid(ask(request("410503", "3"))), "3");

  gateway.setKnobs(knobs([](auto& k) { k.duplicate = true; }));
  EXPECT_EQ(synid(ask(request("410503", "4"))), "4");
  EXPECT_EQ(synid(ask(request("410503", "5"))), "5");

  gateway.setKnobs(knobs([](auto& k) {
    k.delayMs = 300;
    k.pieces = 4;
  }));
  EXPECT_EQ(synid(ask(request("410503", "6"))), "6");
}

TEST_F(Requests, AWaitWithoutAnswerEndsAtItsBound) {
  gatewaySettings().answerPolls = 40;
  GatewayServer gateway(identity);
  startWith(gateway);
  gateway.setKnobs(knobs([](auto& k) { k.drop = true; }));
  ASSERT_EQ(send(request("410503", "1")), 0);
  auto before = std::chrono::steady_clock::now();
  int length = 0, flag = 0;
  EXPECT_EQ(MV_recv_answer(handle, 0, 20, &length, &flag, nullptr), nullptr);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before);
  EXPECT_GE(ms.count(), 380);
  EXPECT_LT(ms.count(), 3000);
}

TEST_F(Requests, LimitsAndBadArgumentsSendNothing) {
  GatewayServer gateway(identity);
  startWith(gateway);
  gateway.setKnobs(knobs([](auto& k) { k.drop = true; }));
  const unsigned char extra[4] = {'X', 'Y', 'Z', 'W'};
  EXPECT_EQ(send(std::string(61600, 'x')), 0);
  EXPECT_EQ(send(std::string(61596, 'y'), "DIVEZ", extra), 0);
  EXPECT_EQ(send(std::string(61601, 'x')), -105);
  EXPECT_EQ(send(std::string(61597, 'y'), "DIVEZ", extra), -105);
  EXPECT_EQ(send(""), -105);
  EXPECT_EQ(send("\xff\xfe"), -105) << "not UTF-8";
  EXPECT_EQ(send(std::string("a\0b", 3)), -105);
  EXPECT_EQ(send("x", "TA"), -105) << "no link for the service";
  std::string body = "{}";
  for (int h : {-1, 8, 99})
    EXPECT_EQ(MV_send_request(h, nullptr, nullptr, "DIVEZ", "RTS", body.data(), 2, 0, nullptr), -105) << h;
  EXPECT_EQ(MV_send_request(handle, nullptr, nullptr, "DIVEZ", "RTS", body.data(), 2, 8, nullptr), -105);
  int length = 0, flag = 0;
  EXPECT_EQ(MV_recv_answer(99, 0, 20, &length, &flag, nullptr), nullptr);
  EXPECT_EQ(MV_recv_ans(handle, -1, 20, &length, &flag, nullptr), nullptr);

  ASSERT_TRUE(gateway.waitFor([&] { return gateway.requests().size() == 2; }));
  orvex::testing::settle(100);
  std::vector<GatewayServer::Request> got = gateway.requests();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].body.size(), 61600);
  EXPECT_EQ(got[1].body.size(), 61596);
  EXPECT_EQ(got[1].ef, QByteArray("XYZW"));
}

TEST_F(Requests, DisconnectedLinksStayDownUntilConnectedAgain) {
  GatewayServer gateway(identity);
  startWith(gateway);
  int divez = MV_have_link_check("DIVEZ") - 1;
  EXPECT_EQ(MV_disconnect_all_connect("DIVEZ"), 0);
  EXPECT_EQ(link(divez).state.load(), kLinkClosed);
  EXPECT_EQ(MV_have_link_check("DIVEZ"), 0);
  orvex::testing::settle(500);
  EXPECT_EQ(MV_have_link_check("DIVEZ"), 0);
  EXPECT_EQ(gateway.connections(), 2);
  EXPECT_GT(MV_have_link_check("RUZUR"), 0);
  EXPECT_EQ(send(request("410503", "1")), -105);
  EXPECT_EQ(MV_connect_all_connect("DIVEZ"), 0);
  EXPECT_TRUE(waitReady("DIVEZ"));
  EXPECT_EQ(gateway.connections(), 3);
  char ip[16] = "untouched";
  EXPECT_EQ(MV_get_remote_ip("DIVEZ", ip, 9), -1);
  EXPECT_STREQ(ip, "untouched");
  EXPECT_EQ(MV_get_remote_ip("DIVEZ", ip, 10), 0);
  EXPECT_STREQ(ip, "127.0.0.1");
}

TEST_F(Requests, PasswordsNeverReachTheLogOrStandardOutput) {
  GatewayServer gateway(identity);
  ::testing::internal::CaptureStdout();
  startWith(gateway);
  const char* password = "Pw#4711-secret";
  std::optional<std::string> answer =
      ask(request("410305", "1", std::string(",\"inputid\":\"110000888\",\"trdpwd\":\"") + password + "\""));
  MV_clean();
  started = false;
  fflush(stdout);
  std::string printed = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(answer);
  EXPECT_NE(answer->find("测试客户"), std::string::npos);
  ASSERT_NE(gateway.requests().at(0).text.indexOf(password), -1) << "the password went out";
  EXPECT_FALSE(printed.empty());
  EXPECT_EQ(printed.find(password), std::string::npos);
  EXPECT_FALSE(gatewayLog().empty());
  EXPECT_EQ(gatewayLog().find(password), std::string::npos);
}

TEST_F(Requests, HistoryComesInPagesAndLargeAnswersInSeveralPieces) {
  GatewayServer gateway(identity);
  startWith(gateway);
  gateway.setKnobs(knobs([](auto& k) { k.pieces = 3; }));
  orvex::testing::GatewayAccountData account = gateway.account().data();
  QDate first(account.tradingDate.year(), account.tradingDate.month(), 1);
  first = first.addMonths(-1);
  QString from = first.toString("yyyyMMdd"), to = first.addMonths(1).addDays(-1).toString("yyyyMMdd");
  QJsonArray month;
  for (const QJsonValue& t : account.trades) {
    QString date = t.toObject().value("bizdate").toString();
    if (date >= from && date <= to) month.append(t);
  }
  ASSERT_GT(month.size(), 200);
  QJsonArray got;
  QString poststr;
  size_t firstPage = 0;
  for (int page = 0; page < 3; ++page) {
    std::string more = ",\"strdate\":\"" + from.toStdString() + "\",\"enddate\":\"" + to.toStdString() +
                       "\",\"count\":\"200\",\"poststr\":\"" + poststr.toStdString() + "\"";
    std::optional<std::string> answer = ask(request("411513", std::to_string(page + 1).c_str(), more));
    ASSERT_TRUE(answer);
    if (page == 0) firstPage = orvex::testing::iconvBytes(QByteArray::fromStdString(*answer), "UTF-8", "GBK").size();
    QJsonArray rows = parse(answer->c_str()).value("data").toArray();
    for (const QJsonValue& row : rows) got.append(row);
    if (rows.size() < 200) break;
    poststr = rows.last().toObject().value("poststr").toString();
  }
  EXPECT_EQ(got, month);
  EXPECT_GT(firstPage, 40000u);
}

}  // namespace
}  // namespace zocomm
