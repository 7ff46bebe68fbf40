// The trade module's C entry points: each converts and forwards to the
// trade manager, the plug-in stages, the quote manager, the trade window
// shell and the login library "zocore" (loaded by absolute path from the
// application folder). GUI thread only.
#include <QDialog>
#include <QDir>
#include <QLibrary>
#include <QWidget>
#include <QtDebug>

#include <string>
#include <type_traits>
#include <vector>

#include "common/controls/trade_interface.h"
#include "common/controls/trade_module_entry.h"
#include "common/platform/apphome.h"
#include "common/platform/kept_library.h"
#include "trade/module/hq_mng.h"
#include "trade/module/mem_cache.h"
#include "trade/module/trade_mng.h"
#include "trade/module/window_shell.h"

class CZoTradePage;

// C linkage keeps the symbol names unmangled, so they can be looked up by plain name, and the
// export macro keeps them visible outside the library.
#define WT_ENTRY extern "C" Q_DECL_EXPORT

namespace {

using CreateZocoreWidgetFunc = QDialog* (*)(QString type, QelmTrade::ITrade* trader);
using EnableGuestModeFunc = const char* (*)(QelmTrade::ITrade* trader);

const QString kDefaultScreen = QStringLiteral("Single Main Window");
constexpr int kGuestMode = 3;

// Either pointer may be null, when the library did not load or lacks that symbol, so callers test
// the one they need.
struct LoginLibrary {
  QLibrary library;
  CreateZocoreWidgetFunc createWidget = nullptr;
  EnableGuestModeFunc enableGuest = nullptr;
};

LoginLibrary& login() {
  static LoginLibrary state;
  return state;
}

// A failed load is logged and not reported to the caller: the module still starts, and the open
// functions below deal with the null pointers.
void loadLoginLibrary() {
  LoginLibrary& state = login();
  state.library.setFileName(QDir(orvex::platform::applicationDirPath()).filePath(QStringLiteral("libzocore.so")));
  if (!orvex::platform::loadKept(state.library)) {
    qDebug().noquote() << "zocore load success failed" << state.library.errorString();
    state.createWidget = nullptr;
    state.enableGuest = nullptr;
    return;
  }
  qDebug("zocore load success");
  state.createWidget = reinterpret_cast<CreateZocoreWidgetFunc>(state.library.resolve("CreateZocoreWidget"));
  state.enableGuest = reinterpret_cast<EnableGuestModeFunc>(state.library.resolve("EnableGuestMode"));
}

// Asks the manager each time instead of keeping a copy. The result can be null, which
// openAfterLogin checks before reading the customer id.
QelmTrade::ITrade* trader() { return CTradeMng::GetInstance()->trader(); }

// Guest mode is switched on before the window is asked for. Without that function in the library a
// warning is logged and the window is still requested.
QWidget* openGuest(const QString& screenId, bool create) {
  if (login().enableGuest)
    login().enableGuest(trader());
  else
    qWarning("WT_FUNC_OPEN_M: the login library has no guest mode");
  return zocomm::windowShell().getMainWnd(screenId, create, kGuestMode);
}

// Shows the login dialog even when the screen already has a window. A missing dialog or a
// cancelled login returns null and leaves an existing window as it was.
QWidget* openAfterLogin(const QString& screenId, int mode) {
  zocomm::WindowShell& shell = zocomm::windowShell();
  // Looked up without creating, so that a cancelled login leaves no new window behind and the code
  // below can tell a new window from an existing one.
  QWidget* window = shell.getMainWnd(screenId, false, mode);
  qDebug(login().createWidget ? "true" : "false");
  if (!login().createWidget) {
    qWarning("WT_FUNC_OPEN_M: the login library has no login dialog");
    return nullptr;
  }
  QDialog* dialog = login().createWidget(QStringLiteral("trade"), trader());
  if (!dialog) return nullptr;
  // With this attribute set, exec deletes the dialog before it returns, so `dialog` must not be
  // used after the next line.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  if (dialog->exec() != QDialog::Accepted) return nullptr;
  if (!window) {
    window = shell.getMainWnd(screenId, true, mode);
    // The plug-ins hear "jyshow" just when the window was made here, not on a repeated login.
    CTradeMng::GetInstance()->callPlugin(QStringLiteral("jyshow"));
  }
  // Runs for new and existing windows alike, so a repeated login also passes on the newly chosen
  // customer; without a trader the id is empty.
  shell.showAccount(screenId, trader() ? trader()->GetChoseCustId() : QString());
  return window;
}

}  // namespace

WT_ENTRY bool WT_FUNC_INIT(QelmTrade::ITrade* trader) {
  loadLoginLibrary();
  // The trader made below takes the answer cache in its constructor.
  zocomm::setTraderCache(CMemCache::GetInstance());
  CTradeMng* manager = CTradeMng::GetInstance();
  manager->SetTrader(trader);
  // The result is ignored, so the trade side starts even when the quote client does not.
  HqMng::GetInstance()->initHqMng();
  if (!manager->Init()) return false;
  // Taken from the manager and not from the parameter, and only after Init succeeded.
  zocomm::windowShell().setTrader(manager->trader());
  return true;
}

// The windows go first (they show the trader's sessions), then the
// quote manager and the trader with their threads: nothing of the module
// runs once this returns.
WT_ENTRY bool WT_FUNC_UNINIT() {
  zocomm::windowShell().shutdown();
  HqMng::GetInstance()->unInitHqMng();
  // On failure the function stops here: the answer cache stays set and the plug-ins do not get
  // "unload".
  if (!CTradeMng::GetInstance()->UnInit()) return false;
  zocomm::setTraderCache(nullptr);
  CTradeMng::GetInstance()->callPlugin(QStringLiteral("unload"));
  return true;
}

// `create` counts in guest mode alone; in other modes an accepted login creates the window if
// there is none.
WT_ENTRY QWidget* WT_FUNC_OPEN_M(QString screenId, bool create, int mode) {
  if (mode == kGuestMode) return openGuest(screenId, create);
  return openAfterLogin(screenId, mode);
}

WT_ENTRY bool WT_FUNC_OPEN() { return WT_FUNC_OPEN_M(kDefaultScreen, true, kGuestMode) != nullptr; }

WT_ENTRY int WT_FUNC_ISLOGIN() { return 0; }

// Looks up without creating, so asking for the window does not open one.
WT_ENTRY QWidget* WT_FUNC_MAINWND_M(QString screenId) { return zocomm::windowShell().getMainWnd(screenId, false, 0); }

WT_ENTRY QWidget* WT_FUNC_MAINWND() { return WT_FUNC_MAINWND_M(kDefaultScreen); }

WT_ENTRY bool WT_FUNC_CLOSE() {
  QWidget* window = WT_FUNC_MAINWND();
  if (!window) return false;
  window->close();
  // Deletion waits for the event loop, so handlers still running for the close find the window
  // alive.
  window->deleteLater();
  return true;
}

WT_ENTRY QWidget* WT_FUNC_MODULE(QString module, QString type, QString param) {
  return zocomm::windowShell().LoadModuleWidget(module, type, param);
}

WT_ENTRY void WT_FUNC_SUBSCRIBE(CZoTradePage* page, int busiType, std::vector<std::string> codes) {
  HqMng::GetInstance()->subscribe(page, busiType, std::move(codes));
}

WT_ENTRY void WT_FUNC_UNSUBSCRIBE(CZoTradePage* page, int busiType, std::vector<std::string> codes) {
  HqMng::GetInstance()->unsubscribe(page, busiType, std::move(codes));
}

// `out` needs room for one record per code: three codes take 1044 bytes for type 0 (3 * 348) or 60
// for type 1 (3 * 20).
WT_ENTRY void WT_FUNC_GETHQDATA(int busiType, std::vector<std::string> codes, void* out) {
  HqMng::GetInstance()->getHqData(busiType, codes, out);
}

WT_ENTRY void WT_FUNC_UNSUBALL(CZoTradePage* page) { HqMng::GetInstance()->unsubAll(page); }

// The types the program binds with.
static_assert(std::is_same_v<decltype(&WT_FUNC_INIT), WtInitFunc>);
// Symbol look-up by name does not check parameter types, so these turn a changed signature into a
// build error instead of a broken call.
static_assert(std::is_same_v<decltype(&WT_FUNC_UNINIT), WtUnInitFunc>);
static_assert(std::is_same_v<decltype(&WT_FUNC_OPEN_M), WtOpenFunc>);
static_assert(std::is_same_v<decltype(&WT_FUNC_MAINWND_M), WtMainWndFunc>);
static_assert(std::is_same_v<decltype(&WT_FUNC_MODULE), WtModuleFunc>);
static_assert(std::is_same_v<decltype(&WT_FUNC_SUBSCRIBE), WtSubscribeFunc>);
static_assert(std::is_same_v<decltype(&WT_FUNC_UNSUBSCRIBE), WtUnsubscribeFunc>);
static_assert(std::is_same_v<decltype(&WT_FUNC_UNSUBALL), WtUnsubAllFunc>);
