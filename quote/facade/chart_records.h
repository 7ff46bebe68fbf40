#pragma once
// Per-user chart settings: indicator combinations, custom periods,
// per-market indicator windows and self-drawn lines.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace Orvex {

struct ZBZHInfo {
  struct Window {
    int id = 0;
    QString name;
  };
  QString name;
  int winNum = 0;
  int curWin = 0;
  int period = 0;
  int useTimes = 0;
  Window wins[12];
  int count = 0;  // used window slots
};

struct CustomPeriod {
  int period = -1;  // the base period
  int factor = 0;   // base bars per bar
  QString name;
};
// Equal when base and factor agree, or when the names do.
inline bool operator==(const CustomPeriod& a, const CustomPeriod& b) {
  return (a.period == b.period && a.factor == b.factor) || a.name == b.name;
}

// Indicator windows of the K-line chart for one market slot.
struct IndicatorEntry {
  QString name;
  int set = 0;
};
struct MarketIndicators {
  int winNum = 3;
  IndicatorEntry main{QStringLiteral("MA2"), 0};
  IndicatorEntry fav[16] = {
      {QStringLiteral("VOL")},  {QStringLiteral("MACD")}, {QStringLiteral("DMI")},
      {QStringLiteral("DMA")},  {QStringLiteral("FSL")},  {QStringLiteral("TRIX")},
      {QStringLiteral("BRAR")}, {QStringLiteral("CR")},   {QStringLiteral("VR")},
      {QStringLiteral("OBV")},  {QStringLiteral("ASI")}};
};
constexpr int kIndicatorMarkets = 25;
constexpr int kIndicatorAssistants = 16;

// One self-drawn line. Compared byte-wise, so always zero-filled before its
// fields are set (see newDrawLine).
struct DRAWLINE {
  qint8 SetCode;
  char Code[32];
  char acCode[33];
  qint16 nPeriod;
  qint32 nWay;
  qint32 TimeS;
  double fPriceS;
  double fRatio;
  qint32 TimeE;
  double fPriceE;
  qint64 TimeR[10];
  double fPriceR[10];
  char buffer[256];
  qint32 textWidth;
  bool bDelete;
  quint32 color;
  qint32 triggerState;
  double orderPrice;
  qint32 orderQuantity;
  double referencePrice;
};
static_assert(offsetof(DRAWLINE, nPeriod) == 66 && offsetof(DRAWLINE, nWay) == 68 &&
                  offsetof(DRAWLINE, fPriceS) == 80 && offsetof(DRAWLINE, TimeE) == 96 &&
                  offsetof(DRAWLINE, TimeR) == 112 && offsetof(DRAWLINE, fPriceR) == 192 &&
                  offsetof(DRAWLINE, buffer) == 272 && offsetof(DRAWLINE, bDelete) == 532 &&
                  offsetof(DRAWLINE, color) == 536 && sizeof(DRAWLINE) == 568,
              "DRAWLINE layout");

constexpr int kDrawLineText = 17;    // a text note: carries "buffer"
constexpr int kDrawLinePoints = 25;  // a point fan: ten points

inline DRAWLINE newDrawLine() {
  DRAWLINE line;
  std::memset(&line, 0, sizeof line);
  return line;
}
// A text note's text: UTF-8 cut to 255 bytes at a character boundary,
// NUL-terminated, the rest of the field zero.
inline void setDrawLineText(DRAWLINE& line, const QByteArray& utf8) {
  int n = std::min(utf8.size(), int(sizeof line.buffer) - 1);
  while (n > 0 && n < utf8.size() && (uchar(utf8[n]) & 0xC0) == 0x80)
    --n;
  std::memset(line.buffer, 0, sizeof line.buffer);
  std::memcpy(line.buffer, utf8.constData(), size_t(n));
}
inline bool operator==(const DRAWLINE& a, const DRAWLINE& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace Orvex
