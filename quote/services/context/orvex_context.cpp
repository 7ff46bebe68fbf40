#include "quote/services/context/orvex_context.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QThread>

#include <dlfcn.h>

#include <utility>

#include "bus/endpoint.h"
#include "common/platform/apphome.h"
#include "skin/skin.h"
#include "skin/skin_implement.h"

namespace Orvex {

// The configuration store's view of the code list: keys are computed, stocks
// come from the communicator, spellings from the context's pinyin table.
class COrvexGlobal::StockDirectory final : public IStockDirectory {
 public:
  explicit StockDirectory(const COrvexGlobal& context) : context_(context) {}
  qint64 GetNKey(short setcode, const char* code) const override {
    return Orvex::GetNKey(setcode, code);
  }
  bool GetStock(qint64 key, tagCodeWithMultiNames& out) const override {
    return context_.quoteLink().GetStock(key, out);
  }
  QStringList GetStockSpell(const tagCodeWithMultiNames& stock) const override {
    return Orvex::GetStockSpell(context_.pytable(), stock);
  }

 private:
  const COrvexGlobal& context_;
};

// What the communicator asks of the context: the formula engine and the
// first stock at the end of its start-up, and the pinyin table.
class COrvexGlobal::CommContext final : public ICommContext {
 public:
  explicit CommContext(COrvexGlobal& context) : context_(context) {}
  void InitializeCalcInterface() override { context_.InitializeCalcInterface(); }
  void visitStock(const tagCodeWithMultiNames& stock) override { context_.visitStock(stock); }
  const PinyinTable& pinyinTable() const override { return context_.pytable(); }

 private:
  COrvexGlobal& context_;
};

namespace {
ChartCacheBinding g_chartCache;  // written at load time only
FormulaEditorBinding g_formulaEditor;  // written at load time only
}  // namespace

void SetChartCacheBinding(const ChartCacheBinding& binding) { g_chartCache = binding; }
const ChartCacheBinding& chartCacheBinding() { return g_chartCache; }
void SetFormulaEditorBinding(const FormulaEditorBinding& binding) { g_formulaEditor = binding; }
const FormulaEditorBinding& formulaEditorBinding() { return g_formulaEditor; }

COrvexGlobal& COrvexGlobal::Instance() {
  static COrvexGlobal context;
  return context;
}

COrvexGlobal::COrvexGlobal(Parts parts)
    : commContext_(std::make_unique<CommContext>(*this)),
      quotes_(parts.quotes ? std::move(parts.quotes) : createQuoteLink(commContext_.get())),
      credentials_(std::move(parts.credentials)),
      directory_(std::make_unique<StockDirectory>(*this)),
      hooks_(std::move(parts.hooks)),
      commands_(kCommandRows, kCommandRows + kCommandCount),
      invalid_(invalidStockRecord()),
      current_(invalid_) {
  // The communicator reads the proxy, plug-in and switching settings of
  // this context's configuration.
  if (quotes_->communicator()) {
    commConfig_ = std::make_shared<CommConfigOf<CConfig>>(config_);
    setCommConfig(commConfig_);
  }
}

COrvexGlobal::~COrvexGlobal() {
  stopListeningToFormulaStore();
  ClearCalcDataSource(this);
  QVector<qint64> keys;
  {
    QMutexLocker lock(&relayLock_);
    keys = relayCounts_.keys().toVector();
  }
  if (!keys.isEmpty())
    quotes_->PushUnSubscribe(this, keys);
  // What UnInitialize has not given back yet.
  if (ISelfFace* face = selfFace_.exchange(nullptr); face && hooks_.delSelfFace)
    hooks_.delSelfFace(face);
  if (chartCache_)
    hooks_.deleteChartCache(std::exchange(chartCache_, nullptr));
  history_.clear();
  commands_.clear();
  pytable_.clear();
  config_.setStockDirectory(nullptr);
  config_.setCredentialStore(nullptr);
  config_.setSkinEngine(nullptr);
  if (commConfig_ && commConfig() == commConfig_)
    setCommConfig(nullptr);
}

bool COrvexGlobal::Initialize(EncryptionFunc hook) {
  loadPinyinTable();
  const QString appDir = orvex::platform::applicationDirPath();
  debugMode_ = QFileInfo::exists(QDir(appDir).filePath(QStringLiteral("admin.ctl")));
  logStart();
  takeSkin(appDir);
  routerName_ = appDir;
  // A second call after a failure keeps the endpoint and skin it has.
  if (!endpoint_)
    openEndpoint();

  if (!credentials_)
    credentials_ = orvex::platform::createSystemCredentialStore();
  config_.setSkinEngine(skin_);
  config_.setStockDirectory(directory_.get());
  config_.setCredentialStore(credentials_.get());
  config_.setEncryptionFunc(hook);
  if (!config_.load()) {
    // The file and the reason, where a file was refused.
    const QString refused = config_.refusedFile();
    errorMsg_ = refused.isEmpty() ? tr("加载配置文件失败") : tr("加载配置文件失败(%1)").arg(refused);
    return false;
  }
  configLoaded_ = true;
  const QString appName = config_.getAppName();
  if (!appName.isEmpty()) {
    QCoreApplication::setApplicationName(appName);
    QCoreApplication::setOrganizationName(appName);
  }
  connect(quotes_.get(), &IQuoteLink::quoteChanged, this, &COrvexGlobal::quoteChanged,
          Qt::UniqueConnection);
  connect(quotes_.get(), &IQuoteLink::storeSetAside, this, &COrvexGlobal::blockSetAside,
          Qt::UniqueConnection);
  if (!quotes_->LoadDB(config_.userConfigPath())) {
    errorMsg_ = tr("加载缓存数据失败");
    return false;
  }
  if (!chartCache_ && hooks_.newChartCache && hooks_.deleteChartCache)
    chartCache_ = hooks_.newChartCache(*this);
  return true;
}

void COrvexGlobal::loadPinyinTable() {
  // A missing resource leaves the table as it was.
  LoadPinyinTable(QStringLiteral(":/res/py.dat"), pytable_);
}

void COrvexGlobal::logStart() const {
  qDebug().noquote() << "Orvex Initialize @" << __DATE__ << __TIME__;
  Dl_info info{};
  QString module;
  if (dladdr(reinterpret_cast<void*>(&::ApplicationHomePath), &info) && info.dli_fname)
    module = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName();
  qDebug().noquote() << "ApplicationHomePath:" + QString::fromUtf8(::ApplicationHomePath()) +
                            ",module:" + module;
}

void COrvexGlobal::takeSkin(const QString& appDir) {
  if (skin_)
    return;
  OrvexSkin::CSkin::Instance()->Load(QDir(appDir).filePath(QStringLiteral("skin")));
  skin_ = OrvexSkin::CSkinImplement::GetIt();
}

void COrvexGlobal::openEndpoint() {
  endpoint_ = std::make_unique<LocalCommunication::EndPoint>();
  connect(endpoint_.get(), &LocalCommunication::EndPoint::messageReceived, this,
          &COrvexGlobal::onModuleMessage);
  endpoint_->connect(routerName_);
  endpoint_->subscribe("Global", QList<QByteArray>{"OrvexQuote", "FormularNotify", "StockChanged"});
  const auto answer = [this](const QByteArray& name, const QByteArray& payload) {
    return serviceCallback(name, payload);
  };
  endpoint_->registerService("StockInfo", answer);
  endpoint_->registerService("CurrentStock", answer);
}

bool COrvexGlobal::Connect(const QString& authorize, int level) {
  quotes_->SetAuthorize(authorize);
  quotes_->Connect(config_.getAllQuoteServerInfo(), level);
  return true;
}

bool COrvexGlobal::Disconnect() {
  quotes_->Disconnect();
  return true;
}

bool COrvexGlobal::IsInitialized() const { return quotes_->IsInitialized(); }

void COrvexGlobal::SaveConfig() {
  // A configuration that never loaded would overwrite the user's files
  // with defaults.
  if (configLoaded_)
    config_.save();
}

bool COrvexGlobal::UnInitialize() {
  if (ISelfFace* face = selfFace_.exchange(nullptr); face && hooks_.delSelfFace)
    hooks_.delSelfFace(face);
  if (hooks_.ideUnInitial)
    hooks_.ideUnInitial();
  quotes_->Disconnect();
  if (chartCache_)
    hooks_.deleteChartCache(std::exchange(chartCache_, nullptr));
  disconnect(quotes_.get(), nullptr, this, nullptr);
  quotes_->SaveDB();
  SaveConfig();
  configLoaded_ = false;  // written for the last time
  endpoint_.reset();
  if (skin_) {
    config_.setSkinEngine(nullptr);
    std::exchange(skin_, nullptr)->ReleaseIt();
  }
  disconnect(this, nullptr, nullptr, nullptr);
  return true;
}

// The communicator calls this at the end of its start-up chain, on one of
// its own threads: the catalogue and the editor are made on the context's
// thread instead.
bool COrvexGlobal::InitializeCalcInterface() {
  if (!onContextThread([this] { InitializeCalcInterface(); }))
    return true;
  if (selfFace_.load() || !hooks_.newSelfFace)
    return true;
  const QByteArray root = orvex::platform::applicationDirPath().toUtf8();
  listenToFormulaStore();
  ISelfFace* face = hooks_.newSelfFace(root.constData());
  if (!face) {
    qWarning("InitializeCalcInterface: no formula catalogue");
    return true;
  }
  selfFace_.store(face);
  // The provider reads this context's communicator.
  SetCalcDataSource(this);
  if (hooks_.registerDataIO)
    hooks_.registerDataIO(hooks_.dataProvider);
  for (short set : {0, 1, 2, 3, 10})
    face->ReLoad(set, nullptr);
  if (hooks_.ideInitial)
    hooks_.ideInitial(root.constData());
  return true;
}

bool COrvexGlobal::PopupFormularDlg() {
  return hooks_.ideShowFormularTree ? hooks_.ideShowFormularTree() : false;
}

void COrvexGlobal::ModifyFormular(short set, const char* name) {
  if (hooks_.idePopFormularInfo)
    hooks_.idePopFormularInfo(set, name);
}

CQuoteComm& COrvexGlobal::communication() {
  CQuoteComm* comm = quotes_->communicator();
  Q_ASSERT_X(comm, "COrvexGlobal::communication", "a test link has no quote communicator");
  return *comm;
}

const CmdTable* COrvexGlobal::CommandTableSearch(const QString& text) const {
  for (const CmdTable& row : commands_) {
    if (text.compare(QLatin1String(row.cmd), Qt::CaseInsensitive) == 0)
      return &row;
  }
  return nullptr;
}

QVector<const QMetaObject*>& COrvexGlobal::layoutDialogClasses() {
  static QVector<const QMetaObject*> classes;
  return classes;
}

bool COrvexGlobal::registerDialogClass(const QMetaObject* meta) {
  QVector<const QMetaObject*>& classes = layoutDialogClasses();
  if (!meta || classes.contains(meta))
    return false;
  classes.append(meta);
  return true;
}

// The communicator makes a stock current from its own threads; the history
// and the current stock belong to the context's thread.
void COrvexGlobal::visitStock(const tagCodeWithMultiNames& stock) {
  if (!onContextThread([this, stock] { visitStock(stock); }))
    return;
  if (stock == invalid_)
    return;
  history_.removeAll(stock);
  history_.append(stock);
  QMutexLocker lock(&currentLock_);
  current_ = stock;
}

void COrvexGlobal::setCurrentStock(const tagCodeWithMultiNames& stock) {
  if (!onContextThread([this, stock] { setCurrentStock(stock); }))
    return;
  QMutexLocker lock(&currentLock_);
  current_ = stock;
}

// True on the context's thread; elsewhere queues `later` there and is false.
bool COrvexGlobal::onContextThread(const std::function<void()>& later) {
  if (QThread::currentThread() == thread())
    return true;
  QMetaObject::invokeMethod(this, later, Qt::QueuedConnection);
  return false;
}

}  // namespace Orvex
