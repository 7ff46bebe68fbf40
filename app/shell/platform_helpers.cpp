/*
 * Answers questions about the running program and its machine through plain C functions, and can
 * strip the title bar from a window given by its native handle. The version number is worked out
 * from the version text on each call, while the machine's serial and UUID are kept in static byte
 * arrays so that the returned pointers stay valid.
 */
#include "app/shell/platform_helpers.h"

#include <QWidget>

#include <limits>

#include "common/platform/apphome.h"
#include "common/platform/machine_id.h"

namespace orvex::shell {
namespace {

// The value of the leading digits of `text` (strtol's reading, clamped).
qint64 leadingInt(const QString& text) {
  int i = 0;
  while (i < text.size() && text[i].isSpace()) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  qint64 value = 0;
  // Clamping at each digit keeps the next multiplication within 64 bits, however long the text is.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = qMin<qint64>(value * 10 + (text[i].unicode() - '0'), std::numeric_limits<int>::max());
  return negative ? -value : value;
}

}  // namespace

// For example, "3.10.2" gives 3000000 + 100000 + 2 = 3100002. A minor part of 100 or more runs
// into the major one.
int versionNumber(const QString& text) {
  const int first = text.indexOf('.');
  if (first < 0)
    return 0;
  const qint64 major = leadingInt(text.left(first));
  const QString rest = text.mid(first + 1);
  const int second = rest.indexOf('.');
  qint64 number = major * 1000000;
  if (second >= 0)
    number += leadingInt(rest.left(second)) * 10000 + leadingInt(rest.mid(second + 1));
  return int(qBound<qint64>(std::numeric_limits<int>::min(), number,
                            std::numeric_limits<int>::max()));
}

}  // namespace orvex::shell

extern "C" {

const char* ApplicationHomePath() { return orvex::platform::applicationHomePathText(); }

void hideWindowCaptionBar(void* view) {
  // The handle is looked up among this process's widgets, never dereferenced, so an unknown one
  // gives null.
  QWidget* widget = view ? QWidget::find(reinterpret_cast<WId>(view)) : nullptr;
  if (!widget)
    return;
  QWidget* window = widget->window();
  if (window->windowFlags() & Qt::FramelessWindowHint)
    return;
  // New window flags hide the window; show it again as it was.
  const bool visible = window->isVisible();
  window->setWindowFlags(window->windowFlags() | Qt::FramelessWindowHint);
  if (visible)
    window->show();
}

const char* GetMainExecutableVersion() { return ORVEX_VERSION; }

int GetMainExecutableVersionNum() {
  return orvex::shell::versionNumber(QString::fromUtf8(GetMainExecutableVersion()));
}

// Looked up once; a failed look-up stays empty for the run.
const char* GetDiskId() {
  static const QByteArray serial = orvex::platform::machineSerial();
  return serial.constData();
}

const char* GetSystemUuid() {
  static const QByteArray uuid = orvex::platform::machineUuid();
  return uuid.constData();
}
}
