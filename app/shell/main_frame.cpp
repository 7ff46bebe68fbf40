// The main frame window: a first version with the application name, the
// login button and the state of the quote connection.
#include "app/shell/main_frame.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QUuid>
#include <QVBoxLayout>

#include "common/dialogs/image_button.h"
#include "common/dialogs/message_box.h"
#include "quote/facade/host/orvex_connection.h"
#include "quote/facade/system_config.h"
#include "skin/skin.h"

CMainFrame::CMainFrame(Orvex::COrvexConnection& facade, QScreen* screen)
    : QMainWindow(nullptr),
      m_screenGroup(QUuid::createUuid().toByteArray()),
      m_facade(facade) {
  m_vecAllFrames.append(this);
  connect(&m_facade, &Orvex::COrvexConnection::connected, this, &CMainFrame::OnQuoteConnected);
  connect(&m_facade, &Orvex::COrvexConnection::disconnected, this,
          &CMainFrame::OnQuoteDisconnected);
  createClientArea();
  if (m_facade.IsConnected())
    OnQuoteConnected();
  else
    OnQuoteDisconnected(tr("行情未连接"));
  setAttribute(Qt::WA_InputMethodEnabled);
  setMinimumSize(1024, 700);
  setMouseTracking(true);
  OrvexSkin::CSkin::Instance()->setStyleSheet(this);
  if (!screen)
    m_pFirstFrame = this;
  updateAllFrameTitle();
}

CMainFrame::~CMainFrame() {
  m_vecAllFrames.removeAll(this);
  if (m_pFirstFrame == this)
    m_pFirstFrame = nullptr;
  m_btnQuoteConnection = nullptr;
}

void CMainFrame::createClientArea() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  auto* rows = new QVBoxLayout(client);
  auto* caption = new QHBoxLayout;
  m_appName = new QLabel(client);
  m_appName->setObjectName(QStringLiteral("appName"));
  caption->addWidget(m_appName);
  caption->addStretch(1);
  m_btnLogin = new CImageButton(client);
  m_btnLogin->setObjectName(QStringLiteral("login"));
  m_btnLogin->setFlat(true);
  updateLoginButton();
  caption->addWidget(m_btnLogin);
  rows->addLayout(caption);
  m_quoteState = new QLabel(client);
  m_quoteState->setObjectName(QStringLiteral("quoteState"));
  m_quoteState->setAlignment(Qt::AlignCenter);
  rows->addWidget(m_quoteState, 1);
  setCentralWidget(client);

  m_btnQuoteConnection = new CImageButton(statusBar());
  m_btnQuoteConnection->setObjectName(QStringLiteral("quoteConnection"));
  m_btnQuoteConnection->setFixedSize(18, 16);
  m_btnQuoteConnection->setFlat(true);
  connect(m_btnQuoteConnection, &QPushButton::clicked, this, &CMainFrame::OnClickQuoteConnection);
  m_statusText = new QLabel(statusBar());
  m_statusText->setObjectName(QStringLiteral("quoteStatus"));
  statusBar()->setSizeGripEnabled(false);
  statusBar()->addPermanentWidget(m_statusText);
  statusBar()->addPermanentWidget(m_btnQuoteConnection);
}

void CMainFrame::updateLoginButton() {
  if (!m_btnLogin)
    return;
  const QString user = g_config ? g_config->getCurrentUserName() : QString();
  m_btnLogin->setSingleImage(QStringLiteral("Authorized"), CImageButton::Two);
  m_btnLogin->setFixedSize(150, 26);
  m_btnLogin->setShowText(true);
  m_btnLogin->setTextColor(QStringLiteral("Text"));
  m_btnLogin->setText(user.isEmpty() ? tr("L2行情") : user);
}

void CMainFrame::updateAllFrameTitle() {
  const QString name = g_config ? g_config->getAppName() : QString();
  for (CMainFrame* frame : qAsConst(m_vecAllFrames)) {
    frame->setWindowTitle(frame->isPrimary() ? name : tr("%1[副屏]").arg(name));
    if (frame->m_appName)
      frame->m_appName->setText(name);
  }
}

void CMainFrame::OnQuoteConnected() {
  const Orvex::QuoteServerInfo info = m_facade.GetConnectionInfo();
  const QString state = quoteStateWord();
  showQuoteState(tr("%1\n行情主站：%2:%3  %4")
                     .arg(QString::fromUtf8(info.name), QString::fromUtf8(info.address))
                     .arg(info.port)
                     .arg(state));
}

void CMainFrame::OnQuoteDisconnected(QString reason) {
  Q_UNUSED(reason);
  const Orvex::QuoteServerInfo info = m_facade.GetConnectionInfo();
  const bool push = g_config && g_config->isOpenPush();
  const QString pushState =
      !push ? tr("未开启") : (m_facade.IsPushConnected() ? tr("已连接") : tr("未连接"));
  showQuoteState(tr("<h4>%1</h4><table><tr><td>行情主站：</td><td>%2:%3</td><td>[%4]</td></tr>"
                    "<tr><td>推送服务：</td><td>%5:%6</td><td>[%7]</td></tr></table>")
                     .arg(QString::fromUtf8(info.name), QString::fromUtf8(info.address))
                     .arg(info.port)
                     .arg(quoteStateWord(), QString::fromUtf8(info.pushAddress))
                     .arg(info.pushPort)
                     .arg(pushState));
}

QString CMainFrame::quoteStateWord() const {
  return m_facade.IsConnected() ? tr("已连接") : tr("未连接");
}

// The button and the status text follow the facade's state at this moment,
// not the signal that arrived.
void CMainFrame::showQuoteState(const QString& tip) {
  if (!m_btnQuoteConnection)
    return;
  const bool connected = m_facade.IsConnected();
  m_btnQuoteConnection->setSingleImage(connected ? QStringLiteral("Connect")
                                                 : QStringLiteral("disconnect"),
                                       CImageButton::One);
  m_btnQuoteConnection->setToolTip(tip);
  m_btnQuoteConnection->update();
  const bool level2 = m_nLoginState == 3;
  QString text;
  if (connected)
    text = level2 ? tr("Level 2极速行情已连接") : tr("行情已连接");
  else
    text = level2 ? tr("Level 2极速行情已断开") : tr("行情已断开");
  const Orvex::QuoteServerInfo info = m_facade.GetConnectionInfo();
  if (connected && !info.address.isEmpty())
    text += QStringLiteral("  %1 %2:%3").arg(QString::fromUtf8(info.name),
                                              QString::fromUtf8(info.address))
                .arg(info.port);
  m_statusText->setText(text);
  m_quoteState->setText(text);
}

void CMainFrame::OnClickQuoteConnection() {
  if (m_facade.IsConnected())
    return;
  if (!m_facade.Connect(QString(), m_nLoginState == 3 ? 2 : 1))
    CMessageBox::message(this, QMessageBox::Warning, m_facade.errorMsg(), QMessageBox::Ok);
}

void CMainFrame::exitMain(QString reason, bool restart) {
  if (!reason.isEmpty())
    CMessageBox::message(this, QMessageBox::NoIcon, reason, QMessageBox::Ok);
  m_bNeedRestart = restart;
  m_bDirectQuit = true;
  if (m_pFirstFrame)
    m_pFirstFrame->close();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (isPrimary()) {
    if (!m_bDirectQuit &&
        CMessageBox::question(this, QMessageBox::Warning, tr("你确定退出本系统吗？")) !=
            QMessageBox::Yes) {
      event->ignore();
      return;
    }
    m_bSaveScheme = false;
    const QVector<CMainFrame*> frames = m_vecAllFrames;
    for (CMainFrame* frame : frames)
      if (frame != this)
        frame->close();
  }
  QMainWindow::closeEvent(event);
}
