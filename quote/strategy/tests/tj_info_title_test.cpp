// The stage-statistics strip: attribute 6015, its text and its drawing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QTest>

#include "quote/strategy/tj_info_title.h"
#include "quote/panels/tests/panel_fixture.h"
#include "skin/skin_implement.h"
#include "testing/recording_painter.h"

using Orvex::TJInfo;
using Orvex::TJInfoTitle;
using orvex::testing::RecordingDevice;

namespace {

struct PaintCounter : QObject {
  int count = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      ++count;
    return false;
  }
};

class TitleFixture : public panelstest::PanelFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PanelFixture::SetUp());
    ASSERT_NO_FATAL_FAILURE(connectMarket());
    host = std::make_unique<Orvex::COrvexWidget>(*context, nullptr, nullptr);
    ASSERT_TRUE(host->createPanel(TJInfoTitle::kKind, 0, nullptr));
    host->resize(800, 30);
    panel = dynamic_cast<TJInfoTitle*>(host->panel());
    ASSERT_NE(panel, nullptr);
  }
  void TearDown() override {
    host.reset();
    PanelFixture::TearDown();
  }
  QVector<RecordingDevice::Record> draw() {
    RecordingDevice device(QSize(800, 30));
    QPainter painter(&device);
    panel->paintEvent(painter);
    painter.end();
    return device.records();
  }
  TJInfo info(const QString& name, QDate start = QDate(2019, 1, 2), QDate end = QDate(2019, 3, 29)) {
    TJInfo i;
    i.name = name;
    i.start = start;
    i.end = end;
    Orvex::TJStock s;
    s.name = QStringLiteral("平安银行");
    i.stocks.insert(7, s);
    return i;
  }

  std::unique_ptr<Orvex::COrvexWidget> host;
  TJInfoTitle* panel = nullptr;
};

}  // namespace

TEST_F(TitleFixture, StripNamesTheRangeAndTheSpan) {
  EXPECT_TRUE(draw().isEmpty()) << "nothing before the first attribute";
  const TJInfo a = info(QStringLiteral("沪深Ａ股"));
  panel->setPanelAttributeValue(6015, &a);
  EXPECT_EQ(panel->titleText(), QStringLiteral("  沪深Ａ股 (2019.01.02-2019.03.29)阶段统计结果"));
  EXPECT_EQ(panel->statistics().size(), 1);
  EXPECT_EQ(panel->statistics().value(7).name, QStringLiteral("平安银行"));

  OrvexSkin::CSkinImplement* skin = context->skin();
  ASSERT_NE(skin, nullptr);
  const QVector<RecordingDevice::Record> records = draw();
  const RecordingDevice::Record* fill = nullptr;
  const RecordingDevice::Record* text = nullptr;
  const RecordingDevice::Record* line = nullptr;
  QString drawn;  // the text arrives in runs of one script each
  for (const RecordingDevice::Record& r : records) {
    if (r.kind == RecordingDevice::Kind::Rect && !fill) fill = &r;
    if (r.kind == RecordingDevice::Kind::Text) {
      if (!text) text = &r;
      drawn += r.text;
    }
    if (r.kind == RecordingDevice::Kind::Line) line = &r;
  }
  const double w = panel->width();
  ASSERT_GT(w, 500);
  ASSERT_TRUE(fill && text && line);
  EXPECT_EQ(fill->rect, QRectF(0, 0, w, 30));
  EXPECT_EQ(fill->brush.color(), skin->GetColor(QStringLiteral("GRIDTITLEBACK")));
  EXPECT_EQ(drawn, panel->titleText());
  EXPECT_EQ(text->pen.color(), skin->GetColor(QStringLiteral("GRIDTITLETEXT")));
  EXPECT_GE(text->position.x(), 0);
  EXPECT_LT(text->position.y(), 29);
  ASSERT_EQ(line->lines.size(), 1);
  EXPECT_EQ(line->lines[0], QLineF(0, 29, w, 29));
  EXPECT_EQ(line->pen.color(), skin->GetColor(QStringLiteral("BORDER")));
}

TEST_F(TitleFixture, EmptyNameNullDatesAndOtherAttributes) {
  const TJInfo undated = info(QStringLiteral("银行"), QDate(), QDate());
  panel->setPanelAttributeValue(6015, &undated);
  EXPECT_EQ(panel->titleText(), QStringLiteral("  银行 (-)阶段统计结果"));

  // Another attribute or a null record changes nothing and asks no repaint.
  PaintCounter paints;
  host->installEventFilter(&paints);
  host->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
  QCoreApplication::processEvents();
  paints.count = 0;
  const TJInfo other = info(QStringLiteral("其他"));
  panel->setPanelAttributeValue(6016, &other);
  panel->setPanelAttributeValue(6015, static_cast<const TJInfo*>(nullptr));
  QCoreApplication::processEvents();
  EXPECT_EQ(paints.count, 0);
  EXPECT_EQ(panel->name(), QStringLiteral("银行"));
  panel->setPanelAttributeValue(6015, &other);
  EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 2000)) << "6015 repaints";
  EXPECT_EQ(panel->name(), QStringLiteral("其他"));

  const TJInfo unnamed = info(QString());
  panel->setPanelAttributeValue(6015, &unnamed);
  EXPECT_TRUE(panel->name().isEmpty());
  EXPECT_TRUE(draw().isEmpty());
}

TEST_F(TitleFixture, LongNameIsElidedAt500Pixels) {
  const TJInfo a = info(QString(80, QChar(0x884c)));
  panel->setPanelAttributeValue(6015, &a);
  QString drawn;
  double right = 0;
  for (const RecordingDevice::Record& r : draw()) {
    if (r.kind != RecordingDevice::Kind::Text)
      continue;
    drawn += r.text;
    right = std::max(right, r.position.x() + QFontMetricsF(r.font).horizontalAdvance(r.text));
  }
  EXPECT_TRUE(drawn.endsWith(QChar(0x2026))) << drawn.toStdString();
  EXPECT_LT(drawn.size(), panel->titleText().size());
  EXPECT_LE(right, 500.5);
}
