// Editing the intraday chart's self-drawn lines: starting a tool, placing
// the anchors with the mouse, dragging and deleting a line, and drawing the
// current stock's lines of the configuration's intraday list.
#include <QCursor>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/dialogs/message_box.h"
#include "quote/chart/chart_letters.h"
#include "quote/comm/quote_comm.h"
#include "quote/intraday/pt_dyn_panel.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Carries a self-drawn line from the mouse into the configuration's intraday list and back onto
// the chart. The first press appends a new line, and until the tool ends the list's last entry is
// the one that moves and presses adjust through TransSelfLine. drawPointStep is both the progress
// and the index of the next anchor, while dragging works on the line at selfLineIndex instead.
// Anchors are stored as item numbers counted across the shown days, with the line's date kept in
// TimeR[1].
constexpr int kDeleteLine = 21;
constexpr int kCancelDrawing = 22;
constexpr uint32_t kNewLineColour = 0xFA9D00;
constexpr double kRegionShift = 20;

// These kinds need a further press after the drag that sets the first two anchors.
bool threeAnchors(int kind) { return kind == DRAW_PARALLEL || kind == DRAW_CHANNEL; }

void repaintHost(QWidget* host) {
  if (host)
    host->update();
}

}  // namespace

// The index in the result is the day's slot on the axis, with today last. The list is never empty,
// which the callers rely on when they clamp to size() - 1.
QVector<int64_t> CPTDynPanel::shownDates() const {
  QVector<int64_t> dates;
  if (multiDay)
    for (int d = 0; d < std::clamp(previousDays, 0, kMaxDays); ++d)
      dates.append(dayDate[d]);
  CQuoteComm* comm = communicator();
  dates.append(comm ? comm->GetServerDate() : 0);
  return dates;
}

// Two values are commands and the rest select a tool. Deleting also clears the selection, since
// the same index would then point at the following line.
void CPTDynPanel::SetSelfLine(unsigned kind) {
  if (kind == kDeleteLine) {
    QVector<DRAWLINE>& lines = context().config().getAllDrawLineDataZST();
    if (selfLineIndex >= 0 && selfLineIndex < lines.size()) {
      lines.remove(selfLineIndex);
      selfLineIndex = -1;
      lineGrabbed = false;
      lineModified = false;
      selectedHit = 0;
    }
    repaintHost(host());
    return;
  }
  if (kind == kCancelDrawing) {
    endSelfLine();
    return;
  }
  drawTool = int(kind);
  drawingMode = true;
  drawPointStep = 0;
}

// True once the current tool has all its anchors, as seen from a press after the first one.
bool CPTDynPanel::IsResetSelfLine() const { return !threeAnchors(drawTool) || drawPointStep >= 3; }

void CPTDynPanel::endSelfLine() {
  drawingMode = false;
  drawTool = 0;
  drawPointStep = 0;
  drawButtonHeld = false;
}

// Returns false without adding a line when overlays are shown or the point lies outside the
// drawable area; selfLinePress then ends the tool.
bool CPTDynPanel::BeginDrawSelfLine(QPointF point) {
  if (!overlays.isEmpty()) {
    CMessageBox::message(host(), QMessageBox::Warning, tr("叠加品种时不能画线!"));
    return false;
  }
  const QPointF at = point - topLeft();
  QRectF area = regions[0].rect;
  // The area shrinks by the items short of a full day: with 239 at the right edge, 100 of 240
  // items and 2 pixels each, it ends 196 pixels after plotLeft.
  area.setWidth((GetItemNoFromX(area.right()) + itemCount - minutesPerDay - 1) * pixelsPerMinute + plotLeft -
                area.x());
  if (!area.contains(at))
    return false;
  drawRect = area;
  drawClipRect = area.translated(topLeft());
  drawRegion = 0;
  if (OrvexSkin::CSkinImplement* skin = context().skin(); skin && host())
    host()->setCursor(skin->GetCursor(QStringLiteral("CursorDraw"), -1, -1));
  ++editCounter;
  DRAWLINE line = newDrawLine();
  line.SetCode = stock_.setcode;
  // SetCode and these 6 characters are the key by which ShowSelfLine finds the stock's lines.
  std::strncpy(line.Code, stock_.code, 6);
  line.nWay = drawTool;
  // Needs nWay set first, as it picks the fields by kind. The end is then copied from the start,
  // so the line begins as a single point.
  TransSelfLine(point, line, 0);
  dragTime = int64_t(line.TimeS) - GetItemNoFromX(at.x());
  line.TimeE = line.TimeS;
  line.fPriceE = line.fPriceS;
  line.color = kNewLineColour;
  context().config().getAllDrawLineDataZST().append(line);
  return true;
}

// Writes the item and price under the point into the given anchor. A point left of the items or a
// price that is not finite leaves the line unchanged.
void CPTDynPanel::TransSelfLine(QPointF point, DRAWLINE& line, int anchor) {
  const QPointF at = point - topLeft();
  const int item = GetItemNoFromX(at.x());
  if (item < 0)
    return;
  // The day the item lies on; an item past the earlier days is today's.
  const QVector<int64_t> dates = shownDates();
  const int perDay = std::max(1, minutesPerDay);
  // With 240 minutes a day and three dates, item 500 falls on day 2, and item 800 is held to day 2
  // as well.
  const int day = std::min(item / perDay, int(dates.size()) - 1);
  const int64_t date = dates[day];
  // The price whose drawn line passes through the point: region 0 draws
  // its values that far below the price line.
  const double price = GetValFromY(0, at.y() - kRegionShift);
  if (!std::isfinite(price))
    return;
  const int kind = line.nWay;
  bool placed = false;
  if (kind == DRAW_TEXT) {
    if (anchor == 0) {
      line.TimeS = item;
      line.fPriceS = price;
      placed = true;
    }
  } else if (kind >= DRAW_SEGMENT && kind <= DRAW_DOWN_MARK) {
    if (threeAnchors(kind) && anchor == 2) {
      line.TimeR[0] = item;
      line.fPriceR[0] = price;
    } else if (anchor == 0) {
      line.TimeS = item;
      line.fPriceS = price;
    } else {
      line.TimeE = item;
      line.fPriceE = price;
    }
    placed = true;
  }
  // The date only moves forward, so a line across several days carries the latest day an anchor
  // has touched.
  if (placed && date > line.TimeR[1])
    line.TimeR[1] = date;
}

void CPTDynPanel::SelfLineMouseMove(QPointF point) {
  // Only the line being placed follows the pointer.
  if (!drawingMode || !overlays.isEmpty() || drawPointStep <= 0)
    return;
  QVector<DRAWLINE>& lines = context().config().getAllDrawLineDataZST();
  if (lines.isEmpty())
    return;
  TransSelfLine(point, lines.last(), drawPointStep);
  repaintHost(host());
}

// The first press starts the line at step 1 and the release sets its end. A three-anchor tool is
// then at step 2, and the next press places anchor 2 and finishes it.
void CPTDynPanel::selfLinePress(QPointF point) {
  if (drawPointStep == 0) {
    drawPointStep = 1;
    drawButtonHeld = true;
    if (!BeginDrawSelfLine(point))
      endSelfLine();
    repaintHost(host());
    return;
  }
  QVector<DRAWLINE>& lines = context().config().getAllDrawLineDataZST();
  if (!lines.isEmpty())
    TransSelfLine(point, lines.last(), drawPointStep);
  ++drawPointStep;
  if (IsResetSelfLine())
    endSelfLine();
  repaintHost(host());
}

void CPTDynPanel::selfLineRelease(QPointF point) {
  QVector<DRAWLINE>& lines = context().config().getAllDrawLineDataZST();
  if (!lines.isEmpty())
    TransSelfLine(point, lines.last(), 1);
  ++drawPointStep;
  drawButtonHeld = false;
  if (drawPointStep >= 3 || !threeAnchors(drawTool))
    endSelfLine();
  repaintHost(host());
}

// Remembers how far the later end lies from the pointer's item, so the line does not jump when
// grabbed: end 130 with the pointer on 120 gives 10.
void CPTDynPanel::prepareLineDrag(QPointF point) {
  const QPointF at = point - topLeft();
  QVector<DRAWLINE>& lines = context().config().getAllDrawLineDataZST();
  if (selfLineIndex < 0 || selfLineIndex >= lines.size())
    return;
  const DRAWLINE& line = lines[selfLineIndex];
  dragTime = int64_t(std::max(line.TimeS, line.TimeE)) - GetItemNoFromX(at.x());
  dragY = int64_t(std::lround(at.y()));
  lineModified = false;
}

// Shifts both ends by the same items and the same price, which keeps the slope. A move that
// changes neither item nor height returns early, without a repaint or a new editCounter.
void CPTDynPanel::SelfLinePan(QPointF point) {
  QVector<DRAWLINE>& lines = context().config().getAllDrawLineDataZST();
  if (!overlays.isEmpty() || selfLineIndex < 0 || selfLineIndex >= lines.size())
    return;
  DRAWLINE& line = lines[selfLineIndex];
  const QPointF at = point - topLeft();
  const int64_t y = int64_t(std::lround(at.y()));
  const int64_t later = std::max(line.TimeS, line.TimeE);
  const int64_t f = GetItemNoFromX(at.x());
  if (later == dragTime + f && y == dragY)
    return;
  const int64_t right = GetItemNoFromX(drawRect.right());
  // The later end stops one item before the right edge; with a dragTime of 10, moving the pointer
  // from 120 to 125 shifts the line by 5.
  const int64_t delta = dragTime + f < right ? dragTime + f - later : right - 1 - later;
  line.TimeS = int32_t(line.TimeS + delta);
  line.TimeE = int32_t(line.TimeE + delta);
  const double move = GetValFromY(0, double(y)) - GetValFromY(0, double(dragY));
  if (std::isfinite(move)) {
    line.fPriceS += move;
    line.fPriceE += move;
  }
  // Crossing days walks the line's date along the shown days' dates.
  const int64_t perDay = std::max(1, minutesPerDay);
  // Counts the day borders the later end passes: from item 230 to 250 at 240 a day is one day
  // forward.
  const int64_t crossed = (later + delta) / perDay - later / perDay;
  if (crossed != 0) {
    const QVector<int64_t> dates = shownDates();
    int from = dates.indexOf(line.TimeR[1]);
    if (from < 0)
      from = int(std::clamp<int64_t>(later / perDay, 0, dates.size() - 1));
    const int to = int(std::clamp<int64_t>(from + crossed, 0, dates.size() - 1));
    line.TimeR[1] = dates[to];
  }
  // Taken from the position actually reached, so after a stop at the edge the line follows at once
  // when the pointer turns back.
  dragTime = later + delta - f;
  dragY = y;
  lineModified = true;
  ++editCounter;
  repaintHost(host());
}

// Sets the drawing region and clip first, because the line drawing reads them from the panel, as
// Forcast does.
void CPTDynPanel::ShowSelfLine(QPainter& painter) {
  drawRegion = 0;
  drawRect = regions[0].plotRect;
  drawClipRect = drawRect.translated(topLeft());
  QVector<DRAWLINE>& lines = context().config().getAllDrawLineDataZST();
  for (int i = 0; i < lines.size(); ++i) {
    DRAWLINE& line = lines[i];
    if (line.SetCode != stock_.setcode || std::strncmp(line.Code, stock_.code, 6) != 0 || line.bDelete)
      continue;
    // Passes the index in the whole list, not a count of this stock's lines, to match how
    // selfLineIndex is used.
    MoveDrawPanRatio(painter, i, line, QPainter::RasterOp_SetDestination, true);
  }
}

}  // namespace Orvex
