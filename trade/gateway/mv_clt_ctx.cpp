/*
 * Supplies the INI path names and the builders of indexed key and section names, and wipes the
 * proxy password when a client context goes.
 */
#include "trade/gateway/mv_clt_ctx.h"

#include "trade/gateway/mv_sm3.h"

namespace zocomm {

const char* const kInitIni = "rts/conf/mv2018_init.ini";
const char* const kUnitIni = "rts/conf/mv2018_unit.ini";
const char* const kLineIni = "rts/conf/mv2018_line.ini";
const char* const kSvrIni = "rts/conf/mv2018_svr.ini";
const char* const kLocalIni = "rts/conf/mv_local.ini";

mv2018_clt_thd_ctx_t::~mv2018_clt_thd_ctx_t() {
  // Must run here, before the string member frees its memory.
  if (!proxy_password.empty()) mv2018_wipe(&proxy_password[0], proxy_password.size());
}

std::string mv2018_indexed(const char* prefix, int index) {
  return prefix + std::to_string(index);
}

// Client number 1 gives "Client.0".
std::string mv2018_client_section(int clientNo) { return mv2018_indexed("Client.", clientNo - 1); }

bool mv2018_is_yes(const std::string& text) {
  return !text.empty() && (text[0] == 'Y' || text[0] == 'y');
}

}  // namespace zocomm
