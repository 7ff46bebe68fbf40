/*
 * Builds a window's title row from the window flags and turns mouse actions on it into window
 * actions. The constructor creates just the parts whose hints are set, so the optional pointers
 * can stay null and the methods that use them check first. Button clicks act on the top-level
 * window, and an event filter on that window brings the maximise button's picture up to date.
 * Dragging keeps one shared value, pressOffset_, which is set on press, used and renewed on move,
 * and cleared on release.
 */
#include "common/controls/caption_bar.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "common/dialogs/image_button.h"
#include "common/dialogs/window_place.h"
#include "skin/skin.h"

namespace {

// Qt::Dialog is 0x3 and a plain Qt::Window is 0x1, so the latter fails. Window types that contain
// both bits pass as well, such as Qt::Tool with 0xB.
bool hasDialogType(Qt::WindowFlags flags) { return (int(flags) & 0x3) == 0x3; }

}  // namespace

CCaptionBar::CCaptionBar(QWidget* parent) : QWidget(parent) {
  // The parent must already sit in its final window: without a parent, window() is the bar itself
  // and its own flags would be read.
  QWidget* win = window();
  const Qt::WindowFlags flags = win->windowFlags();
  dialogWindow_ = hasDialogType(flags);
  if (win != this) followWindowPlace(win);

  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(9, 0, 9, 0);
  row_->setSpacing(0);

  if (flags & Qt::WindowSystemMenuHint) {
    logo_ = new CImageButton(this);
    logo_->setSingleImage("logo", CImageButton::One, false, true);
    logo_->setFlat(true);
    logo_->setFixedSize(16, 16);
    logo_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    logo_->setFocusPolicy(Qt::ClickFocus);
    logo_->setAutoDefault(false);
    row_->addWidget(logo_, 0, Qt::AlignVCenter);
  }
  if (flags & Qt::WindowTitleHint) {
    title_ = new QLabel(this);
    title_->setFixedHeight(20);
    title_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    title_->setAlignment(Qt::AlignVCenter);
    title_->setText(win->windowTitle());
    row_->addWidget(title_, 0, Qt::AlignVCenter);
    connect(win, &QWidget::windowTitleChanged, title_, &QLabel::setText);
  }
  // Created whatever the flags say, so the caption setters can use it without a null check, unlike
  // title_ and logo_.
  captionArea_ = new QHBoxLayout();
  captionArea_->setSpacing(16);
  row_->addLayout(captionArea_, 0);

  if (flags & Qt::WindowMinimizeButtonHint) {
    minimize_ = addWindowButton("win_minimize", tr("最小化"));
    minimize_->setFocusPolicy(Qt::ClickFocus);
    connect(minimize_, &QPushButton::clicked, this, &CCaptionBar::clickMinimize);
  }
  if (flags & Qt::WindowMaximizeButtonHint) {
    maximize_ = addWindowButton("win_normal", tr("最大化"));
    maximize_->setFocusPolicy(Qt::ClickFocus);
    showMaximizeState(win->isMaximized());
    connect(maximize_, &QPushButton::clicked, this, &CCaptionBar::clickMaximize);
    // The filter serves the maximise button's picture, so it is installed only when that button
    // exists.
    win->installEventFilter(this);
  }
  if (flags & Qt::WindowCloseButtonHint) {
    close_ = addWindowButton("win_close", tr("关闭"));
    connect(close_, &QPushButton::clicked, this, &CCaptionBar::clickClose);
  }
}

CImageButton* CCaptionBar::addWindowButton(const QString& image, const QString& tip) {
  auto* button = new CImageButton(this);
  button->setSingleImage(image, CImageButton::Three, true);
  button->setFixedSize(16, 16);
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  button->setFlat(true);
  button->setToolTip(tip);
  // Never a dialog's default button, which Return in its fields would press.
  button->setAutoDefault(false);
  // Buttons line up in the order of the calls, so the constructor's sequence fixes minimise,
  // maximise, close from left to right.
  row_->addWidget(button, 0, Qt::AlignVCenter);
  return button;
}

void CCaptionBar::showMaximizeState(bool maximized) {
  if (!maximize_) return;
  maximize_->setSingleImage(maximized ? "win_renew" : "win_normal", CImageButton::Three, true);
  maximize_->setToolTip(maximized ? tr("还原") : tr("最大化"));
}

void CCaptionBar::setFrameEnabled(bool enabled) {
  frameEnabled_ = enabled;
  update();
}

void CCaptionBar::setTitleEnabled(bool enabled) {
  if (!title_) return;
  title_->setVisible(enabled);
  captionArea_->update();
}

void CCaptionBar::setIconEnabled(bool enabled) {
  if (!logo_) return;
  logo_->setVisible(enabled);
  captionArea_->update();
}

void CCaptionBar::setCaptionSpacing(int spacing) {
  captionArea_->setSpacing(spacing);
  captionArea_->update();
}

void CCaptionBar::addCaptionWidget(QWidget* widget) {
  // Skips null as well as a widget whose parent is already the bar, which a second call with the
  // same widget would pass.
  if (!widget || widget->parentWidget() == this) return;
  captionArea_->addWidget(widget, 0, Qt::AlignVCenter);
  captionArea_->update();
}

void CCaptionBar::addCaptionItem(QLayoutItem* item) {
  if (!item || item->widget() == this) return;
  captionArea_->addItem(item);
  captionArea_->update();
}

void CCaptionBar::setTitle(QString title) {
  if (title_) title_->setText(title);
}

QString CCaptionBar::backgroundKey() const {
  // The flags are read afresh here, so the background follows later flag changes, while
  // dialogWindow_ keeps the value found at construction.
  return hasDialogType(window()->windowFlags()) ? QStringLiteral("PopupCaption")
                                                : QStringLiteral("FrameCaption");
}

void CCaptionBar::clickMinimize() {
  if (window()->isWindow()) window()->showMinimized();
}

void CCaptionBar::clickMaximize() {
  QWidget* win = window();
  if (!win->isWindow()) return;
  if (win->isMaximized())
    win->showNormal();
  else
    win->showMaximized();
}

void CCaptionBar::clickClose() {
  QWidget* win = window();
  if (!win->isWindow()) return;
  auto* dialog = qobject_cast<QDialog*>(win);
  // A modal dialog is rejected, so a waiting exec() returns with the rejected result. Other
  // windows get a close event, which their own handler can refuse.
  if (dialogWindow_ && win->windowModality() != Qt::NonModal && dialog)
    dialog->reject();
  else
    win->close();
}

bool CCaptionBar::eventFilter(QObject* watched, QEvent* event) {
  // The picture follows the state change itself and not the click, so it is also right when the
  // system or other code maximises the window. The event is passed on and not consumed.
  if (watched == window() && event->type() == QEvent::WindowStateChange)
    showMaximizeState(window()->isMaximized());
  return QWidget::eventFilter(watched, event);
}

void CCaptionBar::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  // The offset is taken from where the window really is.
  syncWindowPlace(window());
  // A press at (510, 215) on a window at (500, 200) stores (10, 15), the pointer's distance from
  // the window's corner. A null offset stands for no drag in progress.
  pressOffset_ = event->globalPos() - window()->pos();
}

void CCaptionBar::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  pressOffset_ = QPoint();
}

void CCaptionBar::mouseDoubleClickEvent(QMouseEvent* event) {
  QWidget::mouseDoubleClickEvent(event);
  if (maximize_ && event->button() == Qt::LeftButton && window()->isWindow()) clickMaximize();
}

void CCaptionBar::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  if (pressOffset_.isNull()) return;
  QWidget* win = window();
  // A maximised or full-screen window stays put while the pointer moves.
  if (!win->isWindow() || win->isFullScreen() || win->isMaximized()) return;
  const QPoint target = event->globalPos() - pressOffset_;
  if (target.manhattanLength() <= QApplication::startDragDistance()) return;
  win->move(target);
  // If the window landed where it was asked to, the offset is unchanged. If it was placed
  // elsewhere, the next step continues from its real position.
  pressOffset_ = event->globalPos() - win->pos();
}

void CCaptionBar::paintEvent(QPaintEvent*) {
  if (!frameEnabled_) return;
  QPainter p(this);
  OrvexSkin::CSkin::Instance()->fillRect(p, QRectF(0, 0, width(), height()), backgroundKey());
}
