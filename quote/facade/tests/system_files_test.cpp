// "system.xml" and "productid.xml".
#include <QApplication>
#include <QStyleFactory>

#include "quote/facade/tests/config_fixture.h"
#include "skin/skin_implement.h"
#include "testing/log_capture.h"

using namespace configtest;
using orvex::testing::LogCapture;

namespace {

// Complete entries stand next to entries that must be dropped: a market with an empty id, one
// without a name, an index without a setcode, one with an empty code, a popup Url without "right"
// and a Grid without an id. The root's name is arbitrary, so the reader cannot depend on it.
// "KLine" is followed directly by "CustomKLine", and that gap is part of the test. Changing an
// attribute here means changing the matching expectation in ReadsEveryPartOfSystemXml, and the
// server addresses are also expected by the redirect test.
const QByteArray kFullSystem = R"(<?xml version="1.0" encoding="UTF-8"?>
<anyroot>
  <Soft name="App" addr="https://cfg.invalid/addr" stktxtpath="/tmp/t" communication_dll="libcomm.so"
        recentnum="0x20" localTQ="TRUE">
    <Market setcode="0" id="SZ" name="深圳"/>
    <Market setcode="1" id="SH" name="上海"/>
    <Market setcode="7" id="" name="skipped"/>
    <Market setcode="8" id="X8"/>
    <Index code="000001" setcode="1"/>
    <Index code="399001"/>
    <Index code="" setcode="0"/>
    <Index code="399006" setcode="010"/>
    <Information url="info" popup="infopop"/>
    <Research url="res" popup="respop"/>
    <LineCode urlcode="lc" urlreport="lr"/>
    <Popup url="pweb" popup="ppop">
      <Url right="2" url="r2"/>
      <Url url="no-right"/>
    </Popup>
  </Soft>
  <QServer openpush="1" auto_connect="yes">
    <Server name="甲" address="10.0.0.1" port="7709" pushaddress="10.0.0.2" pushport="7710" type="2"/>
    <Server name="乙" address="10.0.0.3"/>
  </QServer>
  <TradeServer>
    <Server name="交易" address="10.0.0.9" port="7708"/>
  </TradeServer>
  <Grid id="4" name="grid" hitite="false" disable_sort="true" sort="3" title="30" cell="22" category="6">
    <col id="1" width="60" align="LEFT" fixed="true" title="代码"/>
    <col id="2" align="Center"/>
    <col id="3" align="RIGHT"/>
    <col id="87" nset="2" name="MACD" period="0x3" nout="1"/>
  </Grid>
  <Grid id="4"><col id="5"/></Grid>
  <Grid name="no id"/>
  <KLine>
    <Botton ID="4" title="日线" cx="0" cy="20" pos="right" NorImg="n" HotImg="h" SelImg="s"/>
    <Botton ID="5" title="周线" cx="44" pos="Right"/>
  </KLine>
  <CustomKLine><Botton ID="9"/></CustomKLine>
  <HideZxg/>
</anyroot>)";

}  // namespace

using SystemFiles = ConfigFixture;

// Loads a minimal set of files first, then swaps in the full document and calls the system reader
// alone. The second read has to replace what the first one left, since the expectations name exact
// list sizes.
TEST_F(SystemFiles, ReadsEveryPartOfSystemXml) {
  installMinimal();
  auto& c = makeConfig();
  ASSERT_TRUE(c.load());
  // Read on its own: its address URL is not served.
  writeApp("config/system.xml", kFullSystem);
  ASSERT_TRUE(c.loadSystemConfig());
  EXPECT_EQ(c.getAppName(), QString("App"));
  EXPECT_EQ(c.getAddrUrl(), QString("https://cfg.invalid/addr"));
  EXPECT_EQ(c.getStockTxtPath(), QString("/tmp/t"));
  EXPECT_EQ(c.CommunicationDllName(), QString("libcomm.so"));
  // The number is read with its base prefix, so "0x20" is 32 and not 0 or 20.
  EXPECT_EQ(c.RecentNum(), 0x20);
  EXPECT_TRUE(c.isLocalTQ());

  // A market counts only with both an id and a name. Setcodes 7 and 8 each lack one of them, so
  // they are missing from the list and the lookup by setcode gives an empty id.
  EXPECT_EQ(c.getSupportMarket(), QVector<short>({0, 1}));
  EXPECT_EQ(c.GetMarketId(1), QString("SH"));
  EXPECT_EQ(c.GetMarketName(0), QString("深圳"));
  EXPECT_TRUE(c.GetMarketId(7).isEmpty());
  EXPECT_TRUE(c.GetMarketId(8).isEmpty());

  // Two of the four Index elements survive: one of the others has no setcode, and the last has an
  // empty code. A missing setcode therefore does not fall back to market 0.
  const auto& indexes = c.getAllStatusBarIndexCode();
  ASSERT_EQ(indexes.size(), 2);
  EXPECT_EQ(indexes[0].setcode, 1);
  EXPECT_STREQ(indexes[0].code, "000001");
  // The key does not come from the XML. It must equal the one the fixture's stock source gives for
  // the same market and code.
  EXPECT_EQ(indexes[0].nkey, stocks.keyOf(1, "000001"));
  EXPECT_EQ(indexes[1].setcode, 8);  // octal 010
  EXPECT_STREQ(indexes[1].code, "399006");

  EXPECT_EQ(c.getInfoUrl(), QString("info"));
  EXPECT_EQ(c.getInfoPopupUrl(), QString("infopop"));
  EXPECT_EQ(c.getResearchUrl(), QString("res"));
  EXPECT_EQ(c.getResearchPopupUrl(), QString("respop"));
  EXPECT_EQ(c.getLineCodeUrl(), QString("lc"));
  EXPECT_EQ(c.getLineReportUrl(), QString("lr"));
  EXPECT_EQ(c.getPopupInterval(), 3);  // "Popup" without "interval"
  EXPECT_EQ(c.getPopupWebUrl(), QString("pweb"));
  EXPECT_EQ(c.getPopupUrl(), QString("ppop"));
  EXPECT_EQ(c.getPopInfoUrl(2), QString("r2"));
  // The Url without "right" is dropped rather than filed under 0.
  EXPECT_TRUE(c.getPopInfoUrl(0).isEmpty());

  EXPECT_TRUE(c.isOpenPush());
  // The value in the document is "yes", so this flag accepts more than the word "true".
  EXPECT_TRUE(c.isAutoConnect());
  const auto& servers = c.getAllQuoteServerInfo();
  ASSERT_EQ(servers.size(), 2);
  EXPECT_EQ(servers[0].name, QByteArray("甲"));
  EXPECT_EQ(servers[0].address, QByteArray("10.0.0.1"));
  EXPECT_EQ(servers[0].port, 7709);
  EXPECT_EQ(servers[0].pushAddress, QByteArray("10.0.0.2"));
  EXPECT_EQ(servers[0].pushPort, 7710);
  EXPECT_EQ(servers[0].type, 2);
  // Absent numbers are 0.
  EXPECT_EQ(servers[1].port, 0);
  EXPECT_EQ(servers[1].pushPort, 0);
  EXPECT_EQ(servers[1].type, 0);
  ASSERT_EQ(c.getAllTradeServerInfo().size(), 1);
  EXPECT_EQ(c.getAllTradeServerInfo()[0].port, 7708);

  // The attributes hitite and disable_sort are given, while zxg and scrollEnabled show their
  // defaults of true. disable_sort is stored inverted: "true" in the file becomes sortEnabled ==
  // false.
  const Orvex::GridColumn grid = c.getReportGridColumn(4);
  EXPECT_EQ(grid.name, QString("grid"));
  EXPECT_FALSE(grid.hitite);
  EXPECT_TRUE(grid.zxg);
  EXPECT_FALSE(grid.sortEnabled);
  EXPECT_TRUE(grid.scrollEnabled);
  EXPECT_EQ(grid.sort, 3);
  EXPECT_EQ(grid.title, 30);
  EXPECT_EQ(grid.cell, 22);
  EXPECT_EQ(grid.category, 6);
  ASSERT_EQ(grid.columns.size(), 5);  // the second "Grid" of id 4 continues it
  // Alignment is kept as -1 for left, 0 for center and 1 for right. The document spells them
  // "LEFT", "Center" and "RIGHT", so case must not matter.
  EXPECT_EQ(grid.columns[0].align, -1);
  EXPECT_TRUE(grid.columns[0].fixed);
  EXPECT_EQ(grid.columns[0].width, 60);
  EXPECT_EQ(grid.columns[0].title, QString("代码"));
  EXPECT_EQ(grid.columns[1].align, 0);
  EXPECT_EQ(grid.columns[2].align, 1);
  EXPECT_EQ(grid.columns[3].align, 1);  // absent: right
  EXPECT_EQ(grid.columns[3].name, QString("MACD"));
  // The period is read with its prefix too, so "0x3" gives 3. The last column, which has no
  // period, gets 4.
  EXPECT_EQ(grid.columns[3].period, 3);
  EXPECT_EQ(grid.columns[3].nout, 1);
  EXPECT_EQ(grid.columns[3].nset, 2);
  EXPECT_EQ(grid.columns[4].id, 5);
  EXPECT_EQ(grid.columns[4].period, 4);

  const auto& k = c.getTimeTrendK();
  ASSERT_EQ(k.size(), 2);
  EXPECT_EQ(k[0].width, 50);  // 0 gives 50
  EXPECT_EQ(k[0].height, 20);
  EXPECT_TRUE(k[0].right);
  EXPECT_EQ(k[0].title, QString("日线"));
  EXPECT_EQ(k[0].norImg, QString("n"));
  EXPECT_EQ(k[0].hotImg, QString("h"));
  EXPECT_EQ(k[0].selImg, QString("s"));
  EXPECT_FALSE(k[1].right);  // only the exact text "right"
  EXPECT_EQ(k[1].width, 44);
  // "Minute" is missing: reading stopped, the later lists stay empty.
  EXPECT_TRUE(c.getTimeTrendZS().isEmpty());
  EXPECT_TRUE(c.getCustomTrendK().isEmpty());
  EXPECT_TRUE(c.getCustomTrendZS().isEmpty());
  // An empty "HideZxg" element is enough to set the flag, and it is still found although the
  // reading of the button lists stopped before it.
  EXPECT_TRUE(c.isHideZxg());
}

// Tells three situations apart: an element that is present but bare, an element with values, and a
// document with no element at all. A bare "Soft" sets the application name to empty, whereas a
// document without a root leaves the name the object started with. Likewise a missing "Popup"
// gives an interval of 30, while a "Popup" without "interval" gives 3, as the test above shows.
TEST_F(SystemFiles, DefaultsWhenPartsAreMissing) {
  struct Case {
    QByteArray xml;
    QString appName;
    int popupInterval;
    bool hideZxg;
  } cases[] = {
      {"<c><Soft/></c>", "", 30, false},
      {"<c><Soft name=\"n\"><Popup interval=\"9\"/></Soft><HideZxg>x</HideZxg></c>", "n", 9, true},
      {"<!-- no element -->", "default", 30, false},
  };
  installMinimal();
  for (const Case& t : cases) {
    writeApp("config/system.xml", t.xml);
    auto& c = makeConfig();
    // Taken before load(), because load() may overwrite it. The word "default" in the table stands
    // for this value and is not a name expected from the file.
    const QString initialName = c.getAppName();
    ASSERT_TRUE(c.load()) << t.xml.constData();
    EXPECT_EQ(c.getAppName(), t.appName == "default" ? initialName : t.appName);
    EXPECT_EQ(c.getPopupInterval(), t.popupInterval);
    EXPECT_EQ(c.isHideZxg(), t.hideZxg);
    EXPECT_EQ(c.RecentNum(), 300);
    EXPECT_TRUE(c.isAutoSwitchServer());
  }
}

// ORVEX_QUOTE_ADDR points every configured quote server elsewhere; a
// value that is not host:port changes nothing.
TEST_F(SystemFiles, QuoteAddressSettingRedirectsTheQuoteServers) {
  // The accepted rows cover a plain host, an IPv6 address whose brackets are removed, and the
  // highest port, 65535. The refused ones have no port, port 0, no host, and 70000, which is above
  // the range. An empty "QServer" still yields one server when the setting is valid.
  struct Case {
    const char* setting;
    QByteArray xml;
    QList<QPair<QByteArray, int>> servers;  // address, port of each server, in order
    bool warned;
  } cases[] = {
      {"127.0.0.1:40001", kFullSystem, {{"127.0.0.1", 40001}, {"127.0.0.1", 40001}}, false},
      {"[::1]:7", kFullSystem, {{"::1", 7}, {"::1", 7}}, false},
      {"quotes.example:65535", "<c><Soft/><QServer/></c>", {{"quotes.example", 65535}}, false},
      {"127.0.0.1", kFullSystem, {{"10.0.0.1", 7709}, {"10.0.0.3", 0}}, true},
      {"127.0.0.1:0", kFullSystem, {{"10.0.0.1", 7709}, {"10.0.0.3", 0}}, true},
      {":7709", kFullSystem, {{"10.0.0.1", 7709}, {"10.0.0.3", 0}}, true},
      {"127.0.0.1:70000", kFullSystem, {{"10.0.0.1", 7709}, {"10.0.0.3", 0}}, true},
  };
  installMinimal();
  auto& c = makeConfig();
  // One object serves all rows and only the system reader is repeated, so each read must rebuild
  // the server list. If it appended, the second row would find four servers instead of two.
  ASSERT_TRUE(c.load());
  for (const Case& t : cases) {
    qputenv("ORVEX_QUOTE_ADDR", t.setting);
    writeApp("config/system.xml", t.xml);
    // A capture sees only what is logged after it is made, so a warning from one row cannot
    // satisfy or spoil the next.
    LogCapture log;
    ASSERT_TRUE(c.loadSystemConfig()) << t.setting;
    // Cleared straight after the read, so that the setting does not reach later rows or other
    // tests of the same process.
    qunsetenv("ORVEX_QUOTE_ADDR");
    const QVector<Orvex::QuoteServerInfo>& servers = c.getAllQuoteServerInfo();
    ASSERT_EQ(servers.size(), t.servers.size()) << t.setting;
    for (int i = 0; i < servers.size(); ++i) {
      EXPECT_EQ(servers[i].address, t.servers[i].first) << t.setting;
      EXPECT_EQ(servers[i].port, t.servers[i].second) << t.setting;
    }
    // Checked in both directions: a refused value must warn, and an accepted one must not.
    EXPECT_EQ(log.contains(QtWarningMsg, "ORVEX_QUOTE_ADDR ignored"), t.warned) << t.setting;
  }
  // Names, levels and push settings stay; a list made from nothing is Level-1.
  qputenv("ORVEX_QUOTE_ADDR", "127.0.0.1:40001");
  writeApp("config/system.xml", kFullSystem);
  ASSERT_TRUE(c.loadSystemConfig());
  EXPECT_EQ(c.getAllQuoteServerInfo()[0].name, QByteArray("甲"));
  EXPECT_EQ(c.getAllQuoteServerInfo()[0].type, 2);
  EXPECT_EQ(c.getAllQuoteServerInfo()[0].pushAddress, QByteArray("10.0.0.2"));
  writeApp("config/system.xml", "<c><Soft/><QServer/></c>");
  ASSERT_TRUE(c.loadSystemConfig());
  qunsetenv("ORVEX_QUOTE_ADDR");
  EXPECT_EQ(c.getAllQuoteServerInfo()[0].type, 1);
}

TEST_F(SystemFiles, BrokenFilesFailWithTheirWarning) {
  // The member pointer lets one table drive different readers. Byte 0xE8 opens a three-byte UTF-8
  // sequence, so the quote or letter after it makes the text malformed. The literal in the last
  // row is split after \xE8 because a hex escape takes every hex digit that follows and would
  // swallow the b.
  struct Case {
    const char* file;
    QByteArray text;
    bool (Orvex::CConfig::*read)();
    const char* warning;  // null: fails silently
  } cases[] = {
      {"config/system.xml", "", &Orvex::CConfig::loadSystemConfig, "loadSystemConfig() fail"},
      {"config/system.xml", "<a><b></a>", &Orvex::CConfig::loadSystemConfig,
       "loadSystemConfig() fail"},
      {"config/productid.xml", "<p id='x'", &Orvex::CConfig::loadCampaignConfig,
       "loadCampaignConfig() fail"},
      {"config/productid.xml", "<?xml version=\"1.0\"?>", &Orvex::CConfig::loadCampaignConfig,
       nullptr},
      // TinyXML alone would read past the end of this one.
      {"config/system.xml", "<config><Soft name=\"\xE8\"", &Orvex::CConfig::loadSystemConfig,
       "system.xml refused: line 1"},
      {"config/addr.xml", "<config><menu title=\"a\xE8" "b\"/></config>", &Orvex::CConfig::loadLocalAddrConfig,
       "addr.xml refused: line 1"},
  };
  for (const Case& t : cases) {
    writeApp(t.file, t.text);
    auto& c = makeConfig();
    // The result is ignored, since a broken file may make the whole load fail. The capture starts
    // afterwards, so it holds only the messages of the single read under test.
    c.load();  // sets the folders
    LogCapture log;
    EXPECT_FALSE((c.*t.read)()) << t.text.constData();
    if (t.warning)
      EXPECT_TRUE(log.contains(QtWarningMsg, t.warning)) << t.text.constData();
    else
      EXPECT_TRUE(log.lines().isEmpty()) << t.text.constData();
    // A shipped file is never moved.
    EXPECT_TRUE(keptAside(folders.appFile(t.file)).isEmpty());
    EXPECT_TRUE(QFile::exists(folders.appFile(t.file)));
  }
}

// The campaign id comes from the root's "id" whatever the root is called, and non-ASCII text must
// survive. With nothing but the id in the file, the user agent stays empty.
TEST_F(SystemFiles, ProductIdGivesCampaignAndUserAgent) {
  installMinimal();
  writeApp("config/productid.xml", "<x id=\"活动1\"/>");
  ASSERT_TRUE(makeConfig().load());
  EXPECT_EQ(config->getCampaignId(), QString("活动1"));
  EXPECT_TRUE(config->getUserAgent().isEmpty());
}

// Follows one id through the layers: the system set is visible first, a saved user set hides it,
// and a reset uncovers it again. The second reset returns false because no user set is left to
// remove. An id found in neither layer gives a default record with id -1, no columns, title 28 and
// cell 20.
TEST_F(SystemFiles, UserColumnSetsComeBeforeSystemOnesAndDefaultsLast) {
  installMinimal();
  writeApp("config/system.xml", "<c><Grid id=\"1\" name=\"system\"/></c>");
  ASSERT_TRUE(makeConfig().load());
  EXPECT_EQ(config->getReportGridColumn(1).name, QString("system"));
  Orvex::GridColumn mine;
  mine.name = "mine";
  EXPECT_TRUE(config->saveReportGridColumn(1, mine));
  EXPECT_EQ(config->getReportGridColumn(1).name, QString("mine"));
  EXPECT_TRUE(config->resetReportGridColumn(1));
  EXPECT_FALSE(config->resetReportGridColumn(1));
  EXPECT_EQ(config->getReportGridColumn(1).name, QString("system"));
  const Orvex::GridColumn none = config->getReportGridColumn(99);
  EXPECT_EQ(none.id, -1);
  EXPECT_TRUE(none.columns.isEmpty());
  EXPECT_EQ(none.title, 28);
  EXPECT_EQ(none.cell, 20);
}

// The market id is matched as a prefix, and what follows it is handed back: "SH600000" gives
// market 1 and "600000", while "SZ" alone gives market 0 and an empty rest. With no match the
// result is -1 and the output argument keeps its old value.
TEST_F(SystemFiles, MarketLookupByIdPrefix) {
  installMinimal();
  writeApp("config/system.xml",
           "<c><Soft><Market setcode=\"1\" id=\"SH\" name=\"a\"/><Market setcode=\"0\" id=\"SZ\" "
           "name=\"b\"/></Soft></c>");
  ASSERT_TRUE(makeConfig().load());
  QString rest = "unchanged";
  EXPECT_EQ(config->GetMarketById("SH600000", rest), 1);
  EXPECT_EQ(rest, QString("600000"));
  EXPECT_EQ(config->GetMarketById("SZ", rest), 0);
  EXPECT_EQ(rest, QString(""));
  // Set again because the previous call emptied it. Otherwise an untouched argument could not be
  // told from a cleared one.
  rest = "unchanged";
  EXPECT_EQ(config->GetMarketById("sh600000", rest), -1);  // case-sensitive
  EXPECT_EQ(rest, QString("unchanged"));
}

// The skin and style of "system.xml" apply only while the engine has none;
// "custom.xml" always applies, and saving writes the engine's names.
TEST_F(SystemFiles, ChoosesTheRememberedSkinAndStyle) {
  OrvexSkin::CSkinImplement::CreateIt(QDir(SKIN_PACKAGE_DIR));
  OrvexSkin::CSkinImplement* skin = OrvexSkin::CSkinImplement::GetIt();
  ASSERT_NE(skin, nullptr);
  // The pointer is used long after this call, so the engine has to outlive the reference given
  // back here.
  skin->ReleaseIt();
  ASSERT_TRUE(skin->SupportSkinTypes().contains("light"));
  // Removes whatever skin an earlier test may have left. With a skin already chosen, the first
  // load would ignore "system.xml" and the checks for "light" and "green" would fail.
  skin->resetSkin();

  installMinimal();
  writeApp("config/system.xml", "<c><Soft skin=\"light\" style=\"green\"/></c>");
  // The engine must be set before load(), since it is load() that applies the skin and style.
  makeConfig().setSkinEngine(skin);
  ASSERT_TRUE(config->load());
  EXPECT_EQ(skin->skinName(), QString("light"));
  EXPECT_EQ(skin->styleName(), QString("green"));

  skin->ChangeSkin("dark");
  ASSERT_TRUE(config->load());  // the engine has a skin now: "system.xml" leaves it
  EXPECT_EQ(skin->skinName(), QString("dark"));

  // The engine still has "dark" at this point, so the change to "light" shows that the user's file
  // wins over a skin already in place.
  writeHome("userdata/custom.xml", "<config><Soft skin=\"light\" style=\"blue\"/></config>");
  ASSERT_TRUE(config->load());
  EXPECT_EQ(skin->skinName(), QString("light"));
  EXPECT_EQ(skin->styleName(), QString("blue"));
  // Changes the skin behind the config's back. The saved file must then say "dark", which only the
  // engine knows, and keep the style "blue", which this call leaves alone.
  skin->ChangeSkin("dark");
  ASSERT_TRUE(config->saveUserConfig());
  EXPECT_TRUE(readHome("userdata/custom.xml").contains("<Soft skin=\"dark\" style=\"blue\" />"));
  config.reset();
  // The application deletes its old style when another one replaces it.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}
