#pragma once
// The similar-K web functions and their text answers.
//
// ReqSimilarKData fetches, for one stock, the match answer of the web
// function "相似K线" and the count answer of "涨跌家数" (the function's URL
// with "?symbol=" and the lower-case market short code plus the code, e.g.
// "sz000001"), each a blocking GET through GetFileByUrl: it waits in a
// local event loop, so the caller's other events run meanwhile and callers
// must expect to be deleted before it returns. True only when both answers
// came with status 200 and each holds "\r\n" after its first character.
// A buffer is overwritten as soon as its request succeeds.
//
// ParseSKMatchList reads the ready-made lists of the similar-K page: lines
// ended by "\r\n" (text after the last one is ignored), nine fields each
// separated by ",": stock, matched stock (market short code and code),
// match start, match end, degree of match, start, end, later rise, rate.
// A line with fewer fields, or whose stock or matched stock names no known
// market or no code, is skipped; a number that does not parse reads 0.
// Only the first `limit` matches are kept.

#include <QByteArray>
#include <QUrl>
#include <QVector>

#include <chrono>

#include "quote/comm/stock_code.h"
#include "quote/orvex_global.h"
#include "quote/services/context/analysis_records.h"

namespace Orvex {

class CConfig;

// Waits of the similar-K requests and the page's refresh; the defaults are
// the designed values.
struct SimilarKSettings {
  std::chrono::milliseconds timeout{5000};          // each web request
  std::chrono::milliseconds refreshInterval{15000};  // the page's lists
  std::chrono::milliseconds firstRefresh{100};       // after the page is made
  std::chrono::milliseconds openDelay{100};          // a chosen stock opens after
};
ORVEX_EXPORT SimilarKSettings& similarKSettings();

// Through the configuration of COrvexGlobal::Instance().
ORVEX_EXPORT bool ReqSimilarKData(tagCode stock, QByteArray& matches, QByteArray& counts);
ORVEX_EXPORT bool ReqSimilarKData(const CConfig& config, tagCode stock, QByteArray& matches,
                                  QByteArray& counts);
// The request URL of one of the two search functions (title "相似K线" or
// "涨跌家数", untranslated) for `stock`; empty when the function has no URL.
ORVEX_EXPORT QUrl SimilarKSearchUrl(const CConfig& config, const char* title, const tagCode& stock);
// "\r\n" after the first character: the success rule of both answers.
ORVEX_EXPORT bool SimilarKAnswerHasLine(const QByteArray& answer);

struct SKMatchParse {
  QVector<SKMatchData> matches;
  int skipped = 0;  // lines that gave no match
};
SKMatchParse ParseSKMatchList(const QByteArray& answer, int limit = 10);

}  // namespace Orvex
