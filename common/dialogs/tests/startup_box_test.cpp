// The boxes of the start-up that come before any skin is loaded (the home
// that cannot be used, the quote library that cannot start): the plain
// style draws them, and their message must still read. No test of this
// program loads a skin.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QStyle>

#include <algorithm>
#include <cmath>

#include "common/dialogs/message_box.h"
#include "testing/image_colours.h"

namespace {

using orvex::testing::contrastRatio;
using orvex::testing::mostFrequentColour;

// The box as it shows: laid out, rendered whole.
QImage shown(CMessageBox& box) {
  box.show();
  box.layout()->activate();
  QImage image(box.size(), QImage::Format_ARGB32);
  image.fill(Qt::magenta);
  box.render(&image);
  return image;
}

QRect messageArea(const CMessageBox& box) { return QRect(box.msg->mapTo(&box, QPoint()), box.msg->size()); }

const char* const kTexts[] = {
    "用户目录不可用:/home/NR_ohro/.orvex\n原因:Permission denied",
    "行情分析系统启动失败:加载缓存数据失败 /home/NR_ohro/.orvex/user_data/quote_cache.db!",
};

}  // namespace

// The message is drawn in a colour that stands out from the box at least
// 4.5 to 1, as the box's own buttons are.
TEST(StartUpBox, TheMessageReadsAgainstTheBox) {
  ASSERT_TRUE(QApplication::style());
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    CMessageBox box(nullptr, QMessageBox::Warning, QString::fromUtf8(text), QStringLiteral("启动"), QMessageBox::Ok);
    const QImage image = shown(box);
    const QImage message = image.copy(messageArea(box));
    const QColor back = mostFrequentColour(message);
    double best = 1;
    for (int y = 0; y < message.height(); ++y)
      for (int x = 0; x < message.width(); ++x)
        best = std::max(best, contrastRatio(QColor(message.pixel(x, y)), back));
    EXPECT_GE(best, 4.5) << "text against " << qPrintable(back.name());
  }
}

// Every character of a path shows: where the "_" of "NR_ohro" stands the
// message has ink, where the same message with a blank in its place has
// none (the lines above and below are alike in both), and the lines shown
// keep it.
TEST(StartUpBox, APathKeepsItsUnderscores) {
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    const QString withUnderscore = QString::fromUtf8(text);
    QString withBlank = withUnderscore;
    withBlank.replace(QLatin1Char('_'), QLatin1Char(' '));
    CMessageBox one(nullptr, QMessageBox::Warning, withUnderscore, QStringLiteral("启动"), QMessageBox::Ok);
    CMessageBox other(nullptr, QMessageBox::Warning, withBlank, QStringLiteral("启动"), QMessageBox::Ok);
    const QImage a = shown(one).copy(messageArea(one));
    const QImage b = shown(other).copy(messageArea(other));
    ASSERT_EQ(a.height(), b.height());
    const QStringList lines = one.msg->shownLines();
    const auto line = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.contains("NR_ohro"); });
    ASSERT_NE(line, lines.end()) << qPrintable(lines.join('|'));
    // The columns of the "_" that the blank in its place also covers.
    const QFontMetrics metrics(one.msg->font());
    const int left = one.msg->contentsRect().left() + one.msg->margin() +
                     metrics.horizontalAdvance(line->left(line->indexOf(QLatin1Char('_'))));
    const int span = std::min(metrics.horizontalAdvance(QLatin1Char('_')), metrics.horizontalAdvance(QLatin1Char(' ')));
    ASSERT_GE(span, 3);
    const QRgb ground = mostFrequentColour(a).rgb();
    const auto ink = [&](const QImage& image) {
      int n = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = left + 1; x < left + span - 1; ++x) n += (image.pixel(x, y) & 0xFFFFFF) != (ground & 0xFFFFFF);
      return n;
    };
    EXPECT_GT(ink(a), ink(b)) << "the underscore is not drawn";
    // Every line of the message lies inside the label.
    EXPECT_GE(one.msg->height(), one.msg->heightForWidth(one.msg->width()));
  }
}
