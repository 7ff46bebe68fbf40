// The hint balloon (placement, painting, closing by time and by click) and
// the price spin box that takes "。" as the decimal point.
#include <gtest/gtest.h>

#include <QGraphicsEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include "testing/log_capture.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_tooltip.h"

namespace {

using orvex::testing::RecordingDevice;

// A short text is as wide as it is; a long one wraps at no more than the
// parent's width less 50 (300 without a parent), in lines as even as the
// fewest lines there allow.
TEST(CTooltip, LabelWidthFollowsTheTextUpToTheParent) {
  auto* alone = new CTooltip(nullptr, nullptr, "提示", CTooltip::Right, 30);
  const int shortText = alone->label()->fontMetrics().horizontalAdvance("提示");
  EXPECT_GE(alone->label()->width(), shortText);
  EXPECT_LE(alone->label()->width(), shortText + 2);
  EXPECT_EQ(alone->label()->heightForWidth(alone->label()->width()), alone->label()->heightForWidth(1000))
      << "one line";
  EXPECT_TRUE(alone->testAttribute(Qt::WA_DeleteOnClose));
  delete alone;
  QWidget parent;
  parent.resize(250, 200);
  const QString text = QStringLiteral("部分基金涨跌停幅度调整到20%，请您委托前关注涨跌停价格");
  for (const int width : {250, 330, 420}) {
    SCOPED_TRACE(width);
    parent.resize(width, 200);
    auto* child = new CTooltip(&parent, nullptr, text, CTooltip::Bottom, 30);
    const QLabel* label = child->label();
    EXPECT_EQ(child->parent(), &parent);
    EXPECT_TRUE(label->wordWrap());
    EXPECT_LE(label->width(), width - 50);
    const int lines = label->heightForWidth(label->width()) / label->fontMetrics().lineSpacing();
    const int fewest = label->heightForWidth(width - 50) / label->fontMetrics().lineSpacing();
    EXPECT_EQ(lines, fewest) << "no more lines than the widest label takes";
    ASSERT_GE(lines, 1);
    // Lines made even: narrower than the widest label, which would leave
    // the last one short.
    if (lines >= 2) {
      EXPECT_LT(label->width(), width - 50) << lines << " lines";
    }
    delete child;
  }
}

TEST(CTooltip, PlacesBalloonAndArrowByDirection) {
  QWidget parent;
  parent.resize(800, 600);
  QWidget target(&parent);
  target.setGeometry(100, 100, 40, 20);
  for (int d : {0, 1, 2, 3, 7}) {
    auto* tip = new CTooltip(&parent, &target, "可用资金不足20%", CTooltip::Direction(d), 30);
    const int w = tip->width(), h = tip->height();
    QPoint pos, arrow;
    switch (d) {
      case 0: pos = {100 - w, 100 + 10 - h / 2}; arrow = {w, h / 2}; break;
      case 1: pos = {140, 100 - (h - 20) / 2}; arrow = {0, h / 2}; break;
      case 2: pos = {100 + 20 - w / 2, 100 - h}; arrow = {w / 2, h}; break;
      case 3: pos = {100 + 20 - w / 2, 120}; arrow = {w / 2, 0}; break;
      default: pos = {0, 0}; arrow = {0, 0}; break;
    }
    EXPECT_EQ(tip->pos(), pos) << d;
    EXPECT_EQ(tip->arrowTip(), arrow) << d;
    // The balloon's own paint: one filled path holding the arrow tip, or nothing.
    RecordingDevice device(tip->size());
    ASSERT_TRUE(tip->graphicsEffect());
    tip->graphicsEffect()->setEnabled(false);  // the shadow would paint through a pixmap
    tip->render(&device, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    int paths = 0;
    for (const auto& r : device.records())
      if (r.kind == RecordingDevice::Kind::Path && r.brush.color() == QColor(255, 255, 255, 200)) {
        ++paths;
        EXPECT_TRUE(r.path.controlPointRect().contains(QPointF(arrow))) << d;
      }
    EXPECT_EQ(paths, d <= 3 ? 1 : 0) << d;
    delete tip;
  }
}

TEST(CTooltip, ClosesOnTimeOrClickAndDeletesItself) {
  orvex::testing::LogCapture log;
  QWidget parent;
  parent.resize(400, 300);
  QPointer<CTooltip> clicked = new CTooltip(&parent, nullptr, "点击关闭", CTooltip::Bottom, 60);
  parent.show();
  clicked->show();
  QTest::mouseClick(clicked.data(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 15));
  QTRY_VERIFY_WITH_TIMEOUT(clicked.isNull(), orvex::testing::kEventMs);
  EXPECT_TRUE(log.contains(QtInfoMsg, "CTooltip destoryed"));

  log.clear();
  QPointer<CTooltip> timed = new CTooltip(&parent, nullptr, "立即关闭", CTooltip::Top, 0);
  timed->show();
  QTRY_VERIFY_WITH_TIMEOUT(timed.isNull(), orvex::testing::kEventMs);
  EXPECT_EQ(log.count("CTooltip destoryed"), 1);

  // The text is shown as written, markup included.
  auto* literal = new CTooltip(&parent, nullptr, "<a href=\"x\">y</a>", CTooltip::Left, 60);
  EXPECT_EQ(literal->label()->textFormat(), Qt::PlainText);
  EXPECT_EQ(literal->label()->text(), "<a href=\"x\">y</a>");
}

TEST(CDoubleSpinBox, TakesTheIdeographicFullStopAsThePoint) {
  CDoubleSpinBox box;
  box.setDecimals(2);
  box.setRange(0, 1000);
  QString text = "12。5";
  int pos = text.size();
  EXPECT_EQ(box.validate(text, pos), QValidator::Acceptable);
  EXPECT_EQ(text, "12.5");
  QString twice = "1。2。";
  pos = twice.size();
  EXPECT_EQ(box.validate(twice, pos), QValidator::Invalid) << "both replaced, then judged";
  EXPECT_EQ(twice, "1.2.");
  box.findChild<QLineEdit*>()->selectAll();
  for (QChar ch : QString("8。75")) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QCoreApplication::sendEvent(&box, &press);
  }
  box.interpretText();
  EXPECT_DOUBLE_EQ(box.value(), 8.75);
}

}  // namespace
