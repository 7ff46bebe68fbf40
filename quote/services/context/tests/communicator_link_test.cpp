// The context over the library's quote communicator, against a loopback
// quote server: the configuration reaches the communicator, and the end of
// the communicator's start-up makes the formula catalogue on the context's
// thread.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QThread>

#include <cstring>
#include <thread>

#include "quote/comm/quote_comm.h"
#include "quote/facade/config.h"
#include "quote/services/context/tests/context_fixture.h"
#include "testing/damaged_store.h"
#include "testing/log_capture.h"
#include "testing/quote_server.h"
#include "testing/sqlite_tool.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::LoopbackQuoteServer;
using orvex::testing::waitUntil;

namespace {

// Runs the context with the real communicator against a server on this machine. SetUp prepares the
// server's answers and the configuration files, and each test then makes and initialises its own
// context, so it can first put files into the user's data folder.
class CommunicatorLink : public contexttest::ContextFixture {
 protected:
  void SetUp() override {
    server.answerMonitor(10, 1000, true);
    server.answerAuthorize("1", "ok");
    // Replaces the product file the base fixture wrote, so an id of campaign-7 can have come from
    // nowhere but this file.
    writeApp("config/productid.xml", "<product id=\"campaign-7\" ua=\"agent\"/>");
    writeLoopbackSystem(server.port(), "<Market setcode=\"1\" id=\"SH\" name=\"上海\"/>");
  }
  QList<orvex::testing::QuoteRequestFrame> seen(qint16 type) const {
    QList<orvex::testing::QuoteRequestFrame> out;
    for (const auto& r : server.requests())
      if (r.type == type)
        out.append(r);
    return out;
  }
  // The user's data folder holding a copy of the shipped block database.
  QString shippedBlockInUserData() {
    const QString userdata = folders.homeFile("userdata");
    // EXPECT and not ASSERT, since ASSERT needs a function returning void.
    EXPECT_TRUE(QDir().mkpath(userdata));
    EXPECT_TRUE(CBlockStore::CopyPackagedBlockDB(userdata + "/block"));
    return userdata;
  }
  LoopbackQuoteServer server;
};

// Starts from the invalid record so that the fields not set here hold defined values. The key is
// made from the same market and code as the record; the two must agree.
tagCodeWithMultiNames shenzhen000002() {
  tagCodeWithMultiNames stock = invalidStockRecord();
  stock.setcode = 0;
  std::strcpy(stock.code, "000002");
  stock.nkey = GetNKey(0, "000002");
  return stock;
}

}  // namespace

TEST_F(CommunicatorLink, ConnectsWithTheContextsConfiguration) {
  COrvexGlobal& ctx = makeContextWithCommunicator();
  ASSERT_TRUE(ctx.Initialize(nullptr)) << qPrintable(ctx.errorMsg());
  EXPECT_EQ(ctx.quoteLink().communicator(), &ctx.communication());
  EXPECT_EQ(commConfig()->getCampaignId(), QString("campaign-7"));

  EXPECT_TRUE(ctx.Connect("trader", 1));
  // Connect() returns before the login frame has reached the server, so the test waits for it.
  ASSERT_TRUE(waitUntil([&] { return !seen(30000).isEmpty(); }));
  const QByteArray login = seen(30000).first().payload;
  EXPECT_TRUE(login.contains("\"id\": \"trader\"")) << login.constData();
  EXPECT_TRUE(login.contains("\"campainid\": \"campaign-7\"")) << login.constData();
  EXPECT_TRUE(waitUntil([&] { return ctx.communication().IsConnected(); }));

  // The end of the start-up, reported on a communicator thread.
  std::thread receive([&] { ctx.communication().NormalEnd(); });
  // NormalEnd() has returned by now, but the catalogue is made on the context's thread, which gets
  // to it during the wait below.
  receive.join();
  ASSERT_TRUE(waitUntil([&] { return ctx.SelfFace() != nullptr; }));
  EXPECT_EQ(editor.initialThread, QThread::currentThread());
  EXPECT_TRUE(ctx.IsInitialized());

  EXPECT_TRUE(ctx.UnInitialize());
  // The server notices the closed connection in its own time, hence the wait.
  EXPECT_TRUE(waitUntil([&] { return server.openClients() == 0; }));
  EXPECT_FALSE(ctx.communication().IsConnected());
  context.reset();
  // The campaign id is a process-wide setting; destroying the context clears it, so the next test
  // starts without one.
  EXPECT_TRUE(commConfig()->getCampaignId().isEmpty());
}

TEST_F(CommunicatorLink, ContextsWithAFakeLinkLeaveTheCommunicatorSettingsAlone) {
  makeContext();
  ASSERT_TRUE(context->Initialize(nullptr));
  // The product file holds an id here too, so an empty value means the context did not pass it on.
  EXPECT_TRUE(commConfig()->getCampaignId().isEmpty());
}

// The watch list through the link lands in the user's copy of the shipped
// block database.
TEST_F(CommunicatorLink, WatchListThroughTheLink) {
  COrvexGlobal& ctx = makeContextWithCommunicator();
  ASSERT_TRUE(ctx.Initialize(nullptr)) << qPrintable(ctx.errorMsg());
  const QString path = ctx.config().userConfigPath().filePath("block");
  ASSERT_TRUE(QFile::exists(path));
  EXPECT_EQ(ctx.quoteLink().GetUserBlockIds(), (QVector<int>{9002, 9999}));

  const tagCodeWithMultiNames stock = shenzhen000002();
  EXPECT_FALSE(ctx.quoteLink().IsInZXG(stock.nkey, -1));
  // Block -1 stands for the watch list 9002: the stock added with -1 is then found under 9002.
  EXPECT_TRUE(ctx.quoteLink().AddZXG(&stock, 1, -1));
  EXPECT_TRUE(ctx.quoteLink().IsInZXG(stock.nkey, 9002));
  QVector<tagCodeWithMultiNames> listed;
  ctx.quoteLink().GetZXG(9002, listed);
  EXPECT_TRUE(listed.isEmpty()) << "no code list yet: members are left out";
  EXPECT_TRUE(ctx.UnInitialize());

  // Read after UnInitialize(), when the context is done with the file. The new stock follows the
  // three shipped members with the next order number, 4.
  EXPECT_EQ(orvex::testing::sqliteOutput(path, "select id, code, xh from stock order by xh"),
            QByteArray("9002|600000|1\n9002|000001|2\n9002|399001|3\n9002|000002|4\n"));
}

// Damaged local stores at start-up: set aside, made afresh, start-up goes
// on; the user is told of the user blocks only.
TEST_F(CommunicatorLink, DamagedStoresAtStartUpAreSetAsideAndStartUpGoesOn) {
  COrvexGlobal& ctx = makeContextWithCommunicator();
  // The damaged files have to be in place before Initialize(), which opens the stores.
  const QString userdata = shippedBlockInUserData();
  const QByteArray block = orvex::testing::damageFile(userdata + "/block", orvex::testing::Damage::CutToHalf);
  // These bytes lack the header of an SQLite file, so the history store cannot be opened as it is.
  writeHome("userdata/history", QByteArray(3000, 'h'));

  // The signal and the log lines come during Initialize(), so both listeners must exist before it.
  QSignalSpy told(&ctx, &COrvexGlobal::userStoreSetAside);
  orvex::testing::LogCapture log;
  ASSERT_TRUE(ctx.Initialize(nullptr)) << qPrintable(ctx.errorMsg());
  const QStringList keptBlock = orvex::testing::keptAside(userdata, "block");
  const QStringList keptHistory = orvex::testing::keptAside(userdata, "history");
  // ASSERT, because the first entry is used by index below.
  ASSERT_EQ(keptBlock.size(), 1);
  ASSERT_EQ(keptHistory.size(), 1);
  EXPECT_EQ(readHome("userdata/" + keptBlock[0]), block);
  EXPECT_EQ(readHome("userdata/" + keptHistory[0]), QByteArray(3000, 'h'));
  // Two stores were set aside and two log lines written, but the user gets one signal. It carries
  // the path of the kept file and a text that names it.
  ASSERT_EQ(told.count(), 1);
  EXPECT_EQ(told[0][0].toString(), userdata + "/" + keptBlock[0]);
  EXPECT_TRUE(told[0][1].toString().contains(userdata + "/" + keptBlock[0]));
  EXPECT_EQ(log.count("was damaged"), 2);

  // The new block store is the shipped one and takes a watch-list add.
  const tagCodeWithMultiNames stock = shenzhen000002();
  EXPECT_TRUE(ctx.quoteLink().AddZXG(&stock, 1, -1));
  EXPECT_TRUE(ctx.UnInitialize());
  EXPECT_EQ(orvex::testing::sqliteOutput(userdata + "/block", "select code from stock where id=9002 order by xh"),
            QByteArray("600000\n000001\n399001\n000002\n"));
}

TEST_F(CommunicatorLink, AReadOnlyUserFolderEndsStartUpNamingFileAndReason) {
  COrvexGlobal& ctx = makeContextWithCommunicator();
  const QString userdata = shippedBlockInUserData();
  writeHome("userdata/history", QByteArray(3000, 'h'));
  orvex::testing::LogCapture log;
  // Starts as true so that the check below cannot pass without the assignment.
  bool started = true;
  {
    // The inner block ends the read-only state before the checks and the clean-up of the folder.
    orvex::testing::ReadOnlyFolder readOnly(userdata);
    started = ctx.Initialize(nullptr);
  }
  EXPECT_FALSE(started);
  // The user sees a general message; the file and the system's reason go to the log.
  EXPECT_EQ(ctx.errorMsg(), QString("加载缓存数据失败"));
  EXPECT_TRUE(log.contains(QtCriticalMsg, "cannot open history store " + userdata + "/history: "));
  EXPECT_TRUE(log.contains(QtCriticalMsg, "Permission denied"));
  // The damaged file could not be set aside, so it must still be there, byte for byte, under its
  // own name.
  EXPECT_EQ(readHome("userdata/history"), QByteArray(3000, 'h'));
  EXPECT_TRUE(orvex::testing::keptAside(userdata, "history").isEmpty());
}
