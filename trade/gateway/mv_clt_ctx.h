#pragma once
// The client-thread context of a gateway link: one per client thread, on
// its stack, living as long as the thread. Texts are copies taken from the
// INI cache under its lock (the settings refresh rewrites cached values in
// place), so nothing here points into the cache.

#include <cstdint>
#include <string>
#include <vector>

namespace zocomm {

extern const char* const kInitIni;   // "rts/conf/mv2018_init.ini"
extern const char* const kUnitIni;   // "rts/conf/mv2018_unit.ini"
extern const char* const kLineIni;   // "rts/conf/mv2018_line.ini"
extern const char* const kSvrIni;    // "rts/conf/mv2018_svr.ini"
extern const char* const kLocalIni;  // "rts/conf/mv_local.ini"

constexpr int kListLimit = 8888;  // entries examined of a counted list
constexpr int kRemoteIpChars = 24;
constexpr int kDefaultGatewayPort = 1888;

struct mv2018_clt_thd_ctx_t {
  int32_t slot = 0;
  int32_t attempts = 0;
  // Address choice.
  int32_t line_rotor = 0;
  int32_t address_rotor = 0;
  int32_t own_lines = 0;
  std::vector<int32_t> line_weights;  // cumulative
  int32_t line_count = 0;
  int32_t last_line = -1;
  int32_t local_ip_count = 0;
  int32_t use_local = 0;
  int32_t local_line_count = 0;
  std::string address;  // "a.b.c.d" or "a.b.c.d:port"; empty until chosen
  // Proxy.
  int32_t proxy_count = 0;
  int32_t use_proxy = 0;
  int32_t bypass = 0;
  std::string proxy_host;
  int32_t proxy_port = 0;
  std::string proxy_type;
  std::string proxy_user;
  std::string proxy_password;  // never logged; wiped with the context
  // The socket of the attempt, private to the thread until its tunnel is up.
  int32_t socket = 0;
  // Where the TCP connect goes (the proxy or the gateway) and the gateway.
  std::string target;
  int32_t target_port = 0;
  int32_t remote_port = kDefaultGatewayPort;

  mv2018_clt_thd_ctx_t() = default;
  mv2018_clt_thd_ctx_t(const mv2018_clt_thd_ctx_t&) = delete;
  mv2018_clt_thd_ctx_t& operator=(const mv2018_clt_thd_ctx_t&) = delete;
  ~mv2018_clt_thd_ctx_t();
};

// "<prefix><index>", the trimmed form of the "%-d" / "%-8d" key names.
std::string mv2018_indexed(const char* prefix, int index);
// The configuration section of a link, "Client.<client number - 1>".
std::string mv2018_client_section(int clientNo);
// True when `text` starts with 'Y' or 'y'.
bool mv2018_is_yes(const std::string& text);

}  // namespace zocomm
