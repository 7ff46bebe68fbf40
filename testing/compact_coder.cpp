/*
 * Turns bars, snapshots, minutes and ticks into compact bytes. Each coding function walks its
 * records and appends fields through a CompactWriter, numbers in variable length and raw fields in
 * the machine's byte order. The order of the chained calls is the format itself, so a reader has
 * to take the fields back in the same sequence.
 */
#include "testing/compact_coder.h"

namespace orvex::testing {

// For -100 the low six bits 0x24, the sign 0x40 and the "more" bit 0x80 make 0xE4, and the
// remaining 100 >> 6 = 1 follows as 0x01. Zero is the single byte 0x00.
QByteArray compactNumber(qint64 value) {
  const bool negative = value < 0;
  // Negating as unsigned also covers the smallest qint64, whose magnitude no qint64 can hold.
  quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
  QByteArray out;
  quint8 first = quint8(magnitude & 0x3F) | (negative ? 0x40 : 0);
  magnitude >>= 6;
  if (magnitude) first |= 0x80;
  out.append(char(first));
  while (magnitude) {
    quint8 b = quint8(magnitude & 0x7F);
    magnitude >>= 7;
    if (magnitude) b |= 0x80;
    out.append(char(b));
  }
  return out;
}

CompactWriter& CompactWriter::number(qint64 value) {
  data_.append(compactNumber(value));
  return *this;
}

QByteArray codedBars(const QVector<CodedBar>& bars, BarKind kind) {
  CompactWriter w;
  qint64 close = 0;
  for (const CodedBar& b : bars) {
    w.raw<quint32>(b.time)
        .number(b.open - close)
        .number(b.close - b.open)
        .number(b.high - b.open)
        .number(b.low - b.open)
        .number(b.volume)
        .raw<float>(b.amount);
    if (kind == BarKind::ServerIndex)
      w.raw<qint16>(b.advancing).raw<qint16>(b.declining);
    else if (kind == BarKind::Futures)
      w.number(b.reference - close);
    // Moved on only after the futures reference, which is also a difference from the previous
    // close. After a close of 10000, an open of 10020 is written as 20.
    close = b.close;
  }
  return w.data();
}

QByteArray codedSnapshot(const CodedSnapshot& s) {
  CompactWriter w;
  // Cut or zero-filled to exactly 32 bytes: a six-byte code gets 26 zeros.
  QByteArray code = s.code.left(32);
  code.append(QByteArray(32 - code.size(), '\0'));
  w.raw<qint8>(s.setcode).bytes(code).raw<quint16>(s.tickCount);
  w.number(s.now)
      .number(s.preClose - s.now)
      .number(s.open - s.now)
      .number(s.high - s.now)
      .number(s.low - s.now)
      .number(s.limitUp - s.now)
      .number(s.limitDown - s.now)
      .number(s.volume)
      .number(s.nowVolume)
      .raw<double>(s.amount)
      .number(s.inSide)
      .number(s.outSide)
      .number(s.priceDiff)
      .number(s.yieldHundredths);
  // An empty level is not written as 0: its zero bid becomes -s.now.
  for (const CodedLevel& l : s.levels)
    w.number(l.bid - s.now).number(l.ask - s.now).number(l.bidVolume).number(l.askVolume);
  w.raw<quint16>(s.flags);
  return w.data();
}

QByteArray codedSnapshotEx(const CodedSnapshot& s) {
  CompactWriter w;
  w.bytes(codedSnapshot(s))
      .raw<quint8>(0)
      .number(1)
      .number(-2)
      .number(3)
      .raw<qint16>(s.zengsuHundredths)
      .raw<quint16>(s.extraFlags);
  return w.data();
}

QByteArray codedMinutes(const QVector<CodedMinute>& minutes, bool timed) {
  CompactWriter w;
  for (const CodedMinute& m : minutes) {
    if (timed) w.raw<qint64>(m.time);
    w.number(m.priceDelta).number(m.averageDelta).number(m.volume).number(m.amount);
  }
  return w.data();
}

QByteArray codedTicks(const QVector<CodedTick>& ticks, bool withCount) {
  CompactWriter w;
  // Deltas are written as given; unlike codedBars, no running base is kept here.
  for (const CodedTick& t : ticks) {
    w.raw<qint16>(t.minute).raw<qint16>(t.milSec).number(t.priceDelta).number(t.volume);
    if (withCount) w.number(t.openInterestChange);
    w.raw<quint16>(t.flags);
  }
  return w.data();
}

}  // namespace orvex::testing
