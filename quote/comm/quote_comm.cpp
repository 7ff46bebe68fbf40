#include "quote/comm/quote_comm.h"

#include "common/platform/apphome.h"
#include "common/platform/kept_library.h"
#include "quote/comm/comm_settings.h"
#include "quote/comm/dorv_communication.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QTimer>

#include <cstring>

namespace Orvex {

namespace {

constexpr int kAuthorizeType = 30000;

// The first interface that is valid, up and not a loopback, ":" removed.
std::string firstMacAddress() {
  for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
    const auto flags = i.flags();
    if (i.isValid() && (flags & QNetworkInterface::IsUp) && !(flags & QNetworkInterface::IsLoopBack))
      return i.hardwareAddress().remove(':').toStdString();
  }
  return std::string();
}

// A configured plug-in name must name a file of the plug-in folder.
bool isPlainFileName(const QString& name) {
  return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') &&
         !name.contains('\\') && !name.contains(QChar(0));
}

}  // namespace

CQuoteComm::CQuoteComm()
    : CBlockStore({[this] { return GetServerDate(); },
                   [this](long long key, tagCodeWithMultiNames& out) { return GetStock(key, out); },
                   [this](int id, const QVector<int64_t>& keys) { emit zxgChanged(id, keys); },
                   [this](const QString& path, const QString& keptAs) { emit storeSetAside(path, keptAs); }}),
      CQuoteHistory(static_cast<const CQuoteCaches&>(*this)),
      macAddress_(firstMacAddress()),
      cpuId_(QString("%1%2").arg(0, 8, 10, QChar('0')).arg(0, 8, 10, QChar('0')).toStdString()),
      requestQueue_(192) {
  qRegisterMetaType<QVector<int64_t>>("QVector<int64_t>");
}

CQuoteComm::~CQuoteComm() {
  Disconnect();
  // Requests queued while nothing ever ran.
  CQuoteRequest* queued = nullptr;
  while (requestQueue_.try_dequeue(queued)) delete queued;
}

bool CQuoteComm::LoadDB(const QDir& folder) {
  if (OpenHistoryDB(folder) && OpenBlockDB(folder.absoluteFilePath(QStringLiteral("block")))) {
    StartHistoryCheck();
    return true;
  }
  CloseAllDB();
  return false;
}

bool CQuoteComm::CloseAllDB() { return CloseHistoryDB() && CloseBlockDB(); }

bool CQuoteComm::SaveDB() {
  CloseAllDB();
  return true;
}

bool CQuoteComm::Connect(QVector<QuoteServerInfo> servers, int level) {
  if (!stopped_) Disconnect();
  std::vector<ServerResult> level1;
  std::vector<ServerResult> level2;
  for (const QuoteServerInfo& server : servers) {
    if (server.type == 1) level1.emplace_back(server);
    else if (server.type == 2) level2.emplace_back(server);
  }
  if (level1.empty() && level2.empty()) return false;

  requestedLevel_ = level;
  emit initializeProgress(tr("正在连接行情服务器"), 0, 0);
  qDebug("start quote connection thread");
  stopped_ = false;
  {
    // Held while the connections are made, so their first reports find
    // them in place.
    std::lock_guard<std::recursive_mutex> lock(connectionLock_);
    level1Connection_ = std::make_shared<CDorvCommunication>(1, this, std::move(level1));
    if (level == 2) level2Connection_ = std::make_shared<CDorvCommunication>(2, this, std::move(level2));
  }
  loadPlugin(level);
  followDefaultConnection();  // holds made before: sent when the links come
  sendThread_ = std::thread([this] { SendThread(); });

  const CommSettings& settings = commSettings();
  marketTimer_ = new QTimer(this);
  connect(marketTimer_, &QTimer::timeout, this, &CQuoteComm::UpdateMarket);
  marketTimer_->start(int(settings.marketInterval.count()));
  heartBeatTimer_ = new QTimer(this);
  connect(heartBeatTimer_, &QTimer::timeout, this, &CQuoteComm::HeartBeat);
  heartBeatTimer_->start(int(settings.heartBeatInterval.count()));
  return true;
}

void CQuoteComm::loadPlugin(int level) {
  const QString name = commConfig()->CommunicationDllName();
  if (name.isEmpty()) return;
  if (!isPlainFileName(name)) {
    qWarning("communication plug-in refused: its configured name is not a plain file name");
    return;
  }
  pluginLibrary_.setFileName(QDir(orvex::platform::applicationDirPath()).filePath(name));
  if (!orvex::platform::loadKept(pluginLibrary_)) {
    qDebug().noquote() << QString("load %1 fail:%2").arg(name, pluginLibrary_.errorString());
    return;
  }
  auto create = reinterpret_cast<CreateCommunicationFunc>(pluginLibrary_.resolve("CreateCommunication"));
  if (!create) return;
  Connection connection(create(level, this));
  std::lock_guard<std::recursive_mutex> lock(connectionLock_);
  currentConnection_ = std::move(connection);
}

bool CQuoteComm::Disconnect() {
  if (stopped_) return true;
  delete marketTimer_;
  marketTimer_ = nullptr;
  delete heartBeatTimer_;
  heartBeatTimer_ = nullptr;
  // Push callbacks end before any thread stops.
  for (const Connection& connection : {GetDefaultCommunication(1), GetDefaultCommunication(2)})
    if (auto* builtin = dynamic_cast<CDorvCommunication*>(connection.get())) builtin->StopPush();

  {
    std::lock_guard<std::mutex> lock(levelWaitLock_);
    stopped_ = true;
    connectedLevels_ = 0;
    builtinLevels_ = 0;
  }
  levelCv_.notify_all();
  if (sendThread_.joinable()) sendThread_.join();

  {
    // The holds stay; the next Connect places them again.
    std::lock_guard<std::recursive_mutex> lock(pushLock_);
    carriers_.clear();
  }
  Connection current;
  Connection level1;
  Connection level2;
  {
    std::lock_guard<std::recursive_mutex> lock(connectionLock_);
    current.swap(currentConnection_);
    level1.swap(level1Connection_);
    level2.swap(level2Connection_);
  }
  // Released outside the lock: their threads report while they stop. The
  // plug-in's code goes last, once no thread can hold its object.
  current.reset();
  level1.reset();
  level2.reset();
  if (pluginLibrary_.isLoaded()) pluginLibrary_.unload();

  CQuoteRequest* queued = nullptr;
  while (requestQueue_.try_dequeue(queued))
    if (queued) queued->deleteLater();
  std::map<uint32_t, RequestRef> pending;
  {
    std::unique_lock<std::shared_mutex> lock(requestLock_);
    pending.swap(pendingById_);
    sentTimes_.clear();
  }
  pending.clear();  // each request is deleted later on this thread
  // No connection thread runs any more: the next connection learns the
  // markets afresh.
  clearMarkets();
  startupRunning_ = false;
  dropSteps();
  return true;
}

bool CQuoteComm::SetAuthorize(const QString& id) {
  {
    std::lock_guard<std::recursive_mutex> lock(connectionLock_);
    authorizeId_ = id;
  }
  return IsConnected() ? Authorize() : true;
}

bool CQuoteComm::Authorize() {
  QString id;
  {
    std::lock_guard<std::recursive_mutex> lock(connectionLock_);
    id = authorizeId_;
  }
  if (id.isEmpty()) {
    startupRunning_ = false;
    return UpdateMarket();
  }
  QJsonObject login;
  login["__system_cmd__"] = "auth";
  login["cmd"] = "login";
  login["encodetype"] = 1;
  login["id"] = id;
  // A digest of the id, not a secret; like every payload it is never logged.
  login["pwd"] = QString::fromLatin1(QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Md5).toHex());
  login["mac"] = QString::fromStdString(macAddress_);
  login["cpu"] = QString::fromStdString(cpuId_);
  login["diskid"] = "";
  login["campainid"] = commConfig()->getCampaignId();
  login["otherinfo"] = "";
  const QByteArray text = QJsonDocument(login).toJson();

  CQuoteRequest* request = CommonJsonRequest(text.constData(), text.size());
  if (!request) return false;
  emit initializeProgress(tr("发送认证请求..."), 0, 0);
  connect(request, &CQuoteRequest::response, this, &CQuoteComm::onAuthorize);
  return SendOwned(request);
}

void CQuoteComm::onAuthorize() {
  emit initializeProgress(tr("认证请求返回..."), 0, 0);
  auto* request = qobject_cast<CQuoteRequest*>(sender());
  if (!request || request->answerSize(0) < kAnswerHeaderSize) {
    emit initializeProgress(tr("认证应答包解析失败..."), 0, 0);
    return;
  }
  const char* answer = request->answer(0);
  tagAnsHeader header;
  std::memcpy(&header, answer, sizeof header);
  if (header.type != kAuthorizeType) {
    emit initializeProgress(tr("认证应答包请求号错误 %1").arg(header.type), 0, 0);
    return;
  }
  // Body: u32 text length, then the JSON text; nothing is read past it.
  const uint32_t body = uint32_t(request->answerSize(0) - kAnswerHeaderSize);
  uint32_t length = 0;
  if (body >= sizeof length) std::memcpy(&length, answer + kAnswerHeaderSize, sizeof length);
  length = std::min<uint32_t>(length, body >= sizeof length ? body - uint32_t(sizeof length) : 0);
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(
      QByteArray(answer + kAnswerHeaderSize + sizeof length, int(length)), &error);
  if (error.error != QJsonParseError::NoError) emit initializeProgress(error.errorString(), 0, 0);
  if (!doc.isObject()) {
    emit initializeProgress(tr("认证应答包json解析失败..."), 0, 0);
    return;
  }
  const QJsonObject object = doc.object();
  bool decimal = false;
  int result = object.value("result").toString().toInt(&decimal, 10);
  if (!decimal) result = 0;
  const QString msg = object.value("msg").toString();
  if (result != 0) {
    emit initializeProgress(tr("认证成功..."), 0, 0);
    UpdateMarket();
  } else {
    emit initializeProgress(msg, 0, 0);
    Disconnect();
  }
  emit authorized(result != 0, msg);
}

bool CQuoteComm::IsConnected() const {
  if (auto current = GetCurrentCommunication(); current && current->isConnected()) return true;
  auto fallback = GetDefaultCommunication(0);
  return fallback && fallback->isConnected();
}

bool CQuoteComm::IsPushConnected() const {
  if (auto current = GetCurrentCommunication(); current && current->isPushConnected()) return true;
  auto fallback = GetDefaultCommunication(0);
  return fallback && fallback->isPushConnected();
}

CQuoteComm::Connection CQuoteComm::GetCurrentCommunication() const {
  std::lock_guard<std::recursive_mutex> lock(connectionLock_);
  return currentConnection_;
}

CQuoteComm::Connection CQuoteComm::GetDefaultCommunication(int level) const {
  std::lock_guard<std::recursive_mutex> lock(connectionLock_);
  if (level == 1) return level1Connection_;
  if (level == 2) return level2Connection_;
  if (builtinLevels_ & 2) return level2Connection_;
  if (builtinLevels_ & 1) return level1Connection_;
  return nullptr;
}

bool CQuoteComm::IsDefaultCommunication(const IProtocolCommunication* comm) const {
  std::lock_guard<std::recursive_mutex> lock(connectionLock_);
  if (builtinLevels_ & 2) return comm == level2Connection_.get();
  if (builtinLevels_ & 1) return comm == level1Connection_.get();
  return false;
}

QuoteServerInfo CQuoteComm::GetConnectionInfo() const {
  if (auto current = GetCurrentCommunication(); current && current->isConnected())
    return current->serverInfo();
  if (auto fallback = GetDefaultCommunication(0)) return fallback->serverInfo();
  return QuoteServerInfo();
}

bool CQuoteComm::isBuiltin(IProtocolCommunication* comm) const {
  std::lock_guard<std::recursive_mutex> lock(connectionLock_);
  return comm && (comm == level1Connection_.get() || comm == level2Connection_.get());
}

void CQuoteComm::onConnected(IProtocolCommunication* comm) {
  const int level = comm->level;
  const bool builtin = isBuiltin(comm);
  {
    std::lock_guard<std::mutex> lock(levelWaitLock_);
    connectedLevels_ |= level;
    if (builtin) builtinLevels_ |= level;
  }
  levelCv_.notify_all();
  if (builtin) followDefaultConnection();
  if (level == 2) emit sourceTypeChanged(2);
  if (level != requestedLevel_) return;
  if (initialized_) relinked_ = true;
  emit connected();
  emit initializeProgress(tr("连接行情服务器成功"), 0, 0);
  Authorize();
}

void CQuoteComm::onDisconnected(IProtocolCommunication* comm, const char* reason) {
  const int level = comm->level;
  connectedLevels_ &= ~level;
  if (isBuiltin(comm)) {
    builtinLevels_ &= ~level;
    followDefaultConnection();
  }
  // Disconnect's own release of the connections is no loss to report: the
  // start-up window would count it as another failed attempt.
  if (level != requestedLevel_ || stopped_) return;
  startupRunning_ = false;
  interruptSteps();
  const QString text = QString::fromUtf8(reason ? reason : "");
  emit disconnected(text);
  emit initializeProgress(text, 0, 0);
  if (!commConfig()->isAutoSwitchServer()) {
    initialized_ = false;
    emit complete(false);
  } else {
    emit initializeProgress(tr("切换到下一个服务器"), 0, 0);
  }
}

void CQuoteComm::onConnectionDegeneration(IProtocolCommunication* comm) {
  if (comm->level != 2) return;
  connectedLevels_ &= ~2;
  {
    std::lock_guard<std::recursive_mutex> lock(connectionLock_);
    if (comm == level2Connection_.get()) builtinLevels_ &= ~2;
  }
  followDefaultConnection();
  qWarning().noquote() << tr("Level2行情源全部不可用，退化到Level1");
  emit sourceTypeChanged(1);
}

void CQuoteComm::onError(IProtocolCommunication* comm, const char* text) {
  qDebug().noquote() << "CQuoteComm" << static_cast<const void*>(this) << "onError"
                     << static_cast<const void*>(comm) << QString::fromUtf8(text ? text : "");
}

bool CQuoteComm::UpdateMarket() {
  if (startupRunning_.exchange(true)) return false;
  emit initializeProgress(tr("正在请求市场数据"), 0, 0);
  return GetHostMoreInfo();
}

bool CQuoteComm::HeartBeat() {
  Connection level1;
  {
    std::lock_guard<std::recursive_mutex> lock(connectionLock_);
    level1 = level1Connection_;
  }
  const Connection fallback = GetDefaultCommunication(0);
  if (fallback && fallback == level1) return true;  // level-1 traffic keeps it alive
  auto* request = new CQuoteRequest(1);
  const int16_t type = kMonitorType;
  std::memcpy(request->addRequest(sizeof type) + kRequestHeaderSize, &type, sizeof type);
  return SendOwned(request);
}

void CQuoteComm::NormalEnd() {
  emit initializeProgress(tr("正在初始化公式引擎"), 0, 0);
  ICommContext* context = context_;
  if (context) context->InitializeCalcInterface();
  // The first start-up shows the first stock of the code list.
  if (firstEnd_.exchange(false)) {
    QVector<tagCodeWithMultiNames> stocks;
    GetAllStockCode(stocks);
    if (!stocks.isEmpty() && context) context->visitStock(stocks.first());
  }
  commConfig()->loadQuoteConfig();
  dropSteps();
  chainPending_ = false;
  relinked_ = false;
  startupRunning_ = false;
  initialized_ = true;
  emit complete(true);
}

}  // namespace Orvex
