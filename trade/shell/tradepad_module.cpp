#include "trade/shell/tradepad_module.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>
#include <QtDebug>

#include "common/controls/zo_trade_page.h"
#include "common/platform/apphome.h"
#include "common/platform/kept_library.h"
#include "trade/shell/vantro.h"

namespace {

CZoTradePage* noPage(QString, QString, QelmTrade::ITrade*) { return nullptr; }

}  // namespace

CTradepadModule::CTradepadModule() { factories_.insert(QString(), &noPage); }

CTradepadModule::~CTradepadModule() { Cleanup(); }

CTradepadModule* CTradepadModule::Instance() {
  static CTradepadModule loader;
  return &loader;
}

// Names come from the user's trade-pad file and the host's pages: never a
// path, never the loader's search path.
QString CTradepadModule::libraryPath(const QString& module) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
  if (!plain.match(module).hasMatch()) return QString();
  return QDir(orvex::platform::applicationDirPath())
      .filePath(QStringLiteral("lib%1.so").arg(module));
}

CZoTradePage* CTradepadModule::LoadModuleWidget(QString module, QString type, QString params) {
  QelmTrade::ITrade* trader = CVantro::Instance()->getTrader();
  if (TradePageFactory factory = factories_.value(module)) return factory(type, params, trader);
  const QString path = libraryPath(module);
  if (path.isEmpty()) {
    qDebug().noquote() << "Err Load: " + QStringLiteral("not a plain module name (%1 characters)")
                                              .arg(module.size());
    return nullptr;
  }
  auto* library = new QLibrary(path);
  if (!orvex::platform::loadKept(*library)) {
    qDebug().noquote() << "Err Load: " + library->errorString();
    delete library;
    return nullptr;
  }
  const QString key = QFileInfo(library->fileName()).baseName().toLower();
  auto factory = reinterpret_cast<TradePageFactory>(library->resolve("CreateModuleWidget"));
  if (!factory) {
    delete library;
    return nullptr;
  }
  delete libraries_.value(key);  // the library itself stays loaded
  libraries_.insert(key, library);
  factories_.insert(module, factory);
  factories_.insert(key, factory);
  return factory(type, params, trader);
}

void CTradepadModule::Cleanup() {
  factories_.clear();
  for (QLibrary* library : qAsConst(libraries_)) {
    library->unload();
    delete library;
  }
  libraries_.clear();
}
