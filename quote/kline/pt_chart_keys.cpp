// The K-line chart's keys: those taken before normal dispatch (Esc, Enter,
// F5, the zooms of Up and Down) and the key map with the keyboard cross
// cursor, its edge counters and the info window that follows it.
#include <QKeyEvent>
#include <QToolTip>

#include <algorithm>

#include "formula/compiler/selfface.h"
#include "quote/kline/fxt_info_dlg.h"
#include "quote/kline/pt_chart.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/quote_time.h"

namespace Orvex {

namespace {

// The two factors are near reciprocals, 0.618 * 1.618 = 0.9999, so one Down press offsets one Up
// press almost exactly. Changing one means changing the other.
constexpr double kKeyZoomIn = 0.618;
constexpr double kKeyZoomOut = 1.618;
// homeKeyCount and endKeyCount pack two things: the low 16 bits count presses, and bit 16 records
// that Ctrl has already scrolled to that end. Mask with kLowBits before comparing a press count.
constexpr int64_t kLowBits = 0xFFFF;
constexpr int64_t kCtrlScrolled = 0x10000;
constexpr int kInfoTop = 40;

}  // namespace

// Returns true when the key has been dealt with here, false to let it travel on to the normal
// handling, where keyPressEvent has its own cases for Up and Down.
bool CPTChart::preEvent(QEvent* event) {
  if (!event || event->type() != QEvent::KeyPress)
    return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const bool shift = key->modifiers() & Qt::ShiftModifier;
  switch (key->key()) {
    case Qt::Key_Escape:
      // Esc closes the section count first. With no cross cursor on, it then returns false, so
      // others can still act on the same key.
      if (SectionCountVisible())
        HideSectionCount();
      if (!mouseCross && !keyboardCross)
        return false;
      shiftSelecting = false;
      mouseCross = keyboardCross = false;
      homeKeyCount = endKeyCount = 0;
      selectedBar = -1;
      infoShown = false;
      // DeleteInfoDlg hides the window and puts cursorItem back on the last visible slot, but
      // leaves infoShown alone, hence the separate reset above.
      DeleteInfoDlg();
      repaint();
      return true;
    case Qt::Key_Enter:
    case Qt::Key_Return:
      if (!shift && (mouseCross || keyboardCross)) {
        OnHisDlg();
        return true;
      }
      // Enter with Shift held, or without a cross cursor, acts like F5 and swaps to the intraday
      // view.
      [[fallthrough]];
    case Qt::Key_F5:
      if (!isFullChart())
        return false;
      QToolTip::hideText();
      swapToIntraday();
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (!isPanelAcceptInputEvent())
        return false;
      zoomWillNum(key->key() == Qt::Key_Up ? kKeyZoomIn : kKeyZoomOut, QPointF(0, 0));
      return true;
    default:
      return false;
  }
}

// Alt and Ctrl combinations are tested before the plain keys, so a combination that matches none
// of them, such as Ctrl+Left, still reaches the switch. A key without a case returns false and
// stays unaccepted.
bool CPTChart::keyPressEvent(QKeyEvent* event) {
  CBaseChartPanel::keyPressEvent(event);
  if (!event)
    return false;
  const Qt::KeyboardModifiers mods = event->modifiers();
  const bool alt = mods & Qt::AltModifier, ctrl = mods & Qt::ControlModifier;
  const bool shift = mods & Qt::ShiftModifier;
  const int key = event->key();
  // Qt numbers the digit keys in sequence, so the difference is the digit itself: Alt+3 asks for 3
  // windows.
  if (alt && key >= Qt::Key_1 && key <= Qt::Key_9) {
    OnSelNum(key - Qt::Key_0);
  } else if (alt && key == Qt::Key_A) {
    OnSelNum(std::min(regionCount + 1, kMaxWindows));
  } else if (alt && key == Qt::Key_D) {
    OnSelNum(std::max(regionCount - 1, 1));
  } else if (alt && key == Qt::Key_M) {
    OnCommandModifyFormula();
  } else if (ctrl && key == Qt::Key_B) {
    // The key is a toggle: pressing it while mode 2 is on goes back to 0. Ctrl+V below does the
    // same with mode 1.
    OnTQ(adjustMode == 2 ? 0 : 2);
  } else if (ctrl && key == Qt::Key_V) {
    OnTQ(adjustMode == 1 ? 0 : 1);
  } else if (ctrl && key == Qt::Key_E) {
    SelectMany(2);
  } else if (ctrl && key == Qt::Key_K) {
    SelectMany(3);
  } else if (ctrl && key == Qt::Key_H) {
    DelZs();
    repaint();
  } else {
    switch (key) {
      case Qt::Key_Space:
        if (mouseCross || keyboardCross) {
          ++intervalState;
          OnSelSection(1);
        }
        break;
      case Qt::Key_BracketLeft:
        stepPeriod(false);
        break;
      case Qt::Key_BracketRight:
      case Qt::Key_F8:
        stepPeriod(true);
        break;
      case Qt::Key_Tab: {
        ISelfFace* store = context().SelfFace();
        char name[] = "MA";
        // Without a store the index is -1 and Tab changes nothing, though the key still counts as
        // handled.
        const int index = store ? store->GetIndexNo(0, name) : -1;
        if (index >= 0)
          OnChangeZB(OBJECT_TYPE(0), index, 0);
        break;
      }
      case Qt::Key_Delete:
        OnCommandDelZb();
        break;
      case Qt::Key_Home:
      case Qt::Key_End:
        keyHomeEnd(key == Qt::Key_Home, ctrl);
        break;
      case Qt::Key_Left:
        keyLeftRight(ctrl ? -4 : -1, shift);
        break;
      case Qt::Key_Right:
        keyLeftRight(ctrl ? 4 : 1, shift);
        break;
      case Qt::Key_Up:
      case Qt::Key_Down: {
        const bool up = key == Qt::Key_Up;
        // A selected trade line gets first claim on the key. If TradeLineUp returns false, the key
        // goes on to the Shift case or the zoom.
        if (selfLineIndex >= 0 && IsTradeLineSel() && TradeLineUp(up))
          break;
        if (shift) {
          if (!up && height() - xAxisHeight >= 0)
            FillCbInfo(0, firstItem + std::max(cursorItem, 0));
          break;
        }
        // The zooms leave the event unaccepted.
        zoomWillNum(up ? kKeyZoomIn : kKeyZoomOut, QPointF(0, 0));
        return true;
      }
      case Qt::Key_Shift:
        shiftAnchor = firstItem + cursorItem;
        break;
      default:
        return false;
    }
  }
  event->accept();
  return true;
}

void CPTChart::stepPeriod(bool next) {
  const Period p = next ? NextPeriod(period) : PrevPeriod(period);
  // The 120-minute period is not set directly but built as a custom period of two 60-minute bars,
  // the factor that FillInfoDlg later hands to GetAnalyTime.
  if (p == PERIOD_MIN120)
    SetDiyPeriod(CustomPeriod{PERIOD_MIN60, 2, tr("120分钟")}, true);
  else
    SetPeriod(p, true);
  FillInfoDlg(lastItem);
}

// Home and End move the cursor to an edge of the visible bars, and with Ctrl also scroll to that
// end of the series. A press on one key clears the other's counter.
void CPTChart::keyHomeEnd(bool home, bool ctrl) {
  keyboardCross = true;
  mouseCross = false;
  int64_t& counter = home ? homeKeyCount : endKeyCount;
  if ((counter & kLowBits) <= 9) {
    ++counter;
    (home ? endKeyCount : homeKeyCount) = 0;
  }
  const int shown = visibleCount;
  // The first Ctrl+Home takes the counter from 0 to 1 and then to 0x10001. The next one makes it
  // 0x10002, which fails this test, so repeated presses do not scroll again until the counter is
  // reset.
  if (ctrl && counter <= kCtrlScrolled + 1) {
    cursorItem = home ? 0 : shown - 1;
    counter |= kCtrlScrolled;
    // Signed number of bars to pan. With 500 bars, firstItem 300 and 100 shown, Home gives -300
    // and End gives 100.
    const int distance = home ? -firstItem : itemCount - firstItem - shown;
    if (distance != 0) {
      XPan(distance, true);
      for (int i = 0; i < regionCount && i < kMaxRegions; ++i)
        CalcOneAxis(i);
      repaint();
    }
  }
  // Comes after the pan because firstItem may have changed, and lastItem has to match it. From the
  // fifth press in a row the cursor is left where it is.
  if ((counter & kLowBits) < 5) {
    lastItem = firstItem + shown - 1;
    keyboardCross = true;
    cursorItem = home ? 0 : shown - 1;
  }
  FillInfoDlg(firstItem + cursorItem);
  FillCbInfo(int(GetPointFromItem(cursorItem).y()), firstItem + std::max(cursorItem, 0));
  selectedBar = cursorItem;
  const int at = firstItem + cursorItem;
  if (bars && at >= 0 && at < itemCount)
    cursorBarTime = int(bars[at].time);
  repaint();
}

// Moves the keyboard cross by step slots and pans when it would leave the visible range. The first
// press without a cross only shows the cursor on the last visible bar and takes no step.
void CPTChart::keyLeftRight(int step, bool shift) {
  if (!infoDlg)
    return;
  const int shown = visibleCount;
  if (!mouseCross && !keyboardCross) {
    CreateInfoDlg();
    keyboardCross = true;
    cursorItem = selectedBar = shown - 1;
    cursorFollowUp(true, shift);
    return;
  }
  // Takes the cross over from the mouse. This press keeps the position, working the slot out again
  // from its x, and the next one moves.
  if (mouseCross) {
    mouseCross = false;
    keyboardCross = true;
    cursorItem = GetItemNoFromX(GetPointFromItem(cursorItem).x());
    selectedBar = cursorItem;
    cursorFollowUp(true, shift);
    return;
  }
  const int n = cursorItem + step;
  if (step < 0) {
    // Counts presses that reach the left end of the series. From slot 1 with firstItem 0, the
    // first Left gives count 1 and moves to slot 0; the second gives 2 and stops at the test
    // below.
    if (n <= 0 && firstItem == 0 && (homeKeyCount & kLowBits) <= 9) {
      ++homeKeyCount;
      endKeyCount = 0;
    } else {
      homeKeyCount = endKeyCount = 0;
    }
  } else if (n >= shown - 1 && lastItem == itemCount - 1 && (endKeyCount & kLowBits) <= 9) {
    ++endKeyCount;
    homeKeyCount = 0;
  } else if (lastItem < itemCount) {
    homeKeyCount = endKeyCount = 0;
  }
  // At the end of the series the window and values are refreshed, but the cursor stays put.
  if ((step < 0 && (homeKeyCount & kLowBits) >= 2) || (step > 0 && (endKeyCount & kLowBits) >= 2) ||
      (step > 0 && cursorItem >= itemCount - firstItem)) {
    cursorFollowUp(false, shift);
    return;
  }
  if (n >= shown) {
    // Pans just far enough to bring the target into the last slot. With 100 shown, the cursor at
    // 98 and a step of 4, n is 102: the chart pans 3 bars and the cursor lands on slot 99.
    XPan(n - shown + 1, true);
    CalcAllRatio(true, false);
    for (int i = 0; i < regionCount && i < kMaxRegions; ++i)
      CalcOneAxis(i);
    cursorItem = visibleCount - 1;
    lastItem = firstItem + visibleCount - 1;
    repaint();
  } else if (n < 0) {
    // n is negative here and is itself the pan distance: -3 pans three bars back and puts the
    // target in slot 0.
    XPan(n, false);
    CalcAllRatio(true, false);
    for (int i = 0; i < regionCount && i < kMaxRegions; ++i)
      CalcOneAxis(i);
    cursorItem = 0;
    lastItem = firstItem + visibleCount - 1;
    needRatio = true;
    repaint();
  } else {
    cursorItem = std::min(n, lastItem);
  }
  selectedBar = cursorItem;
  cursorFollowUp(true, shift);
}

// Brings the window, the cross values and the Shift selection in line with cursorItem, so set that
// first. With moved false, cursorBarTime keeps its value.
void CPTChart::cursorFollowUp(bool moved, bool shift) {
  const int at = firstItem + cursorItem;
  if (moved) {
    if (bars && at >= 0 && at < itemCount)
      cursorBarTime = int(bars[at].time);
    repaint();
  }
  FillInfoDlg(at);
  FillCbInfo(0, at);
  stepInfoAside(GetPointFromItem(cursorItem).x());
  if (shift) {
    if (!shiftSelecting) {
      shiftSelecting = true;
      if (shiftAnchor == 0)
        shiftAnchor = at;
    }
    repaint();
  }
}

// Moves the window away from the cursor. With x() 0, both axes 60, a width of 1000 and a window of
// 150, a cursor left of 220 sends it right and one beyond 780 sends it left. In between it stays,
// which avoids flicker.
void CPTChart::stepInfoAside(double px) {
  if (!infoDlg)
    return;
  const double w = infoDlg->width();
  const double right = x() + width() - rightAxisWidth - w;
  if (px < leftAxisWidth + w + 10)
    infoDlg->move(int(right), kInfoTop);
  else if (px > right - 10)
    infoDlg->move(int(leftAxisWidth), kInfoTop);
}

}  // namespace Orvex
