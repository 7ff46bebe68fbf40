/*
 * Shows a short notice that slides up from the bottom right corner of a screen, stays a while,
 * fades out and closes. showAnimation starts the slide and the timer, the timer leads to
 * closeAnimation, and the end of the fade leads to finish. The close button skips the fade. Title,
 * image and background are painted by hand from the skin.
 */
#include "app/shell/pop_msg_dlg.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

#include "app/shell/pop_msg_dlg_form.h"
#include "app/shell/shell_settings.h"
#include "skin/skin.h"

using OrvexSkin::CSkin;

CPopMsgDlg::CPopMsgDlg(QString title, QString image, QWidget* parent)
    : QDialog(parent), ui(new Ui::CPopMsgDlg), m_title(title), m_image(image) {
  ui->setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_DeleteOnClose);
  ui->CloseButton->setSingleImage(QStringLiteral("CloseBtn"), CImageButton::One);
  connect(ui->CloseButton, &QPushButton::clicked, this, &CPopMsgDlg::close);
}

CPopMsgDlg::~CPopMsgDlg() { delete ui; }

// Follows the parent's window when there is one; the result can still be null when no screen
// exists.
QScreen* CPopMsgDlg::targetScreen() const {
  QScreen* screen = parentWidget() ? parentWidget()->window()->screen() : this->screen();
  return screen ? screen : QGuiApplication::primaryScreen();
}

void CPopMsgDlg::showAnimation() {
  const ShellSettings& settings = shellSettings();
  QScreen* screen = targetScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(), size());
  // On a 1920 by 1080 area at the origin, a 300 by 200 toast gets x = 1919 - 300 = 1619 and slides
  // from y 1079 to 879.
  const int x = area.right() - width();
  move(x, area.bottom());
  setWindowOpacity(1);
  show();

  delete m_slide;  // a slide still running restarts from here
  m_slide = new QPropertyAnimation(this, "pos", this);
  m_slide->setDuration(settings.toastSlideMs);
  m_slide->setStartValue(pos());
  m_slide->setEndValue(QPoint(x, area.bottom() - height()));
  m_slide->start();

  // A repeated call while the timer runs does not extend the showing time.
  if (!m_closeTimer) {
    m_closeTimer = new QTimer(this);
    connect(m_closeTimer, &QTimer::timeout, this, &CPopMsgDlg::closeAnimation);
    m_closeTimer->start(settings.toastShowMs);
  }
}

// Stops the timer first, so that no fade starts on a toast that is already closing.
void CPopMsgDlg::close() {
  if (m_closeTimer) {
    m_closeTimer->stop();
    m_closeTimer->disconnect(this);
  }
  if (m_slide)
    m_slide->stop();
  hide();
  accept();
}

void CPopMsgDlg::closeAnimation() {
  if (m_closeTimer) {
    m_closeTimer->stop();
    m_closeTimer->disconnect(this);
    m_closeTimer->deleteLater();  // we may be inside its timeout
    m_closeTimer = nullptr;
  }
  // A fade already under way runs on and is not restarted.
  if (m_fade)
    return;
  m_fade = new QPropertyAnimation(this, "windowOpacity", this);
  m_fade->setDuration(shellSettings().toastFadeMs);
  m_fade->setStartValue(1.0);
  m_fade->setEndValue(0.0);
  connect(m_fade, &QPropertyAnimation::finished, this, &CPopMsgDlg::finish);
  m_fade->start();
}

// Reached only when the fade has run out; accept then closes the dialog, which deletes itself.
void CPopMsgDlg::finish() {
  if (m_slide) {
    m_slide->stop();
    m_slide->deleteLater();
    m_slide = nullptr;
  }
  if (m_fade) {
    m_fade->deleteLater();  // we are inside its finished signal
    m_fade = nullptr;
  }
  accept();
}

void CPopMsgDlg::paintEvent(QPaintEvent*) {
  QPainter p(this);
  CSkin* skin = CSkin::Instance();
  const int w = width();
  const int h = height();
  skin->fillRect(p, QRectF(0, 0, w, h), QStringLiteral("HqStatusDlgBg"));
  skin->drawText(p, QRectF(0, 40, w, h - 40), Qt::AlignHCenter | Qt::AlignTop,
                 QStringLiteral("HqStatusDlgTxt"), QStringLiteral("Title"), m_title);
  // Every image sits where the connection image would.
  const QSizeF size = skin->GetBitmapSize(QStringLiteral("HqConnect"));
  const int x = int((w - size.width()) / 2);
  // Centres the image in the space below y 75: with h 200 and an image 45 high, (200 - 75 - 45) /
  // 2 + 75 = 115.
  const int y = int((h - 75 - size.height()) / 2 + 75);
  skin->drawImage(p, QPointF(x, y), m_image);
}
