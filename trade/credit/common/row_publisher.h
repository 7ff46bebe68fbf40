#pragma once
// RowPublisher: shows the rows a long walk stages page after page without
// handing the grid every page: a page's rows are published at once when it
// is the walk's first or last page, or when the last publication is the
// settings' walkPublishMs ago; otherwise they are published when that time
// is up (or with a later page). Each publication refits the grid over the
// rows shown, which a walk of many pages must not repeat per page. GUI
// thread only.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

#include "trade/credit/common/credit_settings.h"

class RowPublisher : public QObject {
 public:
  RowPublisher(std::function<void()> publish, QObject* parent) : QObject(parent), m_publish(std::move(publish)) {
    m_later.setSingleShot(true);
    connect(&m_later, &QTimer::timeout, this, &RowPublisher::flush);
  }

  // The walk starts: its first page is published at once.
  void start() {
    m_later.stop();
    m_since.invalidate();
  }
  // A page was staged; last when the walk ends with it.
  void page(bool last) {
    const qint64 pace = credit::creditSettings().walkPublishMs;
    if (last || !m_since.isValid() || m_since.elapsed() >= pace) {
      flush();
      return;
    }
    if (!m_later.isActive()) m_later.start(int(pace - m_since.elapsed()));
  }
  // Publishes what is staged now (an error ends the walk, say).
  void flush() {
    m_later.stop();
    m_since.start();
    m_publish();
  }
  bool pending() const { return m_later.isActive(); }

 private:
  std::function<void()> m_publish;
  QElapsedTimer m_since;  // since the last publication
  QTimer m_later;
};
