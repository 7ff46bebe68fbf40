// The recording device's text checks: ink that overlaps, texts cut short
// with an ellipsis, and texts that leave the given area.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include "testing/recording_painter.h"

namespace {

using orvex::testing::RecordingDevice;
using orvex::testing::textFaults;

struct Text {
  QPointF at;  // baseline start
  QString text;
};

QVector<RecordingDevice::Record> draw(const QVector<Text>& texts, QPointF offset = QPointF()) {
  RecordingDevice device(QSize(400, 300));
  QPainter painter(&device);
  QFont font;
  font.setPixelSize(14);
  painter.setFont(font);
  painter.translate(offset);
  for (const Text& t : texts)
    painter.drawText(t.at, t.text);
  painter.end();
  return device.records();
}

TEST(TextFaults, OverlapsCutsAndTextsOutsideTheArea) {
  const QRectF area(0, 0, 200, 100);
  struct Case {
    const char* name;
    QVector<Text> texts;
    QPointF offset;
    QStringList kinds;  // the faults' first words, in order
  } cases[] = {
      {"side by side", {{{10, 30}, "涨跌"}, {{60, 30}, "幅度(%)"}}, {}, {}},
      {"stacked lines", {{{10, 30}, "总金额"}, {{10, 50}, "1000.00"}}, {}, {}},
      {"one over the other", {{{10, 30}, "涨跌"}, {{20, 32}, "幅度(%)"}}, {}, {"overlap:"}},
      {"moved onto each other", {{{10, 30}, "×万"}, {{20, 30}, "1000.00"}}, {-15, 0}, {"outside:", "overlap:"}},
      {"ellipsis", {{{10, 30}, "总金…"}}, {}, {"cut:"}},
      {"past the right edge", {{{190, 30}, "1000.00"}}, {}, {"outside:"}},
      {"blanks take no room", {{{10, 30}, "   "}, {{10, 30}, "总量"}}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QStringList faults = textFaults(draw(c.texts, c.offset), area);
    QStringList kinds;
    for (const QString& f : faults)
      kinds << f.section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(kinds, c.kinds) << faults.join(QLatin1Char('\n')).toStdString();
  }
  EXPECT_TRUE(textFaults(draw({{{190, 30}, "1000.00"}})).isEmpty()) << "no area, no edge";
}

// The ink read back from pixels: where the text lands, moved with the
// painter's transform, nothing for blanks; and, in the skins' CJK family,
// as far right as the pen really draws (its glyph boxes stop short).
TEST(RenderedInk, FollowsThePixelsAndTheTransform) {
  using orvex::testing::inkBox;
  using orvex::testing::renderedInkBox;
  const auto one = [](const QString& text, QPointF at, const QFont& font, QPointF offset = QPointF()) {
    RecordingDevice device(QSize(600, 100));
    QPainter painter(&device);
    painter.setFont(font);
    painter.translate(offset);
    painter.drawText(at, text);
    painter.end();
    return device.records().value(0);
  };
  QFont latin(QStringLiteral("DejaVu Sans"));
  latin.setPixelSize(20);
  const QRectF bar = renderedInkBox(one(QStringLiteral("l"), {50, 60}, latin));
  EXPECT_GE(bar.left(), 50);
  EXPECT_LE(bar.right(), 50 + QFontMetricsF(latin).horizontalAdvance(QStringLiteral("l")) + 1);
  EXPECT_NEAR(bar.bottom(), 60, 1.5) << "a letter without a descender ends at the baseline";
  EXPECT_NEAR(bar.top(), 60 - QFontMetricsF(latin).tightBoundingRect(QStringLiteral("l")).height(), 1.5);
  EXPECT_EQ(renderedInkBox(one(QStringLiteral("l"), {50, 60}, latin, {100, 5})), bar.translated(100, 5));
  EXPECT_TRUE(renderedInkBox(one(QStringLiteral("   "), {50, 60}, latin)).isEmpty());

  QFont cjk(QStringLiteral("Noto Sans CJK SC"));
  cjk.setPointSizeF(11);
  const auto title = one(QStringLiteral("MA2(5,10,20,30,60,120)"), {10, 60}, cjk);
  const QRectF drawn = renderedInkBox(title);
  EXPECT_GT(drawn.right(), inkBox(title).right() + 2);
  EXPECT_LE(drawn.right(), 10 + QFontMetricsF(cjk).horizontalAdvance(title.text) + 1);
}

}  // namespace
