#pragma once
// The similar-K web functions on a loopback HTTP server: the page's three
// ready-made lists ("今日最相似", "最可能上涨", "匹配涨最优") and the search of
// one stock ("相似K线", "涨跌家数"), each under a path of its own. Every
// function answers a small deterministic text over stocks of the loopback
// quote market until a test sets another answer; an answer can be held back
// until the test releases it. webXml() gives the <url> elements that point
// the address configuration's web functions at the server.

#include <QByteArray>
#include <QList>

#include <array>
#include <mutex>

#include "testing/loopback_http.h"

namespace orvex::testing {

class SimilarKWeb {
 public:
  enum Function { MostSimilar, MostLikely, BestMatched, Matches, Counts, kFunctions };

  SimilarKWeb();
  SimilarKWeb(const SimilarKWeb&) = delete;
  SimilarKWeb& operator=(const SimilarKWeb&) = delete;

  // The function's title as configured ("今日最相似", ...).
  static QByteArray title(Function f);
  // "<url title=... web=.../>" for every function.
  QByteArray webXml() const;
  // The next answers of `f`.
  void setAnswer(Function f, const QByteArray& body, int status = 200);
  // Hold the answers of `f` back (until release()) or send them at once.
  void hold(Function f, bool on);
  void release() { server_.releaseHeld(); }
  int heldCount() const { return server_.heldCount(); }
  // The requests that reached `f`, in order.
  QList<HttpRequest> requests(Function f) const;
  LoopbackHttpServer& server() { return server_; }

  // One line of a list answer: stock and matched stock as "SZ000001".
  static QByteArray listLine(const QByteArray& stock, const QByteArray& matched, int matchStart,
                             int matchEnd, double match, int start, int end, double zaf, double rate);

 private:
  struct Answer {
    QByteArray body;
    int status = 200;
    bool held = false;
  };
  static QByteArray path(Function f);
  HttpResponse answer(const HttpRequest& request);

  mutable std::mutex mutex_;
  std::array<Answer, kFunctions> answers_;
  LoopbackHttpServer server_;  // last: stopped before the answers go
};

}  // namespace orvex::testing
