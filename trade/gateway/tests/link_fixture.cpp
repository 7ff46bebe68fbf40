/*
 * Builds a gateway client in pieces, so that a test can run just the parts it needs. The
 * constructor sets keys and short waits in the process-wide settings, writeConf puts INI files on
 * disk and loads them, and startContext prepares the shared context and link table on which links,
 * receiver and cleaner then run. Configuration and context must therefore come before a link or
 * thread is started. The has_ flags in the context record which threads exist; stopAll relies on
 * them, and the destructor calls it before clearing the process state.
 */
#include "trade/gateway/tests/link_fixture.h"

#include "testing/wait.h"
#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_conf.h"
#include "trade/gateway/mv_gcfg.h"
#include "trade/gateway/mv_link.h"
#include "trade/gateway/mv_receiver.h"
#include "trade/gateway/mv_smx.h"

#include <QDir>
#include <QFile>

#include <fstream>
#include <vector>

namespace zocomm::testref {

// The settings outlive the fixture and the destructor does not restore them, so a value a test
// changes and this list does not set stays for the next test. The gateway address is cleared for
// that reason.
LinkFixture::LinkFixture() : identity(orvex::testing::makeGatewayIdentity()) {
  GatewaySettings& s = gatewaySettings();
  s.caPublicKeyX = identity.ca.x;
  s.caPublicKeyY = identity.ca.y;
  orvex::testing::writeGatewayClientContainers(identity, s.containerPassword);
  s.handshakePollMs = 20;
  s.readyPollMs = 50;
  s.pausePollMs = 20;
  s.connectTimeoutMs = 1000;
  s.cleanerTickMs = 10;
  s.sweepIntervalMs = 100;
  s.asyncPollMs = 5;
  s.atomicInWaitMs = 3000;
  s.frameRestWaitMs = 3000;
  s.gatewayAddress.clear();
}

LinkFixture::~LinkFixture() {
  // The threads work on the context, so they must have ended before it is reset.
  stopAll();
  mv2018_ctx_reset_for_testing();
  mvconfResetForTesting();
  mv2018_gcfg_registry_reset();
}

void LinkFixture::stopAll() {
  st_mv2018_ctx& c = *p_mv2018_ctx;
  // The flag is set before the wake-up, so the woken receive thread finds it and ends instead of
  // waiting again.
  c.stop = 1;
  mv2018_receiver_wake();
  if (c.has_receiver) pthread_join(c.receiver, nullptr);
  if (c.has_cleaner) pthread_join(c.cleaner, nullptr);
  if (c.has_async) pthread_join(c.async, nullptr);
  // Cleared flags make a second call join nothing; tests call stopAll themselves and the
  // destructor calls it again.
  c.has_cleaner = c.has_async = c.has_receiver = false;
  // The link table and the receiver's resources go after the joins, because running threads may
  // still use them.
  mv2018_delete_mvnet();
  mv2018_receiver_close();
}

void LinkFixture::writeConf(const ConfFiles& files) {
  std::string list;
  int n = 0;
  for (const char* name : {"mv_local.ini", "mv2018_local.ini", "mv2018_init.ini", "mv2018_unit.ini",
                           "mv2018_line.ini", "mv2018_svr.ini"}) {
    auto found = files.find(name);
    // Files the caller did not name are written too, with an empty Main section, so nothing
    // remains from an earlier writeConf in the same test.
    std::ofstream("rts/conf/" + std::string(name), std::ios::trunc)
        << (found == files.end() ? std::string("[Main]\n") : found->second);
    list += "[" + std::to_string(n++) + "]\nfilename=rts/conf/" + name + "\n";
  }
  // The temporary stream closes at the end of the statement, so the list is on disk before it is
  // loaded. The reset then drops cached values of an earlier load.
  std::ofstream("rts/conf/mv_conf_file.ini", std::ios::trunc) << list;
  mvconfResetForTesting();
  ASSERT_EQ(MV_load_allconf(), 0);
}

ConfFiles LinkFixture::oneLink(const std::string& addresses, const std::string& more) {
  // The extra text lands directly after the last key: plain keys join Client.0, and a new section
  // header in it starts another section. The addresses join L1 in the same way.
  return {{"mv2018_init.ini", "[Client.0]\nLinkCount=1\nUnitID=DIVEZ\nSvrName=TRADE\nLine.0=L1\n" + more},
          {"mv2018_line.ini", "[L1]\nMaxClient=10\n" + addresses},
          {"mv_local.ini", "[Main]\nUseProxy=No\n[DIVEZ]\nUseLocalIP=No\n"}};
}

void LinkFixture::startContext() {
  st_mv2018_ctx& c = *p_mv2018_ctx;
  ASSERT_EQ(mv2018_ctx_group_init(), 0);
  ASSERT_EQ(mv2018_load_smx_crtkey("KRVOJZJY"), 0);
  init_mvnet(8, 6);
  snprintf(c.node_id0, sizeof c.node_id0, "NODE0");
  snprintf(c.node_id1, sizeof c.node_id1, "NODE1");
  c.session_id0 = 0x11223344;
  c.session_id1 = 0x55667788;
  contextStarted_ = true;
}

int LinkFixture::startLink(int clientNo) {
  // The search runs from the highest slot down, so an older record with the same client number in
  // a lower slot is not returned first.
  if (mv2018_start_clt_thd(&p_mv2018_ctx->net, clientNo) != 0) return -1;
  // The newest client record.
  for (int i = p_mv2018_ctx->net.slot_count - 1; i >= 0; --i)
    if (link(i).in_use && link(i).client_no == clientNo) return i;
  return -1;
}

void LinkFixture::startReceiver() {
  st_mv2018_ctx& c = *p_mv2018_ctx;
  // The receiver is opened before its thread starts, and the flag is set only after the thread
  // exists, so stopAll never joins a thread that was not created.
  ASSERT_EQ(mv2018_receiver_open(), 0);
  ASSERT_EQ(pthread_create(&c.receiver, nullptr, work_recv_packet_thread, nullptr), 0);
  c.has_receiver = true;
}

void LinkFixture::startCleaner() {
  st_mv2018_ctx& c = *p_mv2018_ctx;
  // The cleaner occupies a registration slot of its own, which leaves one slot fewer of the eight
  // for links.
  int slot = mv2018_app_thd_login();
  ASSERT_GE(slot, 0);
  ASSERT_EQ(pthread_create(&c.cleaner, nullptr, mv2018_link_real_clean_thread, mv2018_link(slot)),
            0);
  c.has_cleaner = true;
}

bool LinkFixture::waitState(int slot, int32_t state, int timeoutMs) {
  // The state must still hold when it is looked at; one the link has already left again does not
  // count.
  return orvex::testing::waitUntil([&] { return link(slot).state.load() == state; }, timeoutMs);
}

std::string LinkFixture::gatewayLog() const {
  std::string all;
  for (const QString& f : QDir("rts/mvlog").entryList(QDir::Files)) {
    QFile file("rts/mvlog/" + f);
    if (file.open(QIODevice::ReadOnly)) all += file.readAll().toStdString();
  }
  return all;
}

int LinkFixture::logCount(const std::string& part) const {
  std::string log = gatewayLog();
  int n = 0;
  // Occurrences are counted, not lines: a text found twice in one line counts as two.
  for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1)) ++n;
  return n;
}

}  // namespace zocomm::testref
