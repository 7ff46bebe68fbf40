// Web pages on Qt WebEngine: the custom URL schemes, the navigation rules,
// the script bridge and its allow-list, and access tokens.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>
#include <QWebEnginePage>

#include "app/shell/main_frame.h"
#include "app/shell/shell_settings.h"
#include "app/views/tests/view_fixture.h"
#include "app/web/url_scheme_handler.h"
#include "app/web/web_engine_external.h"
#include "app/web/web_engine_widget.h"
#include "app/web/web_settings.h"
#include "quote/facade/system_config.h"
#include "testing/app_hooks.h"
#include "testing/bus_observer.h"
#include "testing/loopback_http.h"
#include "testing/temp_folders.h"
#include "testing/wait.h"

namespace {

using orvex::testing::HttpRequest;
using orvex::testing::HttpResponse;
using orvex::testing::LoopbackHttpServer;
using orvex::testing::waitUntil;

void prepareWebEngine() {
  RegisterWebSchemes();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
const bool kPrepared = orvex::testing::addBeforeApplicationHook(&prepareWebEngine);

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
  int error = -1;
  QUrl redirected;
};

void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

TEST(WebSchemes, FilesStayInsideTheApplicationFolder) {
  orvex::testing::TempFolders folders;
  const QByteArray html = "<html><body>local page</body></html>";
  writeFile(folders.appFile("pages/index.html"), html);
  writeFile(folders.appFile("pages/empty.html"), QByteArray());
  writeFile(folders.appFile("pages/coded.txt"), html.toBase64());
  writeFile(folders.homeFile("secret.html"), "secret");
  ASSERT_TRUE(QFile::link(folders.homeFile("secret.html"), folders.appFile("pages/link.html")));
  const QString app = folders.app();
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

TEST(WebBridge, AllowListTakesHttpsOriginsAndLoopbackOnlyForTests) {
  resetWebSettings();
  resetShellSettings();
  EXPECT_TRUE(isBridgeOrigin(QUrl("https://www.kervona.com/a?b=1")));
  EXPECT_TRUE(isBridgeOrigin(QUrl("HTTPS://WWW.KERVONA.COM:443/")));
  EXPECT_FALSE(isBridgeOrigin(QUrl("http://www.kervona.com/")));
  EXPECT_FALSE(isBridgeOrigin(QUrl("https://www.kervona.com.evil.example/")));
  EXPECT_FALSE(isBridgeOrigin(QUrl("https://www.kervona.com:8443/")));
  EXPECT_FALSE(isBridgeOrigin(QUrl("file:///etc/passwd")));
  webSettings().bridgeOrigins << "http://127.0.0.1:8080";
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
  void SetUp() override {
    ViewFixture::SetUp();
    if (HasFatalFailure())
      return;
    auto serve = [this](const HttpRequest& r) {
      HttpResponse response;
      response.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html")));
      const QByteArray path = r.target.left(r.target.indexOf('?') < 0 ? r.target.size()
                                                                      : r.target.indexOf('?'));
      response.body = pages.value(path, "<html><body>plain</body></html>");
      return response;
    };
    allowed = std::make_unique<LoopbackHttpServer>(serve);
    other = std::make_unique<LoopbackHttpServer>(serve);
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
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (qobject_cast<CWebEngineDialog*>(w))
        delete w;
    }
    web.reset();
    delete g_config;
    g_config = nullptr;
    Orvex::CSystemConfig::bindStore(nullptr);
    resetWebSettings();
    resetShellSettings();
    ViewFixture::TearDown();
  }

  // A web view of the container showing `url`, loaded.
  CWebEngineWidget* open(const QByteArray& url) {
    web = std::make_unique<CWebEngineWidget>(stack, container, false);
    web->resize(400, 300);
    web->show();
    bool done = false;
    QObject::connect(web->page(), &CDarwinWebEnginePageBase::loadFinished, [&](bool) { done = true; });
    web->load(QUrl(QString::fromUtf8(url)));
    EXPECT_TRUE(waitUntil([&] { return done; }, 20000)) << url.constData();
    return web.get();
  }
  // Runs a script in the page and waits for its result.
  QVariant run(CWebEngineWidget* w, const QString& script) {
    QVariant result;
    bool done = false;
    w->webPage()->web()->delegate()->runJavaScript(script, [&](const QVariant& v) {
      result = v;
      done = true;
    });
    EXPECT_TRUE(waitUntil([&] { return done; }, 10000)) << qPrintable(script);
    return result;
  }
  // Waits until the page's bridge answered into window.out.
  QVariant waitOut(CWebEngineWidget* w) {
    QVariant out;
    EXPECT_TRUE(waitUntil([&] {
      out = run(w, "window.out === undefined ? null : String(window.out)");
      return out.isValid() && !out.isNull();
    }, 10000));
    return out;
  }

  QHash<QByteArray, QByteArray> pages;
  std::unique_ptr<LoopbackHttpServer> allowed, other;
  std::unique_ptr<CWebEngineWidget> web;
};

TEST_F(WebViews, BridgedPageOpensAStockViewInTheFramesGroup) {
  orvex::testing::BusObserver bus(QCoreApplication::applicationDirPath());
  ASSERT_TRUE(bus.endpoint().subscribe(container->screenGroup(), QByteArray("SwitchView")));
  CWebEngineWidget* w = open(allowed->url("/bridge.html"));
  ASSERT_TRUE(waitUntil([&] { return run(w, "typeof WexaExternal").toString() == "object"; }, 10000));
  run(w, R"(WexaExternal.openStockView('{"setcode":1,"code":"600000"}', 0); 1)");
  ASSERT_TRUE(bus.waitForCount(1, 10000));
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
  run(w, "WexaExternal.currentStock(function(s){ window.out = s; }); 1");
  waitOut(w);
  EXPECT_EQ(bus.count(), 1);
}

TEST_F(WebViews, AccessTokenOnlyForAllowListedPages) {
  CWebEngineWidget* w = open(allowed->url("/token.html"));
  ASSERT_TRUE(waitUntil([&] { return run(w, "typeof WexaExternal").toString() == "object"; }, 10000));
  run(w, "WexaExternal.getAccessToken(function(t){ window.out = t; }); 1");
  const QString expected = CWebEngineExternal::accessToken("13800138000", "202405311230");
  EXPECT_EQ(waitOut(w).toString(), expected);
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
  run(w, QString("location.href = 'http://WEXA.DIALOG/DLG%1?a=1&qvrmyietitle=Hi&b=2'; 1")
             .arg(QString::fromUtf8(target)));
  CWebEngineDialog* dialog = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    for (QWidget* t : QApplication::topLevelWidgets()) {
      if (auto* d = qobject_cast<CWebEngineDialog*>(t)) dialog = d;
    }
    return dialog != nullptr;
  }, 10000));
  EXPECT_EQ(dialog->size(), QSize(800, 600));
  EXPECT_EQ(dialog->windowTitle(), "Hi");
  EXPECT_EQ(dialog->web()->container(), container);
  ASSERT_TRUE(waitUntil([&] {
    for (const HttpRequest& r : allowed->requests()) {
      if (r.target.startsWith("/target.html")) return true;
    }
    return false;
  }, 20000));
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

}  // namespace
