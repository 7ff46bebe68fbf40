// Text and price drawing: anchors, right alignment, elision and the price
// texts, checked on a recording device.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>

#include <algorithm>

#include "skin/tests/skin_fixture.h"
#include "testing/recording_painter.h"

using namespace skintest;
using orvex::testing::RecordingDevice;
using Kind = RecordingDevice::Kind;

namespace {

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.addXml("x.skin", R"(<skin name="x">
        <colors><color name="ink" color="FF112233"/></colors>
        <fonts><font name="f" family="DejaVu Sans" px="12"/></fonts></skin>)"));
    engine = std::make_unique<EngineScope>(folder.path());
    ASSERT_TRUE(e()->ChangeSkin("x"));
  }
  OrvexSkin::CSkinImplement* e() { return engine->get(); }
  QVector<RecordingDevice::Record> texts() const { return device.recordsOf(Kind::Text); }

  PackageFolder folder;
  std::unique_ptr<EngineScope> engine;
  RecordingDevice device;
};

}  // namespace

TEST_F(TextTest, PointFormAnchorsTheTopLeftOfTheTextBox) {
  const QSizeF size = e()->textSize(&device, "f", "Hello");
  ASSERT_GT(size.width(), 0);
  QPainter p(&device);
  const QSizeF drawn = e()->drawText(p, QPointF(10, 20), "ink", "f", "Hello");
  EXPECT_EQ(p.pen().color(), QColor(0x11, 0x22, 0x33));
  EXPECT_EQ(p.font().family(), "DejaVu Sans");
  p.end();
  EXPECT_EQ(drawn, size);
  ASSERT_EQ(texts().size(), 1);
  EXPECT_EQ(texts()[0].text, "Hello");
  EXPECT_DOUBLE_EQ(texts()[0].position.x(), 10);
  EXPECT_DOUBLE_EQ(texts()[0].position.y(), 20 + size.height()) << "baseline at y + height";
}

TEST_F(TextTest, WidthRightAlignsAndElidesWhenNeeded) {
  const QString text = "A rather long line of text";
  const QSizeF full = e()->textSize(&device, "f", text);
  QPainter p(&device);
  p.setPen(Qt::red);
  const QSizeF wide = e()->drawText(p, QPointF(0, 0), full.width() + 40, "f", text);
  EXPECT_EQ(p.pen().color(), QColor(Qt::red)) << "the uncoloured form keeps the pen";
  const double narrow = full.width() / 2;
  const QSizeF cut = e()->drawText(p, QPointF(5, 0), narrow, "f", text);
  p.end();
  ASSERT_EQ(texts().size(), 2);
  EXPECT_EQ(wide, full);
  EXPECT_DOUBLE_EQ(texts()[0].position.x(), 40) << "not elided, moved right";
  EXPECT_TRUE(texts()[1].text.endsWith(QChar(0x2026)));
  EXPECT_LE(cut.width(), narrow);
  EXPECT_DOUBLE_EQ(texts()[1].position.x() + cut.width(), 5 + narrow) << "ends at x + width";
}

TEST_F(TextTest, RectangleFormElidesThenAligns) {
  QPainter p(&device);
  const QSizeF size = e()->drawText(p, QRectF(0, 0, 40, 30), Qt::AlignRight | Qt::AlignVCenter,
                                    "ink", "f", "Far too long for forty");
  p.end();
  ASSERT_EQ(texts().size(), 1);
  EXPECT_LE(size.width(), 40);
  EXPECT_TRUE(texts()[0].text.endsWith(QChar(0x2026)));
  EXPECT_NEAR(texts()[0].position.x() + size.width(), 40, 3.0) << "aligned right";
  EXPECT_EQ(texts()[0].pen.color(), QColor(0x11, 0x22, 0x33));
}

// In a box a tab is drawn as a space unless tabs expand, and it is measured
// as drawn: a box as wide as the spaced line keeps it whole.
TEST_F(TextTest, RectangleFormMeasuresTabsAsItDrawsThem) {
  const QString text = QStringLiteral("1\t 主站一\t\t127.0.0.1\t\t7709");
  const QString spaced = QString(text).replace(QLatin1Char('\t'), QLatin1Char(' '));
  const double width = e()->textSize(&device, "f", spaced).width() + 1;
  const struct {
    int flags;
    bool whole;
  } cases[] = {{0, true}, {Qt::TextExpandTabs, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    device.clear();
    QPainter p(&device);
    e()->drawText(p, QRectF(0, 0, width, 20), Qt::AlignLeft | Qt::AlignVCenter | c.flags, "ink", "f", text);
    p.end();
    // Han and Latin runs reach the device apart.
    QString shown;
    for (const auto& t : texts())
      shown += t.text;
    EXPECT_EQ(shown == spaced, c.whole) << qPrintable(shown);
    EXPECT_EQ(shown.endsWith(QChar(0x2026)), !c.whole) << qPrintable(shown);
  }
}

TEST_F(TextTest, SeveralLinesAreAsWideAsTheWidestAndElidedLineByLine) {
  const QSizeF one = e()->textSize(&device, "f", "W");
  const QSizeF three = e()->textSize(&device, "f", "W\n \nW");
  EXPECT_NEAR(three.width(), one.width(), 1.0);
  EXPECT_GT(three.height(), 2.5 * one.height());
  QPainter p(&device);
  // A column as wide as one glyph keeps its lines whole.
  e()->drawText(p, QRectF(0, 0, three.width(), 60), Qt::AlignCenter, "ink", "f", "W\n \nW");
  p.end();
  QString shown;
  for (const auto& t : texts())
    shown += t.text;
  EXPECT_FALSE(shown.contains(QChar(0x2026)));
  EXPECT_EQ(shown.count(QLatin1Char('W')), 2);
  // A long line is cut, the short one kept.
  device.clear();
  p.begin(&device);
  e()->drawText(p, QRectF(0, 0, one.width() * 3, 60), Qt::AlignCenter, "ink", "f", "WWWWWWWW\nW");
  p.end();
  shown.clear();
  for (const auto& t : texts())
    shown += t.text + QLatin1Char('|');
  EXPECT_TRUE(shown.contains(QChar(0x2026))) << qPrintable(shown);
  EXPECT_FALSE(shown.contains(QStringLiteral("WWWWWWWW"))) << qPrintable(shown);
}

// What a text measures is where the next text may start: the ink the
// painter really lays down (read back from the pixels) never reaches past
// the measured width, in the skins' CJK family as in a Latin one.
TEST_F(TextTest, TheDrawnInkEndsWithinTheMeasuredWidth) {
  ASSERT_TRUE(folder.addXml("cjk.skin", R"(<skin name="cjk">
      <colors><color name="ink" color="FFFFFFFF"/></colors>
      <fonts><font name="f" family="DejaVu Sans" px="12"/>
             <font name="chart" family="Noto Sans CJK SC" px="11"/>
             <font name="price" family="Noto Sans CJK SC" px="14" bold="true"/></fonts></skin>)"));
  ASSERT_TRUE(e()->LoadSkin(QFileInfo(folder.path() + "/cjk.skin")));
  ASSERT_TRUE(e()->ChangeSkin("cjk"));
  const char* const texts[] = {"MA2(5,10,20,30,60,120)", "MACD(12,26,9)", "平安银行(日线)",
                               "VOLUME:78190.000", "12.12", "综合评分: ", "WWWWWWWW",
                               "1\t 主站一\t\t127.0.0.1\t\t7709"};
  constexpr double kLeft = 4;
  for (const char* font : {"f", "chart", "price"})
    for (const char* text : texts) {
      QImage image(700, 40, QImage::Format_RGB32);
      image.fill(Qt::black);
      QSizeF size;
      {
        QPainter p(&image);
        size = e()->drawText(p, QPointF(kLeft, 2), "ink", font, QString::fromUtf8(text));
      }
      int inkRight = -1;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (qGray(image.pixel(x, y)) > 40)
            inkRight = std::max(inkRight, x);
      ASSERT_GE(inkRight, 0) << font << " " << text;
      // The last inked column starts inside the measured box.
      EXPECT_LE(inkRight, kLeft + size.width()) << font << " " << text << ": " << size.width();
      EXPECT_EQ(e()->textSize(&image, font, QString::fromUtf8(text)), size);
    }
}

// The application font takes the family of the skin's "Default" font and
// keeps its size; a family that is not installed leaves it as it was.
TEST_F(TextTest, TheApplicationFontTakesTheSkinsDefaultFamily) {
  const QFont before = QApplication::font();
  const struct {
    const char* family;
    bool taken;
  } cases[] = {{"Noto Sans CJK SC", true}, {"No Such Family Anywhere", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family);
    QApplication::setFont(before);
    const QString skin = QStringLiteral("family%1").arg(int(c.taken));
    ASSERT_TRUE(folder.addXml(skin + ".skin", QStringLiteral(R"(<skin name="%1">
        <fonts><font name="Default" family="%2" px="10"/></fonts></skin>)")
                                                  .arg(skin, QString::fromLatin1(c.family))
                                                  .toUtf8()));
    ASSERT_TRUE(e()->LoadSkin(QFileInfo(folder.path() + "/" + skin + ".skin")));
    ASSERT_TRUE(e()->ChangeSkin(skin));
    EXPECT_EQ(e()->UseSkinFontFamily(), c.taken);
    EXPECT_EQ(QApplication::font().family(), c.taken ? QString::fromLatin1(c.family) : before.family());
    EXPECT_EQ(QApplication::font().pointSizeF(), before.pointSizeF());
  }
  QApplication::setFont(before);
}

TEST_F(TextTest, EmptyTextMeasuresEmpty) {
  EXPECT_EQ(e()->textSize(&device, "f", ""), QSizeF(0, 0));
  QPainter p(&device);
  EXPECT_EQ(e()->drawText(p, QPointF(1, 1), "f", ""), QSizeF(0, 0));
}

// Sizes are remembered per font: a skin whose font is larger measures
// anew, and the first skin's sizes are what its metrics give.
TEST_F(TextTest, SizesFollowTheSkinsFont) {
  ASSERT_TRUE(folder.addXml("y.skin", R"(<skin name="y">
      <fonts><font name="f" family="DejaVu Sans" px="24"/></fonts></skin>)"));
  ASSERT_TRUE(e()->LoadSkin(QFileInfo(folder.path() + "/y.skin")));
  const QString text = "12345.67";
  auto measured = [&] {
    const QFontMetricsF metrics(e()->GetFont("f", &device), &device);
    return QSizeF(metrics.horizontalAdvance(text), metrics.boundingRect(text).height());
  };
  const QSizeF small = e()->textSize(&device, "f", text);
  EXPECT_EQ(e()->textSize(&device, "f", text), small);
  EXPECT_EQ(small, measured());
  ASSERT_TRUE(e()->ChangeSkin("y"));
  const QSizeF large = e()->textSize(&device, "f", text);
  EXPECT_GT(large.width(), 1.5 * small.width());
  EXPECT_EQ(large, measured());
  ASSERT_TRUE(e()->ChangeSkin("x"));
  EXPECT_EQ(e()->textSize(&device, "f", text), small);
  const QFontMetricsF metrics(e()->GetFont("f", &device), &device);
  EXPECT_EQ(e()->textSize(&device, "f", "12345.68").width(), metrics.horizontalAdvance("12345.68"));
}

// Price texts are kept once written: asked again, at other decimals, for
// minus zero or a halfway value, they are the conversion's own.
TEST(PriceText, AskedAgainGivesTheConversionsText) {
  for (int round = 0; round < 2; ++round)
    for (double v : {1.5, 0.125, 2.675, -0.0, 0.0, 1e15 + 0.5, -3.14159})
      for (int d : {0, 1, 2, 3, 6})
        EXPECT_EQ(OrvexSkin::CSkinImplement::priceText(v, d, false, false), QString::number(v, 'f', d))
            << v << " at " << d << ", round " << round;
}

TEST(PriceText, FixedDecimalsPercentAndPlus) {
  const struct {
    double value;
    int decimals;
    bool percent, plus;
    const char* text;
  } cases[] = {
      {3.14159, 2, false, false, "3.14"}, {3.14159, 2, true, false, "3.14%"},
      {3.14159, 2, true, true, "+3.14%"}, {0, 2, false, true, "0.00"},
      {-1.5, 2, false, true, "-1.50"},    {0.001, 2, false, true, "+0.00"},
      {12.6, 0, false, false, "13"},      {1234567.5, 1, false, false, "1234567.5"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OrvexSkin::CSkinImplement::priceText(c.value, c.decimals, c.percent, c.plus), c.text)
        << c.value;
}

TEST_F(TextTest, PriceFormsDrawThePriceText) {
  QPainter p(&device);
  e()->drawPrice(p, QPointF(0, 0), "ink", "f", 3.14159, 2, 0, true, true);
  e()->drawPrice(p, QRectF(0, 0, 200, 20), Qt::AlignLeft, "ink", "f", -1.5, 2, false, true);
  p.end();
  ASSERT_EQ(texts().size(), 2);
  EXPECT_EQ(texts()[0].text, "+3.14%");
  EXPECT_EQ(texts()[1].text, "-1.50");
}
