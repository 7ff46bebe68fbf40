// Downloaded block files, the fund configuration and futures items.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextCodec>

#include <atomic>
#include <thread>

#include "quote/facade/tests/config_fixture.h"
#include "testing/damaged_store.h"

using namespace configtest;

namespace {

// The ids are the prefixes of member tags in the block file: <SH600000/> is code 600000 in market
// 1, <SZ000001/> is code 000001 in market 0.
const QByteArray kMarkets =
    "<c><Soft><Market setcode=\"1\" id=\"SH\" name=\"上海\"/>"
    "<Market setcode=\"0\" id=\"SZ\" name=\"深圳\"/></Soft></c>";

// The group code selects the category whatever its case, so "hybk" and "HYBK" both mean industry,
// while "OTHER" belongs to no category. Among the entries are a member missing from the code list
// (699999), a tag with an unlisted market id (XX1), blocks without members and a block with an
// empty code.
const QByteArray kBlocks = R"(<root>
  <bigblock code="hybk">
    <block code="880001" setcode="SH"><SH600000/><SZ000001/><SH699999/><XX1/></block>
    <block code="880002" setcode="SH"><SH600000/></block>
    <block code="880003" setcode="SH"/>
    <block code="" setcode="SH"><SH600000/></block>
  </bigblock>
  <bigblock code="DYBK">
    <block code="880100" setcode="SH"><SZ000001/></block>
  </bigblock>
  <bigblock code="Concept">
    <block code="880200" setcode="SH"><SH600000/></block>
  </bigblock>
  <bigblock code="OTHER">
    <block code="880300" setcode="SH"><SH600000/></block>
  </bigblock>
  <bigblock code="HYBK">
    <block code="880004" setcode="SH"/>
  </bigblock>
</root>)";

}  // namespace

// Fixture with two markets, an empty fund file and a code list of two shares and the blocks
// 880001, 880002, 880100 and 880200. The list lacks 880003 and 880004, so these resolve to the
// invalid stock.
class Blocks : public ConfigFixture {
 protected:
  void SetUp() override {
    installMinimal();
    writeApp("config/system.xml", kMarkets);
    writeApp("config/zscfg.xml", "<zs/>");
    pufa = stocks.add(1, "600000", "浦发银行");
    pingan = stocks.add(0, "000001", "平安银行");
    bank = stocks.add(1, "880001", "银行", {"YH"});
    stocks.add(1, "880002", "金融", {"JR"});
    stocks.add(1, "880100", "深圳板块", {"SZBK"});
    stocks.add(1, "880200", "概念", {"GN"});
    ASSERT_TRUE(makeConfig().load());
  }
  // Stores `xml` as the block file of `date` and reads it.
  bool loadBlocks(const QByteArray& xml, int date = 20240102) {
    // Stops at a failed save, so false can come from either step.
    return config->saveRemoteBlock(date, xml.constData()) && config->loadQuoteConfig();
  }
  qint64 pufa = 0, pingan = 0, bank = 0;
};

TEST_F(Blocks, StoresTheDownloadedFileByDateAsUtf8) {
  // The download is given in GBK, while the file is expected in UTF-8.
  const QByteArray gbk = QTextCodec::codecForName("GBK")->fromUnicode(
      QString("<root><bigblock code=\"HYBK\"><block code=\"880001\" setcode=\"SH\" name=\"银行\"/>"
              "</bigblock></root>"));
  // Guards against a conversion that yields nothing, which would leave the checks below without a
  // subject.
  ASSERT_NE(gbk, gbk.left(0));
  EXPECT_FALSE(config->IsUpdateBlock());
  ASSERT_TRUE(config->saveRemoteBlock(20240105, gbk.constData()));
  EXPECT_EQ(readFile(userRoot() + "/20240105.xml"),
            QString("<root><bigblock code=\"HYBK\"><block code=\"880001\" setcode=\"SH\" "
                    "name=\"银行\"/></bigblock></root>").toUtf8());
  EXPECT_EQ(config->getBlockUpdateDate(), 20240105);
  EXPECT_TRUE(config->IsUpdateBlock());
  ASSERT_TRUE(config->loadQuoteConfig());
  EXPECT_EQ(config->getAllIndustryBlock().size(), 1);
  // The date reaches "custom.xml" at its next save.
  ASSERT_TRUE(config->saveUserConfig());
  EXPECT_TRUE(readHome("userdata/custom.xml").contains("<Block date=\"20240105\" />"));
}

TEST_F(Blocks, FailedWriteLeavesNoFileAndKeepsTheDate) {
  // A good save first, so that the date kept after the failure is a real one and not the initial
  // value.
  ASSERT_TRUE(config->saveRemoteBlock(20240101, "<root/>"));
  // A link into a folder that does not exist: no file can be written there.
  ASSERT_TRUE(QFile::link("/nonexistent-folder/20240102.xml", userRoot() + "/20240102.xml"));
  EXPECT_FALSE(config->saveRemoteBlock(20240102, "<root/>"));
  EXPECT_EQ(config->getBlockUpdateDate(), 20240101);
}

// A folder where the day's downloaded blocks go is set aside, whole, and
// the file written.
TEST_F(Blocks, AFolderInTheWayOfTheDaysFileIsSetAside) {
  // The inner folder makes the obstacle non-empty: finding it again under the new name shows that
  // the folder was moved, not deleted and recreated.
  ASSERT_TRUE(QDir().mkpath(userRoot() + "/20240103.xml/inner"));
  EXPECT_TRUE(config->saveRemoteBlock(20240103, "<root/>"));
  EXPECT_EQ(config->getBlockUpdateDate(), 20240103);
  EXPECT_TRUE(QFileInfo(userRoot() + "/20240103.xml").isFile());
  const QStringList kept = orvex::testing::keptAside(userRoot(), "20240103.xml");
  ASSERT_EQ(kept.size(), 1);
  EXPECT_TRUE(QFileInfo(userRoot() + "/" + kept[0] + "/inner").isDir());
}

TEST_F(Blocks, BuildsCategoriesMembersAndIndexes) {
  ASSERT_TRUE(loadBlocks(kBlocks));
  const auto& industry = config->getAllIndustryBlock();
  // 880003 has no members and is still a block; the second HYBK continues
  // the list.
  ASSERT_EQ(industry.size(), 4);
  EXPECT_STREQ(industry[0].stock.code, "880001");
  EXPECT_EQ(industry[0].category, Orvex::BLOCK_INDUSTRY);
  // The index is the position in the merged list: 880004 gets 3 although it opens its own group.
  for (int i = 0; i < industry.size(); ++i)
    EXPECT_EQ(industry[i].index, i);
  // Unknown member (699999) and a tag without a market id are skipped.
  ASSERT_EQ(industry[0].members.size(), 2);
  EXPECT_EQ(industry[0].members[0].nkey, pufa);
  EXPECT_EQ(industry[0].members[1].nkey, pingan);
  // Code and name come first, then the extra spelling given to stocks.add().
  EXPECT_EQ(industry[0].spellings, QStringList({"880001", "银行", "YH"}));
  // A block the code list does not know is kept with the invalid stock.
  EXPECT_EQ(industry[2].stock.setcode, -1);
  EXPECT_EQ(industry[2].stock.nkey, 0);

  ASSERT_EQ(config->getAllAreaBlock().size(), 1);
  EXPECT_EQ(config->getAllAreaBlock()[0].category, Orvex::BLOCK_AREA);
  ASSERT_EQ(config->getAllConceptBlock().size(), 1);
  EXPECT_TRUE(config->getAllSystemBlock().isEmpty());
  // Four industry blocks, one area block and one concept block; "OTHER" adds none.
  EXPECT_EQ(config->getAllBlock().size(), 6);

  // 600000 is in two industry blocks: the later one is its industry.
  ASSERT_NE(config->getIndustryBlockData(pufa), nullptr);
  EXPECT_STREQ(config->getIndustryBlockData(pufa)->stock.code, "880002");
  QStringList related;
  for (const Orvex::BlockData* b : config->getAllRelateBlockData(pufa))
    related << b->stock.code;
  EXPECT_EQ(related, QStringList({"880001", "880002", "880200"}));  // in category order
  related.clear();
  for (const Orvex::BlockData* b : config->getAllRelateBlockData(pingan))
    related << b->stock.code;
  // The area block comes first although the file lists it after the industry group. With the
  // result above, the order is area, industry, concept.
  EXPECT_EQ(related, QStringList({"880100", "880001"}));
  // Compares addresses: the lookup returns the element of the industry list itself, not a copy.
  EXPECT_EQ(config->getBlockData(bank), &industry[0]);
  EXPECT_EQ(config->getBlockData(12345), nullptr);
  EXPECT_TRUE(config->getAllRelateBlockData(12345).isEmpty());
}

TEST_F(Blocks, FindsBlocksByTheirSpellings) {
  ASSERT_TRUE(loadBlocks(kBlocks));
  ASSERT_NE(config->findBlockData("YH"), nullptr);
  EXPECT_EQ(config->findBlockData("YH")->stock.nkey, bank);
  EXPECT_EQ(config->findBlockData("yh"), nullptr);  // case-sensitive
  EXPECT_EQ(config->findBlockData("ZZZ"), nullptr);
  // 880003 and 880004 carry the invalid stock, so they have no code that could match.
  EXPECT_EQ(config->matchAllBlockData("880").size(), 4);  // codes of the known blocks
  // 880100 and 880200 differ at the fourth digit, which leaves 880001 and 880002.
  EXPECT_EQ(config->matchAllBlockData("8800").size(), 2);
  // Only the block 880001 is found; the two shares with this text in their names are not blocks.
  EXPECT_EQ(config->matchAllBlockData("银行").size(), 1);
}

TEST_F(Blocks, AnEmptyWellFormedFileEmptiesTheTables) {
  ASSERT_TRUE(loadBlocks(kBlocks));
  // Makes sure there is something to empty, or the checks below would pass without proving it.
  ASSERT_FALSE(config->getAllBlock().isEmpty());
  // The document has a declaration and a comment but no root element. It still counts as read and
  // replaces the filled tables with empty ones.
  EXPECT_TRUE(loadBlocks("<?xml version=\"1.0\"?><!-- none -->", 20240103));
  EXPECT_TRUE(config->getAllBlock().isEmpty());
  EXPECT_TRUE(config->getAllIndustryBlock().isEmpty());
  EXPECT_FALSE(loadBlocks("<root><bigblock", 20240104));  // not well-formed
}

TEST_F(Blocks, MissingFundConfigurationSkipsTheBlockFile) {
  QFile::remove(folders.appFile("config/zscfg.xml"));
  ASSERT_TRUE(config->saveRemoteBlock(20240102, kBlocks.constData()));
  // The stored block file is valid, yet the missing fund file alone makes the call fail and leaves
  // the blocks unread.
  EXPECT_FALSE(config->loadQuoteConfig());
  EXPECT_TRUE(config->getAllBlock().isEmpty());
}

TEST_F(Blocks, ReadsTheFundConfiguration) {
  // Adding the stock after load() is early enough, because loadZsCfgConfig() looks the codes up
  // when it runs.
  const qint64 fund = stocks.add(1, "510050", "50ETF");
  writeApp("config/zscfg.xml", R"(<zs>
      <fund code="510050" setcode="SH"><cfg setcode="SH" code="600000"/><cfg setcode="SZ" code="000001"/>
        <cfg setcode="SH" code="600999"/><cfg code="600000"/></fund>
      <fund code="" setcode="SH"><cfg setcode="SH" code="600000"/></fund>
    </zs>)");
  ASSERT_TRUE(config->loadZsCfgConfig());
  const auto list = config->getZsCfg(fund);
  // Two of the four entries remain: 600999 is not in the code list and the last entry names no
  // market.
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].nkey, pufa);
  EXPECT_EQ(list[1].nkey, pingan);
  // The table is keyed by the fund; 600000 is only one of its constituents.
  EXPECT_TRUE(config->getZsCfg(pufa).isEmpty());
  writeApp("config/zscfg.xml", "<zs><fund");
  EXPECT_FALSE(config->loadZsCfgConfig());
  EXPECT_EQ(config->getZsCfg(fund).size(), 2);  // a failed read keeps the table
}

TEST_F(Blocks, FuturesItemsAreTheDefault) {
  Orvex::tagCode code{};
  code.setcode = 30;
  qstrcpy(code.code, "IF");
  // A code with a market and text still gets the default record: the invalid stock, factor 1 and
  // multiplier 1.0.
  const Orvex::QHMarketConfigItem item = config->getQHConfig(code);
  // setcode is a signed byte holding -1, which the cast turns into 255.
  EXPECT_EQ(quint8(item.code.setcode), 255);
  EXPECT_STREQ(item.code.code, "");
  EXPECT_EQ(item.factor, 1);
  EXPECT_EQ(item.multiplier, 1.0);
  EXPECT_TRUE(item.times.isEmpty());
}

// Pointers handed out stay readable until the GUI thread's event loop runs
// after a reload.
TEST_F(Blocks, PointersSurviveAReloadUntilTheEventLoopTurns) {
  ASSERT_TRUE(loadBlocks(kBlocks));
  // Both this pointer and the list reference below lead into the table that the next load
  // replaces.
  const Orvex::BlockData* before = config->getBlockData(bank);
  const QVector<Orvex::BlockData>& list = config->getAllIndustryBlock();
  ASSERT_NE(before, nullptr);
  ASSERT_TRUE(loadBlocks(kBlocks, 20240103));
  // The old pointer and reference may be read here because no event has been processed since the
  // reload. After processEvents() below they must not be used.
  EXPECT_STREQ(before->stock.code, "880001");
  EXPECT_EQ(before->members.size(), 2);
  EXPECT_EQ(list.size(), 4);
  // The old table is still alive, so the new block cannot have taken over its address and the
  // comparison is reliable.
  EXPECT_NE(config->getBlockData(bank), before);  // a new table
  QCoreApplication::processEvents();
  EXPECT_STREQ(config->getBlockData(bank)->stock.code, "880001");
}

// The communicator's thread reloads while the GUI thread queries.
TEST_F(Blocks, ReloadOnAnotherThreadWhileTheGuiReads) {
  // Fills the tables before the thread starts, so that the first pass of the loop already finds
  // them.
  ASSERT_TRUE(loadBlocks(kBlocks));
  std::atomic<bool> done{false};
  std::thread comm([&] {
    for (int i = 0; i < 150; ++i)
      config->loadQuoteConfig();
    done = true;
  });
  int reads = 0;
  while (!done) {
    const Orvex::BlockData* industry = config->getIndustryBlockData(pufa);
    ASSERT_NE(industry, nullptr);
    EXPECT_STREQ(industry->stock.code, "880002");
    int members = 0;
    // 880001 has two members, 880002 one, 880003 and 880004 none. Another total would mean that a
    // partly built table was seen.
    for (const Orvex::BlockData& b : config->getAllIndustryBlock())
      members += b.members.size();
    EXPECT_EQ(members, 3);
    // 600000 is in 880001, 880002 and 880200.
    EXPECT_EQ(config->getAllRelateBlockData(pufa).size(), 3);
    // Events are processed only here, where the pass is finished with its pointers, because a turn
    // of the loop ends their guaranteed life.
    if (++reads % 16 == 0)
      QCoreApplication::processEvents();
  }
  // The thread uses `done` and the configuration by reference, so it has to end before either goes
  // away.
  comm.join();
  QCoreApplication::processEvents();
  // Without a single pass the checks in the loop would have tested nothing.
  EXPECT_GT(reads, 0);
}
