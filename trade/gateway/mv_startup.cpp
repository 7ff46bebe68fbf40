#include "trade/gateway/mv_startup.h"

#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_clt_ctx.h"
#include "trade/gateway/mv_conf.h"
#include "trade/gateway/mv_context.h"
#include "trade/gateway/mv_gcfg.h"
#include "trade/gateway/mv_key_settings.h"
#include "trade/gateway/mv_link.h"
#include "trade/gateway/mv_log.h"
#include "trade/gateway/mv_receiver.h"
#include "trade/gateway/mv_smx.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zocomm {

const char* const kLocalMainIni = "rts/conf/mv2018_local.ini";
const char* const kCounterCode = "KRVOJZJY";

namespace {

constexpr unsigned kAnswerLists = 6;
constexpr unsigned kAnswerListNodes = 888;
constexpr unsigned kAnswerListBytes = 888000;
constexpr int kDefaultSlots = 8;
constexpr int kDefaultPerSlot = 6;
constexpr int kClientSections = 8888;
constexpr size_t kUnitIdChars = 16;
constexpr size_t kSvrNameChars = 8;
constexpr size_t kIdentityChars = 15;

// A decimal setting: its value, `fallback` when absent; false when it is no
// number or leaves the int range.
bool decimal(const std::string& text, long fallback, long& value) {
  if (text.empty()) {
    value = fallback;
    return true;
  }
  errno = 0;
  char* end = nullptr;
  value = strtol(text.c_str(), &end, 10);
  return errno != ERANGE && end != text.c_str() && value >= INT_MIN && value <= INT_MAX;
}

// An identity value (at most 15 characters) into `out`; false when missing.
bool identity(const char* file, const char* key, char (&out)[16]) {
  std::string value = MV_mvconf_text(file, "Main", key);
  memset(out, 0, sizeof out);
  if (value.empty() || value.size() > kIdentityChars) {
    write_log("mvapi", __LINE__, "MV_load_allconf error m_mv_local_inifile:%s\n", key);
    return false;
  }
  memcpy(out, value.data(), value.size());
  return true;
}

void pause(int ms) { mv2018_sleep_us(1000L * ms); }

int start_thread_for_async_recv() {
  st_mv2018_ctx& c = *p_mv2018_ctx;
  int slot = mv2018_app_thd_login_with_mvlist();
  if (slot < 0) return -1;
  if (pthread_create(&c.async, nullptr, mv2018_async_recv, mv2018_link(slot)) != 0) return -278;
  c.has_async = true;
  return 0;
}

int start_thread_for_cut_dead_link() {
  st_mv2018_ctx& c = *p_mv2018_ctx;
  int slot = mv2018_app_thd_login();
  if (slot < 0) return -1;
  if (pthread_create(&c.cleaner, nullptr, mv2018_link_real_clean_thread, mv2018_link(slot)) != 0) {
    write_log("mvapi", __LINE__, "mv2018_link_real_clean_thread start error i_ret_error:%d\n", -258);
    return -258;
  }
  c.has_cleaner = true;
  return 0;
}

int start_thread_for_work_svr() {
  st_mv2018_ctx& c = *p_mv2018_ctx;
  if (mv2018_receiver_open() != 0 ||
      pthread_create(&c.receiver, nullptr, work_recv_packet_thread, nullptr) != 0) {
    write_log("mvapi", __LINE__, "work_recv_packet_thread start error i_ret_error:%d\n", -296);
    return -296;
  }
  c.has_receiver = true;
  return 0;
}

int load_smx_keys(const char* counterCode) {
  int rc = mv2018_load_smx_crtkey(counterCode);
  if (rc == 0) return 0;
  write_log("mvapi", __LINE__, "mv2018_load_smx_crtkey error i_ret_error:%d\n", rc);
  return -156;
}

int init_net() {
  const st_mv2018_ctx& c = *p_mv2018_ctx;
  return init_mvnet(c.net.slot_count, c.net.per_slot);
}

// One start-up step: its log lines, and its code when it fails.
template <typename Step>
bool step(const char* name, int code, Step run, int& result) {
  int rc = run();
  if (rc != 0) {
    write_log("mvapi", __LINE__, "%s error i_ret_error:%d\n", name, rc);
    result = code;
    return false;
  }
  write_log("mvapi", __LINE__, "%s success:%d\n", name, rc);
  return true;
}

void joinThread(pthread_t& thread, bool& has) {
  if (has) pthread_join(thread, nullptr);
  has = false;
  thread = pthread_t{};
}

}  // namespace

int init_my_openssl_lib() {
  OPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS |
                          OPENSSL_INIT_NO_LOAD_CONFIG | OPENSSL_INIT_LOAD_CRYPTO_STRINGS,
                      nullptr);
  // The design counted a fixed text as entropy; mixed in uncounted, it can
  // only add to the system-seeded generator.
  const std::string& text = gatewaySettings().randomPoolText;
  RAND_add(text.data(), static_cast<int>(text.size()), 0.0);
  // OpenSSL 3 locks its shared state itself: the locking callbacks of the
  // 1.0 interface are gone, there is nothing to install.
  return 0;
}

int load_all_conf_file() {
  int rc = MV_load_allconf();
  if (rc != 0) {
    write_log("mvapi", __LINE__, "MV_load_allconf error i_ret_error:%d\n", rc);
    return -96;
  }
  // A missing identity value ended the process; the step fails instead.
  st_mv2018_ctx& c = *p_mv2018_ctx;
  if (!identity(kLocalIni, "UnitID", c.unit_id) || !identity(kLocalMainIni, "NodeID.0", c.node_id0) ||
      !identity(kLocalMainIni, "NodeID.1", c.node_id1))
    return -97;
  c.session_id0 = static_cast<uint32_t>(mv2018_rand());
  c.session_id1 = static_cast<uint32_t>(mv2018_rand());
  long count = 0;
  if (!decimal(MV_mvconf_text(kLocalMainIni, "Main", "MsgListCount"), 0, count)) {
    write_log("mvapi", __LINE__, "MV_load_allconf error m_mv_local_inifile:%s\n", "MsgListCount");
    return -98;
  }
  return 0;
}

int mv2018_get_zo_init_setup() {
  st_mv2018_ctx& c = *p_mv2018_ctx;
  c.list_count = kAnswerLists;
  c.list_nodes = kAnswerListNodes;
  c.list_size = kAnswerListBytes;
  c.net.started = 1;
  std::string text = MV_mvconf_text(kLocalMainIni, "Main", "LocalClientCount");
  long value = 0;
  if (!decimal(text, kDefaultSlots, value) || value < 0) {
    write_log("mvapi", __LINE__, "mv2018_get_zo_init_setup error i_ret_error:%s\n", text.c_str());
    return -186;
  }
  c.net.slot_count = static_cast<int32_t>(value);
  text = MV_mvconf_text(kLocalMainIni, "Main", "LocalPerIOCP");
  if (!decimal(text, kDefaultPerSlot, value)) {
    write_log("mvapi", __LINE__, "mv2018_get_zo_init_setup error i_ret_error:%s\n", text.c_str());
    return -201;
  }
  c.net.per_slot = static_cast<int32_t>(value);
  long hot = MV_mvconf_long(kLocalMainIni, "HotIp", "MaxClientOfClient");
  c.net.hot = hot > 0 && hot < c.net.slot_count ? static_cast<int32_t>(hot) : 0;
  c.stop = 0;
  return 0;
}

int init_mvlist() {
  st_mv2018_ctx& c = *p_mv2018_ctx;
  if (mv2018_mvlist_ctx_init(&c.lists, c.list_count, c.list_nodes, c.list_size) != 0) {
    write_log("mvapi", __LINE__, "mv2018_mvlist_ctx_init error i_ret_error:%d\n", -226);
    return -226;
  }
  return 0;
}

int start_thread_for_boot_client() {
  for (int i = 0; i < kClientSections; ++i) {
    std::string section = mv2018_indexed("Client.", i);
    long count = MV_mvconf_long(kInitIni, section.c_str(), "LinkCount");
    if (count < 0) count = 1;
    if (count < 1 || count >= kClientSections) continue;
    std::string server = MV_mvconf_text(kInitIni, section.c_str(), "SvrName");
    std::string unit = MV_mvconf_text(kInitIni, section.c_str(), "UnitID");
    if (server.empty() || unit.empty() || unit.size() > kUnitIdChars ||
        server.size() > kSvrNameChars) {
      write_log("mvapi", __LINE__, "client unit client svr error  i_ret_error:%d\n", -1);
      return 0;
    }
    // Client numbers start at 1 in every section; number n reads Client.<n-1>.
    for (long n = 1; n <= count; ++n)
      mv2018_start_clt_thd(&p_mv2018_ctx->net, static_cast<int>(n));
  }
  return 0;
}

int MV_init(const char* counterCode) {
  const GatewaySettings& s = gatewaySettings();
  // Every later step logs; the log folder is not shipped.
  mv2018_make_log_folder();
  int result = 0;
  bool ok =
      step("init_run_environment_path", -353, init_run_environment_path, result) &&
      step("init_my_openssl_lib", 0, init_my_openssl_lib, result) &&
      step("mv2018_load_key_settings", -356,
           [] { return mv2018_load_key_settings(kLocalIni, gatewaySettings()); }, result) &&
      step("mv2018_ctx_group_init", -362, mv2018_ctx_group_init, result) &&
      step("load_all_conf_file", -371,
           [] {
             int rc = load_all_conf_file();
             if (rc != 0) printf("load conf error\n");
             return rc;
           },
           result) &&
      step("mv2018_load_smx_crt_key", -378, [&] { return load_smx_keys(counterCode); }, result) &&
      step("mv2018_get_zo_init_setup", -385, mv2018_get_zo_init_setup, result) &&
      step("init_mvlist", -392, init_mvlist, result) &&
      step("init_mvnet", -399, init_net, result);
  if (!ok) return result;
  pause(s.startPauseMs);
  ok = step("start_thread_for_async_recv", -408, start_thread_for_async_recv, result) &&
       step("start_thread_for_cut_dead_link", -415, start_thread_for_cut_dead_link, result) &&
       step("start_thread_for_boot_client", -422, start_thread_for_boot_client, result);
  if (!ok) return result;
  pause(s.startPauseMs);
  step("start_thread_for_work_svr", -430, start_thread_for_work_svr, result);
  return result;
}

int MV_init_run() { return MV_init(kCounterCode) == 0 ? 0 : -48; }

int MV_clean() {
  p_mv2018_ctx->stop |= 1;
  mv2018_receiver_wake();
  return MV_clean_resource();
}

int MV_clean_resource() {
  st_mv2018_ctx& c = *p_mv2018_ctx;
  write_log("zoapi", __LINE__, "MV_clean :%d\n", 2060);
  joinThread(c.cleaner, c.has_cleaner);
  joinThread(c.async, c.has_async);
  joinThread(c.receiver, c.has_receiver);
  mv2018_delete_mvnet();
  mv2018_receiver_close();
  if (c.lists) {
    for (unsigned i = 0; i < c.list_count; ++i) mv2018_delete_mvlist(&c.lists[i]);
    write_log("zoapi", __LINE__, "mv_clean i_mvlist_count :%d\n", static_cast<int>(c.list_count));
    free(c.lists);
    c.lists = nullptr;
    write_log("zoapi", __LINE__, "mv_clean p_mv2018_list_ctx :%d\n", 0);
  }
  write_log("zoapi", __LINE__, "mv_clean p_mv2018_net_thd_ctx :%d\n", 0);
  mv2018_gcfg_ctx_relase();
  mv2018_gcfg_root_relase();
  mv2018_ctx_keys_release();
  write_log("zoapi", __LINE__, "new version for connect timeout :%d\n", 2080);
  return 0;
}

}  // namespace zocomm
