#pragma once
// Orvex::CSimilarKFetch: the two answers of a similar-K search fetched on
// the event loop, without waiting. start() asks "相似K线" and then, when
// that answer came with status 200 and holds "\r\n" after its first
// character, "涨跌家数" for the same stock (the URLs, order and success
// rule of ReqSimilarKData); each request is aborted after
// similarKSettings().timeout. finished() reports once per start: ok only
// when both answers passed, with both bodies (each as far as it came).
//
// The replies are the fetch's own: deleting the fetch (or its parent)
// aborts a running request and nothing is reported. A start while one runs
// is refused. GUI thread only.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>

#include "quote/comm/stock_code.h"
#include "quote/orvex_global.h"

class QNetworkReply;
class QTimer;

namespace Orvex {

class CConfig;

class ORVEX_EXPORT CSimilarKFetch : public QObject {
  Q_OBJECT
 public:
  explicit CSimilarKFetch(QObject* parent = nullptr);
  ~CSimilarKFetch() override;

  // False (nothing reported) while a fetch runs; otherwise true, and the
  // result comes through finished(), also for a function without a URL.
  bool start(const CConfig& config, const tagCode& stock);
  bool running() const { return step_ != 0; }

 signals:
  void finished(bool ok, QByteArray matches, QByteArray counts);

 private:
  bool request(int step);
  void answered();
  void finish(bool ok);

  QNetworkAccessManager network_;
  QNetworkReply* reply_ = nullptr;
  QTimer* timer_ = nullptr;
  const CConfig* config_ = nullptr;
  tagCode stock_{};
  int step_ = 0;  // 1 matches, 2 counts
  QByteArray matches_;
  QByteArray counts_;
};

}  // namespace Orvex
