#include "common/dialogs/window_place.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// A connection of its own: Qt's is not reachable through public API, and
// an error here comes back as a reply instead of ending the program. It
// goes with the library (which may be unloaded before the program ends).
struct Link {
  Link() {
    int screen = 0;
    xcb_connection_t* made = xcb_connect(nullptr, &screen);
    xcb_screen_iterator_t it = {};
    if (!xcb_connection_has_error(made)) {
      it = xcb_setup_roots_iterator(xcb_get_setup(made));
      for (int i = 0; i < screen && it.rem; ++i) xcb_screen_next(&it);
    }
    if (!it.rem) {
      xcb_disconnect(made);
      return;
    }
    connection = made;
    root = it.data->root;
  }
  ~Link() {
    if (connection) xcb_disconnect(connection);
  }
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  xcb_connection_t* connection = nullptr;
  xcb_window_t root = 0;
};

const Link& link() {
  static const Link shared;
  return shared;
}

}  // namespace

QPoint windowSystemOrigin(const QWidget* window) {
  const QPoint cached = window->mapToGlobal(QPoint(0, 0));
  if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->internalWinId()) return cached;
  const Link& x = link();
  if (!x.connection) return cached;
  xcb_generic_error_t* error = nullptr;
  xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
      x.connection, xcb_translate_coordinates(x.connection, xcb_window_t(window->internalWinId()), x.root, 0, 0),
      &error);
  std::free(error);
  if (!reply) return cached;
  const QPoint origin(reply->dst_x, reply->dst_y);
  std::free(reply);
  return origin;
}

bool syncWindowPlace(QWidget* window) {
  if (!window) return false;
  window = window->window();
  if (!window->isVisible() || window->isMinimized() || window->isMaximized() || window->isFullScreen())
    return false;
  const QPoint cached = window->mapToGlobal(QPoint(0, 0));
  const QPoint real = windowSystemOrigin(window);
  if (real == cached) return false;
  // Asking Qt to move it where it already is corrects Qt's idea only.
  window->move(window->pos() + (real - cached));
  return true;
}

namespace {

const char kWatcherName[] = "windowPlaceWatcher";

// The window manager places a new window before it maps it, so the first
// paint after a show comes after the window has its place.
class PlaceWatcher : public QObject {
 public:
  explicit PlaceWatcher(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QLatin1String(kWatcherName));
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_) return false;
    switch (event->type()) {
      case QEvent::Show:
        placed_ = false;
        break;
      case QEvent::Paint:
        if (!placed_) {
          placed_ = true;
          // Not while painting: a move repaints.
          QTimer::singleShot(0, this, [this] { syncWindowPlace(window_); });
        }
        break;
      case QEvent::WindowActivate:
        syncWindowPlace(window_);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  QPointer<QWidget> window_;
  bool placed_ = false;
};

}  // namespace

void followWindowPlace(QWidget* window) {
  if (!window) return;
  window = window->window();
  for (QObject* child : window->children())
    if (child->objectName() == QLatin1String(kWatcherName)) return;
  new PlaceWatcher(window);
}
