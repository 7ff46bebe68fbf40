/*
 * Polls the gateway's connection state on a worker thread and signals changes of it. The thread
 * runs from construction, stops when the parent widget is hidden and starts again when it is
 * shown. The first connected answer also sends request 801, whose reply is handled on the owner's
 * thread and fills the shared PcInfo address fields.
 */
#include "trade/login/connection_label.h"

#include <QEvent>
#include <QMetaMethod>
#include <QWidget>
#include <QtDebug>

#include <chrono>
#include <mutex>

#include "trade/login/login_settings.h"
#include "trade/login/login_trader.h"
#include "trade/login/response_relay.h"
#include "trade/login/sso_log.h"
#include "trade/module/pc_info.h"

namespace {

constexpr int kConnected = 0;
constexpr int kNotStarted = 2;

}  // namespace

ConnectionLabel::ConnectionLabel(QObject* parent) : QObject(parent) {
  if (g_pTrader) m_session = g_pTrader->GetSession(nullptr);
  if (auto* widget = qobject_cast<QWidget*>(parent)) widget->installEventFilter(this);
  startPolling();
}

ConnectionLabel::~ConnectionLabel() {
  qDebug("ConnectionLabel: 析构");
  disconnect(this, nullptr, nullptr, nullptr);
  // The worker uses m_session, so it must be joined before the session is released.
  stopPolling();
  if (m_session) {
    m_session->Release();
    m_session = nullptr;
  }
}

void ConnectionLabel::startPolling() {
  // The constructor has already started the thread, so the parent's first Show event must not
  // start a second one.
  if (m_thread.joinable()) return;
  m_stop = false;
  m_thread = std::thread([this] { run(); });
}

void ConnectionLabel::stopPolling() {
  {
    // Setting the flag under the lock keeps it from falling between the worker's test and its
    // sleep, where the wake-up would be lost and the join would last a full pause.
    std::lock_guard<std::mutex> lock(m_waitLock);
    m_stop = true;
  }
  m_wake.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

bool ConnectionLabel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent()) {
    if (event->type() == QEvent::Hide)
      stopPolling();
    else if (event->type() == QEvent::Show)
      startPolling();
  }
  return QObject::eventFilter(watched, event);
}

// Until something is connected, poll() marks no state as reported, so the first listener still
// learns the current one.
void ConnectionLabel::connectNotify(const QMetaMethod& signal) {
  if (signal == QMetaMethod::fromSignal(&ConnectionLabel::connectionStateChanged)) m_listening = true;
}

void ConnectionLabel::run() {
  const auto pause = std::chrono::milliseconds(zocore::loginSideSettings().connectionPollMs);
  while (!m_stop) {
    poll(m_reported);
    std::unique_lock<std::mutex> lock(m_waitLock);
    m_wake.wait_for(lock, pause, [this] { return m_stop.load(); });
  }
}

// A state is signalled once until another replaces it: answers 0, 0, 5, 5, 0 emit true, false,
// true. A failed query returns early and keeps the last reported state.
void ConnectionLabel::poll(Reported& reported) {
  char command[] = "CONNECTION_STATUS";
  int status = 0;
  if (!g_pTrader || !g_pTrader->requestZocomm(command, &status, sizeof status)) return;
  if (status == kConnected) {
    // The exchange lets one request through; a failure resets the flag, and the next connected
    // poll tries again.
    if (!m_rtsInfoRequested.exchange(true)) getRTSInfo();
    if (m_listening && !reported.connected) {
      emit connectionStateChanged(true);
      reported = Reported{true, false, false};
    }
  } else if (status == kNotStarted) {
    if (m_listening && !reported.notStarted) {
      emit gatewayNotStarted();
      reported = Reported{false, false, true};
    }
  } else if (m_listening && !reported.disconnected) {
    emit connectionStateChanged(false);
    reported = Reported{false, true, false};
  }
}

void ConnectionLabel::getRTSInfo() {
  if (!g_pTrader || !m_session) return;
  m_session->GetUserInfo()->orgid = "0000";
  QelmTrade::IRequest* request = m_session->PrepareRequest("801", 5);
  if (!request) {
    m_rtsInfoRequested = false;
    return;
  }
  request->setProperty("RTS_TYPE", QStringLiteral("KRVOJZJY"));
  request->SetParam("zo_version", PcInfo::getVersion().toUtf8().constData(), false);
  // This thread runs no event loop: the request is answered and later
  // deleted on the owner's thread.
  request->moveToThread(thread());
  zocore::onResponse(request, this, [this](const QelmTrade::IResponse* answer) { OnMessage(answer); });
  if (g_pTrader->RequestAsyn(request) < 0) m_rtsInfoRequested = false;
}

void ConnectionLabel::OnMessage(const QelmTrade::IResponse* answer) {
  if (!answer) return;
  qDebug() << "获取RTS信息: " << zocore::answerLogText(answer).c_str();
  if (answer->funcid() != 801) return;
  if (!answer->success()) {
    m_rtsInfoRequested = false;
    return;
  }
  if (!answer->is_array()) return;
  const char* ip = answer->GetArrayStringField(0, "WanIP", nullptr);
  const char* port = answer->GetArrayStringField(0, "WanPort", nullptr);
  // Both fields change under one lock, so a reader holding it sees the address and port of the
  // same answer.
  std::lock_guard<std::mutex> lock(PcInfo::fieldLock());
  PcInfo::m_pcIip = QString::fromUtf8(ip ? ip : "");
  PcInfo::m_pcPort = QString::fromUtf8(port ? port : "");
}
