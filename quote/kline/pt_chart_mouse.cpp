// The K-line chart's mouse presses, moves and releases: time-axis pan and
// zoom, divider drags, the rubber band, placing and editing self-drawn
// lines and the mouse cross cursor.
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "quote/kline/fxt_info_dlg.h"
#include "quote/kline/pt_chart.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/input_name.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

constexpr double kDividerReach = 5;
constexpr double kDragThreshold = 10;
constexpr int kTextNoteTool = 17;
constexpr int kBreakUpTool = 29;
constexpr int kBreakDownTool = 30;

bool isThreePointTool(int kind) { return kind == 3 || kind == 4; }

// Returns the object as a formula, or null for a null pointer or another type. Callers can test
// the result instead of checking type() themselves.
CChartSelfIndexObject* formulaOf(IChartObject* o) {
  return o && o->type() == 0 ? static_cast<CChartSelfIndexObject*>(o) : nullptr;
}

// A box of 6 by 6 pixels around the point, so a handle can be caught up to 3 pixels off its
// centre.
QRectF handleBox(QPointF centre) { return QRectF(centre.x() - 3, centre.y() - 3, 6, 6); }

}  // namespace

// The axis strip without its lowest two pixels and without the part below the left axis. y() is
// added because p is in the host's coordinates.
bool CPTChart::inTimeAxis(QPointF p) const {
  const double bottom = y() + height();
  return p.y() > bottom - xAxisHeight && p.y() < bottom - 2 && p.x() > leftAxisWidth;
}

// With plot true the inner plot area is tested, otherwise the whole region. The first match wins,
// and -1 means no region, which callers must check before indexing.
int CPTChart::regionAt(QPointF p, bool plot) const {
  for (int i = 0; i < regionCount && i < kMaxRegions; ++i)
    if ((plot ? regions[i].plotRect : regions[i].rect).contains(p))
      return i;
  return -1;
}

// Finds the divider within 5 pixels of the pointer: a region whose bottom is at 300 answers from
// 295 to 305. A hit is also stored in dividerRegion. The last region is left out, as it has no
// neighbour below.
int CPTChart::IsAtEage(QPointF p) {
  if (regionCount < 2)
    return -1;
  for (int i = 0; i + 1 < regionCount && i < kMaxRegions; ++i) {
    if (std::fabs(regions[i].rect.bottom() - (p.y() - y())) <= kDividerReach) {
      dividerRegion = i;
      return i;
    }
  }
  return -1;
}

void CPTChart::releaseMouse() {
  // Releases the grab only if the host holds it, so that a grab taken by another widget is left in
  // place.
  if (QWidget* h = host(); h && QWidget::mouseGrabber() == h)
    h->releaseMouse();
}

void CPTChart::setHostCursor(const QCursor& cursor) {
  if (QWidget* h = host())
    h->setCursor(cursor);
}

// Puts the drawing state back to idle, both after a finished line and after one that could not be
// begun. The handles are parked at the chart's corner.
void CPTChart::endLineDrawing(bool repaintAfter) {
  drawingMode = false;
  drawTool = 0;
  drawPointStep = 0;
  drawRegion = 0;
  drawRect = drawClipRect = QRectF();
  drawButtonHeld = false;
  for (QPointF& h : handlePoints)
    h = topLeft();
  if (repaintAfter)
    repaint();
}

bool CPTChart::mousePressEvent(QMouseEvent* event) {
  if (!event)
    return false;
  const QPointF p = event->localPos();
  lastPress = p.toPoint();
  // A press on the visible info window is left to that window and starts no drag in the chart
  // beneath it.
  if (infoDlg && !infoDlg->isHidden() && infoDlg->geometry().contains(lastPress))
    return false;
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
    return false;
  if (itemCount <= 0 || panelStyle() == 6)
    return false;
  if (event->button() == Qt::LeftButton) {
    LButtonDown(p);
    return true;
  }
  return RButtonDown(p);
}

// Decides what a left press starts, in order of precedence: a pan in the time axis, a divider
// drag, a selection, then a rubber band. Moving a test changes which one wins where they overlap.
bool CPTChart::LButtonDown(QPointF p) {
  drawButtonHeld = true;
  dragStartBar = 0;
  if (lineMarksDrawn) {
    lineMarksDrawn = false;
    repaint();
  }
  HideLineButton();
  QWidget* h = host();
  bool placeLine = true;
  if (inTimeAxis(p)) {
    // The absolute index of the bar under the pointer. mouseMoveEvent and LButtonUp take a
    // non-zero value as a time-axis drag in progress.
    dragStartBar = firstItem + GetItemNoFromX(p.x() - x());
    // With the mouse grabbed, moves and the release still arrive when the pointer leaves the
    // widget. LButtonUp gives the grab back through releaseMouse.
    if (h && h->isVisible())
      h->grabMouse();
    if (!mouseCross && !keyboardCross)
      selectedBar = -1;
  } else if (IsAtEage(p) >= 0) {
    dividerDragging = true;
    dividerPoint = QPointF(0, 0);
    editCounter = 1;
  } else if (QuickSelect(p)) {
    SetLineButton();
    repaint();
  } else if (!drawingMode) {
    placeLine = false;
    pressedPoint = dragEnd = QPointF(0, 0);
    if (regionAt(p, true) >= 0) {
      if (h && h->isVisible())
        h->grabMouse();
      rubberBand = true;
    }
  }
  if (placeLine && drawingMode) {
    // A step above 0 means the line has been begun. For a three-point tool the first press sets
    // step 1, the release stores point 1 and makes it 2, and the second press stores point 2,
    // makes it 3 and ends the drawing.
    if (drawPointStep > 0) {
      const int newest = context().config().getAllDrawLineData().size() - 1;
      TransSelfLine(p, newest, drawPointStep);
      ++drawPointStep;
      if (drawPointStep >= 3 || !isThreePointTool(drawTool))
        endLineDrawing(true);
    } else {
      drawPointStep = 1;
      if (!BeginDrawSelfLine(p))
        endLineDrawing(false);
    }
  }
  if (SectionCountVisible() && !QRectF(QPointF(0, 0), QSizeF(SectionCountSize())).contains(p))
    HideSectionCount();
  // Comes after the branches above, one of which sets these points to zero. The drag thresholds in
  // the move and release handlers measure from pressedPoint.
  pressedPoint = dragReference = dragEnd = p;
  // A flag the hover probe left (the third handle) is no grab.
  for (int k = 0; k < 3; ++k)
    handleGrabbed[k] = false;
  // The loop stops at the first handle hit, so at most one of the three is grabbed even where
  // their boxes overlap.
  for (int i = 0; i < 3; ++i) {
    if (handleBox(handlePoints[i]).contains(p)) {
      for (int k = 0; k < 3; ++k)
        handleGrabbed[k] = k == i;
      break;
    }
  }
  return true;
}

// Clears the old selection before looking for a new one, so a press that hits nothing deselects.
// Self-drawn lines are tried before the chart objects, and true is returned only for a hit.
bool CPTChart::QuickSelect(QPointF p) {
  selectedObject = nullptr;
  lineGrabbed = false;
  selfLineIndex = -1;
  selectedHit = 0;
  const QPointF r = p - topLeft();
  int found = -1;
  for (int i = 0; i < regionCount && i < kMaxRegions; ++i) {
    // The left axis beside a window counts to it; its own right edge too.
    if (regions[i].rect.adjusted(-leftAxisWidth, 0, 0, 0).contains(r)) {
      found = i;
      break;
    }
  }
  if (found < 0)
    return false;
  if (found != selectedRegion) {
    selectedRegion = int16_t(found);
    repaint();
  }
  const int line = SelectSelfLine(found, p);
  if (line >= 0) {
    selfLineIndex = int16_t(line);
    drawRect = regions[found].plotRect;
    // drawRect stays relative to the chart, while the clip rectangle is shifted into the host's
    // coordinates.
    drawClipRect = regions[found].plotRect.translated(topLeft());
    drawRegion = found;
    return true;
  }
  ChartRegion& region = regions[found];
  // The axis is shared by the regions, so it is pointed at the region here and at the object
  // before each hitTest below. Keep that order when adding tests.
  axis.setCurrentRegion(found);
  for (int j = 0; j < region.objectCount; ++j) {
    IChartObject* o = region.objects[j];
    axis.setCurrentObject(j);
    const int hit = o ? o->hitTest(r.x(), r.y()) : -1;
    if (hit < 0)
      continue;
    o->handleMousePress(r.x(), r.y());
    selectedObject = o;
    const CChartSelfIndexObject* f = formulaOf(o);
    // Only a drawable formula that is not the main object can be dragged, which keeps the main
    // object in its place.
    lineGrabbed = f && f->isDrawableObject() && !f->isMainObject();
    selectedObjectRegion = int16_t(found);
    selectedHit = hit;
    return true;
  }
  return false;
}

// Starts a zoom drag in the time axis or a rubber band in a plot. A press on a chart object goes
// to that object instead and returns false without grabbing the mouse.
bool CPTChart::RButtonDown(QPointF p) {
  rightButtonHeld = true;
  dragStartBar = 0;
  QWidget* h = host();
  if (p.x() > leftAxisWidth && p.y() > y() + height() - xAxisHeight) {
    dragStartBar = firstItem + GetItemNoFromX(p.x() - x());
    if (h && h->isVisible())
      h->grabMouse();
  } else if (const int found = regionAt(p, true); found >= 0) {
    const QPointF r = p - topLeft();
    ChartRegion& region = regions[found];
    axis.setCurrentRegion(found);
    for (int j = 0; j < region.objectCount; ++j) {
      IChartObject* o = region.objects[j];
      axis.setCurrentObject(j);
      if (o && o->hitTest(r.x(), r.y()) >= 0) {
        o->handleMousePressR(r.x(), r.y());
        return false;
      }
    }
    if (h && h->isVisible())
      h->grabMouse();
    dragEnd = p;
    rubberBand = true;
  }
  dragReference = pressedPoint = p;
  return true;
}

bool CPTChart::mouseMoveEvent(QMouseEvent* event) {
  if (!event || itemCount <= 0 || width() < 5 || height() < 5)
    return false;
  const QPointF p = event->localPos();
  // Real movement hands the keyboard cross back to the mouse. Comparing with LastPt keeps a move
  // event without a change of position from doing so.
  if (keyboardCross && p != LastPt) {
    keyboardCross = false;
    mouseCross = true;
  }
  OnSetCursor();
  OrvexSkin::CSkinImplement* skin = context().skin();
  const double bottom = y() + height();
  bool editLines = false;
  if (drawingMode) {
    if (skin)
      setHostCursor(skin->GetCursor(QStringLiteral("CursorDraw"), -1, -1));
    SelfLineMouseMove(p);
  } else if (contains(p) && p.y() >= bottom - xAxisHeight && p.y() <= bottom && p.x() > leftAxisWidth &&
             p.x() < x() + width() - rightAxisWidth && panelStyle() != 6) {
    if (dragStartBar != 0 && drawButtonHeld) {
      // Keeps the grabbed bar under the pointer. If bar 350 was grabbed, firstItem is 300 and the
      // pointer is now over slot 60, the distance is 350 - 360 = -10, and panning back 10 bars
      // puts bar 350 in slot 60.
      XPan(dragStartBar - (firstItem + GetItemNoFromX(p.x() - x())), true);
      for (int i = 0; i < regionCount && i < kMaxRegions; ++i)
        CalcOneAxis(i);
      repaint();
    } else if (dragStartBar != 0 && rightButtonHeld && wantedCount > 0) {
      // d is how many bars the pointer is from the grabbed bar. With wantedCount 100, 10 bars to
      // the right give a factor of 1.1 and 10 to the left 0.9.
      const int d = firstItem + GetItemNoFromX(p.x() - x()) - dragStartBar;
      const double moved = p.x() - dragReference.x();
      // Zooms only while the pointer's movement and d agree in sign. When the pointer turns back,
      // the reference point moves to it, so the new direction is measured from the turn.
      if (moved * d > 0)
        zoomWillNum(double(d) / wantedCount + 1, QPointF(0, 0));
      else if (moved * d < 0 && (p.x() - pressedPoint.x()) * d < 0)
        dragReference = p;
    }
    if (skin)
      setHostCursor(skin->GetCursor(QStringLiteral("CursorVersplit"), -1, -1));
    return false;
  } else if (rubberBand) {
    if (dividerDragging || !selectedObject) {
      // Up to 10 pixels of sideways movement count as a shaky click, not as a drag, so dragEnd
      // stays at the press point.
      if (std::fabs(p.x() - pressedPoint.x()) > kDragThreshold)
        dragEnd = p;
      else
        editLines = true;
    } else if (lineGrabbed && !regions[std::clamp<int>(selectedObjectRegion, 0, kMaxRegions - 1)].rect.contains(
                                  p - topLeft()) && formulaOf(selectedObject)) {
      editCounter = 1;
    }
  } else {
    editLines = true;
  }
  if (editLines && selfLineIndex >= 0 && lineGrabbed) {
    handleGrabbed[3] = false;
    // With no end handle grabbed the whole line is moved, and entry 3 records that. The flag is
    // cleared on every pass, so it describes this move alone.
    if (!handleGrabbed[0] && !handleGrabbed[1] && !handleGrabbed[2]) {
      SelfLinePan(p);
      handleGrabbed[3] = true;
    }
    SelfLineRotia(p);
    SelfLineRotate(p);
    repaint();
  }

  const int item = GetItemNoFromX(p.x() - x());
  // The cross follows the mouse only above the time axis and right of the left axis. Elsewhere
  // cursorItem and the window keep the last bar.
  if (mouseCross && p.x() > leftAxisWidth && p.y() < bottom - xAxisHeight) {
    cursorItem = item;
    FillInfoDlg(firstItem + cursorItem);
    const int at = firstItem + cursorItem;
    if (cursorItem >= 0 && bars && at < itemCount)
      cursorBarTime = int(bars[at].time);
  }
  if (mouseCross)
    FillCbInfo(int(p.y()), firstItem + std::max(item, 0));
  if (infoDlg && !infoDlg->isHidden())
    stepInfoAside(p.x());
  // Stored last, because the test near the top compares the new point with the one from the
  // previous move.
  LastPt = p;
  repaint();
  return true;
}

bool CPTChart::mouseReleaseEvent(QMouseEvent* event) {
  if (!event)
    return false;
  const Qt::MouseButton button = event->button();
  if (button != Qt::LeftButton && button != Qt::RightButton)
    return true;
  if (itemCount <= 0 || panelStyle() == 6)
    return false;
  if (button == Qt::RightButton)
    RButtonUp(event->localPos());
  else
    LButtonUp(event->localPos());
  return true;
}

// Ends whatever LButtonDown began. The grab flags and the mouse grab are dropped first, so the
// early returns further down cannot leave them set.
bool CPTChart::LButtonUp(QPointF p) {
  for (bool& grabbed : handleGrabbed)
    grabbed = false;
  releaseMouse();
  shiftSelecting = false;
  if (dragStartBar < 1) {
    // Finishes a divider drag by calling SetMyAxis, then restores the arrow cursor. A time-axis
    // pan skips this and just clears dragStartBar.
    if (editCounter != 0) {
      --editCounter;
      if (dividerDragging) {
        SetMyAxis();
        dividerDragging = false;
      }
      setHostCursor(QCursor(Qt::ArrowCursor));
    } else if (dividerDragging) {
      editCounter = -1;
      SetMyAxis();
      dividerDragging = false;
      setHostCursor(QCursor(Qt::ArrowCursor));
    }
  } else {
    dragStartBar = 0;
  }
  if (rubberBand) {
    rubberBand = false;
    if (drawButtonHeld && dragEnd.x() + dragEnd.y() > 0 && std::fabs(dragEnd.x() - pressedPoint.x()) > kDragThreshold &&
        wantedCount > 0) {
      // The zoom factor comes from the width dragged. From slot 20 to slot 50 with wantedCount 100
      // it is -30 / 100 + 1 = 0.7; the same drag leftwards gives 1.3.
      const int a = GetItemNoFromX(pressedPoint.x() - x());
      const int b = GetItemNoFromX(p.x() - x());
      zoomWillNum(double(a - b) / wantedCount + 1, QPointF(0, 0));
    }
  }
  if (drawingMode) {
    QVector<DRAWLINE>& lines = context().config().getAllDrawLineData();
    const int newest = lines.size() - 1;
    // The release fixes the second point of the newest line. A two-point tool is then finished,
    // while a three-point tool waits for another press.
    if (newest >= 0)
      TransSelfLine(p, newest, 1);
    ++drawPointStep;
    if (drawTool == kTextNoteTool && newest >= 0) {
      CInputName dialog(host());
      dialog.InitDlg(tr("添加文字"), QString(), QString());
      // exec runs its own event loop, in which the line list may shrink, so the index is checked
      // again before the text is stored.
      if (dialog.exec() == QDialog::Accepted && newest < lines.size()) {
        setDrawLineText(lines[newest], dialog.inputText().toUtf8());
      }
    } else if (drawTool == kBreakUpTool || drawTool == kBreakDownTool) {
      OpenTradeNewDlg();
      tradeLinesArmed = true;
    }
    if (!isThreePointTool(drawTool) || drawPointStep >= 3)
      endLineDrawing(true);
  } else if (lineGrabbed) {
    lineGrabbed = false;
    if (selfLineIndex >= 0) {
      for (QPointF& h : handlePoints)
        h = topLeft();
      drawButtonHeld = false;
      repaint();
      return true;
    }
    const CChartSelfIndexObject* f = formulaOf(selectedObject);
    // Dropping a stock overlay on the time axis gives it a window of its own. This is tested
    // before the regions are searched for an object under the pointer.
    if (p.y() > y() + height() - xAxisHeight && p.x() < x() + width() && f && f->isStockObject()) {
      drawButtonHeld = false;
      dropOverlayInNewWindow();
      return false;
    }
    const QPointF r = p - topLeft();
    for (int i = 0; i < regionCount && i < kMaxRegions; ++i) {
      if (!regions[i].rect.contains(r))
        continue;
      axis.setCurrentRegion(i);
      for (int j = 0; j < regions[i].objectCount; ++j) {
        IChartObject* o = regions[i].objects[j];
        axis.setCurrentObject(j);
        if (o && o->hitTest(r.x(), r.y()) >= 0) {
          o->handleMousePress(r.x(), r.y());
          drawButtonHeld = false;
          return false;
        }
      }
      break;
    }
  }
  drawButtonHeld = false;
  return true;
}

// Moves the selected object out of its region into a new one at the end. It does nothing when the
// regions are used up or the object is no longer in its region.
void CPTChart::dropOverlayInNewWindow() {
  const int from = selectedObjectRegion;
  if (regionCount >= kMaxRegions || from < 0 || from >= regionCount)
    return;
  ChartRegion& source = regions[from];
  int at = -1;
  for (int j = 0; j < source.objectCount; ++j)
    if (source.objects[j] == selectedObject)
      at = j;
  if (at < 0)
    return;
  // Closes the gap and keeps the drawing order. With four objects and at = 1, those in slots 2 and
  // 3 move to 1 and 2, and slot 3 is set to null, so the pointer is held by one region only.
  std::move(source.objects + at + 1, source.objects + source.objectCount, source.objects + at);
  source.objects[--source.objectCount] = nullptr;
  const int to = regionCount;
  clearRegion(regions[to]);
  regions[to].objects[0] = selectedObject;
  regions[to].objectCount = 1;
  selectedObjectRegion = int16_t(to);
  // The second argument is the first visible bar: lastItem 399 with 100 visible gives 300. A
  // series shorter than the view would go negative, hence the 0.
  CalcOneGSRatio(selectedObject, std::max(lastItem - visibleCount + 1, 0));
  CalcOneRegionRatio(to);
  // Counted only once the region is filled and its ratios are computed, so loops over regionCount
  // do not meet a half-built region.
  ++regionCount;
  needLayout = needRatio = true;
  repaint();
}

// The menu is the last resort: a time-axis drag, panel style 5, a rubber band or a hit on an
// object returns earlier. Place new cases before the call to popContextMenu.
bool CPTChart::RButtonUp(QPointF p) {
  releaseMouse();
  if (dragStartBar >= 1) {
    dragStartBar = 0;
    rightButtonHeld = false;
    return false;
  }
  if (panelStyle() == 5)
    return false;
  if (rubberBand) {
    rubberBand = false;
    // More than 10 pixels of sideways drag selects a section. A shorter one is treated as a click
    // and goes on to the menu.
    if (rightButtonHeld && dragEnd.x() + dragEnd.y() > 0 &&
        std::fabs(dragEnd.x() - pressedPoint.x()) > kDragThreshold) {
      rightButtonHeld = false;
      OnSelSection(0);
      return false;
    }
  }
  const int found = regionAt(p, true);
  if (found >= 0) {
    const QPointF r = p - topLeft();
    ChartRegion& region = regions[found];
    axis.setCurrentRegion(found);
    for (int j = 0; j < region.objectCount; ++j) {
      IChartObject* o = region.objects[j];
      axis.setCurrentObject(j);
      const CChartSelfIndexObject* f = formulaOf(o);
      // Stock overlays are passed over, so a right click on one still opens the chart menu unless
      // another object lies under the pointer.
      if (!o || (f && f->isStockObject()) || o->hitTest(r.x(), r.y()) < 0)
        continue;
      o->handleMouseReleaseR(r.x(), r.y());
      return false;
    }
  }
  // Cleared before popContextMenu, which does not return until the menu closes. Moves arriving
  // meanwhile would otherwise still see the button as held.
  rightButtonHeld = false;
  if (selfLineIndex >= 0)
    lineGrabbed = false;
  repaint();
  popContextMenu(p);
  return true;
}

}  // namespace Orvex
