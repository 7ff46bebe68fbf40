/*
 * Wraps a central widget in a frameless dialog and resizes it by its edges. Mouse events reach it
 * through an application-wide filter, because child widgets cover the edges and would otherwise
 * get them first. A press stores anchor_ and region_, moves either resize from them or update the
 * hover cursor, and a release clears them. Every ending that runs through done() first takes the
 * central widget out of the layout.
 */
#include "common/controls/common_dlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

namespace {

constexpr int kBorder = 5;
constexpr int kMinWidth = 300;
constexpr int kMinHeight = 30;

Qt::CursorShape cursorOf(int region) {
  // Indexed by region, 0 to 8. Region 9, the inside, has no entry, so callers must check the range
  // first.
  static const Qt::CursorShape shapes[] = {
      Qt::ArrowCursor,     Qt::SizeVerCursor,   Qt::SizeBDiagCursor,
      Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
      Qt::SizeBDiagCursor, Qt::SizeHorCursor,   Qt::SizeFDiagCursor};
  return shapes[region];
}

}  // namespace

void Ui_CCommonDlg::setupUi(QDialog* dialog) {
  if (dialog->objectName().isEmpty()) dialog->setObjectName("CCommonDlg");
  dialog->resize(119, 98);
  verticalLayout = new QVBoxLayout(dialog);
  verticalLayout->setObjectName("verticalLayout");
  verticalLayout->setSpacing(0);
  verticalLayout->setContentsMargins(0, 0, 0, 0);
  caption = new CCaptionBar(dialog);
  caption->setObjectName("caption");
  caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  caption->setMinimumHeight(20);
  caption->setMaximumHeight(30);
  verticalLayout->addWidget(caption);
  retranslateUi(dialog);
}

void Ui_CCommonDlg::retranslateUi(QDialog* dialog) {
  dialog->setWindowTitle(QCoreApplication::translate("CCommonDlg", "CCommonDlg"));
}

CCommonDlg::CCommonDlg(QWidget* parent) : QDialog(parent) {
  // The caption bar is built in here and reads the window flags at that moment, before the tool
  // and frameless flags are added below.
  ui.setupUi(this);
  setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint);
  QCoreApplication::instance()->installEventFilter(this);
}

CCommonDlg::~CCommonDlg() { QCoreApplication::instance()->removeEventFilter(this); }

// Takes the widget out of the layout and forgets it; its parent is unchanged and it is not
// deleted.
void CCommonDlg::removeCentral() {
  if (!central_) return;
  ui.verticalLayout->removeWidget(central_);
  central_ = nullptr;
}

void CCommonDlg::setCentralWidget(QWidget* widget) {
  if (central_) ui.verticalLayout->removeWidget(central_);
  central_ = widget;
  if (!widget) return;
  ui.verticalLayout->addWidget(widget);
  widget->show();
  update();
}

void CCommonDlg::clearWidget() { removeCentral(); }

void CCommonDlg::resetCentralWidget() { removeCentral(); }

void CCommonDlg::setBeforeCall(std::function<bool()> check) { beforeCall_ = std::move(check); }

// A fixed height replaces both the minimum of 20 and the maximum of 30 set in setupUi().
void CCommonDlg::setCaptionHeight(int height) { ui.caption->setFixedHeight(height); }

void CCommonDlg::done(int result) {
  removeCentral();
  QDialog::done(result);
}

void CCommonDlg::accept() { QDialog::accept(); }

void CCommonDlg::reject() { QDialog::reject(); }

void CCommonDlg::keyPressEvent(QKeyEvent* event) {
  // QDialog would reject on Escape and press the default button on Return or Enter, so these keys
  // stop before reaching it.
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

// A refused check keeps the dialog open: the event is ignored, so the
// window neither hides nor is deleted.
void CCommonDlg::closeEvent(QCloseEvent* event) {
  if (beforeCall_ && !beforeCall_()) {
    event->ignore();
    return;
  }
  // This must precede the base call: QDialog::closeEvent() rejects a visible dialog, which leads
  // to done(), and that clears central_.
  if (central_) central_->close();
  QDialog::closeEvent(event);
}

int CCommonDlg::widgetRegion(QWidget* widget, QPoint pos, int border) {
  const QRect frame = widget->frameGeometry();
  const QRect grown = frame.adjusted(-border, -border, border, border);
  if (!grown.contains(pos)) return 0;
  // With a 5-pixel border and a 300 x 200 frame at (100, 100), the right edge is x = 399. A
  // pointer at (397, 150) is beyond 394, giving column 2 and row 1, so the table yields 3, the
  // right edge. The table is indexed by column first.
  const int column = pos.x() < frame.left() + border ? 0 : pos.x() > frame.right() - border ? 2 : 1;
  const int row = pos.y() < frame.top() + border ? 0 : pos.y() > frame.bottom() - border ? 2 : 1;
  static const int regions[3][3] = {{8, 7, 6}, {1, 9, 5}, {2, 3, 4}};
  return regions[column][row];
}

// The cursor is touched only when the hovered region changes.
void CCommonDlg::hover(QPoint pos) {
  const int region = widgetRegion(this, pos, kBorder);
  if (region == hoverRegion_) return;
  hoverRegion_ = region;
  unsetCursor();
  if (region >= 1 && region <= 8) setCursor(cursorOf(region));
}

// One resize step; true when the event is consumed.
bool CCommonDlg::resizeBy(QPoint pos) {
  QRect g = geometry();
  const int dx = pos.x() - anchor_.x();
  const int dy = pos.y() - anchor_.y();
  const bool top = region_ == 1 || region_ == 2 || region_ == 8;
  const bool bottom = region_ >= 4 && region_ <= 6;
  const bool left = region_ >= 6 && region_ <= 8;
  const bool right = region_ >= 2 && region_ <= 4;
  bool changed = false;
  // Qt's bottom and right edges are inclusive, hence the + 1. At a height of 100, dragging the top
  // down by 80 would leave 20, below 30, so the step is refused.
  if (top && g.bottom() - (g.top() + dy) + 1 >= kMinHeight) {
    g.setTop(g.top() + dy);
    changed = true;
  }
  if (bottom && (g.bottom() + dy) - g.top() + 1 >= kMinHeight) {
    g.setBottom(g.bottom() + dy);
    changed = true;
  } else if (region_ == 6) {
    return true;  // a blocked height blocks the bottom-left corner entirely
  }
  if (right && (g.right() + dx) - g.left() + 1 >= kMinWidth) {
    g.setRight(g.right() + dx);
    changed = true;
  }
  if (left && g.right() - (g.left() + dx) + 1 >= kMinWidth) {
    g.setLeft(g.left() + dx);
    changed = true;
  }
  // Nothing changed, so the anchor stays where it was and the edge waits until the pointer returns
  // to a position that gives an allowed size.
  if (!changed) return true;
  setGeometry(g);
  // The next step starts from the geometry just set, so the anchor must advance or the same
  // distance would be applied twice. The region is worked out again and can change during a drag.
  anchor_ = pos;
  region_ = widgetRegion(this, pos, kBorder);
  return true;
}

bool CCommonDlg::handleMouseEvent(QMouseEvent* event) {
  const QPoint pos = event->screenPos().toPoint();
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      if (isMaximized()) return false;
      const int region = widgetRegion(this, pos, kBorder);
      if (region == 0) return false;
      anchor_ = pos;
      region_ = region;
      // A press inside is remembered too, which suspends hover handling until release, but it is
      // not consumed, so the widget under the pointer still gets its click.
      return region != 9;
    }
    case QEvent::MouseButtonRelease:
      if (!anchor_.isNull()) {
        anchor_ = QPoint();
        region_ = 0;
        hoverRegion_ = 0;
        unsetCursor();
      }
      // Releases are passed on even after a resize, so the target widget can finish its own mouse
      // handling.
      return false;
    case QEvent::MouseMove:
      if (anchor_.isNull()) {
        if (!isMaximized()) hover(pos);
        return false;
      }
      if (region_ < 1 || region_ > 8) return false;
      return resizeBy(pos);
    default:
      return false;
  }
}

// Only events meant for this dialog count: its native window (which also
// sees hover moves of untracked widgets) or one of its widgets. Presses on
// other windows are never swallowed.
bool CCommonDlg::isOwnTarget(QObject* watched) const {
  // Before the native window exists windowHandle() is null, and a null target must not count as a
  // match.
  if (watched == windowHandle()) return watched != nullptr;
  auto* widget = qobject_cast<QWidget*>(watched);
  return widget && widget->window() == this;
}

bool CCommonDlg::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                     type == QEvent::MouseMove;
  // The type test comes first because the cast to QMouseEvent is valid only for those event types.
  if (mouse && isOwnTarget(watched) && handleMouseEvent(static_cast<QMouseEvent*>(event))) {
    event->accept();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
