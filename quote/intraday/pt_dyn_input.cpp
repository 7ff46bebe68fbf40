// Mouse input of the intraday chart: selection of lines and chart
// objects, line placing and dragging, right drags, and the cursor shapes.
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>

#include <cmath>

#include "quote/chart/chart_object.h"
#include "quote/chart/chart_self_index_object.h"
#include "quote/intraday/pt_dyn_panel.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

constexpr double kRightDragMin = 10;

// The square of an anchor's handle.
QRectF anchorBox(QPointF centre) { return QRectF(centre.x() - 3, centre.y() - 3, 6, 6); }

}  // namespace

void CPTDynPanel::setHostCursor(const QCursor& cursor) {
  if (QWidget* h = host())
    h->setCursor(cursor);
}

void CPTDynPanel::setSkinCursor(const char* name) {
  if (OrvexSkin::CSkinImplement* skin = context().skin())
    setHostCursor(skin->GetCursor(QString::fromLatin1(name), -1, -1));
}

bool CPTDynPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton)
    return onRButtonDown(event->localPos());
  if (event->button() == Qt::LeftButton) {
    onLButtonDown(event->localPos());
    return true;
  }
  return false;
}

bool CPTDynPanel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton)
    return onRButtonUp(event->localPos(), event->globalPos());
  if (event->button() == Qt::LeftButton)
    return onLButtonUp(event->localPos());
  return false;
}

bool CPTDynPanel::onLButtonDown(QPointF point) {
  if (panelStyle() == 6 && !selection)
    selection = true;
  lineGrabbed = false;
  if (!drawingMode) {
    QuickSelect(point);
    return true;
  }
  selfLinePress(point);
  return true;
}

bool CPTDynPanel::QuickSelect(QPointF point) {
  selfLineIndex = -1;
  selectedObject = nullptr;
  const QPointF at = point - topLeft();
  int found = -1;
  for (int i = 0; i < regionCount && i < kMaxRegions; ++i)
    if (regions[i].rect.contains(at)) {
      found = i;
      break;
    }
  if (found < 0)
    return false;
  if (found != selectedRegion) {
    selectedRegion = int16_t(found);
    if (QWidget* h = host())
      h->update();
  }
  drawRegion = 0;
  drawRect = regions[0].plotRect;
  drawClipRect = drawRect.translated(topLeft());
  const int line = SelectSelfLine(found, point);
  if (line >= 0) {
    selfLineIndex = int16_t(line);
    prepareLineDrag(point);
    return true;
  }
  lineGrabbed = false;
  ChartRegion& region = regions[found];
  axis.setCurrentRegion(found);
  for (int j = 0; j < region.objectCount && j < ChartRegion::kMaxObjects; ++j) {
    IChartObject* o = region.objects[j];
    axis.setCurrentObject(j);
    const int hit = o ? o->hitTest(at.x(), at.y()) : -1;
    if (hit < 0)
      continue;
    o->handleMousePress(at.x(), at.y());
    selectedObject = o;
    selectedObjectRegion = int16_t(found);
    selectedHit = hit;
    const auto* f = dynamic_cast<const CChartSelfIndexObject*>(o);
    objectDraggable = !f && o->type() != 0 && j != 0;
    return true;
  }
  return false;
}

bool CPTDynPanel::onLButtonUp(QPointF point) {
  if (QWidget* h = host(); h && QWidget::mouseGrabber() == h)
    h->releaseMouse();
  const QPointF at = point - topLeft();
  if (regionCount == 2 && regions[1].objectCount > 0 && indicatorOpened) {
    if (closeButton.contains(at)) {
      // The window's objects go with it.
      while (regions[1].objectCount > 0) {
        const int before = regions[1].objectCount;
        RegionSubOne(1, regions[1].objects[before - 1]);
        if (regions[1].objectCount == before)
          break;
      }
      regionCount = 1;
      setPanelStyle(panelType(), 2);
      indicatorOpened = false;
      InitRegion();
      CalcIt();
      if (repaintTimer)
        repaintTimer->start(int(kRepaintDelayMs));
      return true;
    }
    if (regions[1].plotRect.contains(at)) {
      axis.setCurrentRegion(1);
      for (int j = 0; j < regions[1].objectCount && j < ChartRegion::kMaxObjects; ++j) {
        IChartObject* o = regions[1].objects[j];
        axis.setCurrentObject(j);
        if (o && o->hitTest(at.x(), at.y()) >= 0) {
          o->handleMouseRelease(at.x(), at.y());
          return false;
        }
      }
    }
  }
  if (drawingMode) {
    selfLineRelease(point);
  } else if (lineGrabbed) {
    lineGrabbed = false;
    lineModified = false;
    editCounter = 0;
    if (QWidget* h = host())
      h->update();
  }
  return true;
}

bool CPTDynPanel::onRButtonDown(QPointF point) {
  if (showDate_ != 0 || panelStyle() == 1 || panelStyle() == 6)
    return false;
  rightDragStart = point - topLeft();
  rightDragPoint = QPointF(0, 0);
  rightDragging = true;
  return true;
}

bool CPTDynPanel::OnSetCursor(QPointF point) {
  // The hit test fills the selection: keep it as it was.
  const int16_t line = selfLineIndex, hit = int16_t(selectedHit), region = selectedObjectRegion;
  const bool grabbed = lineGrabbed, modified = lineModified;
  const int16_t counter = editCounter;
  const int64_t time = dragTime, yRef = dragY;
  const bool drawing = drawingMode;
  drawingMode = false;
  const QRectF savedRect = drawRect, savedClip = drawClipRect;
  drawRect = regions[0].plotRect;
  drawClipRect = drawRect.translated(topLeft());
  const int found = SelectSelfLine(0, point);
  bool onAnchor = false;
  for (const QPointF& h : handlePoints)
    onAnchor = onAnchor || (h != topLeft() && anchorBox(h).contains(point));
  drawingMode = drawing;
  drawRect = savedRect;
  drawClipRect = savedClip;
  selfLineIndex = line;
  selectedHit = hit;
  selectedObjectRegion = region;
  lineGrabbed = grabbed;
  lineModified = modified;
  editCounter = counter;
  dragTime = time;
  dragY = yRef;
  if (found < 0) {
    cursorOverLine = false;
    const QRectF panel(x(), y(), width(), height());
    if (panel.contains(point) && point.x() < panel.right() - 2)
      setHostCursor(QCursor(Qt::ArrowCursor));
    return true;
  }
  if (onAnchor)
    setSkinCursor("CursorDrawTurn");
  else
    setHostCursor(QCursor(Qt::PointingHandCursor));
  cursorOverLine = true;
  return true;
}

bool CPTDynPanel::mouseMoveEvent(QMouseEvent* event) {
  const QPointF point = event->localPos();
  const QPointF at = point - topLeft();
  // 1. Only a panel that takes input follows the mouse.
  if (panelStyle() != 2) {
    setHostCursor(QCursor(Qt::ArrowCursor));
    return false;
  }
  // 2. Chart objects take the move while no cursor is shown.
  if (!infoShown) {
    setHostCursor(QCursor(Qt::ArrowCursor));
    int region = 0;
    if (regionCount == 2 && regions[1].objectCount > 0 && indicatorOpened && regions[1].plotRect.contains(at))
      region = 1;
    axis.setCurrentRegion(region);
    for (int j = 0; j < regions[region].objectCount && j < ChartRegion::kMaxObjects; ++j) {
      IChartObject* o = regions[region].objects[j];
      axis.setCurrentObject(j);
      if (o && o->hitTest(at.x(), at.y()) >= 0) {
        o->handleMouseMove(at.x(), at.y());
        return true;
      }
    }
  }
  // 3. Cursor shape; the line being placed follows.
  OnSetCursor(point);
  if (drawingMode) {
    setSkinCursor("CursorDraw");
    SelfLineMouseMove(point);
  }
  // 4. No move.
  if (qFuzzyCompare(point.x() + 1, lastMouse.x() + 1) && qFuzzyCompare(point.y() + 1, lastMouse.y() + 1))
    return true;
  // 5. Dragging, the cursor point and the right drag.
  if (at.x() != plotLeft) {
    if (!drawingMode && lineGrabbed && selfLineIndex >= 0 && (event->buttons() & Qt::LeftButton))
      SelfLinePan(point);
    lastMouse = point;
    keyCursor = false;
    const QRectF plot(plotLeft, chartTop, plotRight - plotLeft, chartBottom - chartTop);
    if (plot.contains(at)) {
      cursorPoint = at;
      const int item = GetItemNoFromX(at.x());
      cursorItem = multiDay && item != 0 ? item - 1 : item;
    } else {
      rightDragging = false;
    }
    if (rightDragging && std::fabs(at.x() - rightDragStart.x()) > kRightDragMin)
      rightDragPoint = at;
  }
  // 6. The information window keeps out of the mouse's way.
  if (QWidget* w = infoWindow.data(); w && w->isVisible()) {
    if (at.x() < plotLeft + w->width() + 10)
      w->move(int(plotRight - w->width()), 20);
    else if (at.x() > plotRight - w->width() - 10)
      w->move(int(plotLeft), 20);
  }
  return true;
}

}  // namespace Orvex
