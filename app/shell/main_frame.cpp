// The main frame window: construction, caption bar, client area, titles,
// closing, hiding and showing with its owned windows, and destruction.
#include "app/shell/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDesktopWidget>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QUuid>
#include <QWindow>

#include "app/shell/frame_views.h"
#include "app/shell/main_frame_client.h"
#include "app/shell/platform_helpers.h"
#include "app/shell/program_end.h"
#include "app/views/frame_view_list.h"
#include "common/controls/caption_bar.h"
#include "common/dialogs/image_button.h"
#include "common/dialogs/message_box.h"
#include "quote/facade/host/orvex_connection.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/system_config.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/services/context/stock_json.h"
#include "skin/skin.h"

namespace {

constexpr int kStatusQuotePanel = 79;
constexpr int kStockArrayAttribute = 6003;

}  // namespace

// The steps build on each other: the client holds the caption, status bar and trade pad that the
// create functions fill, and the skin is applied once those widgets exist. A frame with a screen
// ends by showing itself; one without becomes the primary frame.
CMainFrame::CMainFrame(Orvex::COrvexConnection& facade, QScreen* screen)
    : QMainWindow(nullptr),
      m_screenGroup(QUuid::createUuid().toByteArray()),
      m_facade(facade) {
  // The frame is in the shared list from here on, so a static walk over all frames can meet it
  // before its buttons exist; updateLoginButton checks for that.
  m_vecAllFrames.append(this);
  // The emitting thread waits until the slot returns. An emit from the GUI thread itself would
  // therefore deadlock.
  connect(CInfoProvider::Instance(), &CInfoProvider::OnNewInfoNotify, this,
          &CMainFrame::OnNewInfoNotify, Qt::BlockingQueuedConnection);
  connect(&m_facade, &Orvex::COrvexConnection::connected, this, &CMainFrame::OnQuoteConnected);
  connect(&m_facade, &Orvex::COrvexConnection::disconnected, this,
          &CMainFrame::OnQuoteDisconnected);

  m_viewList = new CFrameViewList(this);
  m_views = createFrameViews(*this);
  m_views->setScreenGroup(m_screenGroup);
  m_views->loadConfigure();
  m_client = new CMainFrameClient(this);
  m_views->setViewHost(m_client->centralWidget);
  setCentralWidget(m_client);

  // This bar and the login button start without a parent; createCaptionBar puts both into the
  // caption.
  m_topNavigate = new Orvex::CSwitchEx(m_facade.context(), nullptr, Qt::Horizontal, QMargins());
  m_topNavigate->setObjectName(QStringLiteral("topNavigate"));
  m_topNavigate->changeMode(Orvex::CSwitchEx::ModeCaptionButton);
  m_topNavigate->setItemSize(90);
  m_topNavigate->SetPadding(QMarginsF(13.5, 0, 13.5, 0));
  m_topNavigate->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

  m_btnLogin = new CImageButton;
  m_btnLogin->setObjectName(QStringLiteral("login"));
  m_btnLogin->setFlat(true);
  updateLoginButton();
  connect(m_btnLogin, &QPushButton::clicked, this, &CMainFrame::OnClickButtonLogin);

  createStatusBar();

  m_endpoint.setObjectName(QStringLiteral("frameEndpoint"));
  connect(&m_endpoint, &LocalCommunication::EndPoint::messageReceived, this,
          &CMainFrame::onModuleMessage);
  m_endpoint.connect(QCoreApplication::applicationDirPath());
  m_endpoint.subscribe(m_screenGroup, QList<QByteArray>{"Orvex", "SwitchView", "GoToView",
                                                        "OpenDialog", "PanelChanged"});

  setAttribute(Qt::WA_InputMethodEnabled);
  // centreOnScreen takes this minimum as the window's size, so it has to be set before that call.
  setMinimumSize(1024, 700);
  setMouseTracking(true);
  createCaptionBar();
  m_client->statusbar->setSizeGripEnabled(false);
  m_client->statusbar->setContentsMargins(0, 0, 8, 0);
  m_client->statusbar->addPermanentWidget(m_btnTradeShow);
  m_client->statusbar->addPermanentWidget(m_btnQuoteConnection);
  m_client->statusbar->addWidget(m_statusQuote, 1);
  createClientArea();
  loadMenuConfig();
  // The filter sits on the application object, so it sees the events of every object in the GUI
  // thread, not just this frame's; the destructor takes it off again.
  qApp->installEventFilter(this);
  OnChangeSkin(OrvexSkin::CSkin::Instance()->skinName());
  OnChangeStyle(OrvexSkin::CSkin::Instance()->styleName());

  if (screen) {
    centreOnScreen(screen);
  } else {
    // isPrimary() is true only from here on, which is why the titles are set after this branch.
    // The connections below belong to the primary frame alone, so several open frames do not
    // handle the same notice twice.
    m_pFirstFrame = this;
    connect(&m_facade, &Orvex::COrvexConnection::complete, this, &CMainFrame::OnQuoteComplete);
    connect(&m_facade, &Orvex::COrvexConnection::quoteTypeChanged, this,
            &CMainFrame::OnQuoteTypeChanged);
    connect(&m_facade, &Orvex::COrvexConnection::pushServerStateUpdate, this,
            &CMainFrame::OnPushServerStateUpdate);
    m_endpoint.registerService(QByteArrayLiteral("OpenDialog"), &CMainFrame::serviceCallback);
    m_views->loadPageTemplates(true);
    m_views->loadSchemeConfigure();
    LoadCurrentUserDefaultScheme();
  }
  updateAllFrameTitle();
  qDebug() << this << ", screen =" << screen;
}

// The index strip, the quote connection button and the trade restore
// button of the status bar.
void CMainFrame::createStatusBar() {
  m_statusQuote = new Orvex::COrvexWidget(m_facade.context(), m_client->statusbar, nullptr);
  m_statusQuote->setObjectName(QStringLiteral("statusQuote"));
  m_statusQuote->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  m_statusQuote->setScreenGroup(m_screenGroup);
  Orvex::PanelAttibutes attributes;
  // Without a configuration the panel is still created, just without a list of index codes.
  if (g_config)
    attributes.insert(Orvex::PanelAttibute(kStockArrayAttribute),
                      Orvex::BuildStockArray(g_config->getAllStatusBarIndexCode()));
  m_statusQuote->createPanel(Orvex::PanelType(kStatusQuotePanel), Orvex::PanelStyle(0),
                             &attributes);

  m_btnQuoteConnection = new CImageButton(m_client->statusbar);
  m_btnQuoteConnection->setObjectName(QStringLiteral("quoteConnection"));
  m_btnQuoteConnection->setFixedSize(18, 16);
  m_btnQuoteConnection->setFlat(true);
  // A frame made after the quote side connected gets no signal for it, so the present state is
  // applied once by a direct call, after the button exists.
  if (m_facade.IsConnected())
    OnQuoteConnected();
  else
    OnQuoteDisconnected(tr("行情未连接"));
  connect(m_btnQuoteConnection, &QPushButton::clicked, this, &CMainFrame::OnClickQuoteConnection);

  m_btnTradeShow = new QPushButton(tr("交易还原"), m_client->statusbar);
  m_btnTradeShow->setObjectName(QStringLiteral("tradeRestore"));
  m_btnTradeShow->setFixedSize(120, 30);
  m_btnTradeShow->setToolTip(tr("交易还原"));
  m_btnTradeShow->setFlat(true);
  m_btnTradeShow->hide();
  connect(m_btnTradeShow, &QPushButton::clicked, this, &CMainFrame::OnClickTradeShow);
}

void CMainFrame::createCaptionBar() {
  CCaptionBar* caption = m_client->caption;
  setMouseTracking(true);
  caption->setFixedHeight(40);
  caption->setFrameEnabled(true);
  caption->setTitleEnabled(false);
  caption->setIconEnabled(false);
  // winId() creates the native window if there is none yet, so the helper gets a real handle
  // although the frame has not been shown.
  hideWindowCaptionBar(reinterpret_cast<void*>(winId()));

  auto* logo = new CImageButton;
  logo->setObjectName(QStringLiteral("appLogo"));
  logo->setSingleImage(QStringLiteral("AppLogo"), CImageButton::One);
  logo->setFixedSize(189, 19);
  // Disabled, like the version image below, because both are pictures only and take no clicks.
  logo->setEnabled(false);
  auto* version = new CImageButton;
  version->setObjectName(QStringLiteral("appPubVersion"));
  version->setSingleImage(QStringLiteral("AppPubVersion"), CImageButton::One);
  version->setFixedSize(31, 13);
  version->setEnabled(false);
  auto* setting = new CImageButton;
  setting->setObjectName(QStringLiteral("setting"));
  setting->setFocusPolicy(Qt::ClickFocus);
  setting->setSingleImage(QStringLiteral("sys_setting"), CImageButton::Three, true);
  setting->setFixedSize(16, 15);
  setting->setFlat(true);
  setting->setToolTip(tr("软件设置"));

  caption->addCaptionWidget(logo);
  caption->addCaptionWidget(version);
  caption->addCaptionWidget(m_topNavigate);
  // The expanding spacer takes up the free width and so pushes the login and settings buttons to
  // the far end.
  caption->addCaptionItem(new QSpacerItem(8, 24, QSizePolicy::Expanding, QSizePolicy::Expanding));
  caption->addCaptionWidget(m_btnLogin);
  caption->addCaptionWidget(setting);
  connect(setting, &QPushButton::clicked, this, &CMainFrame::onClickButtonSetting);
}

void CMainFrame::createClientArea() {
  auto* pad = new QHBoxLayout(m_client->tradepad);
  pad->setContentsMargins(0, 0, 0, 0);
  pad->setSpacing(0);
  m_client->tradepad->hide();
  // Both panes get the same value, so they share the space equally once the pad is shown; the
  // splitter scales the values to the room it has.
  const int half = qMax(m_client->widget->minimumSizeHint().height(),
                        m_client->tradepad->minimumSizeHint().height());
  m_client->splitter->setSizes({half, half});
}

// A minimum-size window centred on the screen's available area.
void CMainFrame::centreOnScreen(QScreen* screen) {
  const QRect area = screen->availableGeometry();
  // QRect::right() is left + width - 1, hence the + 1. For an area of 1920 x 1040 at (0, 0), dx is
  // (1920 - 1024) / 2 = 448 and dy is (1040 - 700) / 2 = 170, so the corners are (448, 170) and
  // (1471, 869), exactly 1024 x 700. An odd difference leaves the window one pixel larger; an area
  // below the minimum gives a negative offset and the window overhangs both edges.
  const int dx = (area.right() - area.left() + 1 - minimumWidth()) / 2;
  const int dy = (area.bottom() - area.top() + 1 - minimumHeight()) / 2;
  // The window goes to that screen even where screens do not share one
  // desktop (separate X screens), not only by its geometry.
  winId();
  if (windowHandle())
    windowHandle()->setScreen(screen);
  show();
  setGeometry(QRect(QPoint(area.left() + dx, area.top() + dy),
                    QPoint(area.right() - dx, area.bottom() - dy)));
  qDebug() << "move to new screen,geometry:" << geometry() << ",screen geometry:"
           << QApplication::desktop()->screenGeometry(this);
}

void CMainFrame::updateLoginButton() {
  // ChangeLoginState redraws every listed frame, and a frame is listed before its button is made.
  if (!m_btnLogin)
    return;
  const QString user = g_config ? g_config->getCurrentUserName() : QString();
  m_btnLogin->setSingleImage(QStringLiteral("Authorized"), CImageButton::Two);
  m_btnLogin->setFixedSize(150, 26);
  m_btnLogin->setShowText(true);
  m_btnLogin->setTextColor(QStringLiteral("Text"));
  // An empty user name, or no configuration, falls back to the fixed label.
  m_btnLogin->setText(user.isEmpty() ? tr("L2行情") : user);
  if (m_client && m_client->caption->layout())
    m_client->caption->layout()->update();
}

void CMainFrame::updateAllFrameTitle() {
  const QString name = g_config ? g_config->getAppName() : QString();
  for (CMainFrame* frame : qAsConst(m_vecAllFrames))
    frame->setWindowTitle(frame->isPrimary() ? name : tr("%1[副屏]").arg(name));
}

void CMainFrame::lockAllWidget() {
  // Turning updates off on a top-level widget also stops painting of the child widgets inside it.
  for (QWidget* widget : QApplication::topLevelWidgets())
    widget->setUpdatesEnabled(false);
}

void CMainFrame::updateAllWidget() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    // Updates go on whatever the widget's state was before, and calls are not counted, so the
    // first updateAllWidget ends any nested locks.
    widget->setUpdatesEnabled(true);
    widget->update();
    OrvexSkin::CSkin::Instance()->setStyleSheet(widget);
  }
}

void CMainFrame::exitMain(QString reason, bool restart) {
  if (!reason.isEmpty())
    CMessageBox::message(this, QMessageBox::NoIcon, reason, QMessageBox::Ok);
  // Stored before the close, since closing the primary frame can end the run.
  m_bNeedRestart = restart;
  CloseWithoutQuestion();
}

void CMainFrame::CloseWithoutQuestion() {
  // closeEvent reads this flag and skips its question; it has to be set before close(), which
  // delivers the event at once.
  m_bDirectQuit = true;
  if (m_pFirstFrame)
    m_pFirstFrame->close();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (isPrimary()) {
    // Remembered before m_bDirectQuit is changed below, so that endRun still learns whether the
    // user was asked.
    const bool asked = !m_bDirectQuit;
    if (asked && CMessageBox::question(this, QMessageBox::Warning, tr("你确定退出本系统吗？")) !=
                     QMessageBox::Yes) {
      event->ignore();
      return;
    }
    // Asked inside another window's loop (a dialog's exec(), a wait), the
    // frame would go from under the code waiting there: the run ends from
    // the outermost loop, where the shutdown closes the frame.
    if (ProgramEnd::insideNestedLoop() && !ProgramEnd::shutdownStarted()) {
      // The user has already agreed or was not to be asked, so the later close during shutdown
      // must not ask again. The event is ignored for now and the frame stays alive until then.
      m_bDirectQuit = true;
      event->ignore();
      ProgramEnd::endRun(asked);
      return;
    }
    // Saving goes off before anything is closed. Each further frame asks for a save as it is
    // destroyed, and a save made then would store a scheme with frames and views already gone.
    m_bSaveScheme = false;
    closeAllSubFrames();
  }
  // Further frames come straight here without a question, and the primary frame after its checks.
  closeAllView();
  QMainWindow::closeEvent(event);
}

// Dialogs and floating windows of this frame go and come with it.
void CMainFrame::hideEvent(QHideEvent* event) {
  QMainWindow::hideEvent(event);
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    // Windows that are already hidden are not recorded, so showEvent does not bring up something
    // the user had closed.
    if (widget == this || !widget->isVisible())
      continue;
    // The walk goes to the root of the parent chain, so indirect ownership counts too: a dialog
    // whose parent is a panel inside this frame ends at the frame, while a window of another frame
    // ends elsewhere.
    QObject* top = widget;
    while (top->parent())
      top = top->parent();
    if (top == this) {
      m_hiddenWindows.append(widget);
      widget->hide();
    }
  }
}

void CMainFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The list is copied and cleared first, because showing a window can run code that hides the
  // frame again and appends to the member during the loop.
  const QList<QPointer<QWidget>> windows = m_hiddenWindows;
  m_hiddenWindows.clear();
  for (const QPointer<QWidget>& widget : windows)
    if (widget)
      widget->show();
}

CMainFrame::~CMainFrame() {
  // Leaves the list first, so that static walks over the frames no longer reach one that is being
  // taken apart.
  m_vecAllFrames.removeAll(this);
  // The primary frame only clears the shared pointer. A further frame asks for a save, so that the
  // stored scheme no longer contains it; this has no effect once closeEvent has turned saving off.
  if (m_pFirstFrame == this)
    m_pFirstFrame = nullptr;
  else
    SaveCurrentScheme();
  closeTrade();
  qApp->removeEventFilter(this);
  // Cleared, not deleted: the buttons belong to the status bar and go with the child widgets in
  // the base class destructor, after this body.
  m_btnQuoteConnection = nullptr;
  m_btnTradeShow = nullptr;
  // Off the bus before the views go, so that no message is handled by a frame without views.
  m_endpoint.disconnect();
  // Left to member destruction, the views would outlive m_endpoint and the other members declared
  // after them; the reset destroys them while those still exist.
  m_views.reset();
}
