/*
 * Turns raw quote bytes and bus messages into values the boards can use: the snapshots of one key,
 * the records of a counted answer, and the stock of a change message. The functions keep no state,
 * and they check sizes, types or topics before they copy anything out.
 */
#include "quote/boards/board_feed.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "quote/comm/answer_layout.h"
#include "quote/comm/quote_request.h"
#include "quote/panels/base/base_panel.h"
#include "quote/services/context/stock_json.h"

namespace Orvex {

QVector<CurrStockDataEx> SnapshotsOf(const QByteArray& quotes, qint64 key) {
  constexpr int size = int(sizeof(CurrStockDataEx));
  QVector<CurrStockDataEx> out;
  if (key == 0)
    return out;
  // A trailing partial record is not read, and records repeating the key are all kept in their
  // order.
  for (int at = 0; at + size <= quotes.size(); at += size) {
    qint64 found = 0;
    // Copied out because an offset into a byte array need not be aligned for a qint64; the key has
    // to be the record's first field.
    std::memcpy(&found, quotes.constData() + at, sizeof found);
    if (found != key)
      continue;
    out.append(CurrStockDataEx{});
    std::memcpy(static_cast<void*>(&out.last()), quotes.constData() + at, sizeof(CurrStockDataEx));
  }
  return out;
}

CountedAnswer ReadCountedAnswer(CQuoteRequest& request, int index, int type, int size,
                                QByteArray& out) {
  const char* answer = request.answer(index);
  const int bytes = request.answerSize(index);
  // An empty slot or one shorter than the header also counts as OtherType; Broken is kept for the
  // right type with a bad body.
  if (!answer || bytes < kAnswerHeaderSize || StoredAnswerType(answer, bytes) != type)
    return CountedAnswer::OtherType;
  tagAnsHeader header;
  std::memcpy(&header, answer, sizeof header);
  // The header's length must not promise more than the slot holds.
  if (static_cast<long long>(header.rawLength) > bytes - kAnswerHeaderSize)
    return CountedAnswer::Broken;
  const auto* stored = reinterpret_cast<const tagAnsHeader*>(answer);
  // The body starts with a four-byte count, so a length of 4 with count 0 is a valid empty answer.
  if (header.rawLength < 4)
    return CountedAnswer::Broken;
  const int32_t count = BodyField<int32_t>(stored, 0);
  // A count the body cannot hold is a broken answer, not a shorter one.
  if (count < 0 || AnswerCountedRecords(answer, bytes, size) != count)
    return CountedAnswer::Broken;
  // Copies the records, so they outlast the request's slot; out is untouched on every other
  // result.
  out = QByteArray(AnswerBody(stored) + 4, count * size);
  return CountedAnswer::Read;
}

bool StockChangeFor(const CBasePanel& panel, const QByteArray& topic, const QByteArray& message,
                    tagCodeWithMultiNames& stock) {
  const QJsonDocument doc = QJsonDocument::fromJson(message);
  if (!doc.isObject())
    return false;
  const QJsonObject object = doc.object();
  if (object.value(QStringLiteral("cmd")).toString() != QLatin1String("StockChanged"))
    return false;
  if (topic == panel.innerGroup()) {
    const QString from = object.value(QStringLiteral("sender")).toString();
    // On the inner group the sender must be listed in the host's property, and an unset property
    // gives an empty list that rejects everyone. The outer group has no sender check.
    if (!panel.host()->property("__event__").toStringList().contains(from, Qt::CaseSensitive))
      return false;
  } else if (topic != panel.outerGroup()) {
    return false;
  }
  ParseStock(panel.context(), object.value(QStringLiteral("stock")).toObject(), stock);
  return true;
}

}  // namespace Orvex
