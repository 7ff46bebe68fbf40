// The plan records' stream forms. Reading checks the stream after every
// value, so a short or foreign stream is refused rather than half taken.
#include "quote/strategy/strategy_plan.h"

namespace Orvex {

namespace {

bool ok(const QDataStream& in) { return in.status() == QDataStream::Ok; }

}  // namespace

void CalcLine::Serialize(QDataStream& out) const { out << sType << sIndex << dValue; }

bool CalcLine::Serialize(QDataStream& in) {
  CalcLine read;
  in >> read.sType >> read.sIndex >> read.dValue;
  if (!ok(in) || read.sType < 0 || read.sType > 4)
    return false;
  *this = read;
  return true;
}

void SingleCon::Serialize(QDataStream& out) const {
  out << nKind << nCode << sProc;
  mainLine.Serialize(out);
  out << int32_t(otherLines.size()) << nDate;
  for (const CalcLine& line : otherLines)
    line.Serialize(out);
  out << strText;
}

bool SingleCon::Serialize(QDataStream& in) {
  SingleCon read;
  in >> read.nKind >> read.nCode >> read.sProc;
  if (!ok(in) || read.nKind < 0 || read.nKind > 5 || read.sProc < -1 || read.sProc > 11)
    return false;
  if (!read.mainLine.Serialize(in))
    return false;
  int32_t lines = 0;
  in >> lines >> read.nDate;
  if (!ok(in) || lines < 0)
    return false;
  // Lines are taken one at a time: a large count in a short stream fails
  // at the first missing line without reserving anything.
  for (int32_t i = 0; i < lines; ++i) {
    CalcLine line;
    if (!line.Serialize(in))
      return false;
    read.otherLines.append(line);
  }
  in >> read.strText;
  if (!ok(in))
    return false;
  *this = read;
  return true;
}

}  // namespace Orvex
