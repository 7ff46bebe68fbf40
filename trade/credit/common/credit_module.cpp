#include "trade/credit/common/credit_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTranslator>
#include <QtDebug>

#include "bus/endpoint.h"
#include "common/platform/apphome.h"
#include "common/platform/kept_library.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/common/ini_manager.h"
#include "trade/credit/common/page_makers.h"
#include "trade/credit/common/page_table.h"
#include "trade/credit/common/placeholder_page.h"
#include "trade/shell/translator.h"

LocalCommunication::EndPoint* g_endpoint = nullptr;
WtSubscribeFunc g_sub_ptr = nullptr;
WtUnsubscribeFunc g_unsub_ptr = nullptr;
WtUnsubAllFunc g_unsub_all_ptr = nullptr;

namespace {
// The endpoint goes with the library's statics (at exit, as the library
// stays mapped once loaded): its receive threads would otherwise go on delivering to groups and
// connections made by code and data that are no longer mapped.
struct EndpointRelease {
  ~EndpointRelease() {
    delete g_endpoint;
    g_endpoint = nullptr;
  }
} g_endpointRelease;
}  // namespace

namespace credit {
namespace {

// The library's texts in the interface language (simplified Chinese is
// the source language).
void installCatalogue() {
  const int language = CTranslator::getCurrentLanguage();
  if (language == CTranslator::Simplified || !QCoreApplication::instance()) return;
  const QString name = language == CTranslator::English ? QStringLiteral("en_US") : QStringLiteral("zh_TW");
  const QString catalogue = QStringLiteral(":/QM/%1/credit.qm").arg(name);
  QFile file(catalogue);
  if (!file.open(QIODevice::ReadOnly)) return;
  // The translator reads the bytes where they lie: a copy it holds, never
  // this library's resources, which go when the shell unloads the library.
  const QByteArray bytes = file.readAll();
  auto* translator = new QTranslator(QCoreApplication::instance());
  translator->setProperty("catalogue", bytes);
  if (translator->load(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size()))
    QCoreApplication::installTranslator(translator);
  else
    delete translator;
}

// The trade module's entries come from its library in the application
// folder only, never from a library of that name on the search path.
void bindTradeModule() {
  QLibrary library(QDir(orvex::platform::applicationDirPath()).filePath(QStringLiteral("libzocomm.so")));
  if (!orvex::platform::loadKept(library)) {
    qDebug().noquote() << "credit: trade module not loaded:" << library.errorString();
    return;
  }
  g_sub_ptr = reinterpret_cast<WtSubscribeFunc>(library.resolve("WT_FUNC_SUBSCRIBE"));
  g_unsub_ptr = reinterpret_cast<WtUnsubscribeFunc>(library.resolve("WT_FUNC_UNSUBSCRIBE"));
  g_unsub_all_ptr = reinterpret_cast<WtUnsubAllFunc>(library.resolve("WT_FUNC_UNSUBALL"));
  // The QLibrary object goes; the library stays loaded.
}

const PageRow* findRow(const QString& type) {
  for (const PageRow& row : pageTable())
    if (row.type == type) return &row;
  return nullptr;
}

}  // namespace

bool setUpModule() {
  if (g_endpoint) return false;
  CreditGrid::loadTranslation(QStringLiteral("cn"));
  g_endpoint = new LocalCommunication::EndPoint();
  g_endpoint->connect(orvex::platform::applicationDirPath());
  g_endpoint->subscribe(QByteArrayLiteral("Global"),
                        QList<QByteArray>{QByteArrayLiteral("Stock"), QByteArrayLiteral("AccountChanged")});
  CTranslator::initialize();
  installCatalogue();
  IniManager::setFilePath(orvex::platform::applicationHomePath() + QStringLiteral("/config/history_data.ini"));
  bindTradeModule();
  return true;
}

CZoTradePage* createPage(const QString& type, const QString& params, QelmTrade::ITrade* trade) {
  const PageRow* row = findRow(type);
  if (!row) return nullptr;
  if (const PageMaker* maker = findPageMaker(row->pageClass)) {
    return (*maker)(trade, params, *row);
  }
  auto* page = new CPlaceholderPage(trade, params, row->type, row->pageClass, row->arguments);
  const QString title = pageTitle(*row);
  if (row->after == PageRow::After::WindowTitle) {
    page->setWindowTitle(title);
  } else if (row->after == PageRow::After::PanelForm) {
    page->setTitle(title);
    page->setViewType(1);
  }
  return page;
}

QStringList pageTypes() {
  QStringList types;
  for (const PageRow& row : pageTable()) types << row.type;
  return types;
}

}  // namespace credit
