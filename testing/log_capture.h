#pragma once
// Records Qt log messages (from any thread) while it lives, and passes
// them on to the handler that was installed before.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

namespace orvex::testing {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    QtMsgType type;
    QString text;
  };
  QList<Line> lines() const;
  // True when some recorded line contains `part` (and has `type`, if given).
  bool contains(const QString& part) const;
  bool contains(QtMsgType type, const QString& part) const;
  int count(const QString& part) const;
  void clear();

 private:
  static void handler(QtMsgType, const QMessageLogContext&, const QString&);
  mutable std::mutex mutex_;
  QList<Line> lines_;
  QtMessageHandler previous_ = nullptr;
  LogCapture* outer_ = nullptr;
};

}  // namespace orvex::testing
