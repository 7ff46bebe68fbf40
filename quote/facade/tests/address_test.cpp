// The address configuration, from "addr.xml" or fetched from the address URL.
#include <QElapsedTimer>

#include "quote/facade/tests/config_fixture.h"
#include "testing/log_capture.h"
#include "testing/loopback_http.h"

using namespace configtest;
using orvex::testing::HttpRequest;
using orvex::testing::HttpResponse;
using orvex::testing::LogCapture;
using orvex::testing::LoopbackHttpServer;

namespace {

// The sample mixes regular entries with the edge cases of each section: two "dup" items at
// different depths, a repeated web title, attributes that are empty or absent, and a right with id
// 0.
const QByteArray kAddr = R"(<config>
  <menu sel="2" title="root" image="img" back="bk" active="act" cmd="c0">
    <item title="行情" separator="true" autoopen="1" faraway="false" right="3">
      <item title="dup" cmd="inner"/>
    </item>
    <item title="dup" cmd="outer"/>
  </menu>
  <web>
    <url title="资讯" web="https://w/news" open="2" fixed="true"><p type="code"/><p/></url>
    <url title="资讯" web="https://w/news2"><p type="date"/></url>
    <url title="noweb"/>
    <url title="emptyweb" web=""/>
  </web>
  <rights active="https://a" notice="https://n">
    <right id="5" name="Level2" level="L2" mid="m5"/>
    <right id="0" name="zero"/>
    <right name="absent"/>
  </rights>
  <special>
    <zh title="特色" right="7x" type="t">
      <zb name="A" key="ka"/>
      <zb name="B"/>
      <zb name=""/>
    </zh>
    <zh title="" key="skipped"/>
    <zh title="second" key="k2"/>
  </special>
</config>)";

// The smallest document with all four sections the loader asks for. The menu title is its only
// content, so it tells which source was loaded.
QByteArray remoteAddr(const char* menuTitle) {
  return QByteArray("<config><menu title=\"") + menuTitle +
         "\"/><web/><rights/><special/></config>";
}

}  // namespace

using Address = ConfigFixture;

TEST_F(Address, ReadsMenuWebRightsAndSpecialGroups) {
  installMinimal();
  writeApp("config/addr.xml", kAddr);
  ASSERT_TRUE(makeConfig().load());
  Orvex::MenuItemConfig* root = config->getMenuConfig();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->sel, 2);
  EXPECT_EQ(root->image, QByteArray("img"));
  EXPECT_EQ(root->back, QByteArray("bk"));
  EXPECT_EQ(root->active, QByteArray("act"));
  EXPECT_EQ(root->cmd, QByteArray("c0"));
  EXPECT_EQ(root->parent, nullptr);
  // The inner "dup" belongs to the first item, so the root has two children and not three.
  ASSERT_EQ(root->children.size(), 2);
  Orvex::MenuItemConfig* quote = root->children[0];
  EXPECT_EQ(quote->title, QByteArray("行情"));
  EXPECT_TRUE(quote->separator);
  EXPECT_TRUE(quote->autoopen);
  EXPECT_FALSE(quote->faraway);
  EXPECT_EQ(quote->right, 3);
  // The item has no "sel" attribute; the default of -1 stays distinct from a selection of 0.
  EXPECT_EQ(quote->sel, -1);
  EXPECT_EQ(quote->parent, root);
  ASSERT_EQ(quote->children.size(), 1);
  EXPECT_EQ(quote->children[0]->parent, quote);
  EXPECT_EQ(config->getMenuInfo("行情"), quote);
  EXPECT_EQ(config->getMenuInfo("root"), root);
  // Two nodes titled "dup": the one entered last (file order, children
  // before parents) is found.
  EXPECT_EQ(config->getMenuInfo("dup")->cmd, QByteArray("outer"));
  EXPECT_EQ(config->getMenuInfo("none"), nullptr);

  const Orvex::WebFuncInfo news = config->getWebFunction("资讯");
  EXPECT_EQ(news.title, QByteArray("资讯"));
  EXPECT_EQ(news.url, QByteArray("https://w/news2"));  // the repeated title updates it
  // Parameters add up over both entries: "code" and the <p/> without a type from the first, then
  // "date" from the second.
  EXPECT_EQ(news.params, QList<QByteArray>({"code", "", "date"}));
  // The second entry names neither "open" nor "fixed", so the values of the first survive the
  // update.
  EXPECT_EQ(news.open, 2);
  EXPECT_TRUE(news.fixed);
  EXPECT_TRUE(news.last);
  EXPECT_TRUE(config->getWebFunction("noweb").url.isEmpty());
  // An empty "web" leaves no entry at all, so even the title comes back blank.
  EXPECT_TRUE(config->getWebFunction("emptyweb").title.isEmpty());
  EXPECT_EQ(config->getWebFunction("unknown").open, -1);

  EXPECT_EQ(config->getActiveUrl(), QString("https://a"));
  EXPECT_EQ(config->getNoticeUrl(), QString("https://n"));
  const Orvex::RightInfo right = config->getRightInfo(5);
  EXPECT_EQ(right.id, 5);
  EXPECT_EQ(right.name, QByteArray("Level2"));
  EXPECT_EQ(right.level, QByteArray("L2"));
  EXPECT_EQ(right.mid, QByteArray("m5"));
  EXPECT_EQ(config->getRightInfo(0).id, -1);  // id 0 is ignored

  EXPECT_TRUE(config->isSpecialZB("特色"));
  const Orvex::SpecialZB special = config->getSpecialZB("特色");
  // The attribute is "7x": the leading digit is taken and the rest ignored.
  EXPECT_EQ(special.right, 7);  // atoi
  EXPECT_EQ(special.type, QByteArray("t"));
  EXPECT_EQ(special.key, QByteArray("特色"));  // no "key": the title
  // Three zb elements give two items, since the one with an empty name is dropped.
  ASSERT_EQ(special.items.size(), 2);
  EXPECT_EQ(special.items[0].key, QByteArray("ka"));
  EXPECT_EQ(special.items[1].key, QByteArray("B"));  // no "key": the name
  EXPECT_EQ(config->getSpecialZB("second").key, QByteArray("k2"));
  // Titles come in file order. The group with an empty title is missing although it has a key.
  EXPECT_EQ(config->getAllSpecialZBTitle(), QStringList({"特色", "second"}));
  EXPECT_EQ(config->getSpecialZB("none").right, -1);
}

// The five bad documents are well-formed but have the wrong root or lack one section, which
// returns false and logs nothing. A syntax error returns false too, but with a warning. One
// configuration object is reread throughout, through loadLocalAddrConfig() and not load().
TEST_F(Address, MissingSectionsAndWrongRootFailWithoutMessage) {
  installMinimal();
  ASSERT_TRUE(makeConfig().load());
  const QByteArray bad[] = {
      "<other><menu/><web/><rights/><special/></other>",
      "<config><web/><rights/><special/></config>",
      "<config><menu/><rights/><special/></config>",
      "<config><menu/><web/><special/></config>",
      "<config><menu/><web/><rights/></config>",
  };
  for (const QByteArray& xml : bad) {
    writeApp("config/addr.xml", xml);
    // One capture per document, so that a line logged for one cannot be blamed on another.
    LogCapture log;
    EXPECT_FALSE(config->loadLocalAddrConfig()) << xml.constData();
    EXPECT_TRUE(log.lines().isEmpty()) << xml.constData();
  }
  writeApp("config/addr.xml", "<config><menu/><web/><rights/><special/></config>");
  // The sections must be present but may be empty.
  EXPECT_TRUE(config->loadLocalAddrConfig());
  EXPECT_TRUE(config->getAllSpecialZBTitle().isEmpty());
  writeApp("config/addr.xml", "<config><menu>");
  LogCapture log;
  EXPECT_FALSE(config->loadLocalAddrConfig());
  EXPECT_TRUE(log.contains(QtWarningMsg, "loadLocalAddrConfig() fail"));
}

// Fixture for loads that begin at an address URL. The two sources carry different menu titles,
// "remote" and "local", so menuTitle() shows which one was used. Call install() before load(),
// which reads the files it writes.
class RemoteAddress : public ConfigFixture {
 protected:
  // system.xml naming `url` as the address; addr.xml with a "local" menu.
  void install(const QByteArray& url) {
    installMinimal();
    writeApp("config/system.xml", "<c><Soft name=\"x\" addr=\"" + url + "\"/></c>");
    writeApp("config/addr.xml", remoteAddr("local"));
  }
  Orvex::CConfig& configure() {
    auto& c = makeConfig();
    // The test server speaks plain http, which the loader refuses without this setting.
    c.settings().allowLoopbackHttp = true;
    c.settings().addrFetchTimeoutMs = 400;
    return c;
  }
  QByteArray menuTitle() const {
    // Empty when no menu is loaded, so a failed load shows as a wrong title and not as a null
    // dereference.
    return config->getMenuConfig() ? config->getMenuConfig()->title : QByteArray();
  }
};

TEST_F(RemoteAddress, ParsesTheConfigurationServedByTheAddressUrl) {
  LoopbackHttpServer server([](const HttpRequest&) {
    HttpResponse r;
    r.body = remoteAddr("remote");
    return r;
  });
  install(server.url("/addr.xml?v=1"));
  LogCapture log;
  ASSERT_TRUE(configure().load());
  EXPECT_EQ(menuTitle(), QByteArray("remote"));
  EXPECT_FALSE(log.contains("loadRemoteAddrConfig() fail"));
  const QList<HttpRequest> requests = server.requests();
  // One request with the query string intact: the fetch is not repeated and "?v=1" is not cut off.
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(requests[0].method, QByteArray("GET"));
  EXPECT_EQ(requests[0].target, QByteArray("/addr.xml?v=1"));
  EXPECT_TRUE(requests[0].body.isEmpty());
}

// A failing remote source logs its address and the installed file is used.
TEST_F(RemoteAddress, FallsBackToTheLocalFileWhenTheFetchFails) {
  // Each case breaks the fetch at another stage: status, redirect, parsing, root element,
  // time-out. The 404 carries a usable "remote" body, so accepting it despite the status would
  // show in the menu title.
  struct Case {
    const char* name;
    HttpResponse response;
  } cases[] = {
      {"404", {404, remoteAddr("remote"), {}, false}},
      {"redirect", {302, {}, {{"Location", "/elsewhere"}}, false}},
      {"not xml", {200, "<config><menu", {}, false}},
      {"wrong root", {200, "<other/>", {}, false}},
      {"silent", {200, {}, {}, true}},
  };
  for (const Case& c : cases) {
    LoopbackHttpServer server([&](const HttpRequest&) { return c.response; });
    const QByteArray url = server.url("/addr.xml");
    // The URL is known only once the server exists, so the files are written anew for each case.
    install(url);
    LogCapture log;
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(configure().load()) << c.name;
    // Leaves ample room for the 400 ms time-out of the silent case, but would catch a fall back to
    // the default of 5000 ms.
    EXPECT_LT(timer.elapsed(), 4000) << c.name;
    EXPECT_EQ(menuTitle(), QByteArray("local")) << c.name;
    // The warning is not expected for the wrong root: as with the local file, a well-formed
    // document with unsuitable contents is refused without a message.
    if (qstrcmp(c.name, "wrong root") != 0) {
      EXPECT_TRUE(log.contains(QtWarningMsg, "loadRemoteAddrConfig() fail, url = " + url))
          << c.name;
    }
    // Holds for the redirect as well: its target is not requested, nor is a failed fetch tried
    // again.
    EXPECT_EQ(server.requests().size(), 1) << c.name;
  }
}

TEST_F(RemoteAddress, SilentServerIsGivenUpAfterTheBound) {
  LoopbackHttpServer server([](const HttpRequest&) {
    HttpResponse r;
    r.silent = true;
    return r;
  });
  install(server.url("/addr.xml"));
  auto& c = configure();
  // Has to follow configure(), which sets 400, and precede load(), which uses the value.
  c.settings().addrFetchTimeoutMs = 300;
  QElapsedTimer timer;
  timer.start();
  ASSERT_TRUE(c.load());
  // A lower bound: finishing sooner would mean the fetch was skipped or cut short, even though the
  // local file loaded.
  EXPECT_GE(timer.elapsed(), 300);
  EXPECT_EQ(Orvex::ConfigSettings().addrFetchTimeoutMs, 5000);  // the designed bound
}

// Only https is accepted (plain http for 127.0.0.1 when tests allow it).
TEST_F(RemoteAddress, RefusesAddressesOtherThanHttps) {
  LoopbackHttpServer server([](const HttpRequest&) {
    HttpResponse r;
    r.body = remoteAddr("remote");
    return r;
  });
  const QByteArray port = QByteArray::number(server.port());
  // The first case is the loopback address with the permission off. The others have it on, so they
  // are refused for their host name, scheme or form; "localhost" does not count as 127.0.0.1.
  struct Case {
    QByteArray url;
    bool allowLoopbackHttp;
  } cases[] = {
      {"http://127.0.0.1:" + port + "/addr.xml", false},
      {"http://localhost:" + port + "/addr.xml", true},
      {"ftp://127.0.0.1:" + port + "/addr.xml", true},
      {"file:///etc/hostname", true},
      {"not a url", true},
  };
  for (const Case& t : cases) {
    install(t.url);
    auto& c = configure();
    // Replaces the true that configure() has just set.
    c.settings().allowLoopbackHttp = t.allowLoopbackHttp;
    LogCapture log;
    ASSERT_TRUE(c.load()) << t.url.constData();
    EXPECT_EQ(menuTitle(), QByteArray("local")) << t.url.constData();
    EXPECT_TRUE(log.contains(QtWarningMsg, "loadRemoteAddrConfig() fail, url = " + t.url));
  }
  // Three of the addresses name this server's port, and it would have served a valid file. No
  // request arriving shows that the refusal comes before any connection.
  EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(RemoteAddress, BothSourcesFailingFailsTheLoad) {
  LoopbackHttpServer server;  // 404
  install(server.url("/addr.xml"));
  // install() wrote this file, so the removal must come after it; load() then has nothing to fall
  // back on.
  QFile::remove(folders.appFile("config/addr.xml"));
  LogCapture log;
  EXPECT_FALSE(configure().load());
  EXPECT_TRUE(log.contains(QtWarningMsg, "loadRemoteAddrConfig() fail"));
  EXPECT_TRUE(log.contains(QtWarningMsg, "loadLocalAddrConfig() fail"));
}
