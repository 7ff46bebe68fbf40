/*
 * Builds and runs a frameless message box painted from the skin. The constructor creates the form,
 * sizes the message, fills the buttons and starts the count-down if one is asked for; showing the
 * box then centres it. Clicks and the timer both end in done(), whose argument becomes the result
 * of exec(). The static functions keep the box on the stack for the length of that call.
 */
#include "common/dialogs/message_box.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QGuiApplication>
#include <QScreen>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>

#include "common/dialogs/window_place.h"
#include "skin/skin.h"

namespace {

struct ButtonSpec {
  QMessageBox::StandardButton button;
  // Source text only: placeButtons passes it through tr() for each box, so the language in force
  // at that moment applies.
  const char* text;
  bool isDefault;
};

// The table order is the order of the buttons on screen, and it also decides which six survive
// when more are requested.
const ButtonSpec kButtons[] = {
    {QMessageBox::Ok, QT_TRANSLATE_NOOP("CMessageBox", "确定"), true},
    {QMessageBox::Save, QT_TRANSLATE_NOOP("CMessageBox", "保存"), true},
    {QMessageBox::SaveAll, QT_TRANSLATE_NOOP("CMessageBox", "全部保存"), false},
    {QMessageBox::Open, QT_TRANSLATE_NOOP("CMessageBox", "打开"), true},
    {QMessageBox::Yes, QT_TRANSLATE_NOOP("CMessageBox", "是"), true},
    {QMessageBox::YesToAll, QT_TRANSLATE_NOOP("CMessageBox", "全是"), false},
    {QMessageBox::No, QT_TRANSLATE_NOOP("CMessageBox", "否"), false},
    {QMessageBox::NoToAll, QT_TRANSLATE_NOOP("CMessageBox", "全否"), false},
    {QMessageBox::Abort, QT_TRANSLATE_NOOP("CMessageBox", "终止"), false},
    {QMessageBox::Retry, QT_TRANSLATE_NOOP("CMessageBox", "重试"), false},
    {QMessageBox::Ignore, QT_TRANSLATE_NOOP("CMessageBox", "忽略"), false},
    {QMessageBox::Close, QT_TRANSLATE_NOOP("CMessageBox", "关闭"), false},
    {QMessageBox::Cancel, QT_TRANSLATE_NOOP("CMessageBox", "取消"), false},
    {QMessageBox::Discard, QT_TRANSLATE_NOOP("CMessageBox", "放弃"), false},
    {QMessageBox::Help, QT_TRANSLATE_NOOP("CMessageBox", "帮助"), false},
    {QMessageBox::Apply, QT_TRANSLATE_NOOP("CMessageBox", "应用"), false},
    {QMessageBox::Reset, QT_TRANSLATE_NOOP("CMessageBox", "重置"), false},
    {QMessageBox::RestoreDefaults, QT_TRANSLATE_NOOP("CMessageBox", "还原默认值"), false},
};

}  // namespace

namespace {

// The widest a message runs before it wraps.
constexpr int kMaxTextWidth = 560;

// The message's own size: its longest line on one line, wrapped only beyond
// kMaxTextWidth, so that no word of a short message is broken.
QSize textSize(QLabel* label, const QString& text) {
  label->ensurePolished();  // the skin's font, not the default one
  const QFontMetrics metrics(label->font());
  int longest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) longest = std::max(longest, metrics.horizontalAdvance(line));
  const QSize hint = label->sizeHint();
  // A longest line of 300 asks for 302 and one of 900 is held to 560, but a wider size hint still
  // wins.
  const int width = std::max(hint.width(), std::min(longest + 2, kMaxTextWidth));
  // The height depends on the width chosen above, because a wider label wraps into fewer lines.
  return QSize(width, std::max(hint.height(), label->heightForWidth(width)));
}

// The parent's place is asked of the window system: Qt's may be stale.
void moveToCentre(QWidget* dialog) {
  // The parent may be a small child widget, so the box is centred on the top-level window that
  // holds it.
  const QWidget* parent = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
  QRect area;
  if (parent && parent->isVisible())
    area = QRect(windowSystemOrigin(parent), parent->size());
  else if (const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen())
    area = screen->availableGeometry();
  // With neither a visible parent nor a screen the dialog stays where it is.
  if (area.isEmpty()) return;
  // move() takes the corner of the frame, so the frame is what gets centred, not the client area.
  QRect frame = dialog->frameGeometry();
  frame.moveCenter(area.center());
  dialog->move(frame.topLeft());
}

}  // namespace

// The dialog is the context object of the timer, so the second move is dropped if the dialog is
// destroyed before the event loop gets to it.
void centreOnParent(QWidget* dialog) {
  moveToCentre(dialog);
  // Once more when mapped: some window managers place a new window themselves.
  QTimer::singleShot(0, dialog, [dialog] { moveToCentre(dialog); });
}

CMessageBox::CMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                         const QString& title, QMessageBox::StandardButtons buttons, int timeout)
    : QDialog(parent) {
  // Must come first: it creates the caption, label and button objects that the rest of the
  // constructor uses.
  setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  // Over a window that bypasses the window manager, and so stays above every
  // window it manages, the box bypasses it too: it would open beneath.
  if (overUnmanagedWindow())
    setWindowFlags(windowFlags() | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint);
  caption->setFixedHeight(30);
  setIcon(icon);

  // The text has to be in the label before textSize runs, which asks the label itself for its size
  // hint and height.
  msg->setText(text);
  msg->adjustSize();
  msg->setMinimumSize(textSize(msg, text));
  QSize size = msg->minimumSize();
  // Room around the message. With an icon, a 300 by 40 message gives 500 by 140, or 500 by 165
  // once a button is shown.
  size += icon != QMessageBox::NoIcon ? QSize(200, 100) : QSize(160, 80);

  setWindowTitle(title);
  caption->setFrameEnabled(true);

  // Runs before the count-down is set up, which replaces the caption that btn1 receives here.
  const int used = placeButtons(buttons);
  remaining_ = timeout;
  if (remaining_ > 0) {
    btn1->setText(tr("确定(%1)").arg(remaining_));
    btn1->setDefault(true);
    startTimer(1000, Qt::CoarseTimer);
  }
  if (used > 0) size.rheight() += 25;
  resize(size);
  // Set before exec(), which would otherwise make the box application modal; this way windows
  // outside the parent's chain stay usable.
  setWindowModality(Qt::WindowModal);
}

CMessageBox::~CMessageBox() = default;

void CMessageBox::setIcon(QMessageBox::Icon kind) {
  QStyle::StandardPixmap pixmap;
  switch (kind) {
    case QMessageBox::Information:
      pixmap = QStyle::SP_MessageBoxInformation;
      break;
    case QMessageBox::Warning:
      pixmap = QStyle::SP_MessageBoxWarning;
      break;
    case QMessageBox::Critical:
      pixmap = QStyle::SP_MessageBoxCritical;
      break;
    case QMessageBox::Question:
      pixmap = QStyle::SP_MessageBoxQuestion;
      break;
    default:
      // NoIcon ends here. Layouts skip hidden widgets, so the message gets the icon's room.
      icon->hide();
      return;
  }
  const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icon->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(extent, extent));
}

// Fills the form buttons in table order; returns how many are shown. Sets
// beyond six buttons keep their first six.
int CMessageBox::placeButtons(QMessageBox::StandardButtons buttons) {
  QPushButton* const form[] = {btn1, btn2, btn3, btn4, btn5, btn6};
  int used = 0;
  for (const ButtonSpec& spec : kButtons) {
    // The limit also keeps form[used++] inside its six elements.
    if (!(buttons & spec.button) || used == 6) continue;
    QPushButton* b = form[used++];
    b->setText(tr(spec.text));
    // A dialog has one default button, so when several marked ones are shown the last in table
    // order keeps the role.
    if (spec.isDefault) b->setDefault(true);
    const QMessageBox::StandardButton value = spec.button;
    connect(b, &QPushButton::clicked, this, [this, value] { onButtonClick(value); });
  }
  for (int i = used; i < 6; ++i) form[i]->hide();
  return used;
}

// The result is the StandardButton value and not QDialog::Accepted, so callers compare it with the
// button they offered.
void CMessageBox::onButtonClick(QMessageBox::StandardButton button) { done(int(button)); }

// The caption is written before the decrement. With a timeout of 5 the box opens showing 5, the
// first five ticks show 5, 4, 3, 2, 1, and the sixth closes it.
void CMessageBox::timerEvent(QTimerEvent* event) {
  if (remaining_ < 1) {
    killTimer(event->timerId());
    done(QMessageBox::Ok);
    return;
  }
  btn1->setText(tr("确定(%1)").arg(remaining_));
  --remaining_;
}

void CMessageBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  OrvexSkin::CSkin* skin = OrvexSkin::CSkin::Instance();
  skin->fillRect(p, rect(), "PopupClient");
  // Drawn after the fill, which would otherwise cover the border.
  skin->drawRect(p, rect(), "PopupBorder", Qt::SolidLine, 4);
}

bool CMessageBox::overUnmanagedWindow() const {
  const QWidget* parent = parentWidget();
  return parent && parent->window()->windowFlags().testFlag(Qt::X11BypassWindowManagerHint);
}

void CMessageBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  centreOnParent(this);
  // No window manager gives it the keyboard.
  if (overUnmanagedWindow()) {
    raise();
    activateWindow();
  }
}

int CMessageBox::message(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                         QMessageBox::StandardButtons buttons) {
  return message(parent, icon, text, QCoreApplication::applicationName(), buttons);
}

int CMessageBox::message(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                         const QString& title, QMessageBox::StandardButtons buttons) {
  CMessageBox box(parent, icon, text, title, buttons, -1);
  // exec() runs a nested event loop, so timers and other events are still handled before this
  // returns.
  return box.exec();
}

int CMessageBox::timeout(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                         int seconds) {
  // Ok is the only button, so a click and an expired count-down give the caller the same result.
  CMessageBox box(parent, icon, text, QCoreApplication::applicationName(), QMessageBox::Ok,
                  seconds);
  return box.exec();
}

int CMessageBox::question(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
  // No is a non-zero value too, so callers must compare the result with Yes instead of testing it
  // as a bool.
  CMessageBox box(parent, icon, text, QCoreApplication::applicationName(),
                  QMessageBox::Yes | QMessageBox::No, -1);
  return box.exec();
}
