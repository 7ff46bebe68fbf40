#include "trade/session/rts_do.h"

#include <QtDebug>

#include <cstring>
#include <vector>

#include "common/platform/apphome.h"
#include "common/platform/kept_library.h"
#include "trade/gateway/gateway_c_api.h"
#include "trade/gateway/mv_request.h"
#include "trade/session/rts_response.h"
#include "trade/module/trade_settings.h"

int RtsDo::m_app_handle = -1;

namespace {

char kRtsName[] = "RTS";
char kDivez[] = "DIVEZ";
char kRuzur[] = "RUZUR";

// Passes `result` on, with the debug line when it is not 0.
int reported(int result, const char* line) {
  if (result != 0)
    qDebug(line, result);
  return result;
}

}  // namespace

int RtsDo::initMorvane() {
  m_app_handle = -1;
  int result = ::MV_init_run();
  if (result == 0) {
    m_app_handle = ::MV_zo_login();
    result = m_app_handle >= 0 ? 0 : -1;
  }
  return reported(result, "initMorvane error:%d\n");
}

int RtsDo::cleanMorvane() {
  qDebug("MV_clean START");
  const int result = ::MV_clean();
  m_app_handle = -1;
  if (result == 0)
    qDebug("MV_clean FINISHED");
  return reported(result, "cleanMorvane error:%d\n");
}

int RtsDo::checkConnection(char* services) { return ::MV_have_link_check(services); }

int RtsDo::checkServiceLink(const char* service) {
  return service ? zocomm::mv2018_find_resnd_clt_net_thd_idx(service, nullptr, nullptr) + 1 : 0;
}

int RtsDo::disconnectAllConnection(char* services) {
  return reported(::MV_disconnect_all_connect(services), "disconnectAllConnection error:%d\n");
}

int RtsDo::disconnectOneConnection(char*) { return 0; }

int RtsDo::reconnectAllConnection(char* services) {
  return reported(::MV_connect_all_connect(services), "reconnectAllConnection error:%d\n");
}

int RtsDo::getLinkIp(char* services, char* out, int size) {
  return reported(::MV_get_remote_ip(services, out, size), "getLinkIp error:%d\n");
}

int RtsDo::setAsysHandle(void* callback) {
  return reported(::MV_set_async_ans_cb(reinterpret_cast<MV_async_ans_cb>(callback)),
                  "setAsysHandle error:%d\n");
}

int RtsDo::request(char* service, char* text, int length, std::string& answer) {
  const int sent = ::MV_send_request(m_app_handle, nullptr, nullptr, service, kRtsName, text, length,
                                     0, nullptr);
  if (sent != 0) {
    qDebug("sys request send error:%d\n", sent);
    return -1;
  }
  int answerLength = 0;
  int flag = 0;
  char* received = ::MV_recv_answer(m_app_handle, 0, 20, &answerLength, &flag, nullptr);
  if (received) {
    answer = received;
    ::MV_free_ans(received);
  } else if (answerLength == MV_ANSWER_TOO_LARGE) {
    answer = CRtsResponse::tooLargeText(0);
  } else {
    answer.clear();
  }
  return 0;
}

int RtsDo::requestAsyn(char* service, char* text, int length) {
  qDebug("RtsDo::requestAsyn 1");
  qDebug("RtsDo::requestAsyn 1.0");
  if (::MV_have_link_check(kDivez) == 0 && ::MV_have_link_check(kRuzur) == 0) {
    qDebug("checkConnection no  connection error\n");
    return -1;
  }
  qDebug("RtsDo::requestAsyn 1.1");
  qDebug("RtsDo::requestAsyn 1.2");
  const int sent = ::MV_send_request(0, nullptr, nullptr, service, kRtsName, text, length, 0, nullptr);
  qDebug("RtsDo::requestAsyn 1.3 %s", service ? service : "");
  if (sent == 0) {
    qDebug("RtsDo::requestAsyn 2");
    return 0;
  }
  qDebug("sys request send error:%d\n", sent);
  return -1;
}

int RtsDo::rtsdo_mv_sm3_file(char* path, char* out, int size) {
  if (::MV_sm3_file(path, out, size) == 0)
    return 0;
  qDebug("sm3 file error\n");
  return -1;
}

int RtsDo::rtsdo_mv_sm3_buf(char* buffer, int length, char* out, int size) {
  if (::MV_sm3_buf(buffer, length, out, size) == 0)
    return 0;
  qDebug("sm3 buf error\n");
  return -1;
}

QLibrary LtsDo::m_libLts;
void* LtsDo::m_hLtsInitHandle = nullptr;
LtsDo::CreateFn LtsDo::lts_create = nullptr;
LtsDo::SyncRequestFn LtsDo::lts_sync_request = nullptr;
LtsDo::AsyncRequestFn LtsDo::lts_async_request = nullptr;
LtsDo::StopFn LtsDo::lts_stop = nullptr;

namespace {

LtsEventCallback g_ltsEvents = nullptr;
LtsMessageCallback g_ltsMessages = nullptr;

void clearEntryPoints() {
  LtsDo::lts_create = nullptr;
  LtsDo::lts_sync_request = nullptr;
  LtsDo::lts_async_request = nullptr;
  LtsDo::lts_stop = nullptr;
}

// create with the LTS server address setting; logs the outcome.
void* createLts() {
  const QByteArray address = zocomm::tradeSettings().ltsServerAddress.toUtf8();
  void* handle =
      LtsDo::lts_create(address.constData(), 5, 30, 409600, "ca_cert.pem", g_ltsEvents, g_ltsMessages);
  qDebug(handle ? "lts init success\n" : "lts_create error\n");
  return handle;
}

}  // namespace

int LtsDo::initLts(void* eventCallback, void* messageCallback) {
  m_libLts.setFileName(orvex::platform::applicationDirPath() + QStringLiteral("/libapi_c.so"));
  if (!orvex::platform::loadKept(m_libLts)) {
    qDebug("LTS dll load Failed! %s", qPrintable(m_libLts.errorString()));
    clearEntryPoints();
    return -1;
  }
  lts_create = reinterpret_cast<CreateFn>(m_libLts.resolve("create"));
  lts_sync_request = reinterpret_cast<SyncRequestFn>(m_libLts.resolve("sync_request"));
  lts_async_request = reinterpret_cast<AsyncRequestFn>(m_libLts.resolve("async_request"));
  lts_stop = reinterpret_cast<StopFn>(m_libLts.resolve("stop"));
  const char* missing = !lts_create          ? "m_libLts.resolve(create) error\n"
                        : !lts_sync_request  ? "m_libLts.resolve(sync_request) error\n"
                        : !lts_async_request ? "m_libLts.resolve(async_request); error\n"
                        : !lts_stop          ? "m_libLts.resolve(stop) error\n"
                                             : nullptr;
  if (missing) {
    qDebug("%s", missing);
    clearEntryPoints();
    return -1;
  }
  g_ltsEvents = reinterpret_cast<LtsEventCallback>(eventCallback);
  g_ltsMessages = reinterpret_cast<LtsMessageCallback>(messageCallback);
  m_hLtsInitHandle = createLts();
  return 0;
}

bool LtsDo::connectLts(void* eventCallback, void* messageCallback) {
  if (!lts_create)
    return false;
  g_ltsEvents = reinterpret_cast<LtsEventCallback>(eventCallback);
  g_ltsMessages = reinterpret_cast<LtsMessageCallback>(messageCallback);
  m_hLtsInitHandle = createLts();
  return m_hLtsInitHandle != nullptr;
}

int LtsDo::clearLts() {
  if (lts_stop && m_hLtsInitHandle)
    lts_stop(m_hLtsInitHandle);
  m_hLtsInitHandle = nullptr;
  clearEntryPoints();
  if (m_libLts.isLoaded())
    m_libLts.unload();
  return 0;
}

int LtsDo::request(char* text, int, std::string& answer) {
  if (!lts_sync_request || !text)
    return -1;
  std::vector<char> buffer(10240, '\0');
  int answerLength = 0;
  lts_sync_request(m_hLtsInitHandle, 10000, text, static_cast<unsigned>(std::strlen(text)),
                   buffer.data(), &answerLength);
  buffer.back() = '\0';
  answer = buffer.data();
  return 0;
}

int LtsDo::requestAsyn(char*, char* text, int) {
  if (!lts_async_request || !text)
    return -1;
  return lts_async_request(m_hLtsInitHandle, 9601, text, static_cast<unsigned>(std::strlen(text)));
}
