/*
 * Shows a fixed-size dialog whose result tells the caller whether the user wants the newer
 * version. The constructor builds the buttons and the label and ties the clicks to accept and
 * reject; setUpdateVersion then replaces the label's first text, so it belongs before exec.
 * paintEvent draws the background picture.
 */
#include "app/shell/update_notice.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

CUpdateNotice::CUpdateNotice(bool force, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CUpdateNoticeClass"));
  setWindowTitle(QStringLiteral("CUpdateNotice"));
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  // The positions below are absolute and rely on this size: the skip button ends at 460 + 80 = 540
  // of 556.
  setFixedSize(556, 348);
  m_update = new QPushButton(tr("立即更新"), this);
  m_update->setObjectName(QStringLiteral("update"));
  m_update->setGeometry(360, 310, 80, 24);
  m_update->setDefault(true);
  m_skip = new QPushButton(tr("以后再说"), this);
  m_skip->setObjectName(QStringLiteral("skip"));
  m_skip->setGeometry(460, 310, 80, 24);
  m_skip->setEnabled(!force);
  m_version = new QLabel(QStringLiteral("发现新版本：3.0.2.0"), this);
  m_version->setObjectName(QStringLiteral("version"));
  m_version->setGeometry(28, 250, 507, 40);
  QFont font = m_version->font();
  font.setPointSize(15);
  m_version->setFont(font);
  connect(m_update, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_skip, &QPushButton::clicked, this, &QDialog::reject);
}

void CUpdateNotice::setUpdateVersion(const QString& version) {
  m_version->setText(tr("发现新版本：%1").arg(version));
}

void CUpdateNotice::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.drawPixmap(0, 0, QPixmap(QStringLiteral(":/bg.png")));
}
