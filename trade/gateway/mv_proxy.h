#pragma once
// Proxy settings and tunnels of the gateway links. Settings live in section
// "Main" (and the link's unit section) of "rts/conf/mv_local.ini"; every
// connection attempt refreshes the cached values from the file, so changes
// apply from the next attempt. Tunnels run on the link's client thread on
// the fresh socket before the hand-shake: SOCKS5 (no authentication or
// user name and password) and HTTP/1.0 CONNECT with Basic authorisation.
// Passwords are never logged.

#include "trade/gateway/mv_clt_ctx.h"

namespace zocomm {

// Refreshes "UseLocalIP", IP.<k>, "UseProxy" and the Proxy.0 values of the
// cache from the file. 0; -1 when a value cannot be stored or a port,
// type, user or password in the file is longer than 18 characters.
int mv2018_set_proxy_from_ini(int slot);
// Number of consecutive Proxy.<k> values.
int mv2018_proxy_count();
// 1 = reach the address directly, 0 = through the proxy.
int mv2018_proxybypass_check(const char* address);
// The use-proxy flag and proxy count of an attempt.
void mv2018_clt_proxy_switch(mv2018_clt_thd_ctx_t* ctx);
// Bypass check on the chosen address, then the proxy fields when still on.
void mv2018_clt_proxy_fields(mv2018_clt_thd_ctx_t* ctx);
// The tunnel of an attempt on the attempt's socket. 0; -1723 no context;
// -1733 SOCKS5 failed; -1743 HTTP failed.
int mv2018_clt_connect_1(mv2018_clt_thd_ctx_t* ctx);

// SOCKS5 to a dotted IPv4 address: 0, or -1 (also for an address that is
// no dotted IPv4 text).
int MV_begin_socks5_relay(int sock, const char* ip, int port, const char* proxyHost,
                          const char* user, const char* password);
// 0, or -1: nothing is sent for a missing, empty or over-255-byte user or
// password.
int MV_socks5_do_auth_userpass(int sock, const char* user, const char* password);
// HTTP CONNECT: 0, or -1 (nothing is sent when the credentials are too long
// for the header).
int MV_ConnectHTTPProxyTunnel(int sock, const char* host, int port, const char* user,
                              const char* password);
// "Proxy-Authorization: Basic <base64 of user:password>\r\n" into `out`
// (at least 256 bytes); null when user and password need more than 119
// characters with the colon.
char* MV_basic_auth(char* out, const char* user, const char* password);
// RFC 4648 Base64 with padding, no line breaks; `out` holds 4/3 of the
// text plus 4 bytes.
char* MV_make_base64_string(const char* text, char* out);

}  // namespace zocomm
