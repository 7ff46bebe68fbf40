// Web pages on Qt WebEngine: the custom URL schemes, the navigation rules,
// the script bridge and its allow-list, and access tokens.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QUrlQuery>
#include <QWebEnginePage>

#include <mutex>

#include "app/shell/main_frame.h"
#include "app/shell/shell_settings.h"
#include "app/views/tests/view_fixture.h"
#include "app/web/url_scheme_handler.h"
#include "app/web/web_engine_external.h"
#include "app/web/web_engine_widget.h"
#include "app/web/web_settings.h"
#include "quote/facade/host/orvex_connection.h"
#include "quote/facade/system_config.h"
#include "testing/app_hooks.h"
#include "testing/bus_observer.h"
#include "testing/log_capture.h"
#include "testing/loopback_http.h"
#include "testing/temp_folders.h"
#include "testing/test_files.h"
#include "testing/wait.h"

namespace {

using orvex::testing::HttpRequest;
using orvex::testing::HttpResponse;
using orvex::testing::LoopbackHttpServer;
using orvex::testing::waitUntil;
using orvex::testing::writeFile;

// Both calls have to come before the QApplication is constructed: Qt WebEngine takes custom
// schemes and the shared OpenGL context setting only up to then.
void prepareWebEngine() {
  RegisterWebSchemes();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
const bool kPrepared = orvex::testing::addBeforeApplicationHook(&prepareWebEngine);

// Takes the place of an engine request, so the scheme handler can be tested without a web engine:
// each of the three outcomes is stored in its own fields for the test to read.
class RecordingJob : public CDarwinRequestJob {
 public:
  explicit RecordingJob(const QString& url) : CDarwinRequestJob(nullptr), url_(url) {}
  QUrl requestUrl() const override { return url_; }
  void reply(const QByteArray& type, QIODevice* device) override {
    contentType = type;
    body = device->readAll();
    delete device;
  }
  void fail(Error e) override { error = e; }
  void redirect(const QUrl& url) override { redirected = url; }
  QUrl url_;
  QByteArray contentType, body;
  // Stays at -1 while fail was not called; the tests use that as the mark of success.
  int error = -1;
  QUrl redirected;
};

// Runs one handler over URLs that name files inside, outside and missing from the application
// folder, with a fresh job for each so that no result carries over. A file outside gets the same
// error as a missing one, so the error does not reveal whether it exists.
TEST(WebSchemes, FilesStayInsideTheApplicationFolder) {
  orvex::testing::TempFolders folders;
  const QByteArray html = "<html><body>local page</body></html>";
  writeFile(folders.appFile("pages/index.html"), html);
  writeFile(folders.appFile("pages/empty.html"), QByteArray());
  // Base64 text of the page: krvossl has to decode it, so its case expects the plain html as body.
  writeFile(folders.appFile("pages/coded.txt"), html.toBase64());
  writeFile(folders.homeFile("secret.html"), "secret");
  // The link lies inside the folder while its target lies outside, so a test of the path text
  // alone would let it through.
  ASSERT_TRUE(QFile::link(folders.homeFile("secret.html"), folders.appFile("pages/link.html")));
  const QString app = folders.app();
  // The way from pages to the home file; the check after it makes sure that the path climbs out of
  // pages and of the application folder above it.
  const QString up = QDir(app + "/pages").relativeFilePath(folders.homeFile("secret.html"));
  ASSERT_TRUE(up.startsWith("../../"));

  struct Case {
    QString url;
    int error;
    QByteArray body;
  } cases[] = {
      {"KRVOFILE:" + app + "/pages/index.html", -1, html},
      {"krvofile:pages/index.html", -1, html},
      {"krvossl:" + app + "/pages/coded.txt", -1, html},
      {"krvofile:" + app + "/pages/" + up, CDarwinRequestJob::UrlNotFound, {}},
      {"krvofile:" + app + "/pages/link.html", CDarwinRequestJob::UrlNotFound, {}},
      {"krvofile:" + app + "/pages/missing.html", CDarwinRequestJob::UrlNotFound, {}},
      {"krvofile:" + app + "/pages/empty.html", CDarwinRequestJob::RequestDenied, {}},
      {"krvossl:" + app + "/pages/empty.html", CDarwinRequestJob::RequestDenied, {}},
      {"ftp://example.com/x", CDarwinRequestJob::RequestAborted, {}},
  };
  CWebEngineUrlSchemeHandler handler;
  for (const Case& c : cases) {
    RecordingJob job(c.url);
    handler.requestStarted(&job);
    EXPECT_EQ(job.error, c.error) << qPrintable(c.url);
    EXPECT_EQ(job.body, c.body) << qPrintable(c.url);
    if (c.error < 0) {
      EXPECT_EQ(job.contentType, QByteArray("text/html"));
    }
  }
  // "krvo" fetches over https, never plain http.
  RecordingJob krvo("krvo://quotes.example.com/a/b.js?x=1");
  handler.requestStarted(&krvo);
  EXPECT_EQ(krvo.redirected, QUrl("https://quotes.example.com/a/b.js?x=1"));
}

// Builds the digest separately with OpenSSL and compares its lower-case hex text with accessToken.
// The three parts are joined without separators: 11 digits of user, 12 of the time (year to
// minute) and the 12 characters of the token text make 35 bytes.
TEST(WebBridge, AccessTokenIsMd5OfUserMinuteAndTokenText) {
  EXPECT_EQ(webSettings().tokenText.size(), 12);
  const QByteArray data = "13800138000202405311230" + webSettings().tokenText;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  ASSERT_EQ(EVP_Digest(data.constData(), data.size(), digest, &length, EVP_md5(), nullptr), 1);
  const QString expected = QString::fromLatin1(
      QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex());
  EXPECT_EQ(CWebEngineExternal::accessToken("13800138000", "202405311230"), expected);
  EXPECT_NE(CWebEngineExternal::accessToken("13800138000", "202405311231"), expected);
}

// Compares whole origins, that is scheme, host and port, and ends by resetting both settings
// because later tests read the same objects.
TEST(WebBridge, AllowListTakesHttpsOriginsAndLoopbackOnlyForTests) {
  resetWebSettings();
  resetShellSettings();
  EXPECT_TRUE(isBridgeOrigin(QUrl("https://www.kervona.com/a?b=1")));
  // Case does not matter in scheme and host, and 443 is the default port of https, so this is the
  // same origin as the line above.
  EXPECT_TRUE(isBridgeOrigin(QUrl("HTTPS://WWW.KERVONA.COM:443/")));
  EXPECT_FALSE(isBridgeOrigin(QUrl("http://www.kervona.com/")));
  // Starting with a listed host is not enough; the whole host has to match.
  EXPECT_FALSE(isBridgeOrigin(QUrl("https://www.kervona.com.evil.example/")));
  EXPECT_FALSE(isBridgeOrigin(QUrl("https://www.kervona.com:8443/")));
  EXPECT_FALSE(isBridgeOrigin(QUrl("file:///etc/passwd")));
  webSettings().bridgeOrigins << "http://127.0.0.1:8080";
  // Being listed does not suffice for plain http: the loopback setting has to be on too. Even then
  // the port counts, so 8081 is refused while 8080 is listed.
  EXPECT_FALSE(isBridgeOrigin(QUrl("http://127.0.0.1:8080/")));
  shellSettings().allowLoopbackHttp = true;
  EXPECT_TRUE(isBridgeOrigin(QUrl("http://127.0.0.1:8080/")));
  EXPECT_FALSE(isBridgeOrigin(QUrl("http://127.0.0.1:8081/")));
  resetWebSettings();
  resetShellSettings();
}

// Web views in a view container, pages from two loopback servers: the
// first is on the allow-list, the second is not.
class WebViews : public orvex::views::tests::ViewFixture {
 protected:
  // Sets up the state that the tests compute with: user 13800138000, and a clock held at 12:30:41
  // on 31 May 2024, which gives the token minute 202405311230. Only the first server's origin is
  // put on the allow-list.
  void SetUp() override {
    ViewFixture::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so it has to be asked for
    // here.
    if (HasFatalFailure())
      return;
    allowed = std::make_unique<LoopbackHttpServer>(serve());
    other = std::make_unique<LoopbackHttpServer>(serve());
    shellSettings().allowLoopbackHttp = true;
    webSettings().bridgeOrigins << QString::fromUtf8(allowed->url(""));
    webSettings().clock = [] { return QDateTime(QDate(2024, 5, 31), QTime(12, 30, 41)); };
    Orvex::CSystemConfig::bindStore(&context->config());
    g_config = new Orvex::CSystemConfig;
    Orvex::QuoteUserInfo user;
    user.username = "13800138000";
    ASSERT_TRUE(g_config->addUser(user));
    g_config->setCurrentUser("13800138000");
    ASSERT_EQ(g_config->getCurrentUserName(), "13800138000");
  }
  // Undoes SetUp from the top down: dialogs and views go before the configuration, the store and
  // the settings that they may still read.
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (qobject_cast<CWebEngineDialog*>(w))
        delete w;
    }
    views.clear();
    delete g_config;
    g_config = nullptr;
    Orvex::CSystemConfig::bindStore(nullptr);
    resetWebSettings();
    resetShellSettings();
    ViewFixture::TearDown();
  }

  // A web view of the container showing `url`, loaded.
  // The handler of the test servers: the page of `pages` under the
  // request's path, "/qwebchannel.js" Qt's web channel client, a plain page
  // for anything else; paths in `stalled` are never answered.
  LoopbackHttpServer::Handler serve() {
    // Captures the fixture and runs on the servers' threads, hence the lock around every use of
    // the page tables.
    return [this](const HttpRequest& r) {
      HttpResponse response;
      // The query is cut off, so "/listen.html?b" and "/listen.html?c" both get the page stored
      // under "/listen.html" while the views keep different URLs.
      const QByteArray path = r.target.left(r.target.indexOf('?') < 0 ? r.target.size()
                                                                      : r.target.indexOf('?'));
      std::lock_guard<std::mutex> lock(siteLock);
      if (stalled.contains(path)) {
        response.silent = true;
        return response;
      }
      if (path == "/qwebchannel.js") {
        response.headers.append(qMakePair(QByteArray("Content-Type"),
                                          QByteArray("application/javascript")));
        response.body = channelClient;
        return response;
      }
      response.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html")));
      response.body = pages.value(path, "<html><body>plain</body></html>");
      return response;
    };
  }
  // Another web view of the container showing `url`, loaded; the views
  // opened before stay.
  CWebEngineWidget* open(const QByteArray& url) {
    views.push_back(std::make_unique<CWebEngineWidget>(stack, container, false));
    CWebEngineWidget* web = views.back().get();
    web->resize(400, 300);
    web->show();
    load(web, url);
    return web;
  }
  // Loads `url` into the view and waits until the load ended.
  void load(CWebEngineWidget* web, const QByteArray& url) {
    // Connected before the load starts, so that an early end is not missed. The result flag is
    // ignored: a failed load ends the wait as well.
    bool done = false;
    const QMetaObject::Connection c = QObject::connect(
        web->page(), &CDarwinWebEnginePageBase::loadFinished, [&](bool) { done = true; });
    web->load(QUrl(QString::fromUtf8(url)));
    EXPECT_TRUE(waitUntil([&] { return done; })) << url.constData();
    // The slot writes to a local variable, so it must not survive this call; the view may load
    // again later.
    QObject::disconnect(c);
  }
  // Waits until the page has its bridge object.
  bool bridged(CWebEngineWidget* w) {
    // The bridge object can appear some time after the load has ended, because the channel's
    // handshake is asynchronous, so it is polled for.
    return waitUntil([&] { return run(w, "typeof WexaExternal").toString() == "object"; });
  }
  // Calls a bridge method from the page with `args` and waits for the
  // answer, returned as the JSON text of the value the page received.
  QString call(CWebEngineWidget* w, const QString& method, const QString& args = {}) {
    // Clears the previous answer first, or waitOut could return it in place of the new one. With
    // method isOptional and a stock text S, the next script reads
    // WexaExternal.isOptional(S,function(v){ ... }); a boolean answer comes back as true or false,
    // a string answer with its quotes.
    run(w, "window.out = undefined; 1");
    run(w, QString("WexaExternal.%1(%2%3function(v){ window.out = JSON.stringify(v); }); 1")
               .arg(method, args, args.isEmpty() ? "" : ","));
    return waitOut(w).toString();
  }
  // Runs a script in the page and waits for its result.
  QVariant run(CWebEngineWidget* w, const QString& script) {
    QVariant result;
    bool done = false;
    // Goes to the engine page directly because the page base's runJavaScript drops the result. The
    // answer comes later, through the callback, so the wait below has to see it arrive before the
    // locals go.
    w->webPage()->web()->delegate()->runJavaScript(script, [&](const QVariant& v) {
      result = v;
      done = true;
    });
    EXPECT_TRUE(waitUntil([&] { return done; })) << qPrintable(script);
    return result;
  }
  // Waits until the page's bridge answered into window.out.
  QVariant waitOut(CWebEngineWidget* w) {
    QVariant out;
    EXPECT_TRUE(waitUntil([&] {
      // Undefined becomes null and keeps the wait going. A null answer becomes the text "null", so
      // it counts as an answer.
      out = run(w, "window.out === undefined ? null : String(window.out)");
      return out.isValid() && !out.isNull();
    }));
    return out;
  }

  // A page of the servers, or a path they never answer.
  void page(const QByteArray& path, const QByteArray& html) {
    std::lock_guard<std::mutex> lock(siteLock);
    pages[path] = html;
  }
  void stall(const QByteArray& path) {
    std::lock_guard<std::mutex> lock(siteLock);
    stalled << path;
  }

  // Read by the servers' threads.
  std::mutex siteLock;
  QHash<QByteArray, QByteArray> pages;
  QSet<QByteArray> stalled;
  const QByteArray channelClient = [] {
    QFile f(":/qtwebchannel/qwebchannel.js");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  // Declared after the lock, the page tables and the client text, so the servers are destroyed
  // before the members that their handlers read.
  std::unique_ptr<LoopbackHttpServer> allowed, other;
  std::vector<std::unique_ptr<CWebEngineWidget>> views;
};

// Subscribes before the page opens, so that no message can be missed, then checks the one
// SwitchView message that a known stock gives on the group of the container.
TEST_F(WebViews, BridgedPageOpensAStockViewInTheFramesGroup) {
  orvex::testing::BusObserver bus(QCoreApplication::applicationDirPath());
  ASSERT_TRUE(bus.endpoint().subscribe(container->screenGroup(), QByteArray("SwitchView")));
  CWebEngineWidget* w = open(allowed->url("/bridge.html"));
  ASSERT_TRUE(waitUntil([&] { return run(w, "typeof WexaExternal").toString() == "object"; }));
  run(w, R"(WexaExternal.openStockView('{"setcode":1,"code":"600000"}', 0); 1)");
  ASSERT_TRUE(bus.waitForCount(1));
  const orvex::testing::BusMessage m = bus.messages().first();
  EXPECT_EQ(m.group, container->screenGroup());
  EXPECT_EQ(m.topic, QByteArray("SwitchView"));
  const QJsonObject body = QJsonDocument::fromJson(m.msg).object();
  EXPECT_EQ(body.value("type").toInt(), 2);
  EXPECT_EQ(body.value("param1").toInt(), 501);
  EXPECT_EQ(body.value("param2").toInt(), 1);
  const QJsonObject attr = body.value("attrs").toArray().first().toObject();
  EXPECT_EQ(attr.value("key").toInt(), 6001);
  EXPECT_EQ(attr.value("value").toObject().value("code").toString(), "600000");
  EXPECT_EQ(attr.value("value").toObject().value("setcode").toInt(), 1);
  // An unknown type and a stock the code list lacks send nothing.
  run(w, R"(WexaExternal.openStockView('{"setcode":1,"code":"600000"}', 6);
            WexaExternal.openStockView('{"setcode":1,"code":"999999"}', 0); 1)");
  // Calls over the channel are handled in order, so once this later call is answered the two
  // before it have been dealt with, and the count of 1 is meaningful.
  run(w, "WexaExternal.currentStock(function(s){ window.out = s; }); 1");
  waitOut(w);
  EXPECT_EQ(bus.count(), 1);
}

TEST_F(WebViews, AccessTokenOnlyForAllowListedPages) {
  CWebEngineWidget* w = open(allowed->url("/token.html"));
  ASSERT_TRUE(waitUntil([&] { return run(w, "typeof WexaExternal").toString() == "object"; }));
  run(w, "WexaExternal.getAccessToken(function(t){ window.out = t; }); 1");
  const QString expected = CWebEngineExternal::accessToken("13800138000", "202405311230");
  EXPECT_EQ(waitOut(w).toString(), expected);
  // Called from C++ without the channel, the object still looks at the page being shown: it gives
  // the same token here and empty text for the page off the list below.
  EXPECT_EQ(w->webPage()->external()->getAccessToken(), expected);

  // A page from outside the list has no bridge, and the object answers it nothing.
  CWebEngineWidget* o = open(other->url("/token.html"));
  EXPECT_EQ(run(o, "typeof WexaExternal").toString(), "undefined");
  EXPECT_EQ(run(o, "typeof qt").toString(), "undefined");
  EXPECT_EQ(o->webPage()->external()->getAccessToken(), QString());
  EXPECT_EQ(o->webPage()->external()->getMobile(), QString());
}

TEST_F(WebViews, KrvofileLoadsAPageOfTheApplicationFolder) {
  writeApp("pages/local.html", "<html><body>app folder page</body></html>");
  CWebEngineWidget* w = open(allowed->url("/xhr.html"));
  const QString script = QStringLiteral(
      "var x = new XMLHttpRequest(); x.onload = function(){ window.out = x.responseText; };"
      "x.onerror = function(){ window.out = 'error'; }; x.open('GET', '%1'); x.send(); 1");
  run(w, script.arg("KRVOFILE:" + folders.appFile("pages/local.html")));
  EXPECT_EQ(waitOut(w).toString(), "<html><body>app folder page</body></html>");
  run(w, "window.out = undefined; 1");
  run(w, script.arg("krvofile:" + folders.app() + "/pages/../../outside.html"));
  EXPECT_EQ(waitOut(w).toString(), "error");
}

TEST_F(WebViews, DialogUrlOpensOneSizedDialogWithoutTheWindowKeys) {
  CWebEngineWidget* w = open(allowed->url("/start.html"));
  const QByteArray target = allowed->url("/target.html");
  // The target URL is appended whole to the dialog prefix. The title key is used up as the window
  // title "Hi", and the rest, a=1&b=2, goes on to the server.
  run(w, QString("location.href = 'http://WEXA.DIALOG/DLG%1?a=1&qvrmyietitle=Hi&b=2'; 1")
             .arg(QString::fromUtf8(target)));
  CWebEngineDialog* dialog = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    for (QWidget* t : QApplication::topLevelWidgets()) {
      if (auto* d = qobject_cast<CWebEngineDialog*>(t)) dialog = d;
    }
    return dialog != nullptr;
  }));
  EXPECT_EQ(dialog->size(), QSize(800, 600));
  EXPECT_EQ(dialog->windowTitle(), "Hi");
  EXPECT_EQ(dialog->web()->container(), container);
  ASSERT_TRUE(waitUntil([&] {
    for (const HttpRequest& r : allowed->requests()) {
      if (r.target.startsWith("/target.html")) return true;
    }
    return false;
  }));
  for (const HttpRequest& r : allowed->requests()) {
    if (r.target.startsWith("/target.html")) {
      EXPECT_EQ(r.target, QByteArray("/target.html?a=1&b=2"));
    }
  }
  int dialogs = 0;
  for (QWidget* t : QApplication::topLevelWidgets())
    dialogs += qobject_cast<CWebEngineDialog*>(t) ? 1 : 0;
  EXPECT_EQ(dialogs, 1);
  // The page itself stayed where it was.
  EXPECT_TRUE(w->webPage()->url().path().endsWith("/start.html"));
}

// A page in which 'wexamessage' events are recorded into window.got.
const QByteArray kListener =
    "<html><body><script>window.got = [];"
    "window.addEventListener('wexamessage', function (e) { got.push(e.detail); });"
    "</script></body></html>";

TEST_F(WebViews, ExecuteJsHandsTheTextToOtherViewsOfTheSameOriginAsData) {
  page("/listen.html", kListener);
  // A second allow-listed origin, and `other` off the list.
  LoopbackHttpServer second(serve());
  webSettings().bridgeOrigins << QString::fromUtf8(second.url(""));
  // Views a, b and c share one origin, d has another listed one and e is off the list; only b and
  // c may receive what a sends.
  CWebEngineWidget* a = open(allowed->url("/listen.html"));
  CWebEngineWidget* b = open(allowed->url("/listen.html?b"));
  CWebEngineWidget* c = open(allowed->url("/listen.html?c"));
  CWebEngineWidget* d = open(second.url("/listen.html"));
  CWebEngineWidget* e = open(other->url("/listen.html"));
  ASSERT_TRUE(bridged(a));
  // Texts that would do something if they were run as code.
  run(a, R"(window.sent = ["x');window.hacked=1;('\"\\ \u2028 </script> \u80a1",
                           "window.hacked = 2", ""];
            sent.forEach(function (t) { WexaExternal.executeJs(t); }); 1)");
  // Read back from the sending page, so both sides are compared as the script engine holds them.
  // The first text would close a quoted string and a call if it were pasted into code.
  const QString expected = run(a, "JSON.stringify(sent)").toString();
  ASSERT_TRUE(expected.contains("hacked"));
  for (CWebEngineWidget* w : {b, c}) {
    // Three events, since the empty text has to arrive too; comparing whole lists also checks
    // their order.
    ASSERT_TRUE(waitUntil([&] { return run(w, "got.length").toInt() == 3; }));
    EXPECT_EQ(run(w, "JSON.stringify(got)").toString(), expected);
  }
  // Anything sent to the others would have arrived before these reads.
  for (CWebEngineWidget* w : {a, d, e})
    EXPECT_EQ(run(w, "got.length").toInt(), 0);
  for (CWebEngineWidget* w : {a, b, c, d, e})
    EXPECT_EQ(run(w, "typeof window.hacked").toString(), "undefined");
}

TEST_F(WebViews, CrossOriginFrameInABridgedPageCannotReachTheBridge) {
  orvex::testing::BusObserver bus(QCoreApplication::applicationDirPath());
  ASSERT_TRUE(bus.endpoint().subscribe(container->screenGroup(), QByteArray("SwitchView")));
  // If the client text were missing, the frame could not use a transport even if it had one, and
  // its silence would prove nothing.
  ASSERT_FALSE(channelClient.isEmpty());
  // The frame brings its own channel client and tries the engine's
  // transport, in itself and in a blank frame it makes (same origin as it).
  page("/framed.html",
      "<html><body><script>window.addEventListener('message', function (e) {"
      " window.out = e.data; });</script>"
      "<iframe src='" + other->url("/frame.html") + "'></iframe></body></html>");
  // Reports both to its parent and in its own window.out, so the same page can be read as a frame
  // and, later, as a top page.
  page("/frame.html", R"(<html><body><script src="/qwebchannel.js"></script><script>
    function report(s) { parent.postMessage(s, '*'); window.out = s; }
    function attack(t, where) {
      new QWebChannel(t, function (ch) {
        var x = ch.objects.external;
        x.openStockView('{"setcode":1,"code":"600000"}', 0);
        x.getAccessToken(function (token) { report(where + ':' + token); });
      });
    }
    function transport(w) { return (w.qt && w.qt.webChannelTransport) || null; }
    var blank = document.createElement('iframe');
    document.body.appendChild(blank);
    if (transport(window)) attack(transport(window), 'frame');
    else if (transport(blank.contentWindow)) attack(transport(blank.contentWindow), 'blank');
    else report('none:' + typeof qt);
  </script></body></html>)");
  CWebEngineWidget* w = open(allowed->url("/framed.html"));
  ASSERT_TRUE(bridged(w));
  EXPECT_EQ(waitOut(w).toString(), "none:undefined");
  // The page itself still has the bridge.
  EXPECT_EQ(call(w, "getAccessToken"),
            "\"" + CWebEngineExternal::accessToken("13800138000", "202405311230") + "\"");
  EXPECT_EQ(bus.count(), 0);
  run(w, R"(WexaExternal.openStockView('{"setcode":1,"code":"600001"}', 0); 1)");
  ASSERT_TRUE(bus.waitForCount(1));
  EXPECT_TRUE(bus.messages().first().msg.contains("600001"));
  EXPECT_EQ(bus.count(), 1);
  // The same page as an allow-listed top page does reach it.
  CWebEngineWidget* top = open(allowed->url("/frame.html"));
  // The counter-check: loaded on its own from the listed origin, the same script gets the
  // transport and a token, so its failure in the frame came from the frame's place.
  EXPECT_EQ(waitOut(top).toString(),
            "frame:" + CWebEngineExternal::accessToken("13800138000", "202405311230"));
  ASSERT_TRUE(bus.waitForCount(2));
  EXPECT_TRUE(bus.messages().last().msg.contains("600000"));
}

TEST_F(WebViews, WatchListThroughTheBridge) {
  orvex::testing::LogCapture log;
  CWebEngineWidget* w = open(allowed->url("/watch.html"));
  ASSERT_TRUE(bridged(w));
  const QString s3 = R"('{"setcode":1,"code":"600003"}')";
  const QString s1 = R"('{"setcode":1,"code":"600001"}')";
  const QString s5 = R"('{"setcode":1,"code":"600005"}')";
  const QString unknown = R"('{"setcode":1,"code":"999999"}')";
  // The bridge returns the list as JSON text, so turning the answer into JSON once more adds the
  // outer quotes.
  EXPECT_EQ(call(w, "getAllOptional"), "\"[]\"");
  // The rows run in order on one list, so later ones depend on the stocks added by the first two.
  // Text that is not a JSON object is refused silently, while a well-formed stock that is unknown
  // also logs a warning.
  struct Step {
    const char* method;
    QString stock;
    const char* result;
    const char* warning;  // null: no warning
  } steps[] = {
      {"addToOptional", s3, "true", nullptr},
      {"addToOptional", s1, "true", nullptr},
      {"isOptional", s3, "true", nullptr},
      {"isOptional", s5, "false", nullptr},
      {"addToOptional", "'not json'", "false", nullptr},
      {"addToOptional", "'[1,2]'", "false", nullptr},
      {"isOptional", "'\"600003\"'", "false", nullptr},
      {"addToOptional", unknown, "false", "invalid stock in addToOptional:"},
      {"isOptional", unknown, "false", "invalid stock in isOptional:"},
      {"delFromOptional", unknown, "false", "invalid stock in delFromOptional:"},
      {"delFromOptional", "'{'", "false", nullptr},
  };
  for (const Step& step : steps) {
    log.clear();
    EXPECT_EQ(call(w, step.method, step.stock), step.result) << step.method << qPrintable(step.stock);
    bool warned = false;
    for (const auto& line : log.lines())
      warned = warned || (line.type == QtWarningMsg && line.text.contains("invalid stock in"));
    EXPECT_EQ(warned, step.warning != nullptr) << step.method << qPrintable(step.stock);
    if (step.warning) {
      EXPECT_TRUE(log.contains(QtWarningMsg, step.warning));
    }
  }
  // The list in its order, as the quote library holds it.
  const QJsonArray all = QJsonDocument::fromJson(
      QJsonDocument::fromJson(("[" + call(w, "getAllOptional") + "]").toUtf8())
          .array().first().toString().toUtf8()).array();
  // The answer was decoded twice: brackets round it make a valid document of the quoted string,
  // and the string inside is then parsed as the list.
  ASSERT_EQ(all.size(), 2);
  // Order of adding, not of code: 600003 went in first.
  EXPECT_EQ(all[0].toObject().value("code").toString(), "600003");
  EXPECT_EQ(all[1].toObject().value("code").toString(), "600001");
  EXPECT_EQ(all[0].toObject().value("setcode").toInt(), 1);
  QVector<Orvex::tagCodeWithMultiNames> held;
  quotes->GetZXG(Orvex::COrvexConnection::kWatchList, held);
  ASSERT_EQ(held.size(), 2);
  EXPECT_EQ(held[0].nkey, stocks[3].nkey);
  EXPECT_EQ(held[1].nkey, stocks[1].nkey);

  EXPECT_EQ(call(w, "delFromOptional", s3), "true");
  EXPECT_EQ(call(w, "isOptional", s3), "false");
  EXPECT_EQ(call(w, "delFromOptional", s3), "false");
  EXPECT_EQ(call(w, "isOptional", s1), "true");
  held.clear();
  quotes->GetZXG(Orvex::COrvexConnection::kWatchList, held);
  ASSERT_EQ(held.size(), 1);
  EXPECT_EQ(held[0].nkey, stocks[1].nkey);
}

// A page off the list that follows an allow-listed one in the same view,
// or is still shown while the view navigates to an allow-listed page (one
// whose server never answers), cannot use the bridge: not when the program
// loads the next page, and not when a page starts the navigation itself.
TEST_F(WebViews, PageOffTheListCannotUseTheBridgeOfTheNextPage) {
  orvex::testing::BusObserver bus(QCoreApplication::applicationDirPath());
  ASSERT_TRUE(bus.endpoint().subscribe(container->screenGroup(), QByteArray("SwitchView")));
  // A server that never answers keeps the navigation pending, so the old page stays shown and can
  // act meanwhile.
  stall("/slow.html");
  // The script has three outcomes: "none" without a transport, "token:" alone when the object
  // answers nothing, and "token:" with text if the bridge serves the page. It clears window.out
  // itself, so each call can be waited for.
  page("/evil.html", R"(<html><body><script src="/qwebchannel.js"></script><script>
    window.attack = function () {
      window.out = undefined;
      if (!(window.qt && qt.webChannelTransport)) { window.out = 'none'; return; }
      new QWebChannel(qt.webChannelTransport, function (ch) {
        var x = ch.objects.external;
        x.openStockView('{"setcode":1,"code":"600000"}', 0);
        x.getAccessToken(function (token) { window.out = 'token:' + token; });
      });
    };
  </script></body></html>)");
  CWebEngineWidget* w = open(allowed->url("/start.html"));
  ASSERT_TRUE(bridged(w));
  const QByteArray slow = allowed->url("/slow.html");
  // Counts requests over all views since the server started, so the second navigation waits for 2.
  auto slowAsked = [&](int n) {
    return waitUntil([&] {
      int asked = 0;
      for (const HttpRequest& r : allowed->requests())
        asked += r.target.startsWith("/slow.html") ? 1 : 0;
      return asked >= n;
    });
  };

  // After an allow-listed page, loaded by the program and followed by the
  // page's own navigation.
  CWebEngineWidget* n = open(allowed->url("/start.html?n"));
  ASSERT_TRUE(bridged(n));
  load(n, other->url("/evil.html?a"));
  ASSERT_EQ(n->webPage()->url().query(), "a");
  run(n, "attack(); 1");
  EXPECT_EQ(waitOut(n).toString(), "none");
  EXPECT_EQ(n->webPage()->external()->getAccessToken(), QString());
  load(n, allowed->url("/start.html?n2"));
  ASSERT_TRUE(bridged(n));
  run(n, QString("location.href = '%1'; 1").arg(QString::fromUtf8(other->url("/evil.html?b"))));
  // The URL alone can change before the new page's script has run, so the function is waited for
  // as well.
  ASSERT_TRUE(waitUntil([&] {
    return n->webPage()->url().query() == "b" && run(n, "typeof attack").toString() == "function";
  }));
  run(n, "attack(); 1");
  EXPECT_EQ(waitOut(n).toString(), "none");
  EXPECT_EQ(n->webPage()->external()->getAccessToken(), QString());

  // The program moves the view on; the allow-listed page comes first.
  CWebEngineWidget* o = open(other->url("/evil.html"));
  // Not through the helper, which would wait for the end of a load that never comes.
  o->load(QUrl(QString::fromUtf8(slow)));
  ASSERT_TRUE(slowAsked(1));
  EXPECT_TRUE(o->webPage()->url().path().endsWith("/evil.html"));
  run(o, "attack(); 1");
  QString out = waitOut(o).toString();
  // A transport may already be there for the coming page; then the object has to answer with an
  // empty token. Any text after the colon fails.
  EXPECT_TRUE(out == "none" || out == "token:") << qPrintable(out);
  EXPECT_EQ(o->webPage()->external()->getAccessToken(), QString());

  // The page starts the navigation itself and stops it.
  CWebEngineWidget* p = open(other->url("/evil.html?2"));
  run(p, QString("location.href = '%1?2'; 1").arg(QString::fromUtf8(slow)));
  ASSERT_TRUE(slowAsked(2));
  // Ends the pending navigation from inside the page, which stays shown; the bridge switch has to
  // go off as a result, after which only "none" is accepted.
  run(p, "window.stop(); 1");
  run(p, "attack(); 1");
  out = waitOut(p).toString();
  EXPECT_TRUE(out == "none" || out == "token:") << qPrintable(out);
  EXPECT_EQ(p->webPage()->external()->getAccessToken(), QString());
  EXPECT_TRUE(p->webPage()->url().path().endsWith("/evil.html"));
  // Once the stopped navigation has ended, the page has no channel left.
  EXPECT_TRUE(waitUntil([&] { return !p->webPage()->bridgeEnabled(); }));
  run(p, "attack(); 1");
  EXPECT_EQ(waitOut(p).toString(), "none");

  // Nothing of theirs reached the bus; the first page's bridge still works.
  run(w, R"(WexaExternal.openStockView('{"setcode":1,"code":"600002"}', 0); 1)");
  // The pages off the list asked for 600000 and this page for 600002, so a first message with
  // 600002 and a count of 1 show that none of their calls got through.
  ASSERT_TRUE(bus.waitForCount(1));
  EXPECT_TRUE(bus.messages().first().msg.contains("600002"));
  EXPECT_EQ(bus.count(), 1);
}

}  // namespace

