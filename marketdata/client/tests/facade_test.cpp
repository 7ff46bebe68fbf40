// The transport facade and its entry point: banners and log level, init's
// refusal, requests through the facade, and the proxy log line.
#include "marketdata/client/client.h"
#include "marketdata/client/tests/client_fixture.h"
#include "testing/marketdata_server.h"

#include <memory>

namespace quorin_test {
namespace {

using orvex::testing::MarketDataServer;

// Drives the transport facade from create_client through init, requests and stop, and judges it by
// the events and messages in the recorder and by the text of the log. Each test destroys its
// facade before it calls logText, so the lines the facade writes while shutting down can be in the
// text. The level given to create_client decides what can be checked: 2 keeps info lines, 4 drops
// them.
class FacadeTest : public ClientTest {};

TEST_F(FacadeTest, CreateClientWritesTheBannersBeforeSettingTheLevel) {
  MarketDataServer server;
  std::unique_ptr<fmdc::client> facade(create_client(4));
  ASSERT_TRUE(facade->init(server.entry().toStdString().c_str(), 300, 1000, recorder.events(), recorder.messages()));
  ASSERT_TRUE(waitConnected());
  facade.reset();
  const QByteArray log = logText();
  EXPECT_TRUE(log.contains("] [ info] ========================================================\n\n"));
  EXPECT_TRUE(log.contains("] [ info] =================   fmdc start...   ====================\n"));
  EXPECT_FALSE(log.contains("[=>client::init] begin...")) << "info lines after level 4 are dropped";
  EXPECT_FALSE(log.contains("[=>client_impl::"));
}

TEST_F(FacadeTest, InitWithANonPositiveTimeoutFailsWithoutStartingThreads) {
  // This line must come before the baseline count. Logging for the first time starts threads of
  // its own, which would otherwise look like threads left over by the refused init.
  Logger::GetInstance()->GetLogger()->info("the log's own threads start here");
  const int threads = threadCount();
  std::unique_ptr<fmdc::client> facade(create_client(2));
  // Zero is the boundary and -5 a plainly negative value. Both rounds use one facade, so a refusal
  // must leave it fit for another init, and the recorder is cleared so that each round sees
  // exactly one event.
  for (int timeout : {0, -5}) {
    recorder.clear();
    EXPECT_FALSE(facade->init("127.0.0.1:1", timeout, 1000, recorder.events(), recorder.messages()));
    ASSERT_EQ(recorder.eventList().size(), 1u);
    EXPECT_EQ(recorder.eventList()[0].code, 1002);
    EXPECT_EQ(recorder.eventList()[0].text,
              "request_timeout off limit, must > 0 ,but provided:" + std::to_string(timeout));
    EXPECT_TRUE(threadCountBackTo(threads)) << threadCount();
  }
  facade.reset();
  const QByteArray log = logText();
  EXPECT_EQ(log.count("[=>client::init] begin..."), 2);
  EXPECT_EQ(log.count("[=>client::init] error!"), 2);
  EXPECT_FALSE(log.contains("end...OK!"));
}

TEST_F(FacadeTest, RequestsThroughTheFacadeAndItsLogLines) {
  MarketDataServer server;
  server.setAnswer(42, MarketDataServer::Answer{0, "facade answer"});
  std::unique_ptr<fmdc::client> facade(create_client(2));
  // This setting is replaced by the next call before init, so no connection uses it. It is here
  // for its log line, which must show the user name and leave out the password.
  facade->set_proxy(2, "10.0.0.9", 1080, "someone", "never-logged-9");
  facade->set_proxy(2, "", 0, "", "");
  ASSERT_TRUE(facade->init(server.entry().toStdString().c_str(), 300, 1000, recorder.events(), recorder.messages()));
  // The empty proxy setting fails each attempt with 1003.
  ASSERT_TRUE(recorder.waitForEvents("connect proxy:", 1, 1003));
  facade.reset();
  // Without this, events of the first facade would stay in the lists that the second half reads by
  // index.
  recorder.clear();

  facade.reset(create_client(2));
  ASSERT_TRUE(facade->init(server.entry().toStdString().c_str(), 300, 1000, recorder.events(), recorder.messages()));
  ASSERT_TRUE(waitConnected());
  const int32_t id = facade->async_request(42, "abc", 3);
  EXPECT_GT(id, 0);
  ASSERT_TRUE(recorder.waitForMessages(1));
  EXPECT_EQ(recorder.messageList()[0].reqid, id);
  char out[32];
  // A value the call would not produce on success, so the later check for 0 proves that
  // sync_request wrote it.
  int32_t error = -9;
  // Goes in as the room in the buffer, 32 bytes, and comes back as the length of the answer, 13
  // for "facade answer". The text is built from that length and needs no terminator.
  int16_t length = sizeof out;
  EXPECT_EQ(facade->sync_request(42, "abc", 3, error, out, length), 0);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(std::string(out, std::size_t(length)), "facade answer");
  facade->stop();
  facade.reset();

  const QByteArray log = logText();
  EXPECT_TRUE(log.contains("[=>client::proxy] type=2 ip=10.0.0.9 port=1080,username=someone"));
  EXPECT_FALSE(log.contains("never-logged-9"));
  EXPECT_TRUE(log.contains("[=>client::init] end...OK!"));
  EXPECT_TRUE(log.contains("[=>client::stop] stopping..."));
  EXPECT_TRUE(log.contains("[=>client_impl::create thread pool:"));
}

}  // namespace
}  // namespace quorin_test
