// openTrade: the login road into a screen's trade window. The login
// library "zocore" is bound on every call, by absolute path from the
// application folder.
#include <QDialog>
#include <QDir>
#include <QLibrary>

#include "common/controls/trade_interface.h"
#include "common/platform/apphome.h"
#include "common/platform/kept_library.h"
#include "trade/shell/trade_main_wnd.h"
#include "trade/shell/vantro.h"
#include "trade/shell/vantro_private.h"

namespace {

using CreateZocoreWidgetFunc = QDialog* (*)(QString type, QelmTrade::ITrade* trader);
using EnableGuestModeFunc = const char* (*)(QelmTrade::ITrade* trader);

// In this mode openTrade registers the guest and returns null, before any window is looked up.
constexpr int kGuestMode = 3;

struct LoginLibrary {
  QLibrary library;
  CreateZocoreWidgetFunc createWidget = nullptr;
  EnableGuestModeFunc enableGuest = nullptr;
};

// Built on the first call and kept for the whole process, which is what lets entries bound by one
// openTrade serve a later one.
LoginLibrary& login() {
  static LoginLibrary state;
  return state;
}

// A failed load keeps the entries bound before.
void bindLoginLibrary() {
  LoginLibrary& state = login();
  state.library.setFileName(
      QDir(orvex::platform::applicationDirPath()).filePath(QStringLiteral("libzocore.so")));
  if (!orvex::platform::loadKept(state.library)) return;
  // resolve gives null for a symbol the library lacks, so both entries are tested before they are
  // called.
  state.createWidget =
      reinterpret_cast<CreateZocoreWidgetFunc>(state.library.resolve("CreateZocoreWidget"));
  state.enableGuest =
      reinterpret_cast<EnableGuestModeFunc>(state.library.resolve("EnableGuestMode"));
}

// Runs the login dialog, then brings the last account of the trader's list to the front. Without
// an accepted dialog the result is null, even when the caller passed in an existing window.
QWidget* logIn(const QString& id, int mode, CTradeMainWnd* window) {
  CVantro* shell = CVantro::Instance();
  if (!login().createWidget) return nullptr;
  QDialog* dialog = login().createWidget(QStringLiteral("trade"), shell->getTrader());
  if (!dialog) return nullptr;
  // With this attribute exec deletes the dialog before it returns, so nothing but its result may
  // be used afterwards.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  if (dialog->exec() != QDialog::Accepted) return nullptr;
  // Made after the login is accepted, so a cancelled one leaves no new window behind.
  if (!window) window = new CTradeMainWnd(id, mode, nullptr);
  const QStringList accounts = shell->getTrader()->GetAccountsList();
  if (accounts.isEmpty()) return window;
  // The login's bus announcement may not have reached the window yet.
  if (!window->getTradeTab(accounts.last())) window->addAccount(accounts.last());
  window->showAccount(accounts.last());
  return window;
}

}  // namespace

QWidget* openTrade(QString id, bool loginWanted, int mode) {
  bindLoginLibrary();
  CVantro* shell = CVantro::Instance();
  QelmTrade::ITrade* trader = shell->getTrader();
  if (mode == kGuestMode) {
    if (login().enableGuest) login().enableGuest(trader);
    return nullptr;
  }
  CTradeMainWnd* window = shell->getMainWnd(id, false, mode);
  if (!trader) return window;
  const bool accounts = !trader->GetAccountsList().isEmpty();
  // Existing accounts lead to the login even while locked or with loginWanted false. With no
  // accounts, the login must be wanted and the shell unlocked.
  if (accounts || (loginWanted && !shell->isLocked())) return logIn(id, mode, window);
  if (shell->isLocked() && window) {
    window->lock();
    // One accepted password unlocks the whole shell; the window is returned whether or not it was
    // given.
    if (window->showUnlockDialog()) shell->getVantroPrivate()->unlockAll();
  }
  return window;
}
