#pragma once
// Drawing helpers of the charts and panels: the inverse status strip, lines
// clipped or extended to a chart region, the indicator colour sequence,
// colours given as text and pens described by a pen-style word. Skin
// colours and fonts come from the skin facade (nothing is drawn without a
// skin). GUI thread for the painting ones; the rest are pure.

#include <quote/orvex_global.h>

#include <QColor>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QString>

namespace Orvex {

// Fills `rect` with the skin colour "INVERSE" and draws `text` in it,
// right-aligned and vertically centred ("SwimTxt" on font "StatusBar").
ORVEX_EXPORT void DrawSwim(QPainter& painter, QRectF rect, QString text);
// Draws the ray from the line's first point through its second to the
// border of `clip`, antialiased and clipped to it. The mode has no effect.
ORVEX_EXPORT void ClipLine(QPainter& painter, QLineF line, QRectF clip, const QPen& pen,
                           QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver);
// The same for the whole line through both points, border to border.
ORVEX_EXPORT void ClipLineExt(
    QPainter& painter, QLineF line, QRectF clip, const QPen& pen,
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver);

// The indicator line colour i: the skin colours ZB1 to ZB20 in a cycle
// (negative i counts back from ZB20).
ORVEX_EXPORT QColor GetZBColor(int i);
// "COLOR" (any case) and hexadecimal RRGGBB as an opaque colour (black when
// the rest is no number); any other text by Qt's colour names.
ORVEX_EXPORT QColor GetStdColor(QString text);
// "rgb(r,g,b)" of 0xRRGGBB.
ORVEX_EXPORT QString GetRgbString(unsigned rgb);
ORVEX_EXPORT long GetRgbFromCOLORREF(long color);
// Applies a Windows pen-style word: bits 0-3 the line style, 8-11 the cap,
// 12-15 the join, 16-19 the cosmetic flag; unknown values leave the pen's
// setting alone.
ORVEX_EXPORT void SetStyleFromWindowType(QPen& pen, int style);
// The rectangle spanning both points, at least 1 high.
ORVEX_EXPORT QRectF normalizeRect(double x1, double y1, double x2, double y2);

}  // namespace Orvex
