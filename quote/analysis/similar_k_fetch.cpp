#include "quote/analysis/similar_k_fetch.h"

#include <QMetaObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "quote/panels/similark/similar_k_data.h"

namespace Orvex {

namespace {

const char* const kTitles[2] = {QT_TR_NOOP("相似K线"), QT_TR_NOOP("涨跌家数")};

}  // namespace

CSimilarKFetch::CSimilarKFetch(QObject* parent) : QObject(parent) {
  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, [this] {
    if (reply_)
      reply_->abort();  // finishes the reply as failed
  });
}

CSimilarKFetch::~CSimilarKFetch() {
  if (reply_) {
    reply_->disconnect(this);
    reply_->abort();
    delete reply_;
  }
}

bool CSimilarKFetch::start(const CConfig& config, const tagCode& stock) {
  if (step_ != 0)
    return false;
  config_ = &config;
  stock_ = stock;
  matches_.clear();
  counts_.clear();
  if (!request(1)) {
    // Reported on the event loop, as every other result.
    step_ = -1;
    QMetaObject::invokeMethod(this, [this] { finish(false); }, Qt::QueuedConnection);
  }
  return true;
}

bool CSimilarKFetch::request(int step) {
  const QUrl url = SimilarKSearchUrl(*config_, kTitles[step - 1], stock_);
  if (url.isEmpty() || !url.isValid())
    return false;
  QNetworkRequest r(url);
  r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  step_ = step;
  reply_ = network_.get(r);
  connect(reply_, &QNetworkReply::finished, this, &CSimilarKFetch::answered);
  timer_->start(int(similarKSettings().timeout.count()));
  return true;
}

void CSimilarKFetch::answered() {
  QNetworkReply* reply = reply_;
  reply_ = nullptr;
  timer_->stop();
  if (!reply)
    return;
  reply->deleteLater();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (status != 200 || reply->error() != QNetworkReply::NoError) {
    finish(false);
    return;
  }
  QByteArray& body = step_ == 1 ? matches_ : counts_;
  body = reply->readAll();
  if (!SimilarKAnswerHasLine(body)) {
    finish(false);
    return;
  }
  if (step_ == 1) {
    if (!request(2))
      finish(false);
    return;
  }
  finish(true);
}

void CSimilarKFetch::finish(bool ok) {
  step_ = 0;
  emit finished(ok, matches_, counts_);
}

}  // namespace Orvex
