// Proxy settings: the refresh from the file, the bypass list and the
// fields of an attempt.
#include "trade/gateway/mv_proxy.h"

#include "trade/gateway/mv_conf.h"
#include "trade/gateway/mv_context.h"
#include "trade/gateway/mv_ini_reader.h"
#include "trade/gateway/mv_sm3.h"
#include "trade/gateway/trade_secrets.h"

#include <cstdlib>
#include <cstring>

namespace zocomm {
namespace {

constexpr int kLocalIps = 18;
constexpr size_t kProxyValueChars = 18;
constexpr int kDefaultProxyPort = 1080;
const char* const kMain = "Main";

// A value of the settings file on disk; empty when it cannot be read.
std::string fileValue(const std::string& section, const std::string& key) {
  char value[512] = {0};
  if (GetKeyValue(kLocalIni, section.c_str(), key.c_str(), "c", value) != 0) return {};
  std::string text(value);
  mv2018_wipe(value, sizeof value);
  return text;
}

bool put(const std::string& section, const std::string& key, const std::string& value) {
  return MV_put_mvconf(kLocalIni, section.c_str(), key.c_str(), value.c_str()) == 0;
}

std::string cached(const std::string& section, const std::string& key) {
  return MV_mvconf_text(kLocalIni, section.c_str(), key.c_str());
}

// "UseLocalIP" and the local addresses of the unit section.
int refreshLocal(const std::string& unit) {
  if (!put(unit, "UseLocalIP", mv2018_is_yes(fileValue(unit, "UseLocalIP")) ? "Yes" : "No"))
    return -1;
  for (int k = 0; k < kListLimit && !cached(unit, mv2018_indexed("IP.", k)).empty(); ++k)
    if (!put(unit, mv2018_indexed("IP.", k), "")) return -1;
  for (int k = 0; k < kLocalIps; ++k) {
    std::string ip = fileValue(unit, mv2018_indexed("IP.", k));
    if (ip.empty() || ip.find('.') == std::string::npos) break;
    if (!put(unit, mv2018_indexed("IP.", k), ip)) return -1;
  }
  return 0;
}

int refreshProxy() {
  std::string use = fileValue(kMain, "UseProxy");
  if (!use.empty() && (use[0] == 'N' || use[0] == 'n')) return put(kMain, "UseProxy", "No") ? 0 : -1;
  if (MV_mvconf(kLocalIni, kMain, "UseProxy") && !put(kMain, "UseProxy", "Yes")) return -1;
  std::string host = fileValue(kMain, "Proxy.0");
  if (host.empty()) return put(kMain, "UseProxy", "No") ? 0 : -1;
  // The password comes from the credential store, never from the file.
  const char* keys[4] = {"Proxy.0", "Proxy.0.Port", "Proxy.0.Type", "Proxy.0.User"};
  std::string values[4] = {host};
  int rc = 0;
  for (int i = 1; i < 4 && rc == 0; ++i) {
    values[i] = fileValue(kMain, keys[i]);
    if (values[i].size() > kProxyValueChars) rc = -1;
  }
  if (rc == 0) {
    std::string password = tradeProxyPassword();
    if (password.size() > kProxyValueChars) rc = -1;
    if (!password.empty()) mv2018_wipe(&password[0], password.size());
  }
  for (int i = 0; i < 4 && rc == 0; ++i)
    if (!put(kMain, keys[i], values[i])) rc = -1;
  return rc;
}

// Replaces a text, wiping the old one (it may hold a password).
void replace(std::string& field, const std::string& value) {
  if (!field.empty()) mv2018_wipe(&field[0], field.size());
  field = value;
}

}  // namespace

int mv2018_set_proxy_from_ini(int slot) {
  mv2018_net_thd_ctx_t* link = mv2018_link(slot);
  if (!link) return -1;
  if (refreshLocal(link->unit_id) != 0) return -1;
  return refreshProxy();
}

int mv2018_proxy_count() {
  int n = 0;
  while (n < kListLimit && !cached(kMain, mv2018_indexed("Proxy.", n)).empty()) ++n;
  return n;
}

int mv2018_proxybypass_check(const char* address) {
  if (mv2018_proxy_count() == 0) return 1;
  if (!address) return 0;
  for (int k = 0; k < kListLimit; ++k) {
    std::string prefix = cached(kMain, mv2018_indexed("ProxyBypass.", k));
    if (prefix.empty()) return 0;
    if (strncmp(address, prefix.c_str(), prefix.size()) == 0) return 1;
  }
  return 0;
}

void mv2018_clt_proxy_switch(mv2018_clt_thd_ctx_t* ctx) {
  ctx->use_proxy = mv2018_is_yes(cached(kMain, "UseProxy")) ? 1 : 0;
  ctx->proxy_count = mv2018_proxy_count();
}

void mv2018_clt_proxy_fields(mv2018_clt_thd_ctx_t* ctx) {
  if (!ctx->use_proxy) return;
  ctx->bypass = mv2018_proxybypass_check(ctx->address.c_str());
  if (ctx->bypass == 1) {
    ctx->use_proxy = 0;
    return;
  }
  ctx->proxy_host = cached(kMain, "Proxy.0");
  std::string port = cached(kMain, "Proxy.0.Port");
  char* end = nullptr;
  long value = port.empty() ? 0 : strtol(port.c_str(), &end, 10);
  ctx->proxy_port = (value > 0 && value < 65536) ? static_cast<int32_t>(value) : kDefaultProxyPort;
  ctx->proxy_type = cached(kMain, "Proxy.0.Type");
  ctx->proxy_user = cached(kMain, "Proxy.0.User");
  replace(ctx->proxy_password, tradeProxyPassword());
}

int mv2018_clt_connect_1(mv2018_clt_thd_ctx_t* ctx) {
  if (!ctx) return -1723;
  mv2018_net_thd_ctx_t* link = mv2018_link(ctx->slot);
  if (!link || !ctx->use_proxy) return 0;
  int sock = ctx->socket;
  const char* user = ctx->proxy_user.c_str();
  const char* password = ctx->proxy_password.c_str();
  if (ctx->proxy_type.compare(0, 6, "SOCKS5") == 0)
    return MV_begin_socks5_relay(sock, link->remote_ip, ctx->remote_port,
                                 ctx->proxy_host.c_str(), user, password) == 0
               ? 0
               : -1733;
  if (ctx->proxy_type.compare(0, 4, "HTTP") == 0)
    return MV_ConnectHTTPProxyTunnel(sock, link->remote_ip, ctx->remote_port, user,
                                     password) == 0
               ? 0
               : -1743;
  return 0;
}

}  // namespace zocomm
