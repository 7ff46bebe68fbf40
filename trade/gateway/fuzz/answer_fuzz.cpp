// Fuzzes the checks of a gateway's answer to the hello: the input is the
// sequence of items inside the outer item (certificate container, signed
// node-id record, points); they run through the certificate check against
// the root key, the node-id record's digest, signature and fields, the
// point checks and both key agreements. Keys are fixed so that the seeds
// (answers of the loopback gateway) stay valid from run to run.

#include "quote/comm/fuzz/fuzz_seeds.h"
#include "testing/gateway_server.h"
#include "trade/gateway/fuzz/fuzz_link.h"
#include "trade/gateway/mv_context.h"
#include "trade/gateway/mv_link_frame.h"
#include "trade/gateway/mv_smx.h"
#include "trade/gateway/mv_tlv.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>

using namespace zocomm;
using orvex::testing::GatewayServer;

namespace {

int g_slot = -1;
orvex::testing::GcfgKeyPair g_key;

char* text(const std::string& s) {
  char* t = static_cast<char*>(calloc(88, 1));
  memcpy(t, s.c_str(), s.size() < 87 ? s.size() : 87);
  return t;
}

QList<QByteArray> seeds() {
  // The container maker works in the current directory.
  QTemporaryDir dir;
  QString previous = QDir::currentPath();
  QDir::setCurrent(dir.path());
  orvex::testing::GatewayIdentity id;
  id.root = id.gateway = g_key;
  id.gatewayImage = orvex::testing::gcfgImage(orvex::testing::makeGatewayCertificate(g_key, g_key.pri));
  id.unsignedImage = id.wrongRootImage = id.gatewayImage;
  QList<QByteArray> out;
  GatewayServer::Knobs plain, mismatch, offCurve;
  mismatch.recordDigestMismatch = true;
  offCurve.offCurveP = true;
  for (const GatewayServer::Knobs& k : {plain, mismatch, offCurve}) {
    orvex::testing::gw::Bytes items = GatewayServer::helloAnswerItems(id, k);
    out.push_back(QByteArray(reinterpret_cast<const char*>(items.data()), int(items.size())));
  }
  QDir::setCurrent(previous);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  g_slot = fuzzing::setUpLink(*argc, *argv);
  g_key = orvex::testing::gatewayEncryptionKey();
  st_mv2018_ctx& c = *p_mv2018_ctx;
  c.root_x = text(g_key.x);
  c.root_y = text(g_key.y);
  c.own_pri = text(g_key.pri);
  orvex::fuzzing::writeSeeds(*argc, *argv, seeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > kOuterCapacity - 64) return 0;
  std::vector<unsigned char> frame(32 + size + 64);
  const unsigned char tag = kTagOuter;
  int n = mv2018_mk_tlv(frame.data() + 32, static_cast<int>(frame.size()) - 32, &tag, 1, data,
                        static_cast<int>(size), 1);
  if (n <= 0) return 0;
  frame.resize(32 + static_cast<size_t>(n));
  // The receive side checks the outer item before the answer checks run.
  if (mv2018_tlv_check_ex(frame.data() + 32, n) < 1) return 0;
  fuzzing::armLink(g_slot, kLinkHelloSent);
  mv2018_net_thd_ctx_t& l = *mv2018_link(g_slot);
  snprintf(l.key_a_pri, sizeof l.key_a_pri, "%s", g_key.pri.c_str());
  snprintf(l.key_b_pri, sizeof l.key_b_pri, "%s", g_key.pri.c_str());
  mv2018_smx_check_answer(g_slot, frame);
  return 0;
}
