// The K-line chart's cursor shapes, hover tips and double click: the
// cross toggle, the history day from the price series, one indicator
// window enlarged under the main window and restored, and the switch to
// the full chart from the other styles.
#include <QCursor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>

#include "bus/endpoint.h"
#include "quote/kline/fxt_info_dlg.h"
#include "quote/kline/pt_chart.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/panel_json.h"
#include "quote/services/context/stock_json.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

constexpr int kFullChartView = 300;

// The box reaches 3 pixels to each side: a handle at (100, 50) is hit from x 97 to 103 and y 47 to
// 53.
QRectF handleBox(QPointF centre) { return QRectF(centre.x() - 3, centre.y() - 3, 6, 6); }

}  // namespace

// Drawn lines are tried first, then drawing mode, then the window dividers, and last the plain
// arrow. The line test borrows SelectSelfLine, the selection routine, so the selection and drag
// members are saved before it and put back after it. False is returned only for the corner left of
// the time axis.
bool CPTChart::OnSetCursor() {
  const QPointF p = pointerInHost();
  OrvexSkin::CSkinImplement* skin = context().skin();
  const auto skinCursor = [this, skin](const char* name, int hot) {
    if (skin)
      setHostCursor(skin->GetCursor(QString::fromLatin1(name), hot, hot));
  };
  bool onHandle = false;
  // While a handle is held, handlePoints keeps its values, since the loop below would overwrite
  // them with those of other lines.
  if (!handleGrabbed[0] && !handleGrabbed[1] && !handleGrabbed[2]) {
    const int lines = context().config().getAllDrawLineData().size();
    // Runs from the last line to the first, so the later of two overlapping lines wins, and the
    // break leaves handlePoints on the line that was hit. Outside drawing mode UTransToPoint may
    // also swap a line's stored ends into time order.
    for (int i = lines - 1; i >= 0; --i) {
      for (int k = 0; k < 3; ++k)
        handlePoints[k] = UTransToPoint(i, k);
      if (handleBox(handlePoints[0]).contains(p) || handleBox(handlePoints[1]).contains(p)) {
        onHandle = true;
        break;
      }
      if (handleBox(handlePoints[2]).contains(p)) {
        handleGrabbed[2] = true;
        break;
      }
    }
  }

  IChartObject* const savedObject = selectedObject;
  const bool savedGrab = lineGrabbed;
  const int16_t savedLine = selfLineIndex;
  const int savedHit = selectedHit;
  const int16_t savedRegion = selectedObjectRegion;
  const int64_t savedTime = dragTime, savedY = dragY;
  const bool savedModified = lineModified;
  // Cleared so that selectedHit read in the loop comes from this probe and not from an earlier
  // selection.
  selectedObject = nullptr;
  lineGrabbed = false;
  selfLineIndex = -1;
  selectedHit = 0;
  bool onLine = false;
  for (int i = 0; i < regionCount && i < kMaxRegions && !onLine; ++i) {
    if (SelectSelfLine(i, p) < 0)
      continue;
    onLine = true;
    if (selectedHit == 0)
      setHostCursor(QCursor(Qt::PointingHandCursor));
    else if (handleGrabbed[0] || handleGrabbed[1])
      skinCursor("CursorRotate", 0);
    else if (handleGrabbed[2])
      skinCursor("CursorDrawTurn", 0);
    else if (onHandle)
      skinCursor("CursorRotate", 0);
    else
      setHostCursor(QCursor(Qt::PointingHandCursor));
    editCounter = 1;
  }
  // Restored before the return below, so hovering over a line does not select it.
  selectedObject = savedObject;
  lineGrabbed = savedGrab;
  selfLineIndex = savedLine;
  selectedHit = savedHit;
  selectedObjectRegion = savedRegion;
  // A drag measures from these: the probe must not move them.
  dragTime = savedTime;
  dragY = savedY;
  lineModified = savedModified;
  if (onLine)
    return true;

  if (drawingMode) {
    skinCursor("CursorDraw", -1);
  } else {
    if (p.x() < leftAxisWidth && p.y() > y() + height() - xAxisHeight) {
      QToolTip::hideText();
      return false;
    }
    if (panelStyle() != 6 && (dividerDragging || IsAtEage(p) >= 0)) {
      skinCursor("CursorHorsplit", -1);
      // The stored point is relative to the area below the title, hence the subtraction of
      // titleHeight.
      if (dividerDragging)
        dividerPoint = QPointF(p.x(), p.y() - titleHeight);
      return true;
    }
    if (contains(p) && p.x() < right() - 2 && !handleGrabbed[0] && !handleGrabbed[1] && !handleGrabbed[2])
      setHostCursor(QCursor(Qt::ArrowCursor));
  }
  if (!drawingMode && (!infoDlg || infoDlg->isHidden()))
    ShowToolTip(p);
  return true;
}

// Right of the last shown bar nothing is done, so a tip already there stays: with that bar at x
// 500 and an itemWidth of 8, the limit is 504. Otherwise the first object hit in the region under
// the pointer handles the move, and an empty tip is shown if none is hit.
void CPTChart::ShowToolTip(QPointF p) {
  const int shown = std::min(visibleCount, int(xPositions.size()));
  if (shown <= 0 || p.x() - x() > xPositions[shown - 1] + itemWidth / 2)
    return;
  for (int i = 0; i < regionCount && i < kMaxRegions; ++i) {
    ChartRegion& r = regions[i];
    if (!r.rect.contains(p))
      continue;
    axis.setCurrentRegion(i);
    for (int j = 0; j < r.objectCount; ++j) {
      IChartObject* o = r.objects[j];
      // The axis is told the region and object before the hit test and the move handler run.
      axis.setCurrentObject(j);
      if (o && o->hitTest(p.x(), p.y()) >= 0) {
        o->handleMouseMove(p.x(), p.y());
        return;
      }
    }
  }
  axis.showTip("");
}

bool CPTChart::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!event)
    return false;
  const QPointF p = event->localPos();
  const int style = panelStyle();
  // A chart that takes no panel input does not handle the click itself: it records the stock as
  // visited and asks for the full chart by message, passing its period and stock.
  if (!isPanelAcceptInputEvent()) {
    // The compact and the similar-K charts take no double click.
    if (style == 4 || style == 5)
      return false;
    context().visitStock(stock_);
    const QJsonObject message{{QStringLiteral("type"), 2},
                              {QStringLiteral("param1"), kFullChartView},
                              {QStringLiteral("param2"), int(period)},
                              {QStringLiteral("attrs"), QJsonArray{BuildPanelAttibute(6001, BuildStock(stock_))}}};
    return endpoint().sendMessage(screenGroup(), "SwitchView", QJsonDocument(message).toJson(QJsonDocument::Compact));
  }
  if (itemCount <= 0 || event->button() != Qt::LeftButton || style == 4 || style == 5 || drawingMode)
    return false;
  // The settings of a selected trade line come first; when they open, the cross is left as it was.
  if (selfLineIndex >= 0 && LineButtonRect().contains(p) && IsTradeLineSel() && OpenTradeSetDlg(selfLineIndex))
    return true;
  if (regions[0].rect.contains(p))
    mouseCross = !mouseCross;
  // Without the mouse cross the interval selection is dropped, and -1 marks both ends as unset.
  if (!mouseCross) {
    intervalState = 0;
    intervalFirst = intervalLast = -1;
  }
  // Must follow the toggle above, because it reads the new mouseCross to decide whether to fill
  // the info dialog.
  LButtonDblClk(p);
  if (mouseCross || keyboardCross) {
    const int item = GetItemNoFromX(p.x() - x());
    cursorItem = item;
    if (infoShown)
      FillInfoDlg(firstItem + cursorItem);
    else
      CreateInfoDlg();
    // With the mouse cross this is an index into all loaded bars: firstItem 200 and item 15 give
    // bar 215.
    selectedBar = mouseCross ? firstItem + item : cursorItem;
  } else {
    mouseCross = keyboardCross = false;
    selectedBar = -1;
    infoShown = false;
    DeleteInfoDlg();
    repaint();
  }
  return true;
}

// A hit on the main window's first object opens OnHisDlg and ends here, so the zoom is not
// touched. Otherwise the cross data is refreshed if needed, and the click then enlarges a window
// or restores the former layout, depending on doubleClickZoom. The result is true even when
// neither took place.
bool CPTChart::LButtonDblClk(QPointF p) {
  int region = regionAt(p, false);
  if (region < 0)
    region = selectedRegion;
  if (region == 0 && regions[0].objectCount > 0 && regions[0].objects[0]) {
    const QPointF r = p - topLeft();
    axis.setCurrentRegion(0);
    axis.setCurrentObject(0);
    if (regions[0].objects[0]->hitTest(r.x(), r.y()) >= 0) {
      OnHisDlg();
      return true;
    }
  }
  if (mouseCross && p.x() > leftAxisWidth && p.y() < regions[0].rect.bottom()) {
    cursorItem = GetItemNoFromX(p.x() - x());
    const int at = firstItem + cursorItem;
    FillInfoDlg(at);
    // Right of the last bar the index can pass the loaded data; cursorBarTime then keeps its
    // former value.
    if (bars && at >= 0 && at < itemCount)
      cursorBarTime = int(bars[at].time);
    selectedBar = mouseCross ? at : cursorItem;
    CreateInfoDlg();
  }
  if (doubleClickZoom != 0)
    restoreEnlarged(p);
  else
    enlargeWindow(p);
  return true;
}

bool CPTChart::restoreEnlarged(QPointF p) {
  const QRectF area(savedRegion.rect.x(), regions[0].rect.bottom(), savedRegion.rect.width(),
                    height() - xAxisHeight);
  if (!area.contains(p))
    return false;
  restoreWindows(true);
  return true;
}

// Undoes enlargeWindow from the saved copies. With layout false only the records, the count and
// the ratios are put back, without a new layout or repaint. Calling it when nothing is enlarged
// does nothing.
void CPTChart::restoreWindows(bool layout) {
  if (doubleClickZoom == 0)
    return;
  doubleClickZoom = 0;
  if (!windowsSaved)
    return;
  windowsSaved = false;
  // The enlarged window's record keeps what changed in it meanwhile.
  if (zoomWindow >= 1 && zoomWindow < kMaxRegions)
    savedRegions[zoomWindow] = regions[1];
  // Starts at 1 because the main window's record is never saved or replaced by the zoom. The
  // enlarged window's slot had to be updated first, or this copy would bring back its old state.
  for (int i = 1; i < kMaxRegions; ++i)
    regions[i] = savedRegions[i];
  regionCount = int16_t(windowCount);
  std::copy(std::begin(savedRatios), std::end(savedRatios), std::begin(ratios));
  if (!layout)
    return;
  InitRegion();
  CalcAllRatio(true, false);
  needRatio = true;
  repaint();
}

// Needs the main window and at least two others. The chosen window is copied into slot 1 and the
// count set to 2: enlarging window 3 of four regions shows regions 0 and 1, and restoreWindows
// later writes slot 1 back to slot 3. With ratios[0] at 0.6 the enlarged window gets 0.4.
bool CPTChart::enlargeWindow(QPointF p) {
  if (regionCount < 3)
    return false;
  int found = -1;
  for (int i = 1; i < regionCount && i < kMaxRegions; ++i) {
    if (regions[i].rect.contains(p)) {
      found = i;
      break;
    }
  }
  if (found < 0)
    return false;
  // The count, records and ratios must be saved before slot 1 and regionCount are overwritten
  // below.
  windowCount = regionCount;
  for (int i = 1; i < kMaxRegions; ++i)
    savedRegions[i] = regions[i];
  savedRegion = regions[found];
  zoomWindow = found;
  std::copy(std::begin(ratios), std::end(ratios), std::begin(savedRatios));
  regionCount = 2;
  doubleClickZoom = 1;
  windowsSaved = true;
  regions[1] = regions[found];
  // The main window keeps its share, so its height; the enlarged window
  // takes the rest.
  ratios[1] = 1 - ratios[0];
  InitRegion();
  needRatio = true;
  repaint();
  return true;
}

}  // namespace Orvex
