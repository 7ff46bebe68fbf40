// The chart painter: colour sequence, title pieces, tip texts, signal and
// mark images; every other operation forwards to the panel's primitive
// with the painter's region, object index and current colour.
#include "quote/chart/chart_painter.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "quote/chart/base_chart_panel.h"
#include "quote/chart/chart_drawing.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/draw_helpers.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// drawTitleText compares this with the panel's style and leaves its title pieces out on a match.
constexpr int kHiddenTitleStyle = 6;
// Pixels added behind each drawn title piece, before the next one starts.
constexpr double kTitleGap = 4;
// This size and the two below are minimums in pixels: a mark grows with the bar body once that is
// wider. With 16, a body of 10 gives a 16 pixel image and a body of 24 gives a 24 pixel one.
constexpr double kSignalSize = 16;
constexpr double kCapitalMarkSize = 32;
constexpr double kThunderSize = 16;

// The rectangle of a region; empty for a region the panel cannot have.
QRectF regionRect(const CBaseChartPanel* panel, int region) {
  // The bounds check has to sit here because the constructor calls this from its initialiser list,
  // before any other code could reject a bad region.
  return region >= 0 && region < CBaseChartPanel::kMaxRegions ? panel->regions[region].rect : QRectF();
}

}  // namespace

// The title cursor starts just right of the left axis and one pixel below the region's top. It
// only moves right afterwards, so each region paint needs a fresh painter. `panel` is dereferenced
// here and must not be null, and `painter` is kept by reference and must outlive this object.
CChartPainter::CChartPainter(CBaseChartPanel* panel, QPainter& painter, int region, int currentBar)
    : painter(painter),
      panel(panel),
      region(region),
      currentBar_(currentBar),
      currentColour(GetZBColor(0)),
      titleX(regionRect(panel, region).x() + panel->leftAxisWidth + 1),
      titleY(regionRect(panel, region).y() + 1) {}

CChartPainter::~CChartPainter() = default;

// Only the object and its index change. The colour counter, the title position and the overlay
// count run on, so the next object continues the colour sequence and writes its title behind the
// previous one's.
void CChartPainter::setCurrentObject(IChartObject* object, int index) {
  currentObject = object;
  objectIndex = index;
}

// The cast keeps the low 32 bits, so -1 becomes 0xFFFFFFFF, which is white. QColor::fromRgb
// ignores the alpha byte, so 0x00FF0000 still gives an opaque red.
QColor CChartPainter::colourOf(long long rgb) { return QColor::fromRgb(QRgb(uint32_t(rgb))); }

bool CChartPainter::hasOverlapedStock() const { return panel->hasOverlapedStock; }

int CChartPainter::currentBar() const { return currentBar_; }

// The counter is read first and stepped afterwards. As the constructor already set colour 0, the
// first call picks colour 0 again and the second picks colour 1.
void CChartPainter::changeZbColor() { currentColour = GetZBColor(colourCounter++); }

// The counter stays where it is, so a later automatic change goes on with the sequence as if this
// colour had not been set.
void CChartPainter::changeZbColor(long long rgb) { currentColour = colourOf(rgb); }

// Returns the index the next automatic change will use, not that of the current colour: after one
// changeZbColor() it is 1 while colour 0 is in use.
int CChartPainter::saveZbColor() { return colourCounter; }

// Sets the colour without stepping the counter, so the next changeZbColor() yields this same
// colour once more. After restoreZbColor(1) both the current colour and the next automatic one are
// colour 1.
void CChartPainter::restoreZbColor(int counter) {
  colourCounter = counter;
  currentColour = GetZBColor(counter);
}

void CChartPainter::drawTitlePiece(const QString& text) {
  OrvexSkin::CSkinImplement* skin = panel->context().skin();
  if (!skin)
    return;
  const QString font = QStringLiteral("StockChart");
  // The piece is measured before it is drawn, and the flag stays set once raised, so a shorter
  // later piece cannot slip in behind a gap. With titleX 100, a text 50 wide and a right edge of
  // 140, 150 > 140 ends the line.
  titleFull = titleFull || titleX + skin->textSize(painter.device(), font, text).width() > regionRect(panel, region).right();
  if (titleFull)
    return;
  const QSizeF size = skin->drawText(painter, QPointF(titleX, titleY), font, text);
  // The cursor moves by the size the skin reports for the drawn text: a piece 40 wide at 61 puts
  // the next one at 105.
  titleX += size.width() + kTitleGap;
}

void CChartPainter::drawZbTipText(double* values, const char* text, long long rgb) {
  OrvexSkin::CSkinImplement* skin = panel->context().skin();
  // The region is checked because plotRect is read straight from the panel's array below, without
  // the help of regionRect.
  if (!skin || !values || !text || region < 0 || region >= CBaseChartPanel::kMaxRegions)
    return;
  painter.setPen(rgb < 0 ? currentColour : colourOf(rgb));
  // `values` is indexed by absolute bar, so it must reach firstItem, the leftmost bar shown;
  // objectIndex selects the scale.
  const double y = panel->GetYPosOfRegion(region, values[panel->firstItem], objectIndex);
  skin->drawText(painter, QPointF(panel->regions[region].plotRect.x() + 2, y), QStringLiteral("StockAxis"),
                 QString::fromUtf8(text));
}

void CChartPainter::drawTitleText(const char* text, long long rgb) {
  if (panel->panelStyle() == kHiddenTitleStyle || !text)
    return;
  painter.setPen(rgb < 0 ? currentColour : colourOf(rgb));
  drawTitlePiece(QString::fromUtf8(text));
}

void CChartPainter::drawStockInfo(const tagCodeWithMultiNames& stock) {
  OrvexSkin::CSkinImplement* skin = panel->context().skin();
  if (!skin)
    return;
  // The colour number follows the overlays drawn so far: KLineOverlap1 before the first overlay
  // drawHisLine, KLineOverlap2 after it. Swapping the two calls for a stock therefore changes the
  // colour of its name.
  painter.setPen(skin->GetColor(QStringLiteral("KLineOverlap%1").arg(overlapCount + 1)));
  drawTitlePiece(QStringLiteral("<%1>").arg(GetStockNameByLocale(stock, QLocale())));
}

void CChartPainter::drawHisLine(const AnalyData* bars, double** outputs, bool overlay) {
  panel->DrawHisLine(painter, region, objectIndex, bars, outputs, overlay, 0, -1, overlapCount, overlapCount,
                     -10);
  // Counted only after the panel has drawn, so the first overlay is passed 0 and the second 1. The
  // chart's own price bars leave the count alone.
  if (overlay)
    ++overlapCount;
}

void CChartPainter::drawSpecialLine(int kind) { panel->DrawSpecialLine(painter, region, objectIndex, kind); }

void CChartPainter::drawZbLine(int line, const double* values, double width) {
  panel->DrawZBLine(painter, region, objectIndex, line, values, currentColour, width);
}

void CChartPainter::drawKLine(int line, const double* open, const double* high, const double* low,
                              const double* close, double width) {
  panel->DrawKLine(painter, region, objectIndex, line, open, high, low, close, width);
}

void CChartPainter::drawPolyLine(int line, const double* cond, const double* price, int style, double width) {
  // The panel takes width before style, the reverse of this method's parameters. Both are numbers
  // and convert silently, so a mix-up would still compile.
  panel->xPloyLine(painter, region, objectIndex, line, cond, price, currentColour, width, style);
}

void CChartPainter::drawLine(int line, const double* cond1, const double* price1, const double* cond2,
                             const double* price2, const double* expand, int style, double width) {
  panel->xDrawLine(painter, region, objectIndex, line, cond1, price1, cond2, price2, expand, currentColour,
                   width, style);
}

void CChartPainter::drawStick(int line, const double* values, double width) {
  panel->DrawStick(painter, region, objectIndex, line, values, currentColour, width);
}

void CChartPainter::drawColorStick(int line, const double* values) {
  // No colour is passed, so changeZbColor has no effect on these sticks.
  panel->DrawColorStick(painter, region, objectIndex, line, values);
}

void CChartPainter::drawLineStick(int line, const double* values, double width) {
  panel->DrawLineStick(painter, region, objectIndex, line, values, currentColour, width);
}

void CChartPainter::drawVolStick(int line, const double* values, long long rgb) {
  // The flag tells the panel whether the colour is meant: 0 is an explicit black, while for -1 the
  // flag is false and the white that colourOf returns is only a filler.
  panel->DrawVolStick(painter, region, objectIndex, line, values, rgb >= 0, colourOf(rgb));
}

void CChartPainter::drawStickLine(int line, const double* cond, const double* price1, const double* price2,
                                  double width, const double* empty) {
  panel->DrawStickLine(painter, region, objectIndex, line, cond, price1, price2, width, empty, currentColour);
}

void CChartPainter::draw3DStickLine(int line, const double* cond, const double* price1, const double* price2,
                                    double width, const double* empty) {
  panel->DrawStickLine3D(painter, region, objectIndex, line, cond, price1, price2, width, empty,
                         currentColour);
}

void CChartPainter::draw3DStickLineEx(int line, const double* cond, const double* price1,
                                      const double* price2, double width, const double* type,
                                      const char* colourName) {
  // Two colours go along, the current one and the one looked up by name; a null name is looked up
  // as an empty one.
  panel->DrawStickLine3DEx(painter, region, objectIndex, line, cond, price1, price2, width, type,
                           currentColour, GetStdColor(QString::fromUtf8(colourName ? colourName : "")));
}

void CChartPainter::drawCircleDot(int line, const double* values, double width) {
  panel->DrawCircleDot(painter, region, objectIndex, line, values, currentColour, width);
}

void CChartPainter::drawCrossDot(int line, const double* values, double width) {
  panel->DrawCrossDot(painter, region, objectIndex, line, values, currentColour, width);
}

void CChartPainter::drawPointDot(int line, const double* values, double width) {
  panel->DrawPointDot(painter, region, objectIndex, line, values, currentColour, width);
}

void CChartPainter::drawSignal(const double* signal, bool buy) {
  OrvexSkin::CSkinImplement* skin = panel->context().skin();
  if (!skin || !signal || !panel->bars)
    return;
  const double s = std::max(kSignalSize, panel->itemWidth);
  // The null test matters: with no current object and nothing selected, two null pointers would
  // compare equal and the arrows would show as selected.
  const bool selected = currentObject && panel->selectedObject == currentObject;
  const QString image = buy ? (selected ? QStringLiteral("ExpUpSel") : QStringLiteral("ExpUp"))
                            : (selected ? QStringLiteral("ExpDownSel") : QStringLiteral("ExpDown"));
  // `k` indexes xPositions, so the loop may not run past its size even if the panel reports more
  // visible bars.
  const int n = std::min(panel->visibleCount, int(panel->xPositions.size()));
  for (int k = 0; k < n; ++k) {
    const int bar = panel->firstItem + k;
    // Bars ascend with `k`, so nothing after this one can exist either. Stopping here keeps the
    // reads of `signal` and `bars` inside the loaded bars.
    if (bar >= panel->itemCount)
      break;
    const double v = signal[bar];
    // NaN and zero mean no signal; other values count, negative ones included.
    if (std::isnan(v) || IsDoubleZero(v))
      continue;
    // Arrows are placed by object 0's scale, whatever objectIndex is, and keep 2 pixels from the
    // bar. With s = 16, a low at y 300 puts the buy image at 302, and a high at y 200 puts the
    // sell image at 182, ending at 198.
    const double top = buy ? panel->GetYPosOfRegion(region, panel->bars[bar].low, 0) + 2
                           : panel->GetYPosOfRegion(region, panel->bars[bar].high, 0) - s - 2;
    skin->drawImage(painter, QRectF(panel->xPositions[k] - s / 2, top, s, s), image);
  }
}

void CChartPainter::drawBuySignal(bool, const double* signal) { drawSignal(signal, true); }

void CChartPainter::drawSellSignal(bool, const double* signal) { drawSignal(signal, false); }

template <class F>
void CChartPainter::drawBottomMarks(const double* flags, double minSize, F image) {
  OrvexSkin::CSkinImplement* skin = panel->context().skin();
  if (!skin || !flags)
    return;
  const double d = std::max(minSize, panel->itemWidth);
  // Region 0 is used even when this painter was made for another region.
  const QRectF& price = panel->regions[0].rect;
  // The image's lower edge meets the region's: y 50, height 400 and d 32 give a top of 418 and a
  // bottom of 450.
  const double top = price.y() + price.height() - d;
  const int n = std::min(panel->visibleCount, int(panel->xPositions.size()));
  for (int k = 0; k < n; ++k) {
    const int bar = panel->firstItem + k;
    if (!IsDoubleZero(flags[bar]))  // a NaN flag counts
      skin->drawImage(painter, QRectF(panel->xPositions[k] - d / 2, top, d, d), image(bar));
  }
}

void CChartPainter::drawGbbq(const double* flags) {
  drawBottomMarks(flags, kCapitalMarkSize, [](int) { return QStringLiteral("GBBQ"); });
}

void CChartPainter::drawGgbw(const double* flags) {
  drawBottomMarks(flags, kCapitalMarkSize, [](int) { return QStringLiteral("GBBW"); });
}

void CChartPainter::drawThunder(const double* flags, const double* counts) {
  // Checked here because the lambda reads `counts`, while drawBottomMarks checks only `flags`.
  if (!counts)
    return;
  drawBottomMarks(flags, kThunderSize, [counts](int bar) {
    // A count of 1 gives the single image and 2 the multiple one; a NaN count fails the comparison
    // and gives the single image.
    return counts[bar] > 1 ? QStringLiteral("MoreThunder") : QStringLiteral("OneThunder");
  });
}

void CChartPainter::drawBand(int line, const double* values1, const double* values2, long long rgb1,
                             long long rgb2) {
  panel->xDrawBand(painter, region, objectIndex, line, values1, values2, colourOf(rgb1), colourOf(rgb2));
}

void CChartPainter::drawOX(int line, const double* a, const double* b, double size) {
  panel->SYS_DrawOX(painter, region, objectIndex, line, a, b, size, currentColour);
}

void CChartPainter::drawNumber(int line, const double* cond, const double* price, const double* number,
                               int decimals) {
  panel->xDrawNumber(painter, region, objectIndex, line, cond, price, number, decimals, currentColour);
}

void CChartPainter::drawNumberFix(int line, const double* cond, double x, double y, int type,
                                  const double* number) {
  panel->xDrawNumberFix(painter, region, objectIndex, line, cond, x, y, type, number, currentColour);
}

void CChartPainter::drawIcon(int line, const double* cond, const double* price, int icon, bool above) {
  // Icons take no colour from the sequence; this overload hands over whole arrays, the next one a
  // single bar and price.
  panel->DrawIcons(painter, region, objectIndex, line, cond, price, icon, above);
}

void CChartPainter::drawIcon(int line, int bar, double price, int icon, bool above) {
  panel->DrawIcon(painter, region, objectIndex, line, bar, price, icon, above);
}

void CChartPainter::drawText(int line, const double* cond, const double* price, const char* text) {
  panel->xDrawText(painter, region, objectIndex, line, cond, price, text, currentColour);
}

void CChartPainter::drawTextFix(int line, const double* cond, double x, double y, int type,
                                const char* text) {
  panel->xDrawTextFix(painter, region, objectIndex, line, cond, x, y, type, text, currentColour);
}

void CChartPainter::drawTextAbs(int line, double x, double y, const char* text) {
  panel->xDrawTextAbs(painter, region, objectIndex, line, x, y, text, currentColour);
}

void CChartPainter::drawTextRelate(int line, double x, double y, const char* text) {
  panel->xDrawTextRelate(painter, region, objectIndex, line, x, y, text, currentColour);
}

void CChartPainter::fillBackground(int line, const double* cond1, const double* cond2, const double* type,
                                   long long rgb1, long long rgb2) {
  panel->xFillBack(painter, region, objectIndex, line, cond1, cond2, type, colourOf(rgb1), colourOf(rgb2));
}

void CChartPainter::fillAllBackground(int line, bool horizontal, long long rgb1, long long rgb2) {
  panel->xFillAllBack(painter, region, objectIndex, line, horizontal, colourOf(rgb1), colourOf(rgb2));
}

void CChartPainter::fillRgn(int line, const double* price1, const double* price2, double** conds,
                            const long long* rgbs) {
  // Only the two outer arrays are checked. Single entries of `conds` may be null and go to the
  // panel as they are.
  if (!conds || !rgbs)
    return;
  QColor colours[kRegionColours];
  // All ten colours are read, even for null conditions, so `rgbs` must hold ten entries. The
  // converted array lives on the stack and is valid only during the panel call.
  for (int i = 0; i < kRegionColours; ++i)
    colours[i] = colourOf(rgbs[i]);
  panel->DrawFILLRGN(painter, region, objectIndex, line, price1, price2, conds, colours);
}

// Works like fillRgn, but the second array is a width instead of a second price. It needs the same
// ten conditions and ten colours.
void CChartPainter::fillFloatRgn(int line, const double* price, const double* width, double** conds,
                                 const long long* rgbs) {
  if (!conds || !rgbs)
    return;
  QColor colours[kRegionColours];
  for (int i = 0; i < kRegionColours; ++i)
    colours[i] = colourOf(rgbs[i]);
  panel->DrawFLOATRGN(painter, region, objectIndex, line, price, width, conds, colours);
}

}  // namespace Orvex
