// The facade: forwarding to the context, the watch list, and the
// communicator's signals relayed onto the GUI thread from a loopback quote
// server's connection.
#include "quote/facade/host/orvex_connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <thread>

#include "quote/comm/quote_comm.h"
#include "quote/services/context/tests/context_fixture.h"
#include "testing/quote_server.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::LoopbackQuoteServer;
using orvex::testing::waitUntil;

namespace {

// Runs a COrvexConnection over a context built by the fixture and checks both directions of its
// work. Calls go down through the context to a test link, whose journal shows what arrived, or to
// a loopback server reached through the real communicator. Signals come back up and are collected
// by Heard, which also notes the thread they ran on. Initialize has to succeed before connecting
// or editing the watch list, and a listener has to be attached before the call whose signals it
// wants.
class Facade : public contexttest::ContextFixture {};

// What reached the listeners, and on which thread.
struct Heard {
  // The lambdas are connected without a receiver object, so Qt runs them directly in whichever
  // thread emits the signal. That is what makes the thread check in add() meaningful: a queued
  // connection here would hide a signal raised off the GUI thread.
  explicit Heard(COrvexConnection& facade) {
    QObject::connect(&facade, &COrvexConnection::connected, [this] { add("connected"); });
    QObject::connect(&facade, &COrvexConnection::disconnected,
                     [this](QString reason) { add("disconnected:" + reason); });
    QObject::connect(&facade, &COrvexConnection::initializeProgress,
                     [this](QString text, int total, int step) {
                       add(QStringLiteral("progress:%1:%2:%3").arg(text).arg(total).arg(step));
                     });
    QObject::connect(&facade, &COrvexConnection::complete,
                     [this](bool ok) { add(QStringLiteral("complete:%1").arg(ok)); });
    QObject::connect(&facade, &COrvexConnection::quoteTypeChanged,
                     [this](int type) { add(QStringLiteral("type:%1").arg(type)); });
    QObject::connect(&facade, &COrvexConnection::pushServerStateUpdate, [this] { add("push"); });
    QObject::connect(&facade, &COrvexConnection::userStoreSetAside,
                     [this](QString keptAs, QString) { add("setAside:" + keptAs); });
  }
  void add(const QString& what) {
    said << what;
    // Sticky: one signal on a wrong thread keeps the flag set, however many correct ones follow.
    offThread |= QThread::currentThread() != qApp->thread();
  }
  bool has(const QString& what) const { return said.contains(what); }

  QStringList said;
  bool offThread = false;
};

}  // namespace

TEST_F(Facade, OneInstancePerProcess) {
  COrvexConnection& facade = COrvexConnection::Instance();
  EXPECT_EQ(&facade, &COrvexConnection::Instance());
  // Without a parent no other QObject deletes the instance, and its thread decides where queued
  // calls to it are run.
  EXPECT_EQ(facade.parent(), nullptr);
  EXPECT_EQ(facade.thread(), qApp->thread());
}

TEST_F(Facade, ForwardsToTheContext) {
  COrvexConnection facade(makeContext());
  EXPECT_TRUE(facade.errorMsg().isEmpty());
  ASSERT_TRUE(facade.Initialize(nullptr));
  EXPECT_TRUE(facade.errorMsg().isEmpty());
  // Drops what Initialize recorded, so the exact comparison below sees just the calls made by
  // Connect and Disconnect.
  journal.clear();
  EXPECT_TRUE(facade.Connect("", 2));
  EXPECT_TRUE(facade.Disconnect());
  EXPECT_EQ(journal.calls(),
            QStringList({"SetAuthorize:", "Connect:2:127.0.0.1,127.0.0.2", "Disconnect"}));
  // No communicator behind a test link: nothing is connected.
  EXPECT_FALSE(facade.IsConnected());
  EXPECT_FALSE(facade.IsPushConnected());
  EXPECT_EQ(facade.GetConnectionInfo(), QuoteServerInfo());
  EXPECT_TRUE(facade.UnInitialize());
  // Looks for one entry instead of comparing the whole list, because the journal still holds the
  // earlier calls.
  EXPECT_TRUE(journal.calls().contains("SaveDB"));
}

TEST_F(Facade, InitializeSaysWhichStepFailed) {
  QFile::remove(folders.appFile("config/system.xml"));
  COrvexConnection facade(makeContext());
  EXPECT_FALSE(facade.Initialize(nullptr));
  EXPECT_EQ(facade.errorMsg(), QString("加载配置文件失败"));

  // Putting the file back lets the second facade get past the configuration step, so its failure
  // can come only from the cached data.
  writeApp("config/system.xml", contexttest::kSystemXml);
  COrvexConnection second(makeContext());
  quotes->setLoadResult(false);
  EXPECT_FALSE(second.Initialize(nullptr));
  EXPECT_EQ(second.errorMsg(), QString("加载缓存数据失败"));
}

TEST_F(Facade, TheWatchListIsGroup9002) {
  COrvexConnection facade(makeContext());
  ASSERT_TRUE(facade.Initialize(nullptr));
  const tagCodeWithMultiNames pufa = quotes->add(1, "600000", "浦发银行");
  const tagCodeWithMultiNames pingan = quotes->add(0, "000001", "平安银行");
  // Has a proper key made from market and code but is not added to the code list, like a stock
  // that was delisted after the user chose it.
  tagCodeWithMultiNames gone = invalidStockRecord();
  gone.setcode = 1;
  qstrcpy(gone.code, "600999");
  gone.nkey = GetNKey(1, gone.code);

  EXPECT_TRUE(facade.getAllOptional().isEmpty());
  EXPECT_TRUE(facade.addToOptional(pingan));
  EXPECT_TRUE(facade.addToOptional(gone));
  EXPECT_TRUE(facade.addToOptional(pufa));
  EXPECT_TRUE(journal.calls().contains(QStringLiteral("AddZXG:9002:%1").arg(pingan.nkey)));
  EXPECT_TRUE(facade.isOptional(pufa));
  // Membership is decided by the key stored in the group, so this stock counts as optional
  // although getAllOptional leaves it out.
  EXPECT_TRUE(facade.isOptional(gone));
  // In stored order; a key the code list no longer knows is left out.
  auto all = facade.getAllOptional();
  ASSERT_EQ(all.size(), 2);
  EXPECT_EQ(all[0].nkey, pingan.nkey);
  EXPECT_EQ(all[1].nkey, pufa.nkey);

  EXPECT_TRUE(facade.delFromOptional(pingan));
  EXPECT_FALSE(facade.delFromOptional(pingan)) << "not in the list any more";
  EXPECT_FALSE(facade.isOptional(pingan));
  facade.refreshOptionalGroup();
  // Three stocks were added: pingan has been removed and gone is filtered out, which leaves pufa.
  EXPECT_EQ(facade.getAllOptional().size(), 1);

  // With the store failing both edits report false, and isOptional answers false even for pufa,
  // which was listed a moment ago.
  quotes->setBlockStoreFails(true);
  EXPECT_FALSE(facade.addToOptional(pingan));
  EXPECT_FALSE(facade.delFromOptional(pufa));
  EXPECT_FALSE(facade.isOptional(pufa));
}

// The user is told of a damaged block store through the facade, which the
// program connects before Initialize.
TEST_F(Facade, RelaysADamagedUserStoreFromInitialize) {
  COrvexConnection facade(makeContextWithCommunicator());
  Heard heard(facade);
  writeHome("userdata/block", QByteArray(3000, 'b'));
  // A damaged store does not fail the start-up: the file is renamed with a damaged- suffix and
  // Initialize still returns true.
  ASSERT_TRUE(facade.Initialize(nullptr)) << qPrintable(facade.errorMsg());
  const QStringList kept = QDir(folders.homeFile("userdata")).entryList({"block.damaged-*"});
  ASSERT_EQ(kept.size(), 1);
  // Compares the whole list, so a second notice or an unrelated signal during Initialize would
  // fail the test too.
  EXPECT_EQ(heard.said, QStringList{"setAside:" + folders.homeFile("userdata/" + kept[0])});
  EXPECT_TRUE(facade.UnInitialize());
}

TEST_F(Facade, RelaysTheCommunicatorOntoTheGuiThread) {
  LoopbackQuoteServer server;
  server.answerMonitor(10, 1000, true);
  server.answerAuthorize("1", "ok");
  // Written after the server exists, since its port goes into the text, and before Initialize,
  // which reads the file.
  writeApp("config/system.xml",
           "<config><Soft name=\"行情测试\"><Market setcode=\"1\" id=\"SH\" name=\"上海\"/></Soft>"
           "<QServer><Server name=\"local\" address=\"127.0.0.1\" port=\"" +
               QByteArray::number(server.port()) + "\" type=\"1\"/></QServer></config>");
  COrvexConnection facade(makeContextWithCommunicator());
  Heard heard(facade);
  ASSERT_TRUE(facade.Initialize(nullptr)) << qPrintable(facade.errorMsg());
  EXPECT_EQ(facade.GetConnectionInfo(), QuoteServerInfo()) << "before any connection";

  EXPECT_TRUE(facade.Connect("", 1));
  // The signals cross threads, so their arrival is polled for and not expected as soon as Connect
  // returns.
  ASSERT_TRUE(waitUntil([&] { return heard.has("connected"); }));
  // Without an authorisation text the start-up goes straight to the markets.
  EXPECT_TRUE(waitUntil([&] { return heard.has("progress:正在请求市场数据:0:0"); }))
      << heard.said.join(QLatin1Char(10)).toStdString();
  EXPECT_TRUE(heard.has("progress:正在连接行情服务器:0:0"));
  EXPECT_TRUE(heard.has("progress:连接行情服务器成功:0:0"));
  EXPECT_TRUE(facade.IsConnected());
  EXPECT_EQ(facade.GetConnectionInfo().port, server.port());
  EXPECT_EQ(facade.GetConnectionInfo().address, QByteArray("127.0.0.1"));

  // The end of the start-up, raised on another thread.
  std::thread end([&] { context->communication().NormalEnd(); });
  // Joining before the wait requires NormalEnd to return without help from the GUI thread. A relay
  // that blocked until the GUI thread had handled the signal would deadlock here.
  end.join();
  ASSERT_TRUE(waitUntil([&] { return heard.has("complete:1"); }));

  // A drop without automatic switching ends the start-up state.
  context->config().setAutoSwitchServer(false);
  server.dropClients();
  ASSERT_TRUE(waitUntil([&] { return heard.has("complete:0"); }));
  // Only the prefix is compared, which leaves the wording of the reason open.
  EXPECT_TRUE(std::any_of(heard.said.cbegin(), heard.said.cend(),
                          [](const QString& s) { return s.startsWith("disconnected:"); }));
  // Checked last so that it covers the connection, the start-up end raised on the extra thread,
  // and the drop.
  EXPECT_FALSE(heard.offThread) << heard.said.join('\n').toStdString();

  EXPECT_TRUE(facade.Disconnect());
  EXPECT_TRUE(facade.UnInitialize());
}
