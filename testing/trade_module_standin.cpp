// A stand-in for the trade module library (libzocomm) in tests of the
// program's binding. It exports the entry points the program binds and
// appends one line per event to the file that ORVEX_TRADE_JOURNAL names:
// "loaded", "WT_FUNC_INIT trader=null|set", "WT_FUNC_UNINIT",
// "WT_FUNC_OPEN_M <id> <create> <mode>", "WT_FUNC_MAINWND_M <id>",
// "WT_FUNC_MODULE <module>|<type>|<param>", "WT_FUNC_SUBSCRIBE <type>
// <codes>", "WT_FUNC_UNSUBSCRIBE <type> <codes>" (codes joined by ","),
// "WT_FUNC_UNSUBALL" and "unloaded". The variant
// built without STANDIN_WITH_MODULE lacks WT_FUNC_MODULE.

#include <QFile>
#include <QStringList>
#include <QWidget>

#include <string>
#include <type_traits>
#include <vector>

#include "common/controls/trade_module_entry.h"

#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void journal(const QString& line) {
  QFile file(QString::fromLocal8Bit(qgetenv("ORVEX_TRADE_JOURNAL")));
  if (file.fileName().isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Append))
    return;
  file.write(line.toUtf8() + '\n');
}

// Notes when the loader maps and unmaps the library.
struct Presence {
  Presence() { journal(QStringLiteral("loaded")); }
  ~Presence() { journal(QStringLiteral("unloaded")); }
} presence;

}  // namespace

STANDIN_EXPORT bool WT_FUNC_INIT(QelmTrade::ITrade* trader) {
  journal(QStringLiteral("WT_FUNC_INIT trader=") + (trader ? "set" : "null"));
  return true;
}

STANDIN_EXPORT bool WT_FUNC_UNINIT() {
  journal(QStringLiteral("WT_FUNC_UNINIT"));
  return true;
}

STANDIN_EXPORT QWidget* WT_FUNC_OPEN_M(QString screenId, bool create, int mode) {
  journal(QStringLiteral("WT_FUNC_OPEN_M %1 %2 %3").arg(screenId).arg(create).arg(mode));
  return nullptr;
}

STANDIN_EXPORT QWidget* WT_FUNC_MAINWND_M(QString screenId) {
  journal(QStringLiteral("WT_FUNC_MAINWND_M ") + screenId);
  return nullptr;
}

QString joined(const std::vector<std::string>& codes) {
  QStringList list;
  for (const std::string& code : codes) list << QString::fromStdString(code);
  return list.join(QLatin1Char(','));
}

STANDIN_EXPORT void WT_FUNC_SUBSCRIBE(CZoTradePage*, int busiType, std::vector<std::string> codes) {
  journal(QStringLiteral("WT_FUNC_SUBSCRIBE %1 %2").arg(busiType).arg(joined(codes)));
}

STANDIN_EXPORT void WT_FUNC_UNSUBSCRIBE(CZoTradePage*, int busiType, std::vector<std::string> codes) {
  journal(QStringLiteral("WT_FUNC_UNSUBSCRIBE %1 %2").arg(busiType).arg(joined(codes)));
}

STANDIN_EXPORT void WT_FUNC_UNSUBALL(CZoTradePage*) { journal(QStringLiteral("WT_FUNC_UNSUBALL")); }

#ifdef STANDIN_WITH_MODULE
STANDIN_EXPORT QWidget* WT_FUNC_MODULE(QString module, QString type, QString param) {
  const QString name = module + '|' + type + '|' + param;
  journal(QStringLiteral("WT_FUNC_MODULE ") + name);
  auto* page = new QWidget;
  page->setObjectName(name);
  return page;
}
static_assert(std::is_same_v<decltype(&WT_FUNC_MODULE), WtModuleFunc>);
#endif

// The types the program binds with.
static_assert(std::is_same_v<decltype(&WT_FUNC_INIT), WtInitFunc>);
static_assert(std::is_same_v<decltype(&WT_FUNC_UNINIT), WtUnInitFunc>);
static_assert(std::is_same_v<decltype(&WT_FUNC_OPEN_M), WtOpenFunc>);
static_assert(std::is_same_v<decltype(&WT_FUNC_MAINWND_M), WtMainWndFunc>);
static_assert(std::is_same_v<decltype(&WT_FUNC_SUBSCRIBE), WtSubscribeFunc>);
static_assert(std::is_same_v<decltype(&WT_FUNC_UNSUBSCRIBE), WtUnsubscribeFunc>);
static_assert(std::is_same_v<decltype(&WT_FUNC_UNSUBALL), WtUnsubAllFunc>);
