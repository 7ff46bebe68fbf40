// Keys, the event pre-filter, the double click, the context menu and the
// cross cursor of the intraday chart.
#include <QAction>
#include <QActionGroup>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "bus/endpoint.h"
#include "quote/intraday/pt_dyn_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/panel_json.h"
#include "quote/services/context/stock_json.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// A right drag has to cover more than this horizontal distance; at exactly 10 the release still
// counts as a click and goes on towards the context menu.
constexpr double kRightDragMin = 10;
constexpr int kFullChartView = 501;

}  // namespace

// Index into xPositions of the last loaded minute. The earlier days come first, minutesPerDay
// slots each: with 240 minutes a day, two previous days and 30 loaded minutes the result is 510.
// The cap at the last position makes it -1 when xPositions is empty, so callers test for that
// first.
int CPTDynPanel::lastShownMinute() const {
  int last = loadedMinutes + (multiDay ? minutesPerDay * previousDays : 0);
  return std::min(last, int(xPositions.size()) - 1);
}

// Draws the cross cursor while infoDrawn is on and records it in infoShown and axisMarksDrawn, the
// two flags LeaveSwimArea reads to know what is left to clear. An early return leaves cursorPoint
// and both flags as they were.
void CPTDynPanel::InSwimArea(QPainter& painter, QPointF point) {
  if (!QRectF(0, 0, width(), height()).contains(point) || !infoDrawn || xPositions.isEmpty())
    return;
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  const int last = std::max(0, lastShownMinute());
  // The vertical line stops at the last loaded minute even when the pointer is further right. The
  // inner max keeps the upper bound from falling below the lower one, which std::clamp does not
  // allow.
  const double x = std::clamp(point.x(), xPositions[0], std::max(xPositions[0], xPositions[last]));
  const QPointF o = topLeft();
  skin->drawLine(painter, QStringLiteral("TXT"), o + QPointF(x, chartTop), o + QPointF(x, chartBottom),
                 Qt::SolidLine, 1);
  skin->drawLine(painter, QStringLiteral("TXT"), o + QPointF(leftAxis, point.y()),
                 o + QPointF(width() - leftAxis + 7, point.y()), Qt::SolidLine, 1);
  cursorPoint = QPointF(x, point.y());
  infoShown = true;
  // A reference price under 0.001 counts as missing, and then the cross is drawn without its axis
  // marks.
  if (referencePrice_ >= 0.001) {
    LonelyDrawAxis(painter, 0, true, std::min(plotRight, x));
    LonelyDrawAxis(painter, 1, true, point.y());
    LonelyDrawAxis(painter, 2, true, point.y());
  }
  axisMarksDrawn = true;
}

// Clears in two stages, one per call. While the cursor is shown, a call clears mark 1 (given a
// reference price), the cursor point and the info window; once infoShown is off, the next call
// clears marks 0 and 2.
void CPTDynPanel::LeaveSwimArea(QPainter& painter) {
  if (infoDrawn && infoShown) {
    if (referencePrice_ >= 0.001)
      LonelyDrawAxis(painter, 1, false, 0);
    infoShown = false;
    cursorPoint = QPointF();
    if (infoWindow)
      infoWindow->hide();
  } else if (axisMarksDrawn) {
    LonelyDrawAxis(painter, 0, false, 0);
    LonelyDrawAxis(painter, 2, false, 0);
    axisMarksDrawn = false;
  }
}

// Moves the cursor by keyboard: 0 is one step left, 1 one step right, 2 the first minute, other
// values the end. It turns the cross cursor on if it was off, then takes the cursor height from
// that minute's price.
void CPTDynPanel::ToNextMin(int kind) {
  if (xPositions.isEmpty())
    return;
  if (!infoDrawn)
    infoDrawn = true;
  const int earlier = multiDay ? minutesPerDay * previousDays : 0;
  switch (kind) {
    case 0:
      cursorItem = std::max(1, cursorItem - 1);
      break;
    case 1:
      cursorItem = std::min(cursorItem + 1, earlier + loadedMinutes);
      break;
    case 2:
      cursorItem = 1;
      break;
    default:
      cursorItem = multiDay ? earlier + loadedMinutes - 1 : loadedMinutes;
      break;
  }
  // xPositions can be shorter than the counted minutes, so the item is limited once more before it
  // is used as an index below.
  cursorItem = std::clamp(cursorItem, 0, int(xPositions.size()) - 1);
  // The price of the minute under the cursor: earlier days first.
  double price = openingSeed[0];
  // Item 0 is the opening and item n is minute n - 1. With 240 minutes a day and two earlier days,
  // item 480 reads dayMinutes[479] and item 481 reads minutes[0]. A minute without data keeps the
  // opening price.
  if (cursorItem > 0) {
    const int k = cursorItem - 1;
    if (multiDay && k < earlier) {
      if (k < int(dayMinutes.size()))
        price = dayMinutes[size_t(k)].price;
    } else {
      const int today = k - earlier;
      if (today >= 0 && today < minutes.size())
        price = minutes[today].price;
    }
  }
  const double y = GetYFromValue(price);
  cursorPoint = QPointF(xPositions[cursorItem], std::isfinite(y) ? y : cursorPoint.y());
}

// Returning false leaves the key to others. A digit without Alt, or O and G without Ctrl, is
// accepted although it does nothing.
bool CPTDynPanel::keyPressEvent(QKeyEvent* event) {
  if (panelStyle() != 2)
    return false;
  const int key = event->key();
  const bool alt = event->modifiers() & Qt::AltModifier;
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    if (alt) {
      const int digit = key - Qt::Key_0;
      // Alt+1 asks for the single day (0), Alt+0 for ten days, and Alt+2 to Alt+9 for that many.
      // The context menu shows the same shortcuts, so both places must change together.
      OnManyDayZST(digit == 0 ? 10 : digit == 1 ? 0 : digit);
    }
  } else if (key == Qt::Key_O) {
    if (ctrl)
      OnOverlap({});
  } else if (key == Qt::Key_G) {
    if (ctrl)
      OnUnoverlap();
  } else if (key == Qt::Key_Tab) {
    if (multiDay)
      return false;
    wholeDayAxis = !wholeDayAxis;
    CalcIt();
  } else if (key == Qt::Key_Delete) {
    // selfLineIndex is set by IsSelectOne when a line is hit. The call is made while the index
    // still names that line; the index is cleared afterwards.
    if (selfLineIndex >= 0)
      SetSelfLine(21);
    selfLineIndex = -1;
    lineGrabbed = false;
  } else if (key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Left || key == Qt::Key_Right) {
    keyCursor = true;
    ToNextMin(key == Qt::Key_Home ? 2 : key == Qt::Key_End ? 3 : key == Qt::Key_Left ? 0 : 1);
  } else {
    return false;
  }
  event->accept();
  return true;
}

// True means the key is used up here. Page Up and Page Down are acted on but still return false,
// so they travel on, and Escape is used up only while the cross cursor is showing.
bool CPTDynPanel::preEvent(QEvent* event) {
  if (!event || event->type() != QEvent::KeyPress)
    return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F5) {
    if (panelStyle() != 2 && !indicatorOpened)
      return false;
    swapToKLine();
    return true;
  }
  if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
    OnPageUpOrDown(key);
    return false;
  }
  if (key == Qt::Key_Escape && infoShown && panelStyle() != 1 && panelStyle() != 6) {
    infoDrawn = false;
    infoShown = false;
    if (infoWindow)
      infoWindow->hide();
    if (QWidget* h = host())
      h->update();
    return true;
  }
  return false;
}

bool CPTDynPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!event || event->button() != Qt::LeftButton || minutes.isEmpty())
    return false;
  if (panelStyle() == 2) {
    // Here the double click toggles the cross cursor. Storing the clicked item lets the arrow keys
    // go on from that minute; an item outside the chart is brought back into range by ToNextMin.
    keyCursor = false;
    infoDrawn = !infoDrawn;
    infoShown = infoDrawn;
    if (!infoDrawn && infoWindow)
      infoWindow->hide();
    cursorPoint = event->localPos() - topLeft();
    cursorItem = GetItemNoFromX(cursorPoint.x());
    if (QWidget* h = host())
      h->update();
    return true;
  }
  const QJsonObject message{{QStringLiteral("type"), 2},
                            {QStringLiteral("param1"), kFullChartView},
                            {QStringLiteral("attrs"), QJsonArray{BuildPanelAttibute(6001, BuildStock(stock_))}}};
  return endpoint().sendMessage(screenGroup(), "SwitchView", QJsonDocument(message).toJson(QJsonDocument::Compact));
}

// Ends a right drag with OnSectionCount, or else opens the context menu. The drag is settled
// before the market test, so markets 2 and 8 can still finish a drag although they get no menu.
bool CPTDynPanel::onRButtonUp(QPointF point, QPoint global) {
  if (showDate_ != 0 || panelStyle() == 1 || panelStyle() == 6)
    return false;
  if (rightDragging) {
    rightDragging = false;
    const QPointF end = rightDragPoint;
    if (end.x() + end.y() > 0 && std::fabs(end.x() - rightDragStart.x()) > kRightDragMin) {
      OnSectionCount();
      return true;
    }
  }
  if (market_ == 2 || market_ == 8)
    return false;
  const double y = point.y() - this->y();
  quickPrice = referencePrice_;
  // Inverse of the price axis: the middle gives the reference price and the chart top gives that
  // price plus the half range. With top 20, middle 120, half range 0.5 and reference 10, y = 70
  // gives 10.25. The last condition avoids a division by zero; outside the plot the reference
  // price stays.
  if (y >= chartTop && y <= pricePlotBottom && priceMiddle != chartTop)
    quickPrice = (priceMiddle - y) * priceHalfRange / (priceMiddle - chartTop) + referencePrice_;

  QMenu menu(host());
  if (!isIndex_) {
    connect(menu.addAction(tr("闪电买入")), &QAction::triggered, this, [this] { OnFastTrade(true); });
    connect(menu.addAction(tr("闪电卖出")), &QAction::triggered, this, [this] { OnFastTrade(false); });
    menu.addSeparator();
  }
  QMenu* days = menu.addMenu(tr("多日分时图"));
  QAction* one = days->addAction(tr("当日分时"));
  one->setShortcut(QKeySequence(QStringLiteral("Alt+1")));
  one->setCheckable(true);
  one->setChecked(!multiDay);
  connect(one, &QAction::triggered, this, [this] { OnManyDayZST(0); });
  days->addSeparator();
  // n counts today as well, hence the comparison with previousDays + 1. The remainder turns the
  // tenth entry into Alt+0.
  for (int n = 2; n <= kMaxDays; ++n) {
    QAction* a = days->addAction(tr("最近%1日").arg(n));
    a->setShortcut(QKeySequence(QStringLiteral("Alt+%1").arg(n % 10)));
    a->setCheckable(true);
    a->setChecked(multiDay && previousDays == n - 1);
    connect(a, &QAction::triggered, this, [this, n] { OnManyDayZST(n); });
  }
  QAction* overlap = menu.addAction(tr("品种叠加"));
  overlap->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
  connect(overlap, &QAction::triggered, this, [this] { OnOverlap({}); });
  QAction* unoverlap = menu.addAction(tr("删除叠加"));
  unoverlap->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
  connect(unoverlap, &QAction::triggered, this, [this] { OnUnoverlap(); });
  connect(menu.addAction(tr("所属板块")), &QAction::triggered, this, [this] { OnInBlock(); });
  menu.exec(global);
  return true;
}

}  // namespace Orvex
