// Editing the intraday chart's self-drawn lines with the mouse: starting a
// tool, placing anchors by kind, the new record, the overlay refusal, the
// day of a line in several days, dragging with its right stop and day
// walk, deleting, the cursor shapes, and the lines of the paint.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "quote/chart/chart_letters.h"
#include "quote/intraday/tests/intraday_line_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"
#include "testing/dialog_responder.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using namespace Orvex;
using intradaytest::IntradayFixture;
using orvex::testing::RecordingDevice;
using orvex::testing::clippedTo;
using orvex::testing::distanceTo;

namespace {

class IntradayEditing : public intradaytest::IntradayLineChart {
 protected:
  // A line of price p is drawn at y 100 * (11 - p) + 20, so a press at
  // y 120 places 10.0 and one at 170 places 9.5. The price object reads its
  // own series: it is hidden over this made-up axis.
  void rig(int perDay, int items = 600) override {
    IntradayLineChart::rig(perDay, items);
    intradaytest::Probe& c = *panel;
    c.priceMiddle = 100;
    c.regionCount = 1;
    if (savedObjects < 0)
      savedObjects = c.regions[0].objectCount;
    c.regions[0].objectCount = 0;
    c.regions[0].rect = QRectF(0, 0, 500, 240);
    c.regions[0].plotRect = QRectF(0, 0, 500, 240);
    c.drawRect = c.regions[0].plotRect;
    c.drawClipRect = c.drawRect;
    c.drawPointStep = 0;
    c.overlays.clear();
  }
  void TearDown() override {
    if (panel && savedObjects >= 0)
      panel->regions[0].objectCount = int16_t(savedObjects);
    IntradayFixture::TearDown();
  }
  // Restores the price object over the real layout.
  void realLayout() {
    panel->regions[0].objectCount = int16_t(savedObjects);
    savedObjects = -1;
  }

  bool press(QPointF p, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent event(QEvent::MouseButtonPress, p, button, button, Qt::NoModifier);
    return panel->mousePressEvent(&event);
  }
  bool release(QPointF p, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent event(QEvent::MouseButtonRelease, p, button, Qt::NoButton, Qt::NoModifier);
    return panel->mouseReleaseEvent(&event);
  }
  bool move(QPointF p, Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent event(QEvent::MouseMove, p, Qt::NoButton, buttons, Qt::NoModifier);
    return panel->mouseMoveEvent(&event);
  }
  QImage cursorImage() const { return host->cursor().pixmap().toImage(); }
  QImage skinCursor(const char* name) const {
    return context->skin()->GetCursor(QString::fromLatin1(name), -1, -1).pixmap().toImage();
  }

  int savedObjects = -1;
};

// --- starting, placing and ending --------------------------------------------

TEST_F(IntradayEditing, ToolsCommandsAndTheResetTest) {
  panel->SetSelfLine(DRAW_PARALLEL);
  EXPECT_TRUE(panel->drawingMode);
  EXPECT_EQ(panel->drawTool, DRAW_PARALLEL);
  EXPECT_FALSE(panel->IsResetSelfLine()) << "a parallel waits for its third anchor";
  panel->drawPointStep = 3;
  EXPECT_TRUE(panel->IsResetSelfLine());
  panel->SetSelfLine(22);
  EXPECT_FALSE(panel->drawingMode);
  EXPECT_EQ(panel->drawTool, 0);
  EXPECT_EQ(panel->drawPointStep, 0);
  EXPECT_TRUE(panel->IsResetSelfLine()) << "no tool";
  panel->SetSelfLine(DRAW_SEGMENT);
  EXPECT_TRUE(panel->IsResetSelfLine()) << "two-anchor tools end at once";
}

TEST_F(IntradayEditing, MouseSequencesPlaceTheAnchorsByKind) {
  struct Case {
    int kind;
    int presses;  // press, release, [press]
    int timeS;
    double priceS;
    int timeE;
    double priceE;
    int timeR0;
  };
  // Presses at (50, 120), releases at (90, 170), a third press at (70, 150).
  const Case cases[] = {
      {DRAW_SEGMENT, 1, 50, 10.0, 90, 9.5, 0},    {DRAW_LINE, 1, 50, 10.0, 90, 9.5, 0},
      {DRAW_RECT, 1, 50, 10.0, 90, 9.5, 0},       {DRAW_PARALLEL, 2, 50, 10.0, 90, 9.5, 70},
      {DRAW_CHANNEL, 2, 50, 10.0, 90, 9.5, 70},   {DRAW_TEXT, 1, 50, 10.0, 50, 10.0, 0},
      {DRAW_UP_MARK, 1, 50, 10.0, 90, 9.5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    lines().clear();
    lines().append(record(DRAW_SEGMENT, 1, 9, 2, 9));  // an older line stays as it is
    const DRAWLINE older = lines()[0];
    panel->SetSelfLine(c.kind);
    move(QPointF(10, 10));  // before the first press nothing follows the mouse
    EXPECT_EQ(std::memcmp(&lines()[0], &older, sizeof older), 0);
    ASSERT_TRUE(press(QPointF(50, 120)));
    ASSERT_EQ(lines().size(), 2);
    move(QPointF(80, 160), Qt::LeftButton);  // rubber band on the end anchor
    if (c.kind != DRAW_TEXT) {
      EXPECT_EQ(lines().last().TimeE, 80);
    }
    EXPECT_TRUE(release(QPointF(90, 170)));
    EXPECT_EQ(panel->drawingMode, c.presses == 2);
    if (c.presses == 2) {
      move(QPointF(60, 140));  // the third anchor follows now
      EXPECT_EQ(lines().last().TimeR[0], 60);
      EXPECT_TRUE(press(QPointF(70, 150)));
      EXPECT_FALSE(panel->drawingMode);
      release(QPointF(70, 150));
    }
    ASSERT_EQ(lines().size(), 2);
    const DRAWLINE& l = lines().last();
    EXPECT_EQ(l.nWay, c.kind);
    EXPECT_EQ(l.TimeS, c.timeS);
    EXPECT_NEAR(l.fPriceS, c.priceS, 1e-9);
    EXPECT_EQ(l.TimeE, c.timeE);
    EXPECT_NEAR(l.fPriceE, c.priceE, 1e-9);
    EXPECT_EQ(l.TimeR[0], c.timeR0);
    if (c.presses == 2) {
      EXPECT_NEAR(l.fPriceR[0], 9.7, 1e-9);
    }
    EXPECT_EQ(panel->drawTool, 0);
    EXPECT_EQ(panel->drawPointStep, 0);
    EXPECT_EQ(std::memcmp(&lines()[0], &older, sizeof older), 0);
  }
}

TEST_F(IntradayEditing, ANewLineCarriesTheStockColourAndDay) {
  panel->SetSelfLine(DRAW_SEGMENT);
  ASSERT_TRUE(press(QPointF(30, 120)));
  ASSERT_EQ(lines().size(), 1);
  const DRAWLINE& l = lines()[0];
  EXPECT_EQ(l.SetCode, 1);
  EXPECT_STREQ(l.Code, "600000");
  EXPECT_EQ(l.color, 0xFA9D00u);
  EXPECT_EQ(l.TimeR[1], today);
  EXPECT_EQ(l.TimeS, l.TimeE);
  EXPECT_EQ(l.fPriceS, l.fPriceE);
  EXPECT_FALSE(l.bDelete);
  EXPECT_EQ(panel->dragTime, 0) << "start minus the item under the press";
  EXPECT_TRUE(cursorImage() == skinCursor("CursorDraw"));
  release(QPointF(40, 130));
}

TEST_F(IntradayEditing, OverlaysAndPressesOutsideRefuseALine) {
  panel->overlays.append(stockOf(0, "000001"));
  orvex::testing::DialogResponder responder;
  responder.answer(QMessageBox::Ok);
  panel->SetSelfLine(DRAW_SEGMENT);
  EXPECT_TRUE(press(QPointF(50, 120)));
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_EQ(responder.seen().first().text, QString::fromUtf8("叠加品种时不能画线!"));
  EXPECT_TRUE(lines().isEmpty());
  EXPECT_FALSE(panel->drawingMode);

  // With overlays a selected line neither follows a drag nor a rubber band.
  lines().append(record(DRAW_SEGMENT, 40, 10, 80, 9.6));
  panel->selfLineIndex = 0;
  panel->dragTime = 0;
  panel->dragY = 100;
  panel->SelfLinePan(QPointF(120, 150));
  EXPECT_EQ(lines()[0].TimeS, 40);
  EXPECT_EQ(lines()[0].fPriceS, 10);

  // Without overlays a press below the drawing area starts nothing.
  panel->overlays.clear();
  panel->selfLineIndex = -1;
  panel->SetSelfLine(DRAW_SEGMENT);
  EXPECT_TRUE(press(QPointF(50, 300)));
  EXPECT_EQ(lines().size(), 1);
  EXPECT_FALSE(panel->drawingMode);
}

TEST_F(IntradayEditing, TheDayOfAnAnchorInSeveralDays) {
  rig(100, 600);
  threeDays();
  struct Case {
    double x;
    int64_t date;
  };
  // Items 0-99 the first earlier day, 100-199 the second, then today; an
  // item past the last day is today's and reads no further date.
  const Case cases[] = {{20, today - 2}, {150, today - 1}, {250, today}, {450, today}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    DRAWLINE l = record(DRAW_SEGMENT, 0, 0, 0, 0);
    l.TimeR[1] = 0;
    panel->TransSelfLine(QPointF(c.x, 120), l, 0);
    EXPECT_EQ(l.TimeS, int(c.x));
    EXPECT_EQ(l.TimeR[1], c.date);
  }
  // The date only moves forward.
  DRAWLINE l = record(DRAW_SEGMENT, 0, 0, 0, 0);
  l.TimeR[1] = today - 1;
  panel->TransSelfLine(QPointF(20, 120), l, 1);
  EXPECT_EQ(l.TimeE, 20);
  EXPECT_EQ(l.TimeR[1], today - 1);
  // Through the mouse: a line drawn on the first earlier day.
  panel->SetSelfLine(DRAW_SEGMENT);
  press(QPointF(10, 120));
  release(QPointF(60, 140));
  ASSERT_EQ(lines().size(), 1);
  EXPECT_EQ(lines()[0].TimeR[1], today - 2);
}

// --- selecting, dragging, deleting -------------------------------------------

TEST_F(IntradayEditing, PressingALineSelectsAndDragsIt) {
  lines().append(record(DRAW_SEGMENT, 100, 10.0, 200, 9.0));  // (100,120) to (200,220)
  ASSERT_TRUE(press(QPointF(150, 170)));
  EXPECT_EQ(panel->selfLineIndex, 0);
  EXPECT_TRUE(panel->lineGrabbed);
  EXPECT_EQ(panel->dragTime, 50);
  move(QPointF(170, 160), Qt::LeftButton);  // 20 items right, 10 pixels up
  EXPECT_EQ(lines()[0].TimeS, 120);
  EXPECT_EQ(lines()[0].TimeE, 220);
  EXPECT_NEAR(lines()[0].fPriceS, 10.1, 1e-9);
  EXPECT_NEAR(lines()[0].fPriceE, 9.1, 1e-9);
  EXPECT_TRUE(panel->lineModified);
  EXPECT_EQ(lines()[0].TimeR[1], today);
  // Far right: the later anchor stops one item before the right edge (500).
  move(QPointF(480, 160), Qt::LeftButton);
  EXPECT_EQ(lines()[0].TimeE, 499);
  EXPECT_EQ(lines()[0].TimeS, 399);
  EXPECT_TRUE(release(QPointF(480, 160)));
  EXPECT_FALSE(panel->lineGrabbed);
  EXPECT_EQ(panel->selfLineIndex, 0) << "the line stays selected";
  // A press on nothing clears the selection.
  press(QPointF(20, 30));
  EXPECT_EQ(panel->selfLineIndex, -1);
}

TEST_F(IntradayEditing, DraggingAcrossDaysWalksTheDate) {
  rig(100, 600);
  threeDays();
  panel->regions[0].plotRect = panel->regions[0].rect = QRectF(0, 0, 400, 240);
  panel->drawRect = panel->regions[0].plotRect;
  lines().append(record(DRAW_SEGMENT, 10, 10.0, 40, 10.0));
  lines()[0].TimeR[1] = today - 2;
  panel->selfLineIndex = 0;
  panel->dragTime = 0;  // the later anchor under the mouse
  panel->dragY = 120;
  struct Step {
    double x;
    int later;
    int64_t date;
  };
  const Step steps[] = {{140, 140, today - 1}, {260, 260, today}, {130, 130, today - 1},
                        {30, 30, today - 2},   {399, 399, today}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.x);
    panel->SelfLinePan(QPointF(s.x, 120));
    EXPECT_EQ(lines()[0].TimeE, s.later);
    EXPECT_EQ(lines()[0].TimeS, s.later - 30);
    EXPECT_EQ(lines()[0].TimeR[1], s.date);
  }
}

TEST_F(IntradayEditing, DeleteRemovesOnlyTheSelectedLine) {
  lines().append(record(DRAW_SEGMENT, 10, 10, 20, 10));
  lines().append(record(DRAW_LINE, 30, 10, 40, 10));
  lines().append(record(DRAW_RECT, 50, 10, 60, 9));
  // Without a selection nothing changes.
  panel->selfLineIndex = -1;
  panel->SetSelfLine(21);
  EXPECT_EQ(lines().size(), 3);
  // A selection past the list changes nothing either.
  panel->selfLineIndex = 7;
  panel->SetSelfLine(21);
  EXPECT_EQ(lines().size(), 3);
  panel->selfLineIndex = 1;
  panel->lineGrabbed = true;
  panel->SetSelfLine(21);
  ASSERT_EQ(lines().size(), 2);
  EXPECT_EQ(lines()[0].nWay, DRAW_SEGMENT);
  EXPECT_EQ(lines()[1].nWay, DRAW_RECT);
  EXPECT_EQ(panel->selfLineIndex, -1);
  EXPECT_FALSE(panel->lineGrabbed);
}

TEST_F(IntradayEditing, CursorShapesFollowTheLineUnderThePointer) {
  lines().append(record(DRAW_SEGMENT, 100, 10.0, 200, 9.0));
  panel->selfLineIndex = -1;
  panel->selectedHit = 3;
  struct Case {
    QPointF at;
    int shape;  // -1 the skin's turn cursor
  };
  const Case cases[] = {{QPointF(101, 121), -1}, {QPointF(150, 170), Qt::PointingHandCursor},
                        {QPointF(300, 40), Qt::ArrowCursor}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at.x());
    EXPECT_TRUE(panel->OnSetCursor(c.at));
    if (c.shape < 0)
      EXPECT_TRUE(cursorImage() == skinCursor("CursorDrawTurn"));
    else
      EXPECT_EQ(host->cursor().shape(), c.shape);
    EXPECT_EQ(panel->cursorOverLine, c.shape != Qt::ArrowCursor);
    EXPECT_EQ(panel->selfLineIndex, -1) << "hovering keeps the selection";
    EXPECT_EQ(panel->selectedHit, 3);
    EXPECT_FALSE(panel->lineGrabbed);
  }
}

// --- the paint ----------------------------------------------------------------

TEST_F(IntradayEditing, ThePaintDrawsTheCurrentStocksLiveLines) {
  lines().append(record(DRAW_SEGMENT, 100, 10.0, 200, 9.0));
  DRAWLINE other = record(DRAW_SEGMENT, 100, 10.0, 200, 9.0);
  std::strcpy(other.Code, "600001");
  other.color = 0xFF10F010;
  lines().append(other);
  DRAWLINE gone = record(DRAW_SEGMENT, 100, 10.0, 200, 9.0);
  gone.bDelete = true;
  gone.color = 0xFF1010F0;
  lines().append(gone);
  RecordingDevice device(QSize(800, 600));
  {
    QPainter p(&device);
    panel->paintEvent(p);
  }
  int mine = 0, others = 0;
  for (const auto& r : device.recordsOf(RecordingDevice::Kind::Line)) {
    const QRgb c = r.pen.color().rgb();
    mine += c == 0xFFE04040;
    others += c == 0xFF10F010 || c == 0xFF1010F0;
  }
  EXPECT_GE(mine, 1);
  EXPECT_EQ(others, 0);
  EXPECT_EQ(panel->drawRect, panel->regions[0].plotRect);
}

// --- placed in the host ----------------------------------------------------------

// With the chart placed away from the host's corner, a line drawn with the
// mouse is painted under the points it was drawn with, a press on what is
// painted selects it, a press beside it does not, and the hand shows over it.
TEST_F(IntradayEditing, PlacedInTheHostALineIsPaintedAndPickedWhereTheMouseWas) {
  const struct {
    int kind;
    QPointF a, b;  // mouse points, relative to the chart
  } cases[] = {
      {DRAW_SEGMENT, QPointF(100, 120), QPointF(200, 170)}, {DRAW_LINE, QPointF(100, 120), QPointF(200, 140)},
      {DRAW_GOLDEN, QPointF(100, 110), QPointF(200, 130)},  {DRAW_RECT, QPointF(100, 110), QPointF(200, 150)},
      {DRAW_SPEED, QPointF(100, 160), QPointF(200, 110)},   {DRAW_GANN, QPointF(100, 160), QPointF(200, 130)},
  };
  for (const QPointF origin : {QPointF(0, 0), QPointF(130, 150)}) {
    panel->moveTopLeft(origin);
    const QRectF plot = panel->regions[0].plotRect.translated(origin);
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " at " << origin.x() << ", " << origin.y());
      lines().clear();
      panel->SetSelfLine(unsigned(c.kind));
      const QPointF a = c.a + origin, b = c.b + origin;
      press(a);
      move(b, Qt::LeftButton);
      release(b);
      ASSERT_EQ(lines().size(), 1);
      ASSERT_FALSE(panel->drawingMode);
      panel->selfLineIndex = -1;

      RecordingDevice device(QSize(900, 600));
      {
        QPainter p(&device);
        panel->ShowSelfLine(p);
      }
      QVector<QLineF> strokes;
      for (const auto& r : device.recordsOf(RecordingDevice::Kind::Line))
        for (const QLineF& l : r.lines)
          if (const std::optional<QLineF> in = clippedTo(r.transform.map(l), plot))
            strokes.append(*in);
      ASSERT_FALSE(strokes.isEmpty());
      EXPECT_LT(distanceTo(a, strokes), 0.5) << "first point";
      EXPECT_LT(distanceTo(b, strokes), 0.5) << "second point";

      // The painted point nearest to the middle of the mouse points: on the
      // figure proper, away from the handles (a rectangle's sides run on
      // past its corners, and there it is not hit).
      const QPointF middle = (a + b) / 2;
      QPointF on;
      double best = std::numeric_limits<double>::infinity();
      for (const QLineF& l : strokes) {
        const QPointF v = l.p2() - l.p1();
        const double len2 = QPointF::dotProduct(v, v);
        const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(middle - l.p1(), v) / len2, 0.0, 1.0) : 0.0;
        const QPointF q = l.p1() + t * v;
        if (QLineF(middle, q).length() < best) {
          best = QLineF(middle, q).length();
          on = q;
        }
      }
      move(on);
      EXPECT_EQ(host->cursor().shape(), Qt::PointingHandCursor) << "over the line";
      press(on);
      EXPECT_EQ(panel->selfLineIndex, 0) << "press on it at " << on.x() << ", " << on.y();
      release(on);

      std::optional<QPointF> beside;
      for (const double r : {30.0, 45.0, 60.0, 90.0})
        for (int k = 0; k < 16 && !beside; ++k) {
          const QPointF p = on + r * QPointF(std::cos(k * M_PI / 8), std::sin(k * M_PI / 8));
          if (plot.adjusted(5, 5, -5, -5).contains(p) && distanceTo(p, strokes) >= 16)
            beside = p;
        }
      ASSERT_TRUE(beside.has_value());
      panel->selfLineIndex = 0;
      press(*beside);
      EXPECT_EQ(panel->selfLineIndex, -1) << "press beside it at " << beside->x() << ", " << beside->y();
      release(*beside);
    }
  }
}

// --- the running chart ----------------------------------------------------------

TEST_F(IntradayEditing, ScreenshotAfterDrawingWithTheMouse) {
  show(0, "000001");
  ASSERT_FALSE(HasFatalFailure());
  show(1, "600000");
  ASSERT_FALSE(HasFatalFailure());
  realLayout();
  QResizeEvent resize(host->size(), QSize());
  panel->resizeEvent(&resize);
  panel->CalcIt();
  lines().clear();
  const QRectF plot = panel->regions[0].plotRect.translated(panel->topLeft());
  ASSERT_GT(plot.width(), 200);
  // Host points, as the host hands its events on.
  const auto send = [&](QEvent::Type type, QPointF p, Qt::MouseButton b, Qt::MouseButtons held) {
    QMouseEvent e(type, p, b, held, Qt::NoModifier);
    if (type == QEvent::MouseButtonPress)
      panel->mousePressEvent(&e);
    else if (type == QEvent::MouseMove)
      panel->mouseMoveEvent(&e);
    else
      panel->mouseReleaseEvent(&e);
  };
  const int n = panel->loadedMinutes;
  ASSERT_GE(n, 20);
  const auto xOf = [&](double part) { return panel->x() + panel->xPositions[int(n * part)]; };
  const QPointF a(xOf(0.1), plot.top() + plot.height() * 0.3);
  const QPointF b(xOf(0.5), plot.top() + plot.height() * 0.6);
  panel->SetSelfLine(DRAW_SEGMENT);
  send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
  for (double t = 0.2; t <= 1.0; t += 0.2)
    send(QEvent::MouseMove, a + (b - a) * t, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
  ASSERT_EQ(lines().size(), 1);
  const QPointF c(xOf(0.6), plot.top() + plot.height() * 0.25);
  const QPointF d(xOf(0.9), plot.top() + plot.height() * 0.45);
  panel->SetSelfLine(DRAW_RECT);
  send(QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, d, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, d, Qt::LeftButton, Qt::NoButton);
  ASSERT_EQ(lines().size(), 2);
  EXPECT_FALSE(panel->drawingMode);

  // The cross cursor by the keyboard, a third into the day.
  panel->keyCursor = true;
  panel->ToNextMin(2);
  for (int i = 0; i < panel->loadedMinutes / 3; ++i)
    panel->ToNextMin(1);
  EXPECT_TRUE(panel->infoDrawn);
  QImage image(host->size(), QImage::Format_ARGB32);
  image.fill(Qt::black);
  {
    QPainter p(&image);
    panel->paintEvent(p);
  }
  EXPECT_TRUE(panel->infoShown);
  EXPECT_TRUE(panel->axisMarksDrawn);
  QDir().mkpath(SCREENSHOT_DIR);
  ASSERT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/intraday_drawn_lines.png")));
  // The new lines' colour along the segment, where the mouse went.
  const QColor drawn(0xFA, 0x9D, 0x00);
  int found = 0;
  for (double t = 0.2; t <= 0.8; t += 0.2) {
    const QPoint at = (a + (b - a) * t).toPoint();
    bool near = false;
    for (int dx = -2; dx <= 2 && !near; ++dx)
      for (int dy = -2; dy <= 2 && !near; ++dy) {
        const QColor px = image.pixelColor(at.x() + dx, at.y() + dy);
        near = std::abs(px.red() - drawn.red()) < 40 && std::abs(px.green() - drawn.green()) < 40 &&
               px.blue() < 80;
      }
    found += near;
  }
  EXPECT_EQ(found, 4);
}

}  // namespace
