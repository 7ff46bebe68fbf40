#pragma once
// The stock-picking plan's records: an operand line, a condition and the
// plan, with their forms in the plan stream (Qt's default QDataStream
// encodings, big-endian). Plain values; any thread.

#include <quote/orvex_global.h>

#include <QByteArray>
#include <QDataStream>
#include <QString>
#include <QVector>

#include <cstdint>

namespace Orvex {

// One operand line of a condition.
struct ORVEX_EXPORT CalcLine {
  int16_t sType = 0;   // 0 price, 1 formula output, 2 data item, 3 K-line pattern, 4 constant
  int16_t sIndex = 0;  // price 0 high, 1 open, 2 low, 3 close; or the visible output
  double dValue = 0;   // the constant (also a ranking condition's N)

  void Serialize(QDataStream& out) const;
  // False, and the line unchanged, when the stream fails or the type is
  // outside 0-4.
  bool Serialize(QDataStream& in);
};

// One condition.
struct ORVEX_EXPORT SingleCon {
  int32_t nKind = 0;   // 0 indicator line, 1 condition formula, 2 data item,
                       // 3 coloured K-line, 4 and 5 K-line pattern
  int32_t nCode = 0;   // formula index, data item id or pattern code
  int16_t sProc = -1;  // operator 0-11 (3-5 ranking); -1 none
  CalcLine mainLine;
  QVector<CalcLine> otherLines;
  int32_t nDate = 0;  // yyyymmdd
  QString strText;    // display line, also its identity
  // Kinds 0, 1 and 3: the formula's code (GBK) when the condition was made
  // or read, to find the formula again when its set changes; not in the
  // plan stream.
  QByteArray formulaCode;

  void Serialize(QDataStream& out) const;
  // False, and the condition unchanged, when the stream fails or a field is
  // outside its table (kind 0-5, operator -1-11, line types 0-4).
  bool Serialize(QDataStream& in);
};

// The plan proper.
struct ORVEX_EXPORT Plans {
  QVector<SingleCon> myCons;
  bool bAnd = true;
  QString strScript;
};

// The most conditions a plan stream may carry.
constexpr int kMaxPlanConditions = 30;

}  // namespace Orvex
