/*
 * Runs one load as a chain of attempts. start calls attempt, which sends a request and arms the
 * answer timer; a failure arms the pause timer, which calls attempt again until the retries are
 * spent. Reports made outside the Loading state are ignored, so finished is emitted at most once
 * per load.
 */
#include "quote/comm/panel_load.h"

#include "quote/comm/comm_settings.h"
#include "quote/comm/quote_request.h"

#include <QDebug>

namespace Orvex {

CPanelLoad::CPanelLoad(QObject* parent) : QObject(parent) {
  wait_.setSingleShot(true);
  pause_.setSingleShot(true);
  connect(&wait_, &QTimer::timeout, this, [this] { failed("no answer in time"); });
  connect(&pause_, &QTimer::timeout, this, &CPanelLoad::attempt);
}

QString CPanelLoad::failedText() { return tr("数据加载失败"); }

void CPanelLoad::start(Send send) {
  stop();
  send_ = std::move(send);
  state_ = State::Loading;
  attempt();
}

void CPanelLoad::stop() {
  wait_.stop();
  pause_.stop();
  current_ = 0;
  attempts_ = 0;
  state_ = State::Idle;
}

void CPanelLoad::attempt() {
  if (state_ != State::Loading || !send_) return;
  ++attempts_;
  CQuoteRequest* request = send_();
  if (!request) {
    failed("not sent");
    return;
  }
  current_ = request->requestId();
  wait_.start(int(commSettings().panelAnswerWait.count()));
}

bool CPanelLoad::owns(const QObject* request) const {
  const auto* r = qobject_cast<const CQuoteRequest*>(request);
  return r && state_ == State::Loading && current_ != 0 && r->requestId() == current_;
}

void CPanelLoad::succeeded() {
  if (state_ != State::Loading) return;
  wait_.stop();
  current_ = 0;
  state_ = State::Loaded;
  emit finished(true);
}

void CPanelLoad::failed(const char* why) {
  if (state_ != State::Loading) return;
  wait_.stop();
  // From here until the next attempt is sent owns answers no, so a late answer during the pause is
  // not taken.
  current_ = 0;
  const CommSettings& settings = commSettings();
  // With panelRetries at 2, failures of attempts 1 and 2 arm the pause and the third, 3 > 2, ends
  // the load.
  if (attempts_ > settings.panelRetries) {
    qWarning("panel data not loaded after %d attempts (%s)", attempts_, why);
    state_ = State::Failed;
    emit finished(false);
    return;
  }
  qDebug("panel data attempt %d failed (%s), asked again", attempts_, why);
  pause_.start(int(settings.panelRetryPause.count()));
}

}  // namespace Orvex
