// Drawing of one self-drawn line of the intraday chart by its tool kind:
// the figure, the ratio and Fibonacci labels, the handles of the selected
// line, text notes and the rise and fall marks. Host coordinates.
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "quote/chart/chart_letters.h"
#include "quote/chart/line_geometry.h"
#include "quote/intraday/pt_dyn_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/draw_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// A point the clip primitives can work with: finite and not absurdly far
// off the chart (their arithmetic on such values would overflow).
constexpr double kFarOff = 1e9;
// A NaN coordinate fails both comparisons, so it is refused together with infinite and very large
// values.
bool sane(QPointF p) { return std::fabs(p.x()) < kFarOff && std::fabs(p.y()) < kFarOff; }

// qFuzzyCompare is relative and does not work against zero, so two values near zero are matched
// separately. That case arises when the panel sits at the host's left or top edge.
bool isOrigin(QPointF p, QPointF origin) {
  const auto same = [](double a, double b) {
    return qFuzzyCompare(a, b) || (qFuzzyIsNull(a) && qFuzzyIsNull(b));
  };
  return same(p.x(), origin.x()) && same(p.y(), origin.y());
}

// Toward zero; values that are not finite or beyond the int range are
// pinned rather than converted.
double cut(double v) {
  // NaN and infinity pass through unchanged and are later dropped by sane(). Otherwise -3.7 gives
  // -3, and 5e12 gives 2e9, which sane() refuses too.
  if (!std::isfinite(v))
    return v;
  return std::trunc(std::clamp(v, -2e9, 2e9));
}

// A record's text: the bytes before the first zero, as UTF-8.
QString textOf(const DRAWLINE& line) {
  // strnlen stops at the end of the buffer, so a text that fills it without a closing zero is
  // still read within bounds.
  return QString::fromUtf8(line.buffer, int(strnlen(line.buffer, sizeof line.buffer)));
}

// The pens and primitives every tool draws with, for one line.
struct LineDraw {
  // Painter and skin are held by reference, so a LineDraw must not outlive the drawing call that
  // built it.
  QPainter& painter;
  OrvexSkin::CSkinImplement& skin;
  QRectF clip;
  QPainter::CompositionMode mode;
  QPen pen;
  QPen dotted;

  // Draws from a to b, while full() below hands the pair to ClipLineExt for lines that run on past
  // both points. A point that fails sane() drops the whole stroke silently; callers rely on this
  // when an item position is NaN.
  void ray(QPointF a, QPointF b, const QPen& with) const {
    if (sane(a) && sane(b))
      ClipLine(painter, QLineF(a, b), clip, with, mode);
  }
  void ray(QPointF a, QPointF b) const { ray(a, b, pen); }
  void full(QPointF a, QPointF b) const {
    if (sane(a) && sane(b))
      ClipLineExt(painter, QLineF(a, b), clip, pen, mode);
  }
  void handle(QPointF p) const {
    if (sane(p))
      skin.fillRect(painter, QRectF(p.x() - 3, p.y() - 3, 6, 6), QStringLiteral("LEVEL"));
  }
  // A handle only where the clip rectangle holds the point.
  void handleIn(QPointF p) const {
    if (containsClosed(clip, p))
      handle(p);
  }
  void label(QPointF topLeft, const QString& text) const {
    if (sane(topLeft))
      skin.drawText(painter, topLeft, QStringLiteral("TXT"), QStringLiteral("StockChart"), text);
  }
};

}  // namespace

// Gets the host points from UTransToPoint, keeps them in handlePoints and draws the figure for
// line.nWay. Without fullDraw just the bare geometry appears: labels, notes, marks and handles are
// left out. IsSelectOne repeats the same geometry for the hit test, so a change to a figure here
// needs the same change there.
void CPTDynPanel::MoveDrawPanRatio(QPainter& painter, int index, DRAWLINE& line, QPainter::CompositionMode mode,
                                   bool fullDraw) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  // -1 stands for no selection, so handles appear in a full draw alone.
  int selectedIndex = -1;
  if (fullDraw && selfLineIndex >= 0) {
    lineMarksDrawn = true;
    selectedIndex = selfLineIndex;
  }
  const bool selected = selectedIndex == index;
  const QPointF origin(x(), y());
  const QPointF A1 = UTransToPoint(index, 0), A2 = UTransToPoint(index, 1), A3 = UTransToPoint(index, 2);
  handlePoints[0] = A1;
  handlePoints[1] = A2;
  handlePoints[2] = A3;
  const int kind = line.nWay;
  // The range tests here and below depend on the numeric order of the DRAW_ constants; a new tool
  // has to be placed with that in mind.
  if (!skin || kind < DRAW_SEGMENT || kind > DRAW_DOWN_MARK)
    return;
  // A hidden line has both anchors at the origin; the ratio tools and
  // Fibonacci lines show on every day.
  const bool everyDay = (kind >= DRAW_GOLDEN && kind <= DRAW_BANDS) || kind == DRAW_FIBONACCI;
  if (!everyDay && isOrigin(A1, origin) && isOrigin(A2, origin))
    return;

  const QColor colour = QColor::fromRgb(QRgb(line.color));
  const LineDraw d{painter, *skin, drawClipRect, mode, QPen(colour, 1, Qt::SolidLine),
                   QPen(QBrush(colour, Qt::SolidPattern), 1.0, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin)};
  const QRectF& C = drawClipRect;
  const double left = C.left(), right = C.left() + C.width(), top = C.top(), bottom = C.top() + C.height();
  const double centreX = left + C.width() / 2, centreY = top + C.height() / 2;
  // An index outside the item positions gives NaN rather than a wrong neighbour, and the
  // primitives then draw nothing for it.
  const auto itemAt = [&](int k) { return k >= 0 && k < itemX.size() ? itemX[k] + origin.x() : std::nan(""); };
  // visibleCount may exceed the number of positions, so the loops below run to the smaller of the
  // two.
  const int shown = std::min<int>(visibleCount, itemX.size());

  switch (kind) {
    case DRAW_SEGMENT:
      if (!isOrigin(A2, origin))
        d.ray(A1, A2);
      if (selected) {
        d.handleIn(A1);
        d.handleIn(A2);
      }
      break;
    case DRAW_LINE:
      d.full(A1, A2);
      if (selected) {
        d.handleIn(A1);
        d.handleIn(A2);
      }
      break;
    case DRAW_PARALLEL:
      // A third anchor equal to the origin means there is no point to draw through, and just the
      // base line is shown.
      if (!isOrigin(A3, origin)) {
        if (A1.x() == A2.x()) {
          d.full(A3, QPointF(A3.x(), A3.y() + 1));  // a vertical base: the vertical through A3
        } else {
          // Finds where the parallel through A3 meets the left edge. For A1 (100, 200) and A2
          // (200, 150) the slope is -0.5; with A3 (150, 120) and the edge at 10 the second point
          // is (10, 190).
          const double k = (A2.y() - A1.y()) / (A2.x() - A1.x());
          const double xL = cut(left);
          d.full(A3, QPointF(xL, cut(A3.y() - k * A3.x() + k * xL)));
        }
      }
      d.full(A1, A2);
      if (selected) {
        d.handleIn(A1);
        d.handleIn(A2);
        d.handleIn(A3);
      }
      break;
    case DRAW_CHANNEL: {
      const double off = channelOffset(A1, A2, A3);  // a flat base has no channel
      if (!isOrigin(A3, origin) && std::isfinite(off)) {
        // The channel sides are the base moved sideways by off to the left and to the right, with
        // the heights unchanged.
        d.ray(QPointF(A1.x() - off, A1.y()), QPointF(A2.x() - off, A2.y()));
        d.ray(QPointF(A1.x() + off, A1.y()), QPointF(A2.x() + off, A2.y()));
      }
      d.ray(A1, A2);
      if (selected) {
        d.handleIn(A1);
        d.handleIn(A2);
      }
      break;
    }
    case DRAW_GOLDEN:
    case DRAW_PERCENT:
    case DRAW_BANDS: {
      const double* ratios = kind == DRAW_GOLDEN ? fGOLD : kind == DRAW_PERCENT ? fDFBX : fBDX;
      const QString* labels = kind == DRAW_GOLDEN ? szGOLD : kind == DRAW_PERCENT ? szDFBX : szBDX;
      // fBDX is walked with the size of fGOLD, so those two tables and their label tables must
      // keep the same length.
      const int count = kind == DRAW_PERCENT ? int(std::size(fDFBX)) : int(std::size(fGOLD));
      for (int i = 0; i < count; ++i) {
        // Ratio 0 lies on the first anchor and 1 on the second. With anchors at y 100 and 300, a
        // ratio of 0.382 gives 176.4.
        const double yi = A1.y() + ratios[i] * (A2.y() - A1.y());
        d.ray(QPointF(left, yi), QPointF(right, yi), kind == DRAW_GOLDEN ? d.dotted : d.pen);
        // The last 20 pixels above the bottom get no label, which leaves room for the text below
        // the line's start.
        if (fullDraw && top < yi && yi < bottom - 20)
          d.label(QPointF(left, yi), labels[i]);
      }
      if (selected) {
        // The anchors of these tools carry a price, and their x is just the first item, so the
        // handles sit at the middle of the chart. IsSelectOne looks for them there.
        if (containsClosed(C, A1))
          d.handle(QPointF(centreX, A1.y()));
        if (containsClosed(C, A2))
          d.handle(QPointF(centreX, A2.y()));
      }
      break;
    }
    case DRAW_REGRESS_BAND:
    case DRAW_REGRESS_EXT:
    case DRAW_REGRESS_LINE:
      // Both anchors must be inside the clip rectangle; with one of them outside, the whole
      // regression is left out.
      if (!containsClosed(C, A1) || !containsClosed(C, A2))
        break;
      Forcast(painter, A1.x() - origin.x(), A2.x() - origin.x(), index, kind, mode, selected);
      // A draft draw adds a vertical at each end of the chosen range. Equal ends would put both on
      // the same spot, so they are skipped.
      if (!fullDraw && A1.x() != A2.x()) {
        d.ray(QPointF(A1.x(), top), QPointF(A1.x(), bottom));
        d.ray(QPointF(A2.x(), top), QPointF(A2.x(), bottom));
      }
      break;
    case DRAW_CYCLE: {
      // The period in items, taken in 64 bits so that the difference cannot overflow. A period of
      // 0 has to leave here, because the loop below would not advance.
      const int64_t p = std::abs(int64_t(line.TimeE) - line.TimeS);
      if (p == 0 || isOrigin(A1, origin))
        break;
      const int64_t start = GetItemNoFromX(A1.x() - origin.x());
      if (start < 0)
        break;
      // With stored times 100 and 130 and a start at item 10, the verticals fall on items 10, 40,
      // 70 and so on up to the last shown item.
      for (int64_t k = start; k < shown; k += p)
        d.ray(QPointF(itemAt(int(k)), top), QPointF(itemAt(int(k)), bottom));
      if (selected) {
        // A handle past the item positions is left out.
        for (const int64_t k : {start, start + p})
          if (k < itemX.size())
            skin->fillRect(painter, QRectF(itemAt(int(k)) - 3, centreY - 3, 6, 3), QStringLiteral("LEVEL"));
      }
      break;
    }
    case DRAW_FIBONACCI: {
      const int start = GetItemNoFromX(A2.x() - origin.x());
      if (start < 0)
        break;
      // j is the distance in items from the anchor, and IsFBLQ picks the distances that get a
      // line. The anchor itself is drawn as well and labelled 1.
      for (int j = 0; start + j < shown; ++j) {
        if (j != 0 && !IsFBLQ(j))
          continue;
        const double xj = itemAt(start + j);
        d.ray(QPointF(xj, top), QPointF(xj, bottom));
        if (fullDraw)
          d.label(QPointF(xj, top + 30), QString::number(j == 0 ? 1 : j));
      }
      if (selected)
        d.handle(QPointF(cut(itemAt(start)), centreY));
      break;
    }
    case DRAW_SPEED:
    case DRAW_GANN: {
      if (GetItemNoFromX(A1.x() - origin.x()) < 0 && GetItemNoFromX(A2.x() - origin.x()) < 0)
        break;
      if (kind == DRAW_SPEED) {
        // The two outer rays aim past the second anchor by 0.382 and 0.618 of the height. With
        // anchors at y 100 and 200 they pass y 238.2 and 261.8 at the second anchor's x.
        const double dy = cut(A2.y() - A1.y());
        d.ray(A1, A2);
        d.ray(A1, QPointF(A2.x(), A2.y() + 0.382 * dy));
        d.ray(A1, QPointF(A2.x(), A2.y() + 0.618 * dy));
      } else {
        // The small cross marks the first anchor while the line is being drawn, even before the
        // second anchor is to its right.
        if (drawingMode) {
          d.ray(QPointF(A1.x(), A1.y() - 6), QPointF(A1.x(), A1.y() + 6));
          d.ray(QPointF(A1.x() - 6, A1.y()), QPointF(A1.x() + 6, A1.y()));
        }
        // The fan needs the second anchor to the right of the first. Leaving here also keeps the
        // division for D away from zero, and the handles are skipped too.
        if (!(A1.x() < A2.x()))
          break;
        d.ray(A1, QPointF(right, A1.y()));
        d.ray(A1, QPointF(A1.x(), A2.y() <= A1.y() ? top : bottom));
        // D is the height the line through both anchors gains by the right edge. For A1 (100,
        // 300), A2 (200, 250) and a right edge at 500 it is -200, so a factor of 0.5 ends at y
        // 200. Entry 4 of the table gets the solid pen.
        const double D = (A2.y() - A1.y()) * (right - A1.x()) / (A2.x() - A1.x());
        for (int i = int(std::size(fang)) - 1; i >= 0; --i)
          d.ray(A1, QPointF(right, A1.y() + fang[i] * D), i == 4 ? d.pen : d.dotted);
      }
      if (selected) {
        if (kind == DRAW_SPEED) {
          d.handleIn(A1);
          d.handleIn(A2);
        } else {
          d.handle(A1);
          d.handle(A2);
        }
      }
      break;
    }
    case DRAW_RECT:
      // One corner inside the clip rectangle is enough to draw; each side is then clipped on its
      // own.
      if (!containsClosed(C, A1) && !containsClosed(C, A2))
        break;
      d.ray(A1, QPointF(A1.x(), A2.y()));
      d.ray(QPointF(A1.x(), A2.y()), A2);
      d.ray(A2, QPointF(A2.x(), A1.y()));
      d.ray(QPointF(A2.x(), A1.y()), A1);
      if (selected) {
        d.handleIn(A1);
        d.handleIn(A2);
      }
      break;
    case DRAW_ARC: {
      if ((!containsClosed(C, A1) && !containsClosed(C, A2)) || isOrigin(A2, origin) || A1.x() == origin.x())
        break;
      const HalfArc arc = halfArc(A1, A2);  // no width or no height: no arc
      if (!arc.valid)
        break;
      // The arc goes straight to the skin and not through the clip primitives, so its bounds are
      // checked here first.
      if (arc.ellipse.intersects(C) && sane(arc.ellipse.topLeft()) && sane(arc.ellipse.bottomRight()))
        skin->drawArc(painter, arc.ellipse, arc.start, 180, QStringLiteral("DRAWLINETOOL"), Qt::SolidLine, 1.0);
      if (selected) {
        d.handleIn(A1);
        d.handleIn(A2);
      }
      break;
    }
    case DRAW_TEXT: {
      if (!fullDraw || !containsClosed(C, A1))
        break;
      // Each note measures its own text, so that its hit test uses its width.
      const QString text = textOf(line);
      const double width = skin->textSize(host(), QStringLiteral("StockChart"), text).width();
      // The width is written back into the record, where IsSelectOne reads it as the reach of the
      // note. A width that is not finite becomes 0.
      line.textWidth = std::isfinite(width) ? int(cut(width)) : 0;
      const QRectF area = regions[0].plotRect.translated(origin);
      const QRectF box(A1, area.bottomRight());
      // The box runs from the anchor to the lower right corner of region 0, and the size returned
      // is what the selection frame uses.
      const QSizeF size = skin->drawText(painter, box, Qt::AlignLeft, QStringLiteral("TXT"),
                                         QStringLiteral("StockChart"), text);
      if (selected)
        skin->drawRect(painter, QRectF(A1, size), QStringLiteral("FLOATCURSOR"), Qt::SolidLine, 1.0);
      break;
    }
    default: {  // the rise and fall marks
      if (!fullDraw || !containsClosed(C, A1))
        break;
      const bool up = kind == DRAW_UP_MARK;
      // For an anchor at (100, 200) the image position is (87, 192) for a rise mark and (87, 176)
      // for a fall mark. The same position replaces handlePoints[0] below.
      const QPointF at = A1 - QPointF(13, up ? 8 : 24);
      QString image = up ? QStringLiteral("ExpUpShow") : QStringLiteral("ExpDownShow");
      if (selected)
        image += QStringLiteral("Select");
      skin->drawImage(painter, at, image, 1, 0, false);
      handlePoints[0] = at;
      break;
    }
  }
}

}  // namespace Orvex
