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
// made without a screen is the primary frame. Each frame has its own screen
// group (a braced UUID, 38 characters): the bus group of its messages, of
// its views and panels, and the screen id of its trade window. It owns its
// views (IFrameViews, made by the process's factory), its bus endpoint, its
// own caption bar (the native title bar is hidden), the trade pad under the
// views and the status bar with the index strip and the quote connection.
// While it is the active window it filters the application's events for
// edge resizing and the function keys (F1/F2/F3/F4/F6/F10 views, Escape
// back, Ctrl+F formulas, F12 trade).
//
// GUI thread only (the flags are atomic all the same). The notices of the
// pop-up provider arrive from its worker through a blocking queued call.

#include <QByteArray>
#include <QLibrary>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVector>

#include <atomic>
#include <memory>

#include "app/shell/host_global.h"
#include "app/shell/info_provider.h"
#include "app/shell/menu_command.h"
#include "bus/endpoint.h"
#include "common/controls/trade_module_entry.h"

class CFrameViewList;
class CImageButton;
class CMainFrameClient;
class IFrameViews;
class QJsonObject;
class QMouseEvent;
class QPushButton;
class QScreen;
class QTranslator;

namespace Orvex {
class COrvexConnection;
class COrvexWidget;
class CSwitchEx;
class CSystemConfig;
struct MenuItemConfig;
struct QuoteServerInfo;
struct SwitchItem;
}

// The program's configuration: made by Startup, deleted by Cleanup.
extern HOST_EXPORT Orvex::CSystemConfig* g_config;

class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  // A null screen makes the primary frame (not shown here: main shows it);
  // with a screen the frame shows itself at minimum size, centred on it.
  CMainFrame(Orvex::COrvexConnection& facade, QScreen* screen);
  ~CMainFrame() override;

  static void Startup(Orvex::COrvexConnection& facade);
  // Stops the trade module while the application object and the frames
  // still exist: every frame's trade window goes, the module's threads and
  // timers stop, and the events they left queued are delivered. Once only;
  // Cleanup does it when nobody did before.
  static void ShutdownTradeModule();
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
  // Painting of every top-level widget off; and on again with a repaint and
  // the skin's style sheet. A skin or style switch is bracketed by them.
  static void lockAllWidget();
  static void updateAllWidget();

  QByteArray screenGroup() const { return m_screenGroup; }
  bool isPrimary() const { return m_pFirstFrame == this; }
  IFrameViews* views() const { return m_views.get(); }
  Orvex::COrvexConnection& facade() const { return m_facade; }
  CMainFrameClient* client() const { return m_client; }
  QWidget* tradeMainWindow() const { return m_tradeMainWindow; }
  QWidget* currentMarketView() const { return m_currentView; }
  CFrameViewList* viewList() const { return m_viewList; }
  LocalCommunication::EndPoint& endpoint() { return m_endpoint; }

  void updateLoginButton();
  // Ends the program from any frame: shows a non-empty reason, then closes
  // the primary frame without asking.
  void exitMain(QString reason, bool restart);
  // Closes the primary frame as 是 to the close question does (the other
  // frames and every view go), without asking; nothing without one.
  static void CloseWithoutQuestion();

  // The view container's announcements: a new view joins the view list and
  // the view stack (in front when `activate`, else hidden); an activated
  // one comes to the front and, for a market view, the navigation follows
  // it. setCurrentView brings a view to the front, schedules a save and
  // logs the switch (info: "SwitchView:" with the view's class, type,
  // first parameter and stock, read once the command that switched has
  // given the view its stock).
  void viewCreated(QWidget* view, bool activate);
  void viewActivated(QWidget* view);
  void setCurrentView(QWidget* view);
  // Restores one entry of a frame scheme by its "class"; closes every view.
  void openView(const QJsonObject& scheme, bool activate);
  void closeAllView();

  // Navigation: the two bars from the configuration's menu tree, a click
  // on an item, and the dispatcher of command texts ("cmd:type,p1,...",
  // "web" with `title` naming the web function, "trade", "custom",
  // "about"); false only for a web function without a URL. A view command,
  // dialog or user-page container that cannot be opened leaves a notice
  // naming `title`.
  void loadMenuConfig();
  bool doClickMenuItem(Orvex::MenuItemConfig* node);
  bool executeCommand(const QString& cmd, const QString& title);
  // The caption's settings menu and its two actions.
  void onClickButtonSetting();
  void onQuoteSetting();
  void onAbout();

  // Bus messages of the frame's screen group (GUI thread).
  void onModuleMessage(const QByteArray& topic, const QByteArray& message);
  // The "OpenDialog" service of the primary frame, called on a bus worker
  // thread: the dialog is opened on the GUI thread through a queued call
  // the worker waits on (at most the bus's request time-out), and the reply
  // names it by an id for CServiceDialogs::find. Reads no frame off the GUI
  // thread.
  static QByteArray serviceCallback(const QByteArray& name, const QByteArray& request);

  // Screen schemes. Saving is on from Startup until the primary frame
  // closes; SaveCurrentScheme (re)starts a single-shot wait (1000 ms), so a
  // burst of changes gives one save of every frame's scheme through the
  // primary frame's view store.
  static void SetCurrentSchemeSaved(bool on);
  static void SaveCurrentScheme();
  // The current scheme by name, else the default frame scheme as "默认".
  void LoadCurrentUserDefaultScheme();
  // Makes the named scheme current and rebuilds the frames from it; false,
  // with nothing changed, when it is missing or has no frames.
  bool LoadScheme(const QString& name);
  // This frame's views: {"views", "screen", "current"}; "current" is the
  // front view's index among the written views (-1 when it is none).
  QJsonObject frameScheme() const;
  void setFrameScheme(const QJsonObject& scheme);
  // A further frame on `screen`, deleted on close, showing the scheme.
  CMainFrame* createFrame(const QJsonObject& scheme, QScreen* screen);
  static void closeAllSubFrames();

  // Quote and push status of the status bar's connection button; the
  // primary frame also follows the end of initialisation, the quote level
  // (toasts) and the push state, and opens new pop-up notices.
  void OnQuoteConnected();
  void OnQuoteDisconnected(QString reason);
  void OnPushServerStateUpdate();
  // Reconnects a lost connection at the login state's level.
  void OnClickQuoteConnection();
  void OnQuoteComplete(bool success);
  void OnQuoteTypeChanged(int type);
  void OnNewInfoNotify(InfoProviderNotifyType type);

  // The trade pad: opens the trade side when the frame has none, then
  // toggles the pad; show, hide and close it; the status bar's restore.
  bool openTrade();
  bool showTrade();
  bool hideTrade();
  bool closeTrade();
  void OnClickTradeShow();

  // Switch the whole process to a skin or to a style of the current skin.
  void OnChangeSkin(QString name);
  void OnChangeStyle(QString name);

  // The login button: binds a phone (Login) or offers Level-2 and unbinding.
  void OnClickButtonLogin();
  bool Login();
  bool Logout();
  void OnBuyLevel2();

  // Edge resizing of the frameless window; true when the event is taken.
  bool handleMouseEvent(QObject* object, QMouseEvent* event);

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
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  static void bindTradeModule();
  static void releaseTradeModule();
  void createCaptionBar();
  void createClientArea();
  void createStatusBar();
  void centreOnScreen(QScreen* screen);
  bool filterEvent(QObject* watched, QEvent* event, QWidget* front);
  bool keyTable(QKeyEvent* event, QWidget* front);
  // The view of a function key; a notice naming the key when none opens.
  void switchByKey(const char* key, const Orvex::ViewCommand& command);
  // A menu's view command; a notice naming `title` when nothing opens.
  void runViewCommand(const Orvex::ViewCommand& command, const QString& title);
  void setResizeCursor(int region);
  void showQuoteTip(const QString& tip);
  void restyleFrames();
  bool sendTradeMessage(const QByteArray& cmd, const QString& version = QString());
  QString tradeScreenId() const;
  void switchViewMessage(const QByteArray& topic, const QJsonObject& message);
  void orvexCommand(const QJsonObject& message);
  void setTradeLocked(bool locked);
  bool openWebFunction(const QString& title);
  void followViewInMenu(const Orvex::ViewCommand& command);
  void logViewSwitch(QWidget* view);
  static void saveSchemeNow();
  static void dropPendingSchemeSave();

  const QByteArray m_screenGroup;
  Orvex::COrvexConnection& m_facade;
  std::unique_ptr<IFrameViews> m_views;
  QPointer<QWidget> m_currentView;
  CMainFrameClient* m_client = nullptr;
  CFrameViewList* m_viewList = nullptr;
  Orvex::CSwitchEx* m_topNavigate = nullptr;
  QMap<Orvex::MenuItemConfig*, Orvex::CSwitchEx*> m_subNavigates;
  QMap<Orvex::MenuItemConfig*, Orvex::SwitchItem*> m_menuItems;
  CImageButton* m_btnLogin = nullptr;
  Orvex::COrvexWidget* m_statusQuote = nullptr;
  CImageButton* m_btnQuoteConnection = nullptr;
  QPushButton* m_btnTradeShow = nullptr;
  QPoint m_pressPos;
  int m_pressRegion = 0;
  LocalCommunication::EndPoint m_endpoint;
  QList<QPointer<QWidget>> m_hiddenWindows;  // hidden with the frame
  QPointer<QWidget> m_tradeMainWindow;
  bool m_switchLogPending = false;  // one line for the views brought up in one go
};

// The quote connection button's tool tips: after a connect, the one-line
// form; after a disconnect (`brackets`) or a push state change, the table.
// `quoteState` and `pushState` are the state words ("已连接", "未连接",
// "未开启").
QString quoteConnectedTip(const Orvex::QuoteServerInfo& info, const QString& quoteState);
QString quoteTableTip(const Orvex::QuoteServerInfo& info, const QString& quoteState,
                      const QString& pushState, bool brackets);
