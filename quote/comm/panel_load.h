#pragma once
// One load of what a panel shows, by request, with the one rule every
// panel follows: an attempt that ends without a usable answer (none within
// CommSettings::panelAnswerWait, one dropped as damaged, an empty one, one
// cut short, one the panel cannot use) is sent again after panelRetryPause,
// up to panelRetries times; then the load has failed, and the panel shows
// its failed state and draws nothing it did not receive, until it starts a
// load again (the next refresh, another stock).
//
// The owner starts a load with a function that builds the request, connects
// its `response` and queues it, returning the queued request (null when it
// could not: that attempt failed). In its response slot it asks `owns`
// whether the answer is the current attempt's, judges it and reports
// `succeeded` or `failed`. GUI thread only.

#include <quote/orvex_global.h>

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace Orvex {

class CQuoteRequest;

class ORVEX_EXPORT CPanelLoad : public QObject {
  Q_OBJECT
 public:
  enum class State { Idle, Loading, Loaded, Failed };
  using Send = std::function<CQuoteRequest*()>;

  explicit CPanelLoad(QObject* parent = nullptr);

  // A new load: an earlier attempt's late answer is no longer owned.
  void start(Send send);
  // Forgets the load; nothing is sent again.
  void stop();
  // Whether `request` (a response's sender) is the current attempt's.
  bool owns(const QObject* request) const;
  void succeeded();
  // A failed attempt: sent again after the pause, or the load has failed.
  void failed(const char* why);

  State state() const { return state_; }
  bool isFailed() const { return state_ == State::Failed; }
  bool isLoaded() const { return state_ == State::Loaded; }
  bool isLoading() const { return state_ == State::Loading; }
  // Attempts sent by the current load.
  int attempts() const { return attempts_; }

  // The text a panel shows for a failed load.
  static QString failedText();

 signals:
  // The load ended: loaded or failed.
  void finished(bool loaded);

 private:
  void attempt();

  Send send_;
  uint32_t current_ = 0;  // the request id of the attempt awaited
  int attempts_ = 0;
  State state_ = State::Idle;
  QTimer wait_;   // the attempt's answer
  QTimer pause_;  // before the next attempt
};

}  // namespace Orvex
