#include "app/shell/initialize_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/shell/main_frame.h"
#include "app/shell/shell_settings.h"
#include "common/dialogs/message_box.h"
#include "quote/facade/host/orvex_connection.h"
#include "quote/facade/system_config.h"
#include "skin/skin.h"

int CInitializeDlg::error_times = 0;

CInitializeDlg::CInitializeDlg(Orvex::COrvexConnection& facade, QWidget* parent)
    : QDialog(parent), m_facade(facade) {
  setObjectName(QStringLiteral("Initialize"));
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setFixedSize(556, 341);
  auto* rows = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* setting = new QPushButton(tr("设置"), this);
  setting->setObjectName(QStringLiteral("setting"));
  setting->setFocusPolicy(Qt::NoFocus);
  setting->setAutoDefault(false);
  auto* close = new QPushButton(tr("关闭"), this);
  close->setObjectName(QStringLiteral("close"));
  close->setFocusPolicy(Qt::NoFocus);
  close->setAutoDefault(false);
  buttons->addWidget(setting);
  buttons->addWidget(close);
  rows->addLayout(buttons);
  auto* name = new QLabel(g_config ? g_config->getAppName() : QString(), this);
  name->setObjectName(QStringLiteral("appName"));
  name->setAlignment(Qt::AlignCenter);
  rows->addWidget(name, 1);
  m_status = new QLabel(this);
  m_status->setObjectName(QStringLiteral("status"));
  rows->addWidget(m_status);
  m_progress = new QProgressBar(this);
  m_progress->setObjectName(QStringLiteral("progress"));
  m_progress->setTextVisible(false);
  m_progress->setFixedHeight(5);
  m_progress->hide();
  rows->addWidget(m_progress);
  OrvexSkin::CSkin::Instance()->setStyleSheet(this);
  raise();
  show();

  connect(setting, &QPushButton::clicked, this, &CInitializeDlg::onSetting);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  connect(&m_facade, &Orvex::COrvexConnection::initializeProgress, this,
          &CInitializeDlg::initializeProgress);
  connect(&m_facade, &Orvex::COrvexConnection::complete, this, &CInitializeDlg::complete);
  m_connectWait = new QTimer(this);
  m_connectWait->setSingleShot(true);
  connect(m_connectWait, &QTimer::timeout, this, &CInitializeDlg::connectWaitEnded);
  connect(&m_facade, &Orvex::COrvexConnection::connected, m_connectWait, &QTimer::stop);
  connectQuotes();
}

void CInitializeDlg::connectQuotes() {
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
  if (total <= 0) {
    m_status->setText(text);
    m_progress->hide();
    return;
  }
  const qint64 percent = qint64(step) * 100 / total;
  m_status->setText(tr("%2(%1%)").arg(percent).arg(text));
  m_progress->setRange(0, total);
  m_progress->setValue(step);
  m_progress->show();
}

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
  m_facade.Disconnect();
  m_progress->hide();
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
