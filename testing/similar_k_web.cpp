#include "testing/similar_k_web.h"

namespace orvex::testing {

namespace {

const char* const kTitles[] = {"今日最相似", "最可能上涨", "匹配涨最优", "相似K线", "涨跌家数"};
const char* const kPaths[] = {"/ik/similar", "/ik/likely", "/ik/best", "/simk/match", "/simk/count"};

QByteArray pathOf(const HttpRequest& r) {
  const int query = r.target.indexOf('?');
  return query < 0 ? r.target : r.target.left(query);
}

QByteArray number(double v) { return QByteArray::number(v, 'g', 10); }

}  // namespace

SimilarKWeb::SimilarKWeb() : server_([this](const HttpRequest& r) { return answer(r); }) {
  answers_[MostSimilar].body = listLine("SZ000001", "SZ000002", 20230105, 20230210, 0.95, 20240105, 20240210, 0.08, 0.7) +
                               listLine("SH600000", "SH600036", 20220301, 20220415, 0.9, 20240105, 20240210, 0.02, 0.55) +
                               listLine("SZ300750", "SH601318", 20210610, 20210720, 0.85, 20240105, 20240210, -0.03, 0.4);
  answers_[MostLikely].body = listLine("SH600519", "SZ000858", 20230105, 20230210, 0.92, 20240105, 20240210, 0.12, 0.8) +
                              listLine("SZ002594", "SZ300750", 20220801, 20220915, 0.88, 20240105, 20240210, 0.06, 0.65) +
                              listLine("SH601398", "SH600036", 20200110, 20200301, 0.81, 20240105, 20240210, 0.01, 0.52);
  answers_[BestMatched].body = listLine("SZ000333", "SZ000651", 20230105, 20230210, 0.97, 20240105, 20240210, 0.1, 0.75) +
                               listLine("SH600900", "SH601857", 20221101, 20221215, 0.93, 20240105, 20240210, 0.04, 0.6);
  answers_[Matches].body = "sz000002,20230105,20230210,0.95,20240105,20240210,20231201,20240210|1,2,3|0,1,1|2,2,3\r\n";
  answers_[Counts].body = "4,0,4\r\n";
}

QByteArray SimilarKWeb::title(Function f) { return kTitles[f]; }

QByteArray SimilarKWeb::path(Function f) { return kPaths[f]; }

QByteArray SimilarKWeb::webXml() const {
  QByteArray xml;
  for (int f = 0; f < kFunctions; ++f)
    xml += QByteArray("<url title=\"") + kTitles[f] + "\" web=\"" + server_.url(kPaths[f]) + "\"/>";
  return xml;
}

QByteArray SimilarKWeb::listLine(const QByteArray& stock, const QByteArray& matched, int matchStart,
                                 int matchEnd, double match, int start, int end, double zaf, double rate) {
  return stock + ',' + matched + ',' + QByteArray::number(matchStart) + ',' + QByteArray::number(matchEnd) +
         ',' + number(match) + ',' + QByteArray::number(start) + ',' + QByteArray::number(end) + ',' +
         number(zaf) + ',' + number(rate) + "\r\n";
}

void SimilarKWeb::setAnswer(Function f, const QByteArray& body, int status) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_[f].body = body;
  answers_[f].status = status;
}

void SimilarKWeb::hold(Function f, bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_[f].held = on;
}

QList<HttpRequest> SimilarKWeb::requests(Function f) const {
  QList<HttpRequest> out;
  for (const HttpRequest& r : server_.requests())
    if (pathOf(r) == kPaths[f])
      out << r;
  return out;
}

HttpResponse SimilarKWeb::answer(const HttpRequest& request) {
  HttpResponse response;
  response.status = 404;
  const QByteArray target = pathOf(request);
  std::lock_guard<std::mutex> lock(mutex_);
  for (int f = 0; f < kFunctions; ++f) {
    if (target != kPaths[f])
      continue;
    response.status = answers_[f].status;
    response.body = answers_[f].body;
    response.held = answers_[f].held;
  }
  return response;
}

}  // namespace orvex::testing
