// Line and shape primitives: geometry, pens and brushes on a recording
// device, colours on a raster image where gradients matter.
#include <gtest/gtest.h>

#include <QImage>
#include <QLinearGradient>

#include <cmath>
#include <random>

#include "skin/tests/skin_fixture.h"
#include "testing/recording_painter.h"

using namespace skintest;
using orvex::testing::RecordingDevice;
using Kind = RecordingDevice::Kind;

namespace {

// Checks the drawing helpers of the skin engine by what reaches the paint device. The fixture
// writes a small skin of four colours, starts an engine on its folder and selects it; tests then
// draw by colour key or by plain QColor. Most tests paint on the recording device, end the painter
// and compare the kind, geometry, pen and brush of the records in call order. Line rasterising and
// gradients are judged on QImage pixels instead, since a record does not show which pixels get
// lit.
const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kGreen(0, 255, 0);

class ShapeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Colours are written alpha first: "tinted" is 600000FF, so its alpha is 0x60 = 96, the same
    // translucent blue the raster test builds by hand as QColor(0, 0, 255, 96). Change both
    // together.
    ASSERT_TRUE(folder.addXml("x.skin", R"(<skin name="x"><colors>
        <color name="red" color="FFFF0000"/><color name="blue" color="FF0000FF"/>
        <color name="green" color="FF00FF00"/><color name="tinted" color="600000FF"/></colors></skin>)"));
    // The skin file is written before the engine starts on the folder; ChangeSkin then finds "x"
    // with no LoadSkin call in between.
    engine = std::make_unique<EngineScope>(folder.path());
    ASSERT_TRUE(e()->ChangeSkin("x"));
  }
  OrvexSkin::CSkinImplement* e() { return engine->get(); }

  // Declared before the engine because members are destroyed in reverse order: the engine goes
  // first, while its folder still exists.
  PackageFolder folder;
  std::unique_ptr<EngineScope> engine;
  RecordingDevice device;
};

// Returns the raw path elements without their types, so a closed outline shows its first point
// again at the end. Curve control points would be listed like corners, so it suits straight-edged
// paths.
QVector<QPointF> pathPoints(const QPainterPath& path) {
  QVector<QPointF> points;
  for (int i = 0; i < path.elementCount(); ++i)
    points.append(path.elementAt(i));
  return points;
}

}  // namespace

TEST_F(ShapeTest, LinesUseAStrokePenAndADotForOnePoint) {
  QPainter p(&device);
  e()->drawLine(p, "red", QPointF(10, 10), QPointF(10, 10), Qt::SolidLine, 3);
  // The ends are 5 apart in x, so this stays a line although it rises by only 1e-13; the call
  // above, with equal ends, becomes a point.
  e()->drawLine(p, "blue", QPointF(0, 0), QPointF(5, 1e-13), Qt::DashLine, 2);
  e()->drawLine(p, "nokey", QPointF(0, 0), QPointF(1, 1), Qt::SolidLine, 0);
  // Copied while the painter is still active, because the pen is gone from it after end().
  const QPen left = p.pen();
  p.end();
  const auto& r = device.records();
  ASSERT_EQ(r.size(), 3);
  EXPECT_EQ(r[0].kind, Kind::Point);
  EXPECT_EQ(r[0].points, QPolygonF({QPointF(10, 10)}));
  EXPECT_EQ(r[0].pen.widthF(), 3);
  EXPECT_EQ(r[1].kind, Kind::Line);
  EXPECT_EQ(r[1].pen.color(), kBlue);
  EXPECT_EQ(r[1].pen.style(), Qt::DashLine);
  EXPECT_EQ(r[1].pen.capStyle(), Qt::SquareCap);
  EXPECT_EQ(r[1].pen.joinStyle(), Qt::BevelJoin);
  EXPECT_FALSE(r[2].pen.color().isValid()) << "an unknown key draws with the invalid colour";
  EXPECT_TRUE(left.isCosmetic()) << "width 0 is a cosmetic pen, left on the painter";
}

// On a raster image an upright or level line may be filled as the
// rectangle its pen covers: the pixels must be the ones Qt's own line
// drawing lights, for any position, length, direction, painter offset,
// clip, colour and composition.
TEST_F(ShapeTest, LinesOnARasterImageLightQtsOwnPixels) {
  // The fixed seed repeats the same sequence, so a reported trial number can be run again.
  std::mt19937 rng(4);
  std::uniform_real_distribution<double> u(0, 1);
  const QColor colors[] = {kRed, QColor(0, 0, 255, 96)};
  int compared = 0;
  for (int trial = 0; trial < 4000; ++trial) {
    QImage ours(48, 48, QImage::Format_ARGB32_Premultiplied), qts(48, 48, QImage::Format_ARGB32_Premultiplied);
    ours.fill(QColor(10, 200, 30));
    qts.fill(QColor(10, 200, 30));
    // c is the coordinate both ends share, from 4 to 44; a and b are the ends along the line, kept
    // well inside the 48-pixel image. Every third trial puts b within 1.5 of a, on either side,
    // which covers very short lines and both directions.
    double c = 4 + u(rng) * 40, a = 2 + u(rng) * 44;
    double b = trial % 3 == 0 ? a + (u(rng) - 0.5) * 3 : 2 + u(rng) * 44;  // short ones too
    // Random positions almost never fall on pixel borders or centres, so every fifth trial rounds
    // c and a, and every tenth moves c on by 0.5 to a pixel centre.
    if (trial % 5 == 0) {
      c = std::round(c) + (trial % 10 == 0 ? 0.5 : 0);
      a = std::round(a);
    }
    const int kind = trial % 4;  // upright, level, slanted, a point
    QPointF p1 = kind == 1 ? QPointF(a, c) : QPointF(c, a), p2 = kind == 1 ? QPointF(b, c) : QPointF(c, b);
    if (kind == 2) p2.rx() += 1 + u(rng) * 3;
    if (kind == 3) p2 = p1;
    const QColor color = colors[trial % 2];
    // Each offset is held for four trials, so all four kinds of line meet it. Trial 17 gives 17 /
    // 4 = 4, 4 % 3 = 1 and 17 / 12 = 1, so the offset is (0.25, 0.4).
    const QPointF offset((trial / 4) % 3 * 0.25, (trial / 12) % 3 * 0.4);
    // Both painters get identical state from here, which leaves the line call as the only source
    // of a difference.
    auto setUp = [&](QPainter& p) {
      p.translate(offset);
      if (trial % 7 == 0) p.setClipRect(QRectF(8.3, 6.6, 20, 25));
      if (trial % 9 == 0) p.setCompositionMode(QPainter::CompositionMode_Plus);
    };
    {
      // The block ends the painter before the images are compared.
      QPainter p(&ours);
      setUp(p);
      e()->drawLine(p, color == kRed ? "red" : "tinted", p1, p2, Qt::SolidLine, 1);
    }
    {
      QPainter p(&qts);
      setUp(p);
      // This must match the pen the engine uses, caps and joins included: a square cap reaches
      // half a pen width past each end and so changes which pixels are lit.
      p.setPen(QPen(QBrush(color), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
      if (p1 == p2)
        p.drawPoint(p1);
      else
        p.drawLine(p1, p2);
    }
    ASSERT_EQ(ours, qts) << "trial " << trial << ": (" << p1.x() << "," << p1.y() << ")-(" << p2.x() << ","
                         << p2.y() << ")";
    ++compared;
  }
  EXPECT_EQ(compared, 4000);
}

TEST_F(ShapeTest, FillRectFillsOrDrawsALineForFlatRectangles) {
  QPainter p(&device);
  p.setPen(QPen(kGreen, 4));
  e()->fillRect(p, QRectF(1, 1, 10, 10), "red");
  EXPECT_EQ(p.pen(), QPen(kGreen, 4)) << "a real fill leaves the pen";
  // A rectangle of no height has no area to fill, so it is outlined with a solid pen of width 1 in
  // the fill colour, and that pen replaces the caller's.
  e()->fillRect(p, QRectF(0, 0, 100, 0), "blue");
  EXPECT_EQ(p.pen(), QPen(kBlue, 1, Qt::SolidLine));
  e()->fillRectAlpha(p, QRectF(0, 0, 5, 5), "red", 0.25);
  p.end();
  const auto rects = device.recordsOf(Kind::Rect);
  ASSERT_EQ(rects.size(), 3);
  EXPECT_EQ(rects[0].brush.color(), kRed);
  EXPECT_EQ(rects[0].pen.style(), Qt::NoPen);
  EXPECT_EQ(rects[1].rect, QRectF(0, 0, 100, 0));
  EXPECT_EQ(rects[1].pen.color(), kBlue);
  // The opacity becomes an alpha of 0.25 * 255 = 63.75, rounded to 64.
  EXPECT_EQ(rects[2].brush.color().alpha(), 64);
  EXPECT_EQ(rects[2].brush.color().red(), 255);
}

TEST_F(ShapeTest, OutlinesKeepTheCallersBrush) {
  QPainter p(&device);
  // The outline calls set only the pen, so a caller's brush still fills the inside of the
  // rectangle.
  p.setBrush(kBlue);
  e()->drawRect(p, QRectF(0, 0, 10, 10), "red");
  e()->drawRoundRect(p, QRectF(0, 0, 10, 10), 3, QColor(kGreen));
  p.end();
  const auto& r = device.records();
  ASSERT_EQ(r.size(), 2);
  EXPECT_EQ(r[0].pen.color(), kRed);
  EXPECT_EQ(r[0].brush.color(), kBlue);
  EXPECT_EQ(r[1].kind, Kind::Path);
  EXPECT_EQ(r[1].path.boundingRect(), QRectF(0, 0, 10, 10));
}

TEST_F(ShapeTest, TrianglesPointAsTheDirectionSays) {
  // Directions 0 to 3 put the tip at the top, bottom, left and right of the 10 by 20 box.
  // Direction 7 is out of range and gives the same triangle as 0. Four points are listed because
  // the outline returns to its start.
  const struct {
    int direction;
    QVector<QPointF> points;
  } cases[] = {
      {0, {{0, 20}, {5, 0}, {10, 20}, {0, 20}}},  {1, {{0, 0}, {5, 20}, {10, 0}, {0, 0}}},
      {2, {{10, 0}, {0, 10}, {10, 20}, {10, 0}}}, {3, {{0, 0}, {10, 10}, {0, 20}, {0, 0}}},
      {7, {{0, 20}, {5, 0}, {10, 20}, {0, 20}}},
  };
  QPainter p(&device);
  for (const auto& c : cases)
    e()->fillTriangle(p, QRectF(0, 0, 10, 20), "red", c.direction);
  p.end();
  const auto paths = device.recordsOf(Kind::Path);
  ASSERT_EQ(paths.size(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(pathPoints(paths[i].path), cases[i].points) << cases[i].direction;
    EXPECT_EQ(paths[i].brush.color(), kRed);
    EXPECT_EQ(paths[i].pen.style(), Qt::NoPen);
  }
}

TEST_F(ShapeTest, MirroredGradientsMeetInTheMiddle) {
  // An odd width gives an exact middle column: pixel 50 has its centre at 50.5, half of 101, where
  // blue peaks. The end pixels lie half a pixel inside, so red is about 252 there and the limit is
  // 245.
  QImage horizontal(101, 20, QImage::Format_ARGB32);
  horizontal.fill(Qt::black);
  QPainter h(&horizontal);
  e()->gradientFill(h, QRectF(0, 0, 101, 20), QString("red"), QString("blue"), Qt::Horizontal,
                    true);
  h.end();
  EXPECT_GT(QColor(horizontal.pixel(0, 10)).red(), 245);
  EXPECT_GT(QColor(horizontal.pixel(50, 10)).blue(), 245);
  EXPECT_GT(QColor(horizontal.pixel(100, 10)).red(), 245);

  QImage vertical(100, 20, QImage::Format_ARGB32);
  vertical.fill(Qt::black);
  QPainter v(&vertical);
  e()->gradientFill(v, QRectF(0, 0, 100, 20), QString("red"), QString("blue"), Qt::Vertical, true);
  v.end();
  EXPECT_GT(QColor(vertical.pixel(0, 2)).red(), 245) << "top half runs left to right";
  EXPECT_GT(QColor(vertical.pixel(99, 2)).blue(), 245);
  EXPECT_GT(QColor(vertical.pixel(0, 17)).blue(), 245) << "bottom half the other way";
  EXPECT_GT(QColor(vertical.pixel(99, 17)).red(), 245);
}

TEST_F(ShapeTest, GradientsNormaliseAndIgnoreUnknownOrientations) {
  QImage a(50, 10, QImage::Format_ARGB32), b(50, 10, QImage::Format_ARGB32);
  a.fill(Qt::black);
  b.fill(Qt::black);
  QPainter pa(&a), pb(&b);
  e()->gradientFill(pa, QRectF(0, 0, 50, 10), kRed, kBlue, Qt::Horizontal, false);
  // Width -50 from x = 50 covers the same area as the first call; red must still start at the left
  // edge.
  e()->gradientFill(pb, QRectF(50, 0, -50, 10), kRed, kBlue, Qt::Horizontal, false);
  pa.end();
  pb.end();
  EXPECT_EQ(a, b);
  QPainter p(&device);
  // 0 is neither orientation and 3 is both bits at once; neither value may draw, mirrored or not.
  e()->gradientFill(p, QRectF(0, 0, 50, 10), kRed, kBlue, Qt::Orientation(0), false);
  e()->gradientFill(p, QRectF(0, 0, 50, 10), kRed, kBlue, Qt::Orientation(3), true);
  p.end();
  EXPECT_TRUE(device.records().isEmpty());
}

TEST_F(ShapeTest, FillLinesClosesDownToTheAreaBottom) {
  QPainter p(&device);
  // The three calls pass an open list, a closed one and an empty one. Each non-empty list gives a
  // polyline and then a filled path, hence four records.
  e()->fillLines(p, "red", "green", "blue", {{0, 10}, {50, 0}, {100, 10}}, QRectF(0, 0, 100, 40),
                 Qt::SolidLine, 2);
  e()->fillLines(p, "red", "green", "blue", {{0, 10}, {50, 0}, {0, 10}}, QRectF(0, 0, 100, 40));
  e()->fillLines(p, "green", "green", "blue", {}, QRectF(0, 0, 100, 40));
  EXPECT_EQ(p.pen().color(), kGreen) << "the pen is set even for an empty list";
  p.end();
  const auto& r = device.records();
  ASSERT_EQ(r.size(), 4) << "an empty point list draws nothing";
  EXPECT_EQ(r[0].kind, Kind::Polyline);
  EXPECT_EQ(r[0].pen.color(), kRed);
  ASSERT_EQ(r[1].kind, Kind::Path);
  EXPECT_EQ(r[1].path.fillRule(), Qt::OddEvenFill);
  // The open list is closed from its last point straight down to the bottom at y = 40, back to the
  // first x and up to the start.
  EXPECT_EQ(pathPoints(r[1].path),
            QVector<QPointF>({{0, 10}, {50, 0}, {100, 10}, {100, 40}, {0, 40}, {0, 10}}));
  // gradient() is null for a plain brush, and the cast keeps it null, so the assertion stops the
  // test before the stops are read. The gradient spans the area from top to bottom, not the height
  // of the points.
  const auto* gradient = static_cast<const QLinearGradient*>(r[1].brush.gradient());
  ASSERT_NE(gradient, nullptr);
  EXPECT_EQ(gradient->start(), QPointF(0, 0));
  EXPECT_EQ(gradient->finalStop(), QPointF(0, 40));
  EXPECT_EQ(gradient->stops(), QGradientStops({{0, kGreen}, {1, kBlue}}));
  EXPECT_EQ(pathPoints(r[3].path), QVector<QPointF>({{0, 10}, {50, 0}, {0, 10}}))
      << "a closed list is filled as it is";
}

TEST_F(ShapeTest, MarkersAndCompositeShapes) {
  QPainter p(&device);
  e()->drawCross(p, QPointF(5, 5), "red");
  e()->draw3DRect(p, QRectF(0, 0, 10, 8), "green", "blue");
  EXPECT_EQ(p.pen().color(), kGreen);
  e()->drawPointLines(p, "red", {{1, 1}, {4, 4}}, 5);
  e()->drawLines(p, "blue", {});
  e()->drawPie(p, QRectF(0, 0, 20, 20), 0, 90, "red");
  p.end();
  const auto& r = device.records();
  // One record for the cross, three for the 3D rectangle, two for the point line and one for the
  // pie; the empty drawLines call adds none.
  ASSERT_EQ(r.size(), 7);
  // The arms reach 3 from the centre (5, 5) in both directions, giving two diagonals between 2 and
  // 8.
  EXPECT_EQ(pathPoints(r[0].path), QVector<QPointF>({{2, 2}, {8, 8}, {8, 2}, {2, 8}}));
  EXPECT_EQ(r[1].kind, Kind::Rect);
  EXPECT_EQ(r[1].pen.color(), kBlue);
  // The blue rectangle comes first and the green left and top edges go over it, so the order
  // decides which colour shows there.
  EXPECT_EQ(r[2].lines, QVector<QLineF>({QLineF(0, 0, 0, 8)}));
  EXPECT_EQ(r[3].lines, QVector<QLineF>({QLineF(0, 0, 10, 0)}));
  EXPECT_EQ(r[3].pen.color(), kGreen);
  EXPECT_EQ(r[4].kind, Kind::Point);
  EXPECT_EQ(r[4].pen.widthF(), 5);
  EXPECT_EQ(r[5].kind, Kind::Polyline);
  EXPECT_EQ(r[5].pen.widthF(), 1);
  EXPECT_EQ(r[6].path.elementAt(0), QPointF(10, 10)) << "a pie starts at the centre";
  EXPECT_EQ(QPointF(r[6].path.elementAt(1)), QPointF(20, 10));
}

TEST_F(ShapeTest, EllipsesAroundACentre) {
  QPainter p(&device);
  e()->drawEllipse(p, QPointF(10, 10), 4, 2, "red");
  e()->fillEllipse(p, QPointF(10, 10), 4, 2, "blue");
  p.end();
  const auto& r = device.records();
  ASSERT_EQ(r.size(), 2);
  // Radii 4 and 2 around (10, 10) give a box from (10 - 4, 10 - 2) with size 8 by 4.
  EXPECT_EQ(r[0].rect, QRectF(6, 8, 8, 4));
  EXPECT_EQ(r[1].path.boundingRect(), QRectF(6, 8, 8, 4));
  EXPECT_EQ(r[1].brush.color(), kBlue);
}
