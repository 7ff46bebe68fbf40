// The market table, the answer line splitter and the drawing helpers.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "quote/services/draw_helpers.h"
#include "quote/services/market_table.h"
#include "skin/skin.h"
#include "testing/recording_painter.h"

using namespace Orvex;
using orvex::testing::RecordingDevice;

namespace {

// Runs one drawing helper against a recording device and returns the single line that reached it.
// If the helper draws nothing, or more than one line, the result is a null QLineF, so the
// comparison in the calling test fails instead of reading past the end of a list.
QLineF drawnLine(void (*draw)(QPainter&, QLineF, QRectF, const QPen&, QPainter::CompositionMode),
                 QLineF line, QRectF clip) {
  RecordingDevice device;
  QPainter painter(&device);
  draw(painter, line, clip, QPen(Qt::red), QPainter::CompositionMode_SourceOver);
  // Painting ends before the records are read, so nothing the painter still holds can be left out
  // of them.
  painter.end();
  const auto lines = device.recordsOf(RecordingDevice::Kind::Line);
  return lines.size() == 1 && lines[0].lines.size() == 1 ? lines[0].lines[0] : QLineF();
}

// Returns void because ASSERT_TRUE leaves through a bare return. The package has to be loaded
// before a skin in it can be chosen. The skin object is a singleton, so the choice outlasts the
// test that made it.
void loadSkins() {
  ASSERT_TRUE(OrvexSkin::CSkin::Instance()->Load(SKIN_PACKAGE_DIR));
  ASSERT_TRUE(OrvexSkin::CSkin::Instance()->ChangeSkin("dark"));
}

}  // namespace

// The market's short code is matched at the front of the text without regard to case, and what
// follows it goes to the second argument. SH alone is a match with an empty rest. When nothing
// matches, the result is -1 and the second argument keeps its old value.
TEST(MarketTable, GetSetByStr) {
  QString code = "untouched";
  EXPECT_EQ(GetSetByStr("sz000001", code), 0);
  EXPECT_EQ(code, "000001");
  EXPECT_EQ(GetSetByStr("SH", code), 1);
  EXPECT_EQ(code, "");
  // Set afresh so that the failed lookup below can be seen to leave it alone.
  code = "kept";
  EXPECT_EQ(GetSetByStr("XX1", code), -1);
  EXPECT_EQ(code, "kept");
  EXPECT_EQ(GetSetByStr("", code), -1);
  EXPECT_EQ(GetSetByStr("LDJ0abc", code), 9) << "the first short code in table order wins";
  EXPECT_EQ(code, "0abc");
  EXPECT_EQ(GetSetByStr("hqxg88", code), 13);
  EXPECT_EQ(code, "88");
  EXPECT_EQ(GetSetByStr("S", code), -1) << "shorter than every short code";
}

// The two name functions treat numbers outside the table differently. At 25 GetSetStr gives an
// empty text, while GetSetStr2 falls back to 深圳, as it does for -1. Numbers 21 to 24 are empty in
// GetSetStr2 and do not take the fallback.
TEST(MarketTable, NamesAndShortCodes) {
  EXPECT_EQ(GetSetStr(0), "SZ");
  EXPECT_EQ(GetSetStr(20), "DPT");
  EXPECT_EQ(GetSetStr(21), "");
  EXPECT_EQ(GetSetStr(25), "");
  EXPECT_EQ(GetSetStr2(1), QString::fromUtf8("上海"));
  EXPECT_EQ(GetSetStr2(15), QString::fromUtf8("伦敦金"));
  for (int id : {21, 22, 23, 24})
    EXPECT_EQ(GetSetStr2(id), "") << id;
  EXPECT_EQ(GetSetStr2(25), QString::fromUtf8("深圳"));
  EXPECT_EQ(GetSetStr2(-1), QString::fromUtf8("深圳"));
}

// A piece counts when a separator follows it, so the c after the last line break is dropped as an
// unfinished line. Two separators in a row give an empty piece, which keeps the positions of later
// pieces.
TEST(AnswerLines, GetDataArrayKeepsPiecesEndingAtASeparator) {
  // The old entry shows that the output is replaced, not appended to.
  QVector<QByteArray> out{"stale"};
  GetDataArray("a\r\nb\r\nc", "\r\n", out);
  EXPECT_EQ(out, (QVector<QByteArray>{"a", "b"}));
  GetDataArray("\r\n\r\n", "\r\n", out);
  EXPECT_EQ(out, (QVector<QByteArray>{"", ""}));
  // An empty separator gives no pieces at all.
  GetDataArray("a\r\nb", "", out);
  EXPECT_TRUE(out.isEmpty());
  GetDataArray("", "\r\n", out);
  EXPECT_TRUE(out.isEmpty());
  // Three commas give three pieces, and the empty rest after the last comma adds no fourth.
  GetDataArray("x,,y,", ",", out, true);
  EXPECT_EQ(out, (QVector<QByteArray>{"x", "", "y"}));
}

// ClipLine starts at the first point and runs through the second as far as the left or right
// border. The slope is 1 in the first case, so x = 100 gives y = 100, below the clip's bottom of
// 50; cutting that off is left to the painter's clip. In the second the slope is -0.5, so going
// from x = 50 to 0 raises y from 10 to 35. Vertical lines stop at the top or bottom, whichever
// they point to.
TEST(Lines, ClipLineRunsToTheBorder) {
  const QRectF clip(0, 0, 100, 50);
  EXPECT_EQ(drawnLine(&ClipLine, QLineF(10, 10, 20, 20), clip), QLineF(10, 10, 100, 100));
  EXPECT_EQ(drawnLine(&ClipLine, QLineF(50, 10, 40, 15), clip), QLineF(50, 10, 0, 35));
  EXPECT_EQ(drawnLine(&ClipLine, QLineF(30, 20, 30, 10), clip), QLineF(30, 20, 30, 0));
  EXPECT_EQ(drawnLine(&ClipLine, QLineF(30, 20, 30, 40), clip), QLineF(30, 20, 30, 50));
  EXPECT_EQ(drawnLine(&ClipLine, QLineF(30, 20, 20, 20), clip), QLineF(30, 20, 0, 20));
  EXPECT_EQ(drawnLine(&ClipLine, QLineF(30, 20, 40, 20), clip), QLineF(30, 20, 100, 20));
}

// The line is extended both ways, and here both ends lie on the border. The first case is y = x +
// 10: it meets the left side at (0, 10) and the bottom at (50, 60), before it could reach the
// right side.
TEST(Lines, ClipLineExtRunsBorderToBorder) {
  // QRectF takes width and height, so this clip reaches from y = 10 to y = 60.
  const QRectF clip(0, 10, 100, 50);
  EXPECT_EQ(drawnLine(&ClipLineExt, QLineF(10, 20, 20, 30), clip), QLineF(0, 10, 50, 60));
  EXPECT_EQ(drawnLine(&ClipLineExt, QLineF(30, 20, 30, 40), clip), QLineF(30, 10, 30, 60));
  EXPECT_EQ(drawnLine(&ClipLineExt, QLineF(30, 20, 40, 20), clip), QLineF(0, 20, 100, 20));
}

// The recorder shows geometry only, so this test paints real pixels. The line follows y = x down
// to (100, 100): (30, 30) and (70, 70) both lie on it, but the second is below the clip's bottom
// at 50 and has to stay white.
TEST(Lines, ClipLineDrawsOnlyInsideTheClip) {
  QImage image(120, 120, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  // The caller's own clip is larger than the one passed to ClipLine, so a clip that was left
  // behind would show up in the bounding rectangle.
  painter.setClipRect(QRect(0, 0, 120, 120));
  ClipLine(painter, QLineF(10, 10, 20, 20), QRectF(0, 0, 100, 50), QPen(Qt::black, 1));
  EXPECT_TRUE(painter.hasClipping()) << "the caller's clip is restored";
  EXPECT_EQ(painter.clipBoundingRect(), QRectF(0, 0, 120, 120));
  painter.end();
  EXPECT_NE(image.pixelColor(30, 30), QColor(Qt::white)) << "inside the clip";
  EXPECT_EQ(image.pixelColor(70, 70), QColor(Qt::white)) << "below the clip";
}

// The style number is read by hexadecimal digits: the lowest is the line style, 0xF00 the cap,
// 0xF000 the join, and 0x10000 makes the pen non-cosmetic. 0x10102 is thus dots (2), a square cap
// (0x100), a round join (0) and a pen that scales.
TEST(Pens, SetStyleFromWindowType) {
  // The pen starts with a different value in each of the four properties, so each expected value
  // must come from the call.
  QPen pen(Qt::DashLine);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  pen.setCosmetic(true);
  SetStyleFromWindowType(pen, 0x10102);
  EXPECT_EQ(pen.style(), Qt::DotLine);
  EXPECT_EQ(pen.capStyle(), Qt::SquareCap);
  EXPECT_EQ(pen.joinStyle(), Qt::RoundJoin);
  EXPECT_FALSE(pen.isCosmetic());

  // Uses the pen as the first call left it, which makes the values that stay visible. Without
  // 0x10000 the pen turns cosmetic again.
  SetStyleFromWindowType(pen, 0x306);
  EXPECT_EQ(pen.style(), Qt::DotLine) << "style 6 leaves the line style";
  EXPECT_EQ(pen.capStyle(), Qt::SquareCap) << "cap 0x300 leaves the cap";
  EXPECT_EQ(pen.joinStyle(), Qt::RoundJoin);
  EXPECT_TRUE(pen.isCosmetic());

  // A default QPen has square caps and bevel joins, so the round ones expected here are set by the
  // call. 0x1201 reads as dash (1), flat cap (0x200) and bevel join (0x1000).
  const struct {
    int style;
    Qt::PenStyle line;
    Qt::PenCapStyle cap;
    Qt::PenJoinStyle join;
  } cases[] = {{0x0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin},
               {0x1201, Qt::DashLine, Qt::FlatCap, Qt::BevelJoin},
               {0x2003, Qt::DashDotLine, Qt::RoundCap, Qt::MiterJoin},
               {0x4, Qt::DashDotDotLine, Qt::RoundCap, Qt::RoundJoin},
               {0x5, Qt::NoPen, Qt::RoundCap, Qt::RoundJoin},
               {0x7, Qt::CustomDashLine, Qt::RoundCap, Qt::RoundJoin}};
  for (const auto& c : cases) {
    QPen p;
    SetStyleFromWindowType(p, c.style);
    EXPECT_EQ(p.style(), c.line) << c.style;
    EXPECT_EQ(p.capStyle(), c.cap) << c.style;
    EXPECT_EQ(p.joinStyle(), c.join) << c.style;
  }
  // The low digit of 0x2F is 15, which matches no line style, so the dashes stay.
  QPen keep(Qt::DashLine);
  SetStyleFromWindowType(keep, 0x2F);
  EXPECT_EQ(keep.style(), Qt::DashLine) << "15 is no style";
}

// Corners may come in any order: (1, 9) and (4, 2) give left 1, top 2, width 3, height 7. A height
// of zero becomes 1 while a width of zero stays 0, so a flat bar still has something to fill.
TEST(Shapes, NormalizeRectAndColours) {
  EXPECT_EQ(normalizeRect(5, 5, 1, 5), QRectF(1, 5, 4, 1));
  EXPECT_EQ(normalizeRect(1, 9, 4, 2), QRectF(1, 2, 3, 7));
  EXPECT_EQ(normalizeRect(3, 3, 3, 3), QRectF(3, 3, 0, 1));

  // After the prefix, in either case, come the red, green and blue digits. Digits that cannot be
  // read give black, whereas an unknown name without the prefix gives an invalid colour.
  EXPECT_EQ(GetStdColor("COLOR00FF80"), QColor(0, 255, 128));
  EXPECT_EQ(GetStdColor("colorff0000").alpha(), 255);
  EXPECT_EQ(GetStdColor("COLORxyz"), QColor(Qt::black));
  EXPECT_EQ(GetStdColor("red"), QColor(Qt::red));
  EXPECT_EQ(GetStdColor("#102030"), QColor(0x10, 0x20, 0x30));
  EXPECT_FALSE(GetStdColor("no such colour").isValid());
  EXPECT_EQ(GetRgbString(0x102030), "rgb(16,32,48)");
  // The top byte is ignored, so a colour with an alpha part gives the same text as one without.
  EXPECT_EQ(GetRgbString(0xFF00FF00u), "rgb(0,255,0)");
  EXPECT_EQ(GetRgbFromCOLORREF(0x123456), 0x123456);
}

// Index i selects ZB followed by (i mod 20) + 1: 39 leaves 19 and gives ZB20, 20 leaves 0 and
// gives ZB1. For -1 the remainder is brought back into 0 to 19, which gives 19 and ZB20.
TEST(SkinHelpers, IndicatorColoursCycleThroughTwenty) {
  loadSkins();
  OrvexSkin::CSkin* skin = OrvexSkin::CSkin::Instance();
  // Checked first because two invalid colours compare equal, and the comparisons below would then
  // pass without proving anything.
  for (int i = 1; i <= 20; ++i)
    ASSERT_TRUE(skin->GetColor(QString("ZB%1").arg(i)).isValid()) << "the skin names ZB" << i;
  EXPECT_EQ(GetZBColor(0), skin->GetColor("ZB1"));
  EXPECT_EQ(GetZBColor(19), skin->GetColor("ZB20"));
  EXPECT_EQ(GetZBColor(39), skin->GetColor("ZB20"));
  EXPECT_EQ(GetZBColor(20), skin->GetColor("ZB1"));
  EXPECT_EQ(GetZBColor(-1), skin->GetColor("ZB20")) << "negative indices count back";
  EXPECT_NE(GetZBColor(0), GetZBColor(1));
}

TEST(SkinHelpers, DrawSwimFillsInverseAndRightAlignsItsText) {
  loadSkins();
  QImage image(200, 40, QImage::Format_ARGB32);
  // Black ground, so pixels in the inverse colour must have come from DrawSwim.
  image.fill(Qt::black);
  QPainter painter(&image);
  DrawSwim(painter, QRectF(0, 0, 200, 40), "12.34");
  painter.end();
  const QColor inverse = OrvexSkin::CSkin::Instance()->GetColor("INVERSE");
  ASSERT_TRUE(inverse.isValid());
  EXPECT_EQ(image.pixelColor(2, 2), inverse);
  EXPECT_EQ(image.pixelColor(100, 20), inverse) << "no text in the middle";
  // Counts the pixels in the rightmost 50 columns that differ from the fill. The test asks for
  // more than 10 and not an exact number, because glyph shapes and smoothing depend on the font in
  // use.
  int inked = 0;
  for (int x = 150; x < 200; ++x)
    for (int y = 0; y < 40; ++y)
      inked += image.pixelColor(x, y) != inverse;
  EXPECT_GT(inked, 10) << "text at the right";
}
