// The recording device's text checks: ink that overlaps, texts cut short
// with an ellipsis, and texts that leave the given area.
#include <gtest/gtest.h>

#include <QFont>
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

}  // namespace
