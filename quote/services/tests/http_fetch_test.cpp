// The blocking HTTP request against a loopback HTTP peer.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include "quote/services/http_fetch.h"
#include "testing/loopback_http.h"
#include "testing/peer_io.h"

using namespace Orvex;
using orvex::testing::HttpRequest;
using orvex::testing::HttpResponse;
using orvex::testing::LoopbackHttpServer;

namespace {

HttpResponse answer(int status, const QByteArray& body,
                    QList<QPair<QByteArray, QByteArray>> headers = {}) {
  HttpResponse r;
  r.status = status;
  r.body = body;
  r.headers = std::move(headers);
  return r;
}

// Put into the output before a call that must fail, so that an emptied output is told apart from
// an untouched one.
const QByteArray kKept = "kept";
// The length is given because the constructor would otherwise stop at the NUL: 3 bytes of UTF-8,
// the NUL and 4 letters make 8.
const QByteArray kBody("\xe4\xbd\x93\0body", 8);  // "体", a NUL, "body"

}  // namespace

TEST(GetFileByUrl, StatusTwoHundredGivesBodyAndHeaders) {
  LoopbackHttpServer server([](const HttpRequest&) {
    return answer(200, kBody, {{"X-Answer", "42"}, {"Content-Type", "text/plain"}});
  });
  QByteArray out = kKept;
  // Filled beforehand to show that answer headers are merged into the caller's map: a name that is
  // also in the answer is replaced, another one survives.
  HttpHeaderMap headers{{"Other", "stays"}, {"X-Answer", "old"}};
  ASSERT_TRUE(GetFileByUrl(QUrl(server.url("/f?a=1")), out, 5, {}, "GET", {}, &headers));
  EXPECT_EQ(out, kBody);
  EXPECT_EQ(headers.value("X-Answer"), QByteArray("42"));  // a later value overwrites
  EXPECT_EQ(headers.value("Content-Type"), QByteArray("text/plain"));
  EXPECT_EQ(headers.value("Content-Length"), QByteArray("8"));
  EXPECT_EQ(headers.value("Other"), QByteArray("stays"));
  ASSERT_EQ(server.requests().size(), 1);
  EXPECT_EQ(server.requests()[0].method, QByteArray("GET"));
  EXPECT_EQ(server.requests()[0].target, QByteArray("/f?a=1"));
}

TEST(GetFileByUrl, SendsMethodHeadersAndBody) {
  LoopbackHttpServer server([](const HttpRequest&) { return answer(200, "ok"); });
  QByteArray out;
  const HttpHeaderMap headers{{"Content-Type", "application/x-www-form-urlencoded"},
                              {"X-Token", "t"}};
  ASSERT_TRUE(GetFileByUrl(QUrl(server.url("/p")), out, 5, headers, "PATCH", "a=1&b=2"));
  // value(0) gives an empty request if none arrived, so the checks below fail instead of reading
  // past the end of the list.
  const HttpRequest request = server.requests().value(0);
  EXPECT_EQ(request.method, QByteArray("PATCH"));
  EXPECT_EQ(request.body, QByteArray("a=1&b=2"));
  EXPECT_EQ(request.header("X-Token"), QByteArray("t"));
  EXPECT_EQ(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
  EXPECT_EQ(out, QByteArray("ok"));
}

// Redirects are not followed and every status but 200 fails, leaving the
// outputs as they were.
TEST(GetFileByUrl, OtherStatusesFailAndChangeNothing) {
  // Atomic because the handler reads it while the test changes it between requests, whichever
  // thread the handler runs on.
  std::atomic<int> status{301};
  // Declared before server, whose handler refers to it, so it is destroyed after server.
  LoopbackHttpServer target([](const HttpRequest&) { return answer(200, "moved body"); });
  LoopbackHttpServer server([&](const HttpRequest&) {
    return answer(status, "error page", {{"Location", target.url("/new")}});
  });
  // 204 is a success status in HTTP and still fails here, since only 200 is accepted.
  for (int s : {301, 302, 404, 500, 204}) {
    status = s;
    QByteArray out = kKept;
    HttpHeaderMap headers{{"Other", "stays"}};
    EXPECT_FALSE(GetFileByUrl(QUrl(server.url("/old")), out, 5, {}, "GET", {}, &headers)) << s;
    EXPECT_EQ(out, kKept) << s;
    EXPECT_EQ(headers, HttpHeaderMap({{"Other", "stays"}})) << s;
  }
  // The redirect answers name this server in Location, so an empty request list proves that 301
  // and 302 were not followed.
  EXPECT_TRUE(target.requests().isEmpty());
}

TEST(GetFileByUrl, AnswerStallingInItsBodyFailsAtTheTimeOut) {
  LoopbackHttpServer server([](const HttpRequest&) {
    HttpResponse r = answer(200, QByteArray(4000, 'x'));
    // The status and headers arrive but the body never completes, so a good status alone must not
    // count as success.
    r.stallInBody = true;
    return r;
  });
  QByteArray out = kKept;
  QElapsedTimer clock;
  clock.start();
  // A std::chrono value selects the time-out in milliseconds; a plain int means seconds.
  EXPECT_FALSE(GetFileByUrl(QUrl(server.url("/slow")), out, std::chrono::milliseconds(300)));
  // Allows 10 ms for timer granularity below the 300 ms limit. The upper bound shows that the
  // short time-out ended the wait, not a default of several seconds.
  EXPECT_GE(clock.elapsed(), 290);
  EXPECT_LT(clock.elapsed(), 4000);
  // The part of the body that did arrive must not reach the caller.
  EXPECT_EQ(out, kKept);
}

TEST(GetFileByUrl, SilentServerFailsAtTheTimeOut) {
  LoopbackHttpServer server([](const HttpRequest&) {
    HttpResponse r;
    // No answer at all, so the time-out has to cover the wait for the status as well as the body.
    r.silent = true;
    return r;
  });
  QByteArray out = kKept;
  EXPECT_FALSE(GetFileByUrl(QUrl(server.url("/none")), out, std::chrono::milliseconds(200)));
  EXPECT_EQ(out, kKept);
}

// The designed time-out of the callers is 5 seconds; one second here.
TEST(GetFileByUrl, TimeOutInSecondsIsABound) {
  LoopbackHttpServer server([](const HttpRequest&) {
    HttpResponse r = answer(200, "abcdef");
    r.stallInBody = true;
    return r;
  });
  QByteArray out = kKept;
  QElapsedTimer clock;
  clock.start();
  // Time-out of 1 second: the stalled body makes the call last at least 990 ms and then fail.
  EXPECT_FALSE(GetFileByUrl(QUrl(server.url("/slow")), out, 1));
  EXPECT_GE(clock.elapsed(), 990);
  EXPECT_EQ(out, kKept);
}

TEST(GetFileByUrl, TimeOutZeroWaitsForTheAnswer) {
  LoopbackHttpServer server([](const HttpRequest&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return answer(200, "late");
  });
  QByteArray out;
  // Zero means no limit. Taken as a deadline of 0 ms, it would fail before the answer that comes
  // after 300 ms. Both the seconds and the milliseconds forms follow this rule.
  EXPECT_TRUE(GetFileByUrl(QUrl(server.url("/late")), out, 0));
  EXPECT_EQ(out, QByteArray("late"));
  EXPECT_TRUE(GetFileByUrl(QUrl(server.url("/late")), out, std::chrono::milliseconds(0)));
}

TEST(GetFileByUrl, InvalidUrlAndRefusedConnectionFail) {
  QByteArray out = kKept;
  EXPECT_FALSE(GetFileByUrl(QUrl(), out));
  // The bracket of the IPv6 host is never closed, so QUrl holds an invalid address and the call
  // fails like the one with an empty QUrl.
  EXPECT_FALSE(GetFileByUrl(QUrl("http://[::1"), out));
  // A port that refuses connections, so the failure comes from the connection and not from an HTTP
  // status.
  const quint16 closedPort = orvex::testing::peer::refusingPort();
  EXPECT_FALSE(GetFileByUrl(QUrl(QString("http://127.0.0.1:%1/").arg(closedPort)), out, 2));
  EXPECT_EQ(out, kKept);
}

// The caller's thread keeps processing its events while it waits.
TEST(GetFileByUrl, EventsRunDuringTheWait) {
  LoopbackHttpServer server([](const HttpRequest&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return answer(200, "done");
  });
  bool ticked = false;
  // Fires after 20 ms, well within the 200 ms the server takes, but only if this thread's events
  // are processed. A wait that simply blocked the thread would leave ticked false.
  QTimer::singleShot(20, [&] { ticked = true; });
  QByteArray out;
  EXPECT_TRUE(GetFileByUrl(QUrl(server.url("/")), out, 5));
  EXPECT_TRUE(ticked);
}

TEST(IsSecureWebUrl, HttpsOnlyWithTheLoopbackSwitch) {
  struct Case {
    const char* url;
    bool allowLoopback;
    bool secure;
  } cases[] = {
      {"https://web.example/q?subzh=1", false, true},
      {"https:///nohost", false, false},
      {"http://web.example/q", false, false},
      {"http://web.example/q", true, false},
      {"http://127.0.0.1:8080/q", false, false},
      {"http://127.0.0.1:8080/q", true, true},
      {"http://localhost:8080/q", true, false},
      {"ftp://127.0.0.1/q", true, false},
      {"", true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsSecureWebUrl(QUrl(c.url), c.allowLoopback), c.secure) << c.url << c.allowLoopback;
}
