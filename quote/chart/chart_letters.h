#pragma once
// Letters that label the points and bars of the charts; the kinds, ratio
// and label tables of the self-drawn lines and their two geometry helpers.

#include <quote/orvex_global.h>

#include <QLineF>
#include <QPointF>
#include <QString>

namespace Orvex {

// A to Z, a to z, 0 to 9.
inline constexpr char Table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The character of Table at min(n, 61); empty for a negative n.
ORVEX_EXPORT QString getAsc(int n);

// Tool kinds of a self-drawn line: the number a line's nWay holds.
enum DrawlineType : int {
  DRAW_SEGMENT = 1,        // two-point segment
  DRAW_LINE = 2,           // two-point line
  DRAW_PARALLEL = 3,       // parallel lines (third anchor)
  DRAW_CHANNEL = 4,        // price channel (third anchor)
  DRAW_GOLDEN = 5,         // golden section
  DRAW_PERCENT = 6,        // percentage lines
  DRAW_BANDS = 7,          // band lines
  DRAW_REGRESS_BAND = 8,   // linear regression band
  DRAW_REGRESS_EXT = 9,    // extended linear regression band
  DRAW_REGRESS_LINE = 10,  // linear regression line
  DRAW_CYCLE = 11,         // cycle lines
  DRAW_FIBONACCI = 12,     // Fibonacci time lines
  DRAW_SPEED = 13,         // speed-resistance lines
  DRAW_GANN = 14,          // rising Gann line
  DRAW_RECT = 15,          // rectangle
  DRAW_ARC = 16,           // arc
  DRAW_TEXT = 17,          // text note
  DRAW_UP_MARK = 18,       // up mark
  DRAW_DOWN_MARK = 19,     // down mark
  DRAW_NONE = 20,          // no tool
  DRAW_DELETE = 21,        // command: delete lines
  DRAW_CANCEL = 22,        // command: cancel drawing
  DRAW_ELLIPSE = 23,       // ellipse
  DRAW_BAR_MARK = 24,      // bar highlight
  DRAW_POINT_FAN = 25,     // point fan
  DRAW_TRADE_REF = 26,     // trade reference line
  DRAW_TAKE_PROFIT = 27,   // take-profit line
  DRAW_STOP_LOSS = 28,     // stop-loss line
  DRAW_BREAK_UP = 29,      // break-up buy line
  DRAW_BREAK_DOWN = 30,    // break-down sell line
  DRAW_MEASURE = 31,       // measure
};
inline constexpr int kDrawlineFirst = DRAW_SEGMENT;
inline constexpr int kDrawlineLast = DRAW_MEASURE;

// Ratio tables of the level lines and the Gann slopes, with the level labels.
inline constexpr double fGOLD[9] = {0, 0.236, 0.382, 0.5, 0.618, 0.809, 1.0, 1.618, 2.618};
inline constexpr double fDFBX[5] = {0, 0.25, 0.333, 0.5, 1.0};
inline constexpr double fBDX[9] = {0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1.0};
inline constexpr double fang[9] = {8, 4, 3, 2, 1, 0.5, 1.0 / 3, 0.25, 0.125};
inline const QString szGOLD[9] = {
    QStringLiteral("Base"),  QStringLiteral("23.6%"),  QStringLiteral("38.2%"),
    QStringLiteral("50%"),   QStringLiteral("61.8%"),  QStringLiteral("80.9%"),
    QStringLiteral("100.0%"), QStringLiteral("161.8%"), QStringLiteral("261.8%")};
inline const QString szDFBX[5] = {QStringLiteral("Base"), QStringLiteral("25.0%"), QStringLiteral("33.3%"),
                                  QStringLiteral("50.0%"), QStringLiteral("100.0%")};
inline const QString szBDX[9] = {
    QStringLiteral("Base"),  QStringLiteral("12.5%"), QStringLiteral("25.0%"),
    QStringLiteral("37.5%"), QStringLiteral("50.0%"), QStringLiteral("62.5%"),
    QStringLiteral("75.0%"), QStringLiteral("87.5%"), QStringLiteral("100.0%")};

// True when n is a Fibonacci number (1, 2, 3, 5, 8, ...); false below 1.
ORVEX_EXPORT bool IsFBLQ(int n);

// Distance of p from the unbounded line through `line`; 0 for a line of
// zero length or p on its first point.
ORVEX_EXPORT double PointToLine(QPointF p, QLineF line);

}  // namespace Orvex
