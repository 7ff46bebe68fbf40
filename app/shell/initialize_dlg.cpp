/*
 * Shows the start-up window while the facade connects to the quote server and loads its data.
 * connectQuotes() starts an attempt and a wait timer; the facade's signals then drive the progress
 * display and end in complete(), which the timer also reaches when no server answers. complete()
 * accepts the dialog on success and otherwise retries or asks the user. Every way of closing
 * passes through done(), which cuts the dialog off from the facade.
 */
#include "app/shell/initialize_dlg.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>

#include "app/shell/main_frame.h"
#include "app/shell/shell_settings.h"
#include "common/dialogs/image_button.h"
#include "common/dialogs/message_box.h"
#include "quote/facade/host/orvex_connection.h"
#include "quote/facade/system_config.h"

// Failed attempts so far. The count belongs to the class, so it carries over from one dialog to
// the next.
int CInitializeDlg::error_times = 0;

CInitializeDlg::CInitializeDlg(Orvex::COrvexConnection& facade, QWidget* parent)
    : QDialog(parent), m_facade(facade) {
  // The children must exist before show() below, since widgets added to a visible parent stay
  // hidden until shown themselves. The window flags also come first, because changing them hides a
  // visible window.
  setupUi();
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  m_progress->setStyleSheet(QStringLiteral(
      "QProgressBar{border:none;background:#c3ddee;border-radius:2px;}"
      "QProgressBar::chunk{background:#0a91e4;border-radius:2px;}"));
  m_progress->hide();
  m_setting->setSingleImage(QStringLiteral("setting.png"), CImageButton::Three, false, true);
  m_close->setSingleImage(QStringLiteral("close.png"), CImageButton::Three, false, true);
  raise();
  show();

  connect(m_setting, &QPushButton::clicked, this, &CInitializeDlg::onSetting);
  connect(m_close, &QPushButton::clicked, this, &QWidget::close);
  connect(&m_facade, &Orvex::COrvexConnection::initializeProgress, this,
          &CInitializeDlg::initializeProgress);
  connect(&m_facade, &Orvex::COrvexConnection::complete, this, &CInitializeDlg::complete);
  m_connectWait = new QTimer(this);
  m_connectWait->setSingleShot(true);
  connect(m_connectWait, &QTimer::timeout, this, &CInitializeDlg::connectWaitEnded);
  // Once connected, the timer no longer limits the attempt; loading may take as long as it needs.
  connect(&m_facade, &Orvex::COrvexConnection::connected, m_connectWait, &QTimer::stop);
  // Comes after all the connections, so that nothing the facade reports during the attempt is
  // missed.
  connectQuotes();
}

// Children sit at fixed coordinates in the 556 by 341 window, and no layout moves them.
void CInitializeDlg::setupUi() {
  setObjectName(QStringLiteral("Initialize"));
  resize(556, 341);
  setStyleSheet(QStringLiteral("border:none;border-radius:5px;"));
  setMouseTracking(true);
  const auto windowButton = [this](const char* name, int x) {
    auto* button = new CImageButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, 13, 16, 15);
    button->setFocusPolicy(Qt::NoFocus);
    button->setContextMenuPolicy(Qt::NoContextMenu);
    return button;
  };
  m_setting = windowButton("setting", 494);
  m_setting->setAutoDefault(true);
  m_close = windowButton("close", 525);
  m_close->setFlat(true);
  m_close->setStyleSheet(QStringLiteral("background: transparent;"));
  m_progress = new QProgressBar(this);
  m_progress->setObjectName(QStringLiteral("progress"));
  m_progress->setGeometry(28, 300, 507, 5);
  m_progress->setValue(24);
  m_progress->setAlignment(Qt::AlignCenter);
  m_progress->setFormat(QString());
  m_status = new QLabel(this);
  m_status->setObjectName(QStringLiteral("status"));
  m_status->setGeometry(28, 270, 507, 14);
  m_status->setStyleSheet(QStringLiteral("color:#919191;"));
  m_status->setContextMenuPolicy(Qt::NoContextMenu);
}

void CInitializeDlg::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Drawn unscaled. The window is translucent, so the desktop shows through wherever the picture
  // is transparent.
  painter.drawPixmap(0, 0, QPixmap(QStringLiteral(":/bg.png")));
}

void CInitializeDlg::connectQuotes() {
  // Started before Connect(), so a connected signal sent during that call finds the timer running
  // and stops it. It also keeps running when Connect() returns false, which brings that failure to
  // connectWaitEnded().
  m_connectWait->start(shellSettings().quoteConnectWaitMs);
  if (!m_facade.Connect(QString(), CMainFrame::LoginState() == 3 ? 2 : 1))
    CMessageBox::message(this, QMessageBox::Warning, m_facade.errorMsg(), QMessageBox::Ok);
}

// While no server answers, the facade reports nothing at all. The retry
// starts with "connecting" again; the failure is shown over it.
void CInitializeDlg::connectWaitEnded() {
  if (m_facade.IsConnected())
    return;
  complete(false);
  m_status->setText(tr("无法连接行情服务器"));
}

void CInitializeDlg::onSetting() {
  if (g_config)
    g_config->openConfigDialog(this);
}

void CInitializeDlg::initializeProgress(QString text, int total, int step) {
  // Without a total there is nothing to divide by, so only the text is shown.
  if (total <= 0) {
    m_status->setText(text);
    m_progress->hide();
    return;
  }
  // Widened to 64 bits because step * 100 overflows an int from about 21.5 million steps. The
  // division rounds down: step 3 of 8 gives 300 / 8 = 37.
  const qint64 percent = qint64(step) * 100 / total;
  m_status->setText(tr("%2(%1%)").arg(percent).arg(text));
  // The range goes first because QProgressBar ignores a value outside its current range.
  m_progress->setRange(0, total);
  m_progress->setValue(step);
  m_progress->show();
}

// accept(), reject() and closing the window all end here. The facade can outlive the dialog, so a
// late signal must not start another attempt; the timer is a receiver of its own and needs its own
// disconnect.
void CInitializeDlg::done(int result) {
  m_connectWait->stop();
  disconnect(&m_facade, nullptr, this, nullptr);
  disconnect(&m_facade, nullptr, m_connectWait, nullptr);
  QDialog::done(result);
}

void CInitializeDlg::complete(bool success) {
  m_connectWait->stop();
  if (success) {
    accept();
    return;
  }
  // The facade's error text is often empty: then the last progress text,
  // which names the failure, stays.
  const QString error = m_facade.errorMsg();
  if (!error.isEmpty())
    m_status->setText(error);
  // Ends the failed attempt before connectQuotes() can begin the next one.
  m_facade.Disconnect();
  m_progress->hide();
  // Holds the count before this failure. Values 0 and 1 retry at once and 2 asks the user, so from
  // zero the question follows the third failure. A Yes sets the count back to 0 and allows three
  // more attempts.
  const int failures = error_times++;
  if (failures < 2) {
    connectQuotes();
  } else if (failures == 2) {
    if (CMessageBox::question(this, QMessageBox::Warning, tr("无法连接行情服务器，是否重试？")) ==
        QMessageBox::Yes) {
      error_times = 0;
      connectQuotes();
    } else {
      reject();
    }
  }
}
