// Drawing and editing the self-drawn K-line lines: starting a tool, the
// record of a new line, following the mouse while it is placed, selecting
// a line, moving it whole or by one anchor, deleting lines and deciding in
// which regions a line is shown.
#include <QCursor>
#include <QMessageBox>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <utility>

#include "common/dialogs/message_box.h"
#include "quote/chart/chart_letters.h"
#include "quote/chart/chart_self_index_object.h"
#include "quote/kline/pt_chart.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

constexpr quint32 kDrawnColour = 0xFA9D00;
// Stands in for the slope when both ends share a bar, where the bar distance to divide by would be
// zero.
constexpr double kSameBarRatio = 999999999;
constexpr int kCodePrefix = 6;
constexpr int kCodeField = 32;
const char kPriceCode[] = "STANDK";

bool isThreePointTool(int kind) { return kind == DRAW_PARALLEL || kind == DRAW_CHANNEL; }

// Kinds the mouse places; the others have no mouse anchors or are made by
// the trade-line dialog.
bool isMouseTool(int kind) {
  if (kind < kDrawlineFirst || kind > kDrawlineLast)
    return false;
  return kind < DRAW_NONE || kind == DRAW_ELLIPSE || kind == DRAW_BREAK_UP || kind == DRAW_BREAK_DOWN ||
         kind == DRAW_MEASURE;
}

// A chart object of the formula kind (type 0), else null.
CChartSelfIndexObject* formulaObject(IChartObject* o) {
  return o && o->type() == 0 ? static_cast<CChartSelfIndexObject*>(o) : nullptr;
}

bool isNullPoint(QPointF p) { return std::fabs(p.x()) <= 1e-12 && std::fabs(p.y()) <= 1e-12; }

// Compares at most n characters, so longer codes that agree in the first n count as equal: with n
// 6, ABCDEF1 matches ABCDEF2.
bool sameText(const char* a, const char* b, size_t n, bool ignoreCase) {
  return (ignoreCase ? strncasecmp(a, b, n) : std::strncmp(a, b, n)) == 0;
}

// Stored times are bar times read as unsigned (later years' minute bars).
quint32 barTime(qint64 t) { return quint32(t); }

void swapAnchors(DRAWLINE& line) {
  std::swap(line.TimeS, line.TimeE);
  std::swap(line.fPriceS, line.fPriceE);
}

}  // namespace

// Host x is shifted by x() because xPositions starts at the chart's own left edge. The result is
// an absolute bar index and is not clamped.
int CPTChart::barUnder(double hostX) {
  const double first = xPositions.isEmpty() ? 0 : xPositions[0] + x();
  if (!(hostX > first))
    return 0;
  return firstItem + GetItemNoFromX(hostX - x());
}

qint64 CPTChart::barTimeAt(int bar) const {
  if (!bars || itemCount <= 0)
    return 0;
  return qint64(bars[std::clamp(bar, 0, itemCount - 1)].time);
}

bool CPTChart::isStockLine(const DRAWLINE& line) const {
  return line.SetCode == stock_.setcode && sameText(line.Code, stock_.code, kCodePrefix, false);
}

// Two-point tools pass at once; the parallel and channel tools need a third point, so they pass
// from step 3.
bool CPTChart::IsResetSelfLine() const { return !isThreePointTool(drawTool) || drawPointStep >= 3; }

// Index 0 is also a valid line, so the cleared index alone does not mean that nothing is selected.
// deleteLines looks at dragTime and dragY, which must be cleared with it.
void CPTChart::clearLineSelection() {
  lineGrabbed = false;
  selectedObjectRegion = 0;
  selfLineIndex = 0;
  selectedHit = 0;
  dragTime = 0;
  dragY = 0;
  lineModified = false;
}

// Cancel and delete act at once. Another kind is merely remembered as the tool, and the line
// itself starts in BeginDrawSelfLine; the third handle is cleared so that one from an earlier line
// is not taken up.
void CPTChart::SetSelfLine(unsigned kind) {
  switch (kind) {
    case DRAW_CANCEL:
      endLineDrawing(false);
      return;
    case DRAW_DELETE:
      deleteLines();
      return;
    default:
      drawTool = int(kind);
      drawingMode = true;
      handlePoints[2] = QPointF(0, 0);
  }
}

// Deletes the selected line without asking. With none selected, it asks and then removes this
// stock's lines in every period, since isStockLine does not look at the period.
void CPTChart::deleteLines() {
  QVector<DRAWLINE>& lines = context().config().getAllDrawLineData();
  if (dragTime > 0 && dragY > 0 && selfLineIndex >= 0 && selfLineIndex < lines.size()) {
    lines.remove(selfLineIndex);
    clearLineSelection();
    CheckTradeNowLine();
    repaint();
    HideLineButton();
    return;
  }
  const bool any = std::any_of(lines.cbegin(), lines.cend(), [this](const DRAWLINE& l) { return isStockLine(l); });
  if (any && CMessageBox::question(host(), QMessageBox::Question, tr("您要删除所有的画线吗?")) == QMessageBox::Yes) {
    lines.erase(std::remove_if(lines.begin(), lines.end(), [this](const DRAWLINE& l) { return isStockLine(l); }),
                lines.end());
    // The old index may now name another stock's line.
    clearLineSelection();
    CheckTradeNowLine();
    HideLineButton();
  }
  repaint();
}

// Starts a line at the press and reports whether it was made. Refusals for an overlay or an
// unsuitable tool, region or object come before the mouse is grabbed, so they have nothing to
// undo.
bool CPTChart::BeginDrawSelfLine(QPointF pt) {
  QWidget* h = host();
  if (hasOverlapedStock) {
    CMessageBox::message(h, QMessageBox::Warning, tr("叠加品种时不能画线!"));
    return false;
  }
  if (!isMouseTool(drawTool)) {
    qWarning("BeginDrawSelfLine: tool %d places no line", drawTool);
    return false;
  }
  int region = -1;
  for (int i = 0; i < regionCount && i < kMaxRegions; ++i) {
    if (regions[i].rect.translated(topLeft()).contains(pt)) {
      region = i;
      break;
    }
  }
  if (region < 0 || regions[region].objectCount <= 0)
    return false;
  CChartSelfIndexObject* object = formulaObject(regions[region].objects[0]);
  if (!object || (drawTool == DRAW_GANN && !object->isStockObject()))
    return false;

  drawRegion = region;
  drawRect = drawClipRect = regions[region].rect.translated(topLeft());
  if (h && h->isVisible())
    h->grabMouse();
  if (OrvexSkin::CSkinImplement* skin = context().skin(); skin && h)
    h->setCursor(skin->GetCursor(QStringLiteral("CursorDraw"), -1, -1));
  ++editCounter;

  DRAWLINE line = newDrawLine();
  const tagCode* owner = &stock_;
  // When a lower region shows a stock object, the line is filed under that object's stock, and
  // ShowSelfLine finds it again by this code.
  if (region != 0 && object->isStockObject())
    owner = reinterpret_cast<const tagCode*>(object->stock());
  line.SetCode = owner->setcode;
  qstrncpy(line.Code, owner->code, sizeof line.Code);
  qstrncpy(line.acCode, object->zbcode() ? object->zbcode() : "", sizeof line.acCode);
  line.nWay = drawTool;
  line.nPeriod = qint16(period);
  TransSelfLine(pt, line, 0);
  dragTime = line.TimeS;
  // The end anchor begins on the start anchor, so the line is a single point until the mouse
  // moves.
  line.TimeE = line.TimeS;
  line.fPriceE = line.fPriceS;

  if (drawTool == DRAW_BREAK_UP || drawTool == DRAW_BREAK_DOWN) {
    OrvexSkin::CSkinImplement* skin = context().skin();
    const char* key = drawTool == DRAW_BREAK_UP ? "DrawTradeSpm" : "DrawTradeXpm";
    line.color = skin ? skin->GetColor(QString::fromLatin1(key)).rgb() : kDrawnColour;
    // Break lines are handed to InsertTradeLine instead of being appended here. On failure the
    // grab taken above must be released, since no line is being placed.
    if (!InsertTradeLine(line)) {
      releaseMouse();
      return false;
    }
    return true;
  }
  line.color = kDrawnColour;
  // SelfLineMouseMove takes the last record as the one being placed, so the new line has to go at
  // the end.
  context().config().getAllDrawLineData().append(line);
  return true;
}

void CPTChart::SelfLineMouseMove(QPointF pt) {
  if (hasOverlapedStock || !drawButtonHeld)
    return;
  QVector<DRAWLINE>& lines = context().config().getAllDrawLineData();
  const int last = lines.size() - 1;
  if (last < 0)
    return;
  selfLineIndex = int16_t(last);
  const QPointF s = UTransToPoint(last, 0);
  const int c = GetItemNoFromX(s.x() - x()), d = GetItemNoFromX(pt.x() - x());
  if (c < 0 || d < 0 || last >= lines.size())
    return;
  DRAWLINE& line = lines[last];
  // The slope is value per bar: from column 10 at 20 to column 14 at 22 it is 0.5.
  line.fRatio = c == d ? kSameBarRatio
                       : (GetValFromY(drawRegion, pt.y() - y()) - GetValFromY(drawRegion, s.y() - y())) / (d - c);
  TransSelfLine(pt, line, drawPointStep);
}

// Finds the line under a point in one region and returns its index, or -1. Normally this stock's
// lines are matched by the region object's code; for a stock object in a lower region, price lines
// are matched by that stock's code.
int CPTChart::SelectSelfLine(int region, QPointF pt) {
  if (region < 0 || region >= regionCount || region >= kMaxRegions || drawingMode)
    return -1;
  const ChartRegion& r = regions[region];
  if (r.objectCount <= 0 || !r.objects[0])
    return -1;
  const CChartSelfIndexObject* object = formulaObject(r.objects[0]);
  if (!object)
    return -1;  // no line is drawn on other objects
  QVector<DRAWLINE>& lines = context().config().getAllDrawLineData();
  // The anchors map through the drawing region: the one being tested.
  const int savedRegion = drawRegion;
  drawRegion = region;
  int found = -1;
  // Lines of another period or deleted are not shown, so not selectable.
  auto shown = [this](const DRAWLINE& l) { return !l.bDelete && l.nPeriod == qint16(period); };
  if (region == 0 || !object->isStockObject()) {
    const char* code = object->zbcode() ? object->zbcode() : "";
    // Searched from the newest back: ShowSelfLine paints in list order, so the later of two
    // overlapping lines lies on top and is hit first.
    for (int i = lines.size() - 1; i >= 0 && found < 0; --i) {
      const DRAWLINE& l = lines[i];
      if (shown(l) && isStockLine(l) && sameText(l.acCode, code, kCodeField, false) &&
          IsSelectOne(region, pt, i, lines[i]))
        found = i;
    }
  } else {
    const tagCode* owner = reinterpret_cast<const tagCode*>(object->stock());
    for (int i = 0; i < lines.size() && found < 0; ++i) {
      const DRAWLINE& l = lines[i];
      if (shown(l) && l.SetCode == owner->setcode && sameText(l.Code, owner->code, kCodeField, true) &&
          sameText(l.acCode, kPriceCode, sizeof l.acCode, true) && IsSelectOne(region, pt, i, lines[i]))
        found = i;
    }
  }
  drawRegion = savedRegion;
  return found;
}

// Shifts a whole line by bars and value. The distance is measured from the bar of dragTime and the
// row dragY. With dragTime on bar 45 and the pointer on bar 48, anchors on bars 40 and 50 go to 43
// and 53.
void CPTChart::SelfLinePan(QPointF pt) {
  QVector<DRAWLINE>& lines = context().config().getAllDrawLineData();
  if (hasOverlapedStock || selfLineIndex < 0 || selfLineIndex >= lines.size() || !lineGrabbed || !bars ||
      itemCount <= 0)
    return;
  const int b = barUnder(pt.x());
  const int f = GetItemNoFromTime(long(dragTime));
  if (b == f && qint64(std::trunc(pt.y())) == dragY)
    return;
  DRAWLINE& line = lines[selfLineIndex];
  if (line.nWay == DRAW_TRADE_REF || line.nWay == DRAW_BREAK_UP || line.nWay == DRAW_BREAK_DOWN)
    return;
  // These two kinds move only while the pointer is within the chart's width and on the row of
  // LineButtonRect.
  if (line.nWay == DRAW_TAKE_PROFIT || line.nWay == DRAW_STOP_LOSS) {
    const QRectF tag = LineButtonRect();
    const bool inBand = pt.x() >= x() && pt.x() <= x() + width() && pt.y() >= tag.top() &&
                        pt.y() <= tag.top() + tag.height();
    if (!inBand)
      return;
  }

  ++editCounter;
  const int n = itemCount;
  int o = GetItemNoFromTime(barTime(line.TimeS)), u = GetItemNoFromTime(barTime(line.TimeE)),
      t = GetItemNoFromTime(barTime(line.TimeR[0]));
  const double dv = GetValFromY(drawRegion, pt.y() - y()) - GetValFromY(drawRegion, double(dragY) - y());
  const int k = b - f;
  const bool onLast = o == n - 1 || u == n - 1;
  const bool onFirst = o == 0 || u == 0;
  // An anchor on the first or last bar stops the shift in time towards that end, while the value
  // still changes. Otherwise clamping would hold one anchor while the other moved on, and the line
  // would change its length.
  const bool stay = (k >= 0 && onLast) || (onFirst && !(b > f && b != n - 1));
  // An anchor whose bar is not loaded keeps its time.
  auto moved = [&](int bar) { return bar < 0 || stay ? bar : std::clamp(bar + k, 0, n - 1); };
  o = moved(o);
  u = moved(u);
  t = moved(t);
  if (o >= 0)
    line.TimeS = qint32(bars[o].time);
  if (u >= 0)
    line.TimeE = qint32(bars[u].time);
  if (t >= 0)
    line.TimeR[0] = qint64(bars[t].time);
  line.fPriceS += dv;
  line.fPriceE += dv;
  line.fPriceR[0] += dv;

  const int earlier = o < 0 ? u : u < 0 ? o : std::min(o, u);
  if (earlier >= 0)
    dragTime = qint64(bars[earlier].time);
  dragY = qint64(std::trunc(pt.y()));
  lineModified = true;
  if (line.nWay == DRAW_TAKE_PROFIT || line.nWay == DRAW_STOP_LOSS)
    MoveTradeLines(&line);
  repaint();
}

// Turns the line about its start anchor by storing a new slope; the anchors themselves stay as
// they are. A start on bar 20 at 10 and a pointer on bar 24 at 12 give 0.5. A pointer on the
// start's bar is ignored, as the division would be by zero.
void CPTChart::SelfLineRotia(QPointF pt) {
  QVector<DRAWLINE>& lines = context().config().getAllDrawLineData();
  if (hasOverlapedStock || selfLineIndex < 0 || selfLineIndex >= lines.size() || !lineGrabbed ||
      selectedHit == 0 || !bars || itemCount <= 0)
    return;
  DRAWLINE& line = lines[selfLineIndex];
  const int b = firstItem + GetItemNoFromX(pt.x() - x());
  const int e = GetItemNoFromTime(barTime(line.TimeS));
  if (b == e || e < 0)
    return;
  ++editCounter;
  const QPointF s = UTransToPoint(selfLineIndex, 0);
  line.fRatio = (GetValFromY(drawRegion, pt.y() - y()) - GetValFromY(drawRegion, s.y() - y())) / (b - e);
  dragTime = barTimeAt(b);
  lineModified = true;
}

// Moves the grabbed anchor to the pointer's bar and value: handle 0 is the start, 1 the end and 2
// the third point of parallel and channel lines. A pointer exactly on the opposite end's handle
// moves neither end.
void CPTChart::SelfLineRotate(QPointF pt) {
  QVector<DRAWLINE>& lines = context().config().getAllDrawLineData();
  if (hasOverlapedStock || selfLineIndex < 0 || selfLineIndex >= lines.size() || !bars || itemCount <= 0)
    return;
  DRAWLINE& line = lines[selfLineIndex];
  const int b = std::clamp(barUnder(pt.x()), 0, itemCount - 1);
  const int f = GetItemNoFromTime(barTime(line.TimeS));
  if (b == f)
    return;
  const double v = GetValFromY(drawRegion, pt.y() - y());
  const double snapped =
      line.nWay == DRAW_BREAK_UP || line.nWay == DRAW_BREAK_DOWN ? GetLastestValue(&bars[b], v) : v;
  const qint32 time = qint32(bars[b].time);
  if (handleGrabbed[1] && !handleGrabbed[0]) {
    if (!(pt == handlePoints[0])) {
      line.TimeE = time;
      line.fPriceE = snapped;
      // Keeps TimeS no later than TimeE. Dragging the end from bar 20 to 7, past a start on bar
      // 10, makes 7 the start and 10 the end; the grab passes to handle 0, so the pointer goes on
      // holding the same point.
      if (barTime(line.TimeE) < barTime(line.TimeS)) {
        swapAnchors(line);
        handleGrabbed[0] = true;
        handleGrabbed[1] = false;
      }
    }
  } else if (handleGrabbed[0] && !handleGrabbed[1]) {
    if (!(pt == handlePoints[1])) {
      line.TimeS = time;
      line.fPriceS = snapped;
      if (barTime(line.TimeS) > barTime(line.TimeE)) {
        swapAnchors(line);
        handleGrabbed[0] = false;
        handleGrabbed[1] = true;
      }
    }
  }
  if (isThreePointTool(line.nWay) && handleGrabbed[2]) {
    line.TimeR[0] = time;
    line.fPriceR[0] = v;
  } else {
    // The slope from the start anchor, as it now is, to the pointer.
    const int s = GetItemNoFromTime(barTime(line.TimeS));
    line.fRatio = s < 0 || s == b ? kSameBarRatio : (v - line.fPriceS) / (b - s);
  }
  ++editCounter;
  dragTime = time;
}

// Paints the lines of the current period that are not deleted. A price line can appear in several
// regions, wherever the first object shows its stock; other lines need this chart's stock and a
// region whose formula code matches theirs.
void CPTChart::ShowSelfLine(QPainter& painter) {
  const QPointF origin = topLeft();
  drawRect = drawClipRect = regions[0].rect.translated(origin);
  QVector<DRAWLINE>& lines = context().config().getAllDrawLineData();
  const tagCode& invalid = context().invalidStock();
  // drawRegion is set before the handles are computed, because UTransToPoint maps through it. The
  // clip leaves out the top margin.
  auto useRegion = [&](int r, int i) {
    drawRegion = r;
    drawRect = regions[r].rect.translated(origin);
    drawClipRect = drawRect.adjusted(0, topMargin, 0, 0);
    for (int k = 0; k < 3; ++k)
      handlePoints[k] = UTransToPoint(i, k);
  };
  for (int i = 0; i < lines.size(); ++i) {
    if (lines[i].bDelete || lines[i].nPeriod != qint16(period))
      continue;
    const bool onPrice = sameText(lines[i].acCode, kPriceCode, sizeof lines[i].acCode, true);
    if (!onPrice && !isStockLine(lines[i]))
      continue;
    for (int r = 0; r < regionCount && r < kMaxRegions; ++r) {
      const CChartSelfIndexObject* object =
          regions[r].objectCount > 0 ? formulaObject(regions[r].objects[0]) : nullptr;
      if (!object)
        continue;
      const DRAWLINE& line = lines[i];
      if (!onPrice) {
        const char* code = object->zbcode() ? object->zbcode() : "";
        if (object->isStockObject() || !sameText(code, line.acCode, sizeof line.acCode, true))
          continue;
        useRegion(r, i);
        if (!(handlePoints[1] == QPointF(-1, -1)))
          MoveDrawPanRatio(painter, i, true, QPainter::RasterOp_SetDestination);
        continue;
      }
      const tagCode* owner = reinterpret_cast<const tagCode*>(object->stock());
      if (!object->isStockObject() || *owner == invalid || owner->setcode != line.SetCode ||
          !sameText(owner->code, line.Code, kCodePrefix, true))
        continue;
      useRegion(r, i);
      const int kind = lines[i].nWay;
      // A start or end handle at the origin counts as unplaced and hides the line, except for
      // these two kinds, which are painted even so.
      if ((isNullPoint(handlePoints[1]) || isNullPoint(handlePoints[0])) && kind != DRAW_BAR_MARK &&
          kind != DRAW_POINT_FAN)
        continue;
      MoveDrawPanRatio(painter, i, true, QPainter::RasterOp_SetDestination);
    }
  }
}

}  // namespace Orvex
