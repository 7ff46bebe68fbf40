#pragma once
// What the quote boards read from the communicator, checked: the records of
// one stock in a batch of pushed snapshots, and the records of an answer
// whose body is an i32 count followed by that many fixed-size records; and
// the stock of a "StockChanged" message a board takes from the bus.
// Stateless, any thread (the boards call them on the GUI thread).

#include <quote/comm/quote_records.h>
#include <quote/orvex_global.h>

#include <QByteArray>
#include <QVector>

#include <cstring>

namespace Orvex {

class CBasePanel;
class CQuoteRequest;

// The whole 1904-byte snapshots of `quotes` whose stock key is `key`, in
// batch order; a partial tail is ignored. Key 0 matches nothing.
ORVEX_EXPORT QVector<CurrStockDataEx> SnapshotsOf(const QByteArray& quotes, qint64 key);

// The outcome of reading a counted answer.
enum class CountedAnswer {
  OtherType,  // no answer, or one of another type
  Broken,     // the count is negative or its records overrun the body
  Read,       // `count` records (possibly none) were read
};

// Reads answer `index` of `request` as `type`: an i32 count, then `count`
// records of `size` bytes, all within the stored body (a timed-out request
// stores an empty one). On Read, `out` holds the records' bytes.
ORVEX_EXPORT CountedAnswer ReadCountedAnswer(CQuoteRequest& request, int index, int type, int size,
                                             QByteArray& out);

// The same, typed: on Read `out` holds the records.
template <class Record>
CountedAnswer ReadCountedRecords(CQuoteRequest& request, int index, int type, QVector<Record>& out) {
  QByteArray bytes;
  const CountedAnswer result = ReadCountedAnswer(request, index, type, int(sizeof(Record)), bytes);
  if (result != CountedAnswer::Read)
    return result;
  out.resize(bytes.size() / int(sizeof(Record)));
  if (!out.isEmpty())
    std::memcpy(static_cast<void*>(out.data()), bytes.constData(), size_t(bytes.size()));
  return result;
}

// The stock of a "StockChanged" message that `panel` takes on `topic`: on
// its inner group only from a sender its host's "__event__" names (case
// sensitive), on its outer group from any sender. False for anything else:
// not a JSON object, another command, another topic.
ORVEX_EXPORT bool StockChangeFor(const CBasePanel& panel, const QByteArray& topic, const QByteArray& message,
                                 tagCodeWithMultiNames& stock);

}  // namespace Orvex
