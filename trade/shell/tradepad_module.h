#pragma once
// CTradepadModule: loads page plug-ins by module name and asks their
// factory "CreateModuleWidget" for pages. A module name is letters, digits
// and "_" only; its library is lib<name>.so of the application folder,
// loaded once and kept until Cleanup. The empty name is the shell's own
// factory, which makes no page. Pages belong to the caller. GUI thread only.

#include <QMap>
#include <QString>

namespace QelmTrade {
class ITrade;
}
class CZoTradePage;
class QLibrary;

using TradePageFactory = CZoTradePage* (*)(QString type, QString params, QelmTrade::ITrade* trader);

class CTradepadModule {
 public:
  CTradepadModule();
  ~CTradepadModule();
  CTradepadModule(const CTradepadModule&) = delete;
  CTradepadModule& operator=(const CTradepadModule&) = delete;

  static CTradepadModule* Instance();

  // A new page of `type` made with the facade's trader, or null; a module
  // that cannot be loaded logs "Err Load: " and is tried again next time.
  CZoTradePage* LoadModuleWidget(QString module, QString type, QString params);
  // Forgets every factory (the empty name's too) and drops every library;
  // the libraries stay mapped (kept_library.h).
  void Cleanup();

  // The plug-in file of a module name; empty when the name is refused.
  static QString libraryPath(const QString& module);

 private:
  QMap<QString, QLibrary*> libraries_;
  QMap<QString, TradePageFactory> factories_;
};
