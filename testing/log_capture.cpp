#include "testing/log_capture.h"

#include <atomic>

namespace orvex::testing {
namespace {
std::atomic<LogCapture*> g_current{nullptr};
// Held while a handler uses the current capture and while a capture ends,
// so a line from another thread never reaches a capture being destroyed.
std::mutex g_captureLock;
}

// The handler may already run on other threads: the capture is complete
// before a line can reach it.
LogCapture::LogCapture() {
  std::lock_guard<std::mutex> lock(g_captureLock);
  previous_ = qInstallMessageHandler(&LogCapture::handler);
  outer_ = g_current.exchange(this);
}

LogCapture::~LogCapture() {
  {
    std::lock_guard<std::mutex> lock(g_captureLock);
    g_current.store(outer_);
  }
  qInstallMessageHandler(previous_);
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext& ctx, const QString& text) {
  QtMessageHandler forward = nullptr;
  {
    std::lock_guard<std::mutex> current(g_captureLock);
    LogCapture* self = g_current.load();
    if (!self) return;
    std::lock_guard<std::mutex> lock(self->mutex_);
    self->lines_.append({type, text});
    // Debug lines stay quiet; the rest reach the console as usual.
    if (type != QtDebugMsg) forward = self->previous_;
  }
  if (forward) forward(type, ctx, text);
}

QList<LogCapture::Line> LogCapture::lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

bool LogCapture::contains(const QString& part) const { return count(part) > 0; }

bool LogCapture::contains(QtMsgType type, const QString& part) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const Line& l : lines_)
    if (l.type == type && l.text.contains(part)) return true;
  return false;
}

int LogCapture::count(const QString& part) const {
  std::lock_guard<std::mutex> lock(mutex_);
  int n = 0;
  for (const Line& l : lines_)
    if (l.text.contains(part)) ++n;
  return n;
}

void LogCapture::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.clear();
}

}  // namespace orvex::testing
