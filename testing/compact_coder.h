#pragma once
// The quote servers' compact forms, written for tests and the loopback quote
// server from the format's byte rules, independently of the client's
// unpackers, so tests check one against the other.
//
// A variable-length number: the first byte holds 6 bits of the magnitude,
// bit 6 the sign and bit 7 "more follows"; every further byte 7 more bits
// (weights 64, 64 x 128, ...) and bit 7 "more follows". Prices travel as
// integers in units of 1/s (s = 10^d for d >= 3 decimals, else 100), most
// of them as differences from a base.

#include <QByteArray>
#include <QVector>

#include <cstring>

namespace orvex::testing {

class CompactWriter {
 public:
  CompactWriter& number(qint64 value);
  template <typename T>
  CompactWriter& raw(T value) {
    char b[sizeof value];
    std::memcpy(b, &value, sizeof value);
    data_.append(b, int(sizeof value));
    return *this;
  }
  CompactWriter& bytes(const QByteArray& b) {
    data_.append(b);
    return *this;
  }
  const QByteArray& data() const { return data_; }

 private:
  QByteArray data_;
};

// The bytes of one number.
QByteArray compactNumber(qint64 value);

// One bar in thousandths of the currency unit.
struct CodedBar {
  quint32 time = 0;
  qint64 open = 0, close = 0, high = 0, low = 0;
  qint64 volume = 0;
  float amount = 0;
  qint16 advancing = 0, declining = 0;  // server-computed indices
  qint64 reference = 0;                 // futures-type markets
};
enum class BarKind { Plain, ServerIndex, Futures };
// Bars as a run: each open from the previous close (0 for the first).
QByteArray codedBars(const QVector<CodedBar>& bars, BarKind kind);

// One level of the order book, prices in units of 1/s.
struct CodedLevel {
  qint64 bid = 0, ask = 0, bidVolume = 0, askVolume = 0;
};
// A snapshot of a stock that is neither a futures contract nor a server-
// computed index, prices in units of 1/s.
struct CodedSnapshot {
  qint8 setcode = 1;
  QByteArray code;
  quint16 tickCount = 0;
  qint64 now = 0, preClose = 0, open = 0, high = 0, low = 0, limitUp = 0, limitDown = 0;
  qint64 volume = 0, nowVolume = 0;
  double amount = 0;
  qint64 inSide = 0, outSide = 0, priceDiff = 0;
  qint64 yieldHundredths = 0;  // yieldIndex x 100
  CodedLevel levels[5];
  quint16 flags = 0;            // inOutFlag in the low two bits
  qint16 zengsuHundredths = 0;  // the extended form: rise speed x 100
  quint16 extraFlags = 0;       // the extended form's last word
};
// The plain form: extended with five levels, 32-byte code.
QByteArray codedSnapshot(const CodedSnapshot& s);
// The extended form: the plain one, a skipped byte, three numbers, the
// rise speed and the flag word.
QByteArray codedSnapshotEx(const CodedSnapshot& s);

// One time-share minute, prices in units of 1/s; the average delta in
// thousandths of a unit.
struct CodedMinute {
  qint64 time = 0;  // QuoteTime, for the timed form
  qint64 priceDelta = 0, averageDelta = 0, volume = 0, amount = 0;
};
QByteArray codedMinutes(const QVector<CodedMinute>& minutes, bool timed);

// One trade tick, prices in integer units as the tick list keeps them.
struct CodedTick {
  qint16 minute = 0, milSec = 0;
  qint64 priceDelta = 0, volume = 0, openInterestChange = 0;
  quint16 flags = 0;
};
QByteArray codedTicks(const QVector<CodedTick>& ticks, bool withCount);

}  // namespace orvex::testing
