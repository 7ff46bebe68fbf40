// Image drawing: sizes asked of the reader, strips, nine-grids, tiles and
// icons, checked on a recording device.
#include <gtest/gtest.h>

#include "skin/nine_grid.h"
#include "skin/tests/skin_fixture.h"
#include "testing/recording_painter.h"

using namespace skintest;
using orvex::testing::RecordingDevice;
using Kind = RecordingDevice::Kind;

namespace {

// Puts one skin with three pictures in place before each test: pic.png is 30 by 20, tall.png can
// be read as four 16 by 16 frames one above the other, and frame.png is a 24 by 24 square for
// nine-grids. `folder` is declared before `engine`, so the engine is gone before its folder is
// deleted.
class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.add("x.skin", {{"skin.xml", "<skin name=\"x\"/>"},
                                      {"pic.png", png(coordinateImage(QSize(30, 20)))},
                                      {"tall.png", png(coordinateImage(QSize(16, 64)))},
                                      {"frame.png", png(coordinateImage(QSize(24, 24)))}}));
    engine = std::make_unique<EngineScope>(folder.path());
    ASSERT_TRUE(e()->ChangeSkin("x"));
  }
  OrvexSkin::CSkinImplement* e() { return engine->get(); }

  PackageFolder folder;
  std::unique_ptr<EngineScope> engine;
};

}  // namespace

TEST_F(ImageTest, RectangleFormDecodesAtDevicePixels) {
  // At ratio 2.0 a logical length counts double in device pixels: 20 becomes 40, 40 becomes 80,
  // and 10.25 becomes 20.5, decoded as 21. The recorded target stays in logical units, while the
  // source rectangle is in pixels of the decoded image.
  RecordingDevice device(QSize(200, 200), 96, 2.0);
  QPainter p(&device);
  e()->drawImage(p, QRectF(0, 0, 20, 20), "pic.png");
  e()->drawImage(p, QRectF(5, 5, 40, 40), "pic.png");
  e()->drawImage(p, QRectF(0, 0, 10.25, 10.25), "pic.png");  // 20.5 rounds up
  p.end();
  const auto images = device.recordsOf(Kind::Image);
  ASSERT_EQ(images.size(), 3);
  EXPECT_EQ(images[0].image.size(), QSize(40, 40));
  EXPECT_EQ(images[0].rect, QRectF(0, 0, 20, 20));
  EXPECT_EQ(images[1].image.size(), QSize(80, 80));
  EXPECT_EQ(images[1].source, QRectF(0, 0, 80, 80));
  EXPECT_EQ(images[2].image.size(), QSize(21, 21));
  // Two sizes, two cache entries: the first stays as it was.
  EXPECT_EQ(e()->GetImage("pic.png", QSize(40, 40)).size(), QSize(40, 40));
}

TEST_F(ImageTest, PointFormsKeepTheNaturalSize) {
  RecordingDevice device;
  QPainter p(&device);
  p.setPen(QPen(Qt::green, 3));
  p.setBrush(Qt::yellow);
  e()->drawImage(p, QPointF(7, 8), "pic.png");
  e()->drawImage(p, QPointF(1, 2), "pic.png", QRectF(10, 5, 4, 3));
  EXPECT_EQ(p.pen(), QPen(Qt::green, 3)) << "image drawing leaves the painter alone";
  EXPECT_EQ(p.brush(), QBrush(Qt::yellow));
  p.end();
  const auto images = device.recordsOf(Kind::Image);
  ASSERT_EQ(images.size(), 2);
  EXPECT_EQ(images[0].rect, QRectF(7, 8, 30, 20));
  EXPECT_EQ(images[1].rect, QRectF(1, 2, 4, 3));
  EXPECT_EQ(images[1].source, QRectF(10, 5, 4, 3));
}

TEST_F(ImageTest, StripFramesAreCutAtTheRequestedSize) {
  RecordingDevice device;
  QPainter p(&device);
  // Frames count from 0, so index 2 of four 16-pixel frames starts at row 2 * 16 = 32, and index 4
  // is one past the last.
  e()->drawImage(p, QRectF(0, 0, 16, 16), "tall.png", 4, 2, true);
  e()->drawImage(p, QRectF(0, 0, 16, 16), "tall.png", 4, 4, true);
  e()->drawImage(p, QRectF(0, 0, 16, 16), "missing.png", 4, 0, true);
  p.end();
  const auto images = device.recordsOf(Kind::Image);
  ASSERT_EQ(images.size(), 1) << "an index past the strip and a missing file draw nothing";
  EXPECT_EQ(images[0].image.size(), QSize(16, 16));
  EXPECT_EQ(QColor(images[0].image.pixel(5, 0)), QColor(5, 32, 7)) << "rows 32 to 47";
  EXPECT_EQ(QColor(images[0].image.pixel(5, 15)), QColor(5, 47, 7));
  // A single image of the same name and size is decoded on its own.
  EXPECT_EQ(e()->GetImage("tall.png", QSize(16, 16)).size(), QSize(16, 16));
  // Row 15 of the whole picture, squeezed from 64 rows to 16, comes from rows 60 to 63. The frame
  // drawn above, handed out from the cache by mistake, would show 47 here, which the bound of 48
  // rules out.
  EXPECT_GT(QColor(e()->GetImage("tall.png", QSize(16, 16)).pixel(0, 15)).green(), 48)
      << "the whole image scaled, not a frame";
}

TEST_F(ImageTest, StripsWithoutASizeSplitTheImageEvenly) {
  // Without a size the natural one is split by the frame count. With `false` the frames lie side
  // by side, 30 / 3 = 10 wide, so frame 1 starts at x = 10; with `true` they are stacked, 64 / 4 =
  // 16 high.
  const QImage second = e()->GetImage("pic.png", QSize(-1, -1), 3, 1, false);
  EXPECT_EQ(second.size(), QSize(10, 20));
  EXPECT_EQ(QColor(second.pixel(0, 0)), QColor(10, 0, 7));
  EXPECT_EQ(e()->GetImage("tall.png", QSize(), 4, 3, true).size(), QSize(16, 16));
}

TEST(NineGrid, PiecesOfARegularTarget) {
  const auto pieces =
      OrvexSkin::nineGridPieces(QSizeF(24, 24), QRectF(10, 20, 100, 50), QSizeF(6, 4));
  ASSERT_EQ(pieces.size(), 9);
  // Pieces run row by row from the top left, an order the drawing test relies on for its indexes.
  // Corners of 6 by 4 leave 24 - 12 = 12 by 24 - 8 = 16 of the source for the middle, and 100 - 12
  // = 88 by 50 - 8 = 42 of the target.
  const QRectF sources[] = {{0, 0, 6, 4},  {6, 0, 12, 4},  {18, 0, 6, 4},
                            {0, 4, 6, 16}, {6, 4, 12, 16}, {18, 4, 6, 16},
                            {0, 20, 6, 4}, {6, 20, 12, 4}, {18, 20, 6, 4}};
  const QRectF targets[] = {{10, 20, 6, 4},  {16, 20, 88, 4},  {104, 20, 6, 4},
                            {10, 24, 6, 42}, {16, 24, 88, 42}, {104, 24, 6, 42},
                            {10, 66, 6, 4},  {16, 66, 88, 4},  {104, 66, 6, 4}};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(pieces[i].source, sources[i]) << i;
    EXPECT_EQ(pieces[i].target, targets[i]) << i;
  }
}

TEST(NineGrid, SmallTargetsNeverGetNegativePieces) {
  const QRectF target(0, 0, 8, 30);
  // Two corners of 6 do not fit in a width of 8, so they shrink to 4 each. Nothing remains between
  // them, and 2 columns by 3 rows give the 6 pieces.
  const auto pieces = OrvexSkin::nineGridPieces(QSizeF(24, 24), target, QSizeF(6, 6));
  ASSERT_FALSE(pieces.isEmpty());
  for (const auto& piece : pieces) {
    EXPECT_GT(piece.target.width(), 0);
    EXPECT_GT(piece.target.height(), 0);
    EXPECT_GT(piece.source.width(), 0);
    EXPECT_TRUE(target.contains(piece.target)) << "pieces stay inside the target";
  }
  EXPECT_EQ(pieces.size(), 6) << "the middle column has no width left";
  EXPECT_TRUE(
      OrvexSkin::nineGridPieces(QSizeF(24, 24), QRectF(0, 0, 0, 0), QSizeF(6, 6)).isEmpty());
}

TEST_F(ImageTest, NineImageDrawsPiecesAndNothingForAMissingImage) {
  RecordingDevice device;
  QPainter p(&device);
  e()->drawNineImage(p, QRectF(0, 0, 24, 24), QSizeF(6, 6), "missing.png");
  EXPECT_TRUE(device.records().isEmpty());
  e()->drawNineImage(p, QRectF(0, 0, 48, 30), QSizeF(6, 6), "frame.png");
  e()->drawNineImage(p, QRectF(0, 0, 10, 10), QSizeF(6, 6), "frame.png");
  p.end();
  const auto images = device.recordsOf(Kind::Image);
  // The first frame.png call gives indexes 0 to 8. In the second, a 10 by 10 target leaves 5 for
  // each corner and no middle, so its four corners are 9 to 12. Their targets shrink, but the
  // source corners stay 6 by 6 and are scaled.
  ASSERT_EQ(images.size(), 9 + 4);
  EXPECT_EQ(images[0].image.size(), QSize(24, 24)) << "corners come from the natural image";
  EXPECT_EQ(images[8].rect, QRectF(42, 24, 6, 6));
  EXPECT_EQ(images[8].source, QRectF(18, 18, 6, 6));
  EXPECT_EQ(images[4].rect, QRectF(6, 6, 36, 18));
  EXPECT_EQ(images[4].source, QRectF(6, 6, 12, 12));
  EXPECT_EQ(images[12].rect, QRectF(5, 5, 5, 5)) << "corners cut to half the target";
  EXPECT_EQ(images[12].source, QRectF(18, 18, 6, 6));
}

TEST_F(ImageTest, TitleImageTilesFromTheBrushOrigin) {
  RecordingDevice device;
  QPainter p(&device);
  e()->drawTitleImage(p, QRectF(3, 3, 100, 70), "pic.png");
  e()->drawTitleImage(p, QRectF(3, 3, 100, 70), "missing.png");
  p.end();
  const auto rects = device.recordsOf(Kind::Rect);
  // One rectangle filled with a texture brush, not one image per tile; the missing picture adds
  // none.
  ASSERT_EQ(rects.size(), 1);
  EXPECT_EQ(rects[0].rect, QRectF(3, 3, 100, 70));
  EXPECT_EQ(rects[0].brush.style(), Qt::TexturePattern);
  EXPECT_EQ(rects[0].brush.textureImage().size(), QSize(30, 20));

  // On a real surface the tiles repeat in both directions.
  QImage surface(100, 70, QImage::Format_ARGB32);
  surface.fill(Qt::black);
  QPainter raster(&surface);
  e()->drawTitleImage(raster, QRectF(0, 0, 100, 70), "pic.png");
  raster.end();
  // Tiles are 30 by 20, so (31, 22) is pixel (1, 2) of the second tile both ways, and (95, 65) is
  // (95 - 90, 65 - 60) = (5, 5).
  EXPECT_EQ(QColor(surface.pixel(31, 22)), QColor(1, 2, 7));
  EXPECT_EQ(QColor(surface.pixel(95, 65)), QColor(5, 5, 7));
}

TEST_F(ImageTest, IconsArePaintedCentredInTheRoundedPixelBox) {
  RecordingDevice device;
  QPainter p(&device);
  e()->drawIcon(p, QRectF(0.4, 0.6, 10.2, 10.2), "frame.png");
  p.end();
  const auto images = device.recordsOf(Kind::Image);
  ASSERT_EQ(images.size(), 1);
  // The left edge 0.4 goes to 0 and the top 0.6 to 1, and the 24 by 24 picture is brought down to
  // 10 by 10.
  EXPECT_EQ(images[0].rect, QRectF(0, 1, 10, 10));
}
