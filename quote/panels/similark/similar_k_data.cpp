/*
 * Fetches the two search answers for a stock and parses the ready-made match lists.
 * ReqSimilarKData asks for the matches first and for the counts only if the first answer holds a
 * line. ParseSKMatchList works on text already received, turning each valid line into a record and
 * counting the others. Timeouts come from one settings object shared by the whole program.
 */
#include "quote/panels/similark/similar_k_data.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "quote/facade/config.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/http_fetch.h"
#include "quote/services/market_table.h"

namespace Orvex {

namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

// "\r\n" somewhere after the first character.
bool hasLine(const QByteArray& answer) { return answer.indexOf(kLineEnd) > 0; }

bool fetchFor(const CConfig& config, const char* title, const tagCode& stock, QByteArray& out) {
  const QUrl url = SimilarKSearchUrl(config, title, stock);
  // Without a URL no request is made and the buffer stays as it was.
  return !url.isEmpty() && GetFileByUrl(url, out, similarKSettings().timeout);
}

// Market and code of "SZ000001"-like text; false without a known market
// or without a code.
bool stockOf(const QByteArray& field, tagCode& out) {
  QString code;
  const int market = GetSetByStr(QString::fromLatin1(field.trimmed()), code);
  if (market < 0 || code.isEmpty())
    return false;
  // A code as long as the array fills it without a closing zero byte, so readers must bound the
  // length by the array's size. Clearing the array first leaves zeros after a shorter code.
  const QByteArray bytes = code.toLocal8Bit().left(int(sizeof out.code));
  out.setcode = int8_t(market);
  std::memset(out.code, 0, sizeof out.code);
  std::memcpy(out.code, bytes.constData(), size_t(bytes.size()));
  return true;
}

// A number that does not parse, or is not finite, reads 0.
double real(const QByteArray& field) {
  bool ok = false;
  const double v = field.trimmed().toDouble(&ok);
  return ok && std::isfinite(v) ? v : 0;
}

}  // namespace

SimilarKSettings& similarKSettings() {
  static SimilarKSettings settings;
  return settings;
}

bool ReqSimilarKData(tagCode stock, QByteArray& matches, QByteArray& counts) {
  return ReqSimilarKData(COrvexGlobal::Instance().config(), stock, matches, counts);
}

QUrl SimilarKSearchUrl(const CConfig& config, const char* title, const tagCode& stock) {
  const QByteArray base = config.getWebFunction(QObject::tr(title)).url;
  if (base.isEmpty())
    return {};
  const QString symbol = GetSetStr(stock.setcode).toLower() +
                         QString::fromLatin1(stock.code, int(qstrnlen(stock.code, sizeof stock.code)));
  // The parameter is appended as plain text, so the configured URL must not carry a query of its
  // own.
  return QUrl(QString::fromUtf8(base) + QStringLiteral("?symbol=") + symbol, QUrl::TolerantMode);
}

bool SimilarKAnswerHasLine(const QByteArray& answer) { return hasLine(answer); }

bool ReqSimilarKData(const CConfig& config, tagCode stock, QByteArray& matches, QByteArray& counts) {
  if (!fetchFor(config, QT_TR_NOOP("相似K线"), stock, matches) || !hasLine(matches))
    return false;
  return fetchFor(config, QT_TR_NOOP("涨跌家数"), stock, counts) && hasLine(counts);
}

SKMatchParse ParseSKMatchList(const QByteArray& answer, int limit) {
  SKMatchParse out;
  QVector<QByteArray> lines;
  GetDataArray(answer, kLineEnd, lines);
  for (const QByteArray& line : lines) {
    const QList<QByteArray> f = line.split(',');
    SKMatchData m{};
    // The field count is tested first because the fields are then read by index. Fields after the
    // ninth are ignored.
    if (f.size() < 9 || !stockOf(f[0], m.code) || !stockOf(f[1], m.match_code)) {
      ++out.skipped;
      continue;
    }
    // toInt gives 0 for text that is not a whole number, so a bad date does not drop the line.
    m.match_start = f[2].trimmed().toInt();
    m.match_end = f[3].trimmed().toInt();
    m.match = real(f[4]);
    m.start = f[5].trimmed().toInt();
    m.end = f[6].trimmed().toInt();
    m.zaf = real(f[7]);
    m.rate = real(f[8]);
    out.matches.append(m);
  }
  // Cut only after all lines are read, so the skipped count covers the whole answer. A negative
  // limit keeps every match.
  if (limit >= 0 && out.matches.size() > limit)
    out.matches.resize(limit);
  return out;
}

}  // namespace Orvex
