// The state every main frame shares, the start and end of the shell around
// the frames, and the binding of the trade module.
#include "app/shell/main_frame.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>

#include "app/shell/info_provider.h"
#include "app/shell/pop_msg_dlg.h"
#include "app/views/layout_dialog_registry.h"
#include "common/platform/apphome.h"
#include "common/platform/kept_library.h"
#include "quote/facade/host/orvex_connection.h"
#include "quote/facade/system_config.h"
#include "quote/facade/widgets/main_helpers.h"

// Created in Startup and deleted in Cleanup, so it is null outside that span; pushState and
// OnNewInfoNotify test it before use.
Orvex::CSystemConfig* g_config = nullptr;

// The order matters: saveSchemeNow writes the frames in it, and LoadScheme hands the saved frames
// back by the same index.
QVector<CMainFrame*> CMainFrame::m_vecAllFrames;
CMainFrame* CMainFrame::m_pFirstFrame = nullptr;
std::atomic<int> CMainFrame::m_nLoginState{0};
std::atomic<bool> CMainFrame::m_bConnectingQuote{false};
std::atomic<int> CMainFrame::m_nQuoteSource{0};
std::atomic<bool> CMainFrame::m_bDirectQuit{false};
std::atomic<bool> CMainFrame::m_bNeedRestart{false};
std::atomic<bool> CMainFrame::m_bSaveScheme{false};
QString CMainFrame::m_sSchemeName;
QVector<QTranslator*> CMainFrame::m_vecAllTranslator;
MenuCommandIndex CMainFrame::m_mapMenuCommand;
std::atomic<bool> CMainFrame::m_bTradeLocked{false};
QLibrary CMainFrame::m_libWtDll;
WtInitFunc CMainFrame::m_pfn_WT_FUNC_INIT = nullptr;
WtUnInitFunc CMainFrame::m_pfn_WT_FUNC_UNINIT = nullptr;
WtOpenFunc CMainFrame::m_pfn_WT_FUNC_OPEN = nullptr;
WtMainWndFunc CMainFrame::m_pfn_WT_FUNC_MAINWND = nullptr;
WtModuleFunc CMainFrame::m_pfn_WT_FUNC_MODULE = nullptr;

namespace {

// The facade of Startup: a kick-off may come before the primary frame
// exists (the session check runs from the sign-in on).
Orvex::COrvexConnection* s_facade = nullptr;

// By absolute path in the application folder, never through the loader's
// search path.
QString tradeModulePath() {
  return QDir(orvex::platform::applicationDirPath()).filePath(QStringLiteral("libzocomm.so"));
}

}  // namespace

// The configuration comes first, because the info path and the menu index are read from it. Only
// the address of the facade is kept, so the facade must live until Cleanup.
void CMainFrame::Startup(Orvex::COrvexConnection& facade) {
  s_facade = &facade;
  g_config = new Orvex::CSystemConfig;
  const QString info = g_config->userConfigPath().absoluteFilePath(QStringLiteral("info"));
  if (!CInfoProvider::Instance()->Init(info.toUtf8()))
    qCritical("Init InfoProvider fail!");
  // The index stores pointers to the menu nodes, not copies, so the nodes must outlive it. Cleanup
  // empties it before deleting g_config.
  buildMenuCommand(m_mapMenuCommand, g_config->getMenuConfig());
  // The quote library's dialogs that layouts create by class name.
  RegisterLayoutDialogClasses(Orvex::LayoutDialogClassList());
  m_nLoginState = 0;
  // Starts true when the link is already up; OnQuoteComplete clears it on success.
  m_bConnectingQuote = facade.IsConnected();
  // Gives OnQuoteTypeChanged the type to compare with, so that a notice appears only for a change
  // between 1 and 2.
  m_nQuoteSource = facade.GetConnectionInfo().type;
  m_pFirstFrame = nullptr;
  m_vecAllFrames.clear();
  m_bNeedRestart = false;
  m_bDirectQuit = false;
  m_bSaveScheme = true;
  m_sSchemeName.clear();
  bindTradeModule();
}

// A failed load leaves all five pointers null, and callers test the pointer they need: openTrade
// then shows the library's error text. Each symbol is resolved separately, so a missing export
// disables only its own function.
void CMainFrame::bindTradeModule() {
  m_libWtDll.setFileName(tradeModulePath());
  if (!orvex::platform::loadKept(m_libWtDll)) {
    qCritical().noquote() << "load wtdll failed:" + m_libWtDll.errorString();
    releaseTradeModule();
    return;
  }
  // The look-up is by name alone, so each function type must match the module's export exactly.
  m_pfn_WT_FUNC_INIT = reinterpret_cast<WtInitFunc>(m_libWtDll.resolve("WT_FUNC_INIT"));
  m_pfn_WT_FUNC_UNINIT = reinterpret_cast<WtUnInitFunc>(m_libWtDll.resolve("WT_FUNC_UNINIT"));
  m_pfn_WT_FUNC_OPEN = reinterpret_cast<WtOpenFunc>(m_libWtDll.resolve("WT_FUNC_OPEN_M"));
  m_pfn_WT_FUNC_MAINWND =
      reinterpret_cast<WtMainWndFunc>(m_libWtDll.resolve("WT_FUNC_MAINWND_M"));
  m_pfn_WT_FUNC_MODULE = reinterpret_cast<WtModuleFunc>(m_libWtDll.resolve("WT_FUNC_MODULE"));
  if (m_pfn_WT_FUNC_INIT)
    m_pfn_WT_FUNC_INIT(nullptr);
}

// Only forgets the addresses; Cleanup calls it before unloading, since they would dangle
// afterwards.
void CMainFrame::releaseTradeModule() {
  m_pfn_WT_FUNC_INIT = nullptr;
  m_pfn_WT_FUNC_UNINIT = nullptr;
  m_pfn_WT_FUNC_OPEN = nullptr;
  m_pfn_WT_FUNC_MAINWND = nullptr;
  m_pfn_WT_FUNC_MODULE = nullptr;
}

// The UNINIT pointer also marks that the shutdown is still due. It is cleared before the call, so
// a repeated or nested call returns at once.
void CMainFrame::ShutdownTradeModule() {
  if (!m_pfn_WT_FUNC_UNINIT)
    return;
  // The windows go before the trader they show.
  for (CMainFrame* frame : qAsConst(m_vecAllFrames))
    frame->closeTrade();
  // closeTrade only schedules the deletion of its window; this destroys the windows now, before
  // uninit runs.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const WtUnInitFunc uninit = m_pfn_WT_FUNC_UNINIT;
  m_pfn_WT_FUNC_UNINIT = nullptr;
  uninit();
  // What the module's threads and windows posted is delivered while its
  // code and its receivers are still there.
  QCoreApplication::sendPostedEvents();
  // The pass above may leave deferred deletions queued, so they are asked for by type.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The trade module goes first, while m_vecAllFrames is still filled, because ShutdownTradeModule
// walks that list to close the trade windows.
void CMainFrame::Cleanup() {
  if (m_libWtDll.isLoaded()) {
    ShutdownTradeModule();
    releaseTradeModule();
    m_libWtDll.unload();
  }
  m_pFirstFrame = nullptr;
  m_vecAllFrames.clear();
  m_bNeedRestart = false;
  m_bDirectQuit = false;
  m_bSaveScheme = false;
  // Deletes the pending timer, so no save can fire once the frames are gone.
  dropPendingSchemeSave();
  m_sSchemeName.clear();
  m_nLoginState = 0;
  m_bConnectingQuote = false;
  m_nQuoteSource = 0;
  m_mapMenuCommand.clear();
  CInfoProvider::Instance()->UnInit();
  delete g_config;
  g_config = nullptr;
  s_facade = nullptr;
}

// An unknown group falls back to the primary frame, so the result is null only when there is no
// primary frame either.
CMainFrame* CMainFrame::GetMainFrame(const QByteArray& screenGroup) {
  for (CMainFrame* frame : qAsConst(m_vecAllFrames))
    if (frame->screenGroup() == screenGroup)
      return frame;
  return m_pFirstFrame;
}

// The state is stored before the buttons are refreshed, so code reading it during the refresh sees
// the new value.
void CMainFrame::ChangeLoginState(int state) {
  m_nLoginState = state;
  for (CMainFrame* frame : qAsConst(m_vecAllFrames))
    frame->updateLoginButton();
}

// Only state 3 reconnects the quotes, with 1 as the second argument where OnClickQuoteConnection
// passes 2 in that state. The state becomes 1 in every case, even before Startup has set the
// facade.
void CMainFrame::KickOff() {
  if (m_nLoginState == 3 && s_facade) {
    s_facade->Disconnect();
    s_facade->Connect(QString(), 1);
  }
  ChangeLoginState(1);
}

// No pointer to the toast is kept; the attribute makes it delete itself when it closes.
void CMainFrame::PopMsgNotify(const QString& text, const QString& image) {
  auto* toast = new CPopMsgDlg(text, image);
  toast->setAttribute(Qt::WA_DeleteOnClose);
  toast->showAnimation();
}

// Gives null when the module did not load or lacks the export, so callers must check the result.
QWidget* CMainFrame::CreateTradeModuleWidget(const QString& module, const QString& type,
                                             const QString& params) {
  return m_pfn_WT_FUNC_MODULE ? m_pfn_WT_FUNC_MODULE(module, type, params) : nullptr;
}
