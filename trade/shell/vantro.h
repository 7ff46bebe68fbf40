#pragma once
// CVantro: the trade window shell's one entry object. The trade module
// reaches every trade window, the page plug-ins and the lock state through
// Instance(); the shell's own classes reach the trader and the window
// registry the same way. GUI thread only.

#include <QString>

#include "common/controls/vantro_global.h"

namespace QelmTrade {
class ITrade;
}
class CTradeMainWnd;
class CVantroPrivate;
class CZoTradePage;
class QWidget;

class VANTRO_EXPORT CVantro {
 public:
  CVantro();
  ~CVantro();
  CVantro(const CVantro&) = delete;
  CVantro& operator=(const CVantro&) = delete;

  // The process-wide facade; the first call makes the shell's endpoint and
  // its application-wide input filter.
  static CVantro* Instance();

  // The window of `id`; with `create`, a new one in `mode` when there is none.
  CTradeMainWnd* getMainWnd(QString id, bool create, int mode);
  void showAccount(QString id, QString custid);
  void setTrader(QelmTrade::ITrade* trader);
  QelmTrade::ITrade* getTrader();
  CVantroPrivate* getVantroPrivate();
  // Asks the password in the window of `id` while locked; true when it
  // unlocked every window.
  bool showUnlockDialog(QString id);
  bool isLocked();
  // Closes every registered window; always true.
  bool closeMainWnd();
  // The end of the shell, while the application object still exists:
  // every window deleted, the idle timer, the endpoint and the input
  // filter gone. The instance itself stays until process exit.
  void shutdown();
  // Empty when no window is registered under `id`.
  QString getWndCurCustid(QString id);
  // A new page of a page plug-in (owned by the caller), or null.
  CZoTradePage* LoadModuleWidget(QString module, QString type, QString params);

 private:
  CVantroPrivate* d;
};

// Opens the trade window of a screen after a login (or, while locked and
// nobody but the guest is logged in, asks the unlock password); mode 3
// registers the guest session only. Returns the window or null.
VANTRO_EXPORT QWidget* openTrade(QString id, bool login, int mode);
