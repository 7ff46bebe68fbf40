#pragma once
// CMainFrame: the program's main window, one per screen, and the state that
// every frame, main, the rights sign-in and the web bridge share (static
// members, one each per process).
//
// Startup, called once by main after the quote facade is initialised and
// before any frame exists, makes the configuration object g_config, starts
// the pop-up notice provider, indexes the menu commands, resets the shared
// state and binds the trade module (libzocomm in the application folder;
// when it does not load, the program runs without trading). Cleanup, after
// the last frame is gone, undoes it in reverse and deletes g_config last.
//
// A frame registers itself in m_vecAllFrames for its whole life; the one
// made without a screen is the primary frame. This first window shows the
// application name, the login button and the state of the quote connection;
// navigation, views, trade pad and schemes come later.
//
// GUI thread only (the flags are atomic all the same).

#include <QByteArray>
#include <QLibrary>
#include <QMainWindow>
#include <QString>
#include <QVector>

#include <atomic>

#include "app/shell/host_global.h"
#include "app/shell/menu_command.h"
#include "common/controls/trade_module_entry.h"

class QLabel;
class QScreen;
class QTranslator;
class CImageButton;

namespace Orvex {
class COrvexConnection;
class CSystemConfig;
}

// The program's configuration: made by Startup, deleted by Cleanup.
extern HOST_EXPORT Orvex::CSystemConfig* g_config;

class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  // A null screen makes the primary frame (not shown here: main shows it).
  CMainFrame(Orvex::COrvexConnection& facade, QScreen* screen);
  ~CMainFrame() override;

  static void Startup(Orvex::COrvexConnection& facade);
  static void Cleanup();

  static QVector<CMainFrame*> GetAllFrames() { return m_vecAllFrames; }
  // The frame of that screen group; else the primary frame (maybe null).
  static CMainFrame* GetMainFrame(const QByteArray& screenGroup);
  static int LoginState() { return m_nLoginState; }
  // Stores the state, then redraws every frame's login button.
  static void ChangeLoginState(int state);
  // The rights service ended the session: a Level-2 connection falls back
  // to Level-1, and the state becomes 1.
  static void KickOff();
  static bool IsTradeLocked() { return m_bTradeLocked; }
  // A toast with the text and skin image; it frees itself.
  static void PopMsgNotify(const QString& text, const QString& image);
  // A trade page from the trade module (owned by the caller), or null.
  static QWidget* CreateTradeModuleWidget(const QString& module, const QString& type,
                                          const QString& params);

  // Installs the translators of ":/QM/<lang>/"; true when at least one is.
  static bool LoadLanguageTranslator(const QString& lang);
  static void UnloadCurrentLanguageTranslator();
  // The primary frame's title is the application name, others "<name>[副屏]".
  static void updateAllFrameTitle();

  QByteArray screenGroup() const { return m_screenGroup; }
  bool isPrimary() const { return m_pFirstFrame == this; }
  void updateLoginButton();
  // Ends the program from any frame: shows a non-empty reason, then closes
  // the primary frame without asking.
  void exitMain(QString reason, bool restart);

  // The quote connection button's image and tool tip, and the state text.
  void OnQuoteConnected();
  void OnQuoteDisconnected(QString reason);
  // Reconnects a lost connection at the login state's level.
  void OnClickQuoteConnection();

  static QVector<CMainFrame*> m_vecAllFrames;
  static CMainFrame* m_pFirstFrame;
  static std::atomic<int> m_nLoginState;
  static std::atomic<bool> m_bConnectingQuote;
  static std::atomic<int> m_nQuoteSource;
  static std::atomic<bool> m_bDirectQuit;
  static std::atomic<bool> m_bNeedRestart;
  static std::atomic<bool> m_bSaveScheme;
  static QString m_sSchemeName;
  static QVector<QTranslator*> m_vecAllTranslator;
  static MenuCommandIndex m_mapMenuCommand;
  static std::atomic<bool> m_bTradeLocked;
  static QLibrary m_libWtDll;
  static WtInitFunc m_pfn_WT_FUNC_INIT;
  static WtUnInitFunc m_pfn_WT_FUNC_UNINIT;
  static WtOpenFunc m_pfn_WT_FUNC_OPEN;
  static WtMainWndFunc m_pfn_WT_FUNC_MAINWND;
  static WtModuleFunc m_pfn_WT_FUNC_MODULE;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  static void bindTradeModule();
  static void releaseTradeModule();
  void createClientArea();
  void showQuoteState(const QString& tip);
  QString quoteStateWord() const;

  const QByteArray m_screenGroup;
  Orvex::COrvexConnection& m_facade;
  QLabel* m_appName = nullptr;
  CImageButton* m_btnLogin = nullptr;
  QLabel* m_quoteState = nullptr;
  CImageButton* m_btnQuoteConnection = nullptr;
  QLabel* m_statusText = nullptr;
};
