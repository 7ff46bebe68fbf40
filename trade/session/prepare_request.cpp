// Request preparation: the header parameters each kind of service expects,
// filled from the session's record, the machine's addresses and the
// terminal information, and the micro-service table behind kinds 1000+.
#include <QDir>
#include <QSettings>
#include <QVariant>

#include "common/platform/apphome.h"
#include "common/platform/file_kind.h"
#include "trade/module/pc_info.h"
#include "trade/module/trade_mng.h"
#include "trade/session/rts_request.h"
#include "trade/session/rts_session.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

constexpr int kFirstService = 1000;
constexpr int kLastService = 1999;
constexpr int kLastSection = 100;
constexpr size_t kMaxUrl = 254;

std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

int serviceType(const QString& name) {
  static const char* const kNames[] = {"uc", "jzqs", "zhlc", "sfcg", "jyzt"};
  for (int i = 0; i < 5; ++i)
    if (name == QLatin1String(kNames[i])) return 101 + i;
  return -1;
}

const char* serviceName(int type) {
  static const char* const kServices[] = {"HY-RTS", "HJ-RTS", "HZ-RTS", "HS-RTS", "HW-RTS"};
  return type >= 101 && type <= 105 ? kServices[type - 101] : nullptr;
}

// One parameter of a kind's table: name, value, whether it enters the body.
struct Param {
  const char* name;
  std::string value;
  bool body;
};

void setAll(QelmTrade::IRequest& request, const std::vector<Param>& params) {
  for (const Param& p : params) request.SetParam(p.name, p.value.c_str(), !p.body);
}

std::string storedTerminalText() { return utf8(PcInfo::getPcInfo()); }
std::string builtTerminalText() { return utf8(PcInfo::setPcInfo()); }

}  // namespace

const char* CRtsSession::kindService(int kind) {
  switch (kind) {
    case 1:
    case 2: return "KRVOJZJY";
    case 3: return "UC-RTS";
    case 4: return "T2-RTS";
    case 6: return "LTS";
    case 8: return "ZYFK-RTS";
    case 10: return "ZYZG-RTS";
    default: return nullptr;
  }
}

void CRtsSession::InitWfwService() {
  const QString file = orvex::platform::homeFileToRead(QStringLiteral("wt/mv_service.ini"), "service list");
  if (file.isEmpty()) return;
  QSettings ini(file, QSettings::IniFormat);
  for (int i = 0; i <= kLastSection; ++i) {
    const QString type = ini.value(QStringLiteral("%1/type").arg(i)).toString();
    if (type.isEmpty()) break;
    Service entry;
    entry.type = serviceType(type);
    entry.kind = kFirstService + i;
    entry.url = utf8(ini.value(QStringLiteral("%1/url").arg(i)).toString()).substr(0, kMaxUrl);
    services_.emplace(entry.kind, entry);
  }
}

QelmTrade::IRequest* CRtsSession::PrepareRequest(const char* funcid, int kind) {
  const char* id = funcid ? funcid : "";
  auto* request = new CRtsRequest();
  request->SetParam("funcid", id, false);
  request->SetParam("synid", std::to_string(static_cast<uint64_t>(CTradeMng::GetInstance()->GetSynID())).c_str(),
                    true);
  Lock lock(lock_);
  if (localAddress_.empty()) localAddress_ = PcInfo::getLip().toLocal8Bit().toStdString();
  if (hardwareAddress_.empty()) hardwareAddress_ = utf8(PcInfo::getMac());
  std::map<std::string, std::string> base{{"funcid", id},
                                          {"branchno", info_->orgid},
                                          {"c_cn", "KRVO"},
                                          {"zo_ip", "ZO" + localAddress_},
                                          {"zo_mac", hardwareAddress_},
                                          {"server_id", "0000"}};
  if (kind >= kFirstService && kind <= kLastService) {
    base["uc_type"] = "thrift";
    base["client_type"] = "zopro";
    base["custid"] = info_->custid;
    auto found = services_.find(kind);
    if (found == services_.end()) return request;
    request->setProperty("SERVER_TYPE", found->second.type);
    const char* service = serviceName(found->second.type);
    if (!service) return request;
    request->setProperty("RTS_TYPE", QString::fromLatin1(service));
    base["url_file"] = found->second.url;
    request->SetParam("baseinfo", base, true);
    addServiceParams(*request, found->second.type, id);
    return request;
  }
  if (kind == 1) base["server_id"] = info_->orgid + info_->serverid;
  if (kind == 2) base["server_id"] = info_->orgid + info_->credit_serverid;
  if (kind == 5) {
    std::lock_guard<std::mutex> fields(PcInfo::fieldLock());
    base["zo_ip"] = !PcInfo::m_pcIip.isEmpty() ? utf8(PcInfo::m_pcIip) : "ZO" + utf8(PcInfo::m_pcLip);
  }
  if (kind == 5) {
    QString mac;
    {
      std::lock_guard<std::mutex> fields(PcInfo::fieldLock());
      mac = PcInfo::m_pcMac;
    }
    base["zo_mac"] = utf8(mac.isEmpty() ? PcInfo::getMac() : mac);
  }
  request->SetParam("baseinfo", base, true);
  if (const char* service = kindService(kind)) {
    request->setProperty("RTS_TYPE", QString::fromLatin1(service));
    addKindParams(*request, kind, id);
  }
  return request;
}

void CRtsSession::addKindParams(QelmTrade::IRequest& request, int kind, const char* funcid) {
  const QelmTrade::UserInfo& u = *info_;
  const std::string& ip = localAddress_;
  const std::string& mac = hardwareAddress_;
  switch (kind) {
    case 1:
    case 2:
      setAll(request, {{"netaddr", mac, false}, {"trdpwd", u.trdpwd, false}, {"custid", u.custid, false},
                       {"custorgid", u.orgid, false}, {"orgid", u.orgid, false}, {"operway", "F", false},
                       {"ext", "1", false}, {"terminalinfo", builtTerminalText(), true}});
      break;
    case 3:
      setAll(request, {{"OP_CODE", "", false}, {"OP_BRANCH_NO", u.orgid, false}, {"OP_PROGRAM", ip, false},
                       {"OP_SITE", mac, false}, {"BRANCH_NO", u.orgid, false}, {"PASSWORD", "", false},
                       {"USER_TOKEN", "", false}, {"TOKEN_SERIAL_NO", "", false},
                       {"USER_CODE", u.user_code, true}, {"OP_WAY", "F", false}, {"FUNC_ID", funcid, true},
                       {"TERMINAL_INFO", builtTerminalText(), true}});
      break;
    case 4:
      setAll(request, {{"identity_type", "", false}, {"op_branch_no", u.orgid, false},
                       {"op_station", ip, true}, {"cif_account", u.cifaccount, false},
                       {"branch_no", u.orgid, false}, {"password", "", false},
                       {"user_token", u.user_token, false}, {"kx_iwm_id", u.token_serial_no, false}});
      break;
    case 6:
      setAll(request, {{"msg_type", funcid, true}, {"baseinfo", "", true}, {"order_way", "F", true},
                       {"password", u.lts_password, false}, {"cust_id", u.client_id, false},
                       {"userinfo", "ZO", true}, {"branch_id", u.orgid, false},
                       {"client_feature_code", builtTerminalText(), true}});
      break;
    case 8:
    case 10:
      setAll(request, {{"AuthCode", "", false}, {"MacAddress", mac, true}, {"IPAddress", ip, false},
                       {"UserApplicationInfo", "ZOClient", false}});
      break;
    default: break;
  }
}

void CRtsSession::addServiceParams(QelmTrade::IRequest& request, int type, const char* funcid) {
  const QelmTrade::UserInfo& u = *info_;
  const std::string& ip = localAddress_;
  const std::string& mac = hardwareAddress_;
  switch (type) {
    case 101:
      setAll(request, {{"OP_CODE", "", false}, {"OP_BRANCH_NO", "", false}, {"OP_SITE", mac, false},
                       {"OP_WAY", "F", false}, {"OP_PROGRAM", ip, false}, {"FUNC_ID", funcid, false},
                       {"PASSWORD", "", false}, {"USER_CODE", u.user_code, false},
                       {"USER_TOKEN", u.user_token, false}, {"TOKEN_SERIAL_NO", u.token_serial_no, false},
                       {"TERMINAL_INFO", storedTerminalText(), false}, {"TERMINAL_SOURCE", "03", false}});
      break;
    case 102:
      setAll(request, {{"operway", "F", false}, {"password", u.trdpwd, false}, {"custid", u.custid, false},
                       {"cifaccount", u.cifaccount, false}, {"ciftype", "00", false},
                       {"terminalinfo", storedTerminalText(), false}});
      break;
    case 103:
      setAll(request, {{"identity_type", "", false}, {"op_branch_no", "", false},
                       {"op_entrust_way", "F", false}, {"op_station", ip, false},
                       {"kx_iwm_id", u.token_serial_no, false}, {"user_token", u.user_token, false},
                       {"client_id", u.custid, false}, {"cif_account", u.cifaccount, false},
                       {"funcid", funcid, false}});
      break;
    case 104:
      setAll(request, {{"operway", "F", false}, {"password", u.trdpwd, false}, {"custid", u.client_id, false},
                       {"cifaccount", u.cifaccount, false}, {"brhid", u.brhid, false},
                       {"terminalinfo", storedTerminalText(), false}});
      break;
    default: break;
  }
}
