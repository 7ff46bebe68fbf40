// The message label of the shared boxes: where its lines end, what it
// keeps, and a long trade notice in the shared message box.
#include "common/dialogs/phrase_label.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QLayout>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "common/dialogs/message_box.h"
#include "testing/text_lines.h"

using orvex::testing::lineBreakFaults;

namespace {

QFont pixels(int size) {
  QFont font = QApplication::font();
  font.setPixelSize(size);
  return font;
}

}  // namespace

TEST(PhraseLines, BreakOnlyWherePhrasesEnd) {
  const QFontMetricsF metrics(pixels(14));
  const qreal em = metrics.horizontalAdvance(QStringLiteral("委"));
  const struct {
    const char* text;
    qreal ems;  // the width, in Chinese characters
    QStringList lines;
  } cases[] = {
      {"担保品转入请求超时，结果未知，请查询当日委托确认", 30, {"担保品转入请求超时，结果未知，请查询当日委托确认"}},
      {"担保品转入请求超时，结果未知，请查询当日委托确认", 20, {"担保品转入请求超时，结果未知，", "请查询当日委托确认"}},
      {"担保品转入请求超时，结果未知，请查询当日委托确认", 12, {"担保品转入请求超时，", "结果未知，", "请查询当日委托确认"}},
      // Numbers stay whole; the break goes before the number's phrase.
      {"请于交易日8:30—16:00转账", 16, {"请于交易日8:30—16:00转账"}},
      {"价格 10.25 元，数量 -150 股", 6, {"价格 10.25", "元，数量", "-150 股"}},
      // A mark that closes goes with its line; an opening bracket begins one.
      {"已超过最大笔数（15），请调整", 9, {"已超过最大笔数", "（15），请调整"}},
      {"涨跌停幅度调整到20%，请关注", 12, {"涨跌停幅度调整到20%，", "请关注"}},
      // Line feeds always end a line, empty lines stay, spaces at a break go.
      {"第一行\n\n第三行", 30, {"第一行", "", "第三行"}},
      {"新股A [1000]   新股B [500]", 8, {"新股A [1000]", "新股B [500]"}},
      {"", 10, {""}},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(phraseLines(text, metrics, c.ems * em).join('|').toStdString(), c.lines.join('|').toStdString())
        << c.text << " in " << c.ems;
  }
}

// A run with no place to break that is wider than the label is cut after
// its last character that fits; nothing is lost, no character is split,
// and a width below one character still ends.
TEST(PhraseLines, AnUnbreakableRunIsCutWholeCharacterByCharacter) {
  const QFontMetricsF metrics(pixels(14));
  const qreal em = metrics.horizontalAdvance(QStringLiteral("委"));
  const QString run = QStringLiteral("预约有效结束日期不晚于预约有效起始日期的下一交易日");
  const QStringList lines = phraseLines(run, metrics, 10 * em);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines.join(QString()), run);
  for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), 10 * em) << qPrintable(line);
  // Characters beyond the basic plane are two UTF-16 units: never split.
  const QString wide = QString::fromUtf8("𠀀𠀁𠀂𠀃");
  const QStringList narrow = phraseLines(wide, metrics, 1);
  EXPECT_EQ(narrow, QStringList({QString::fromUtf8("𠀀"), QString::fromUtf8("𠀁"), QString::fromUtf8("𠀂"),
                                 QString::fromUtf8("𠀃")}));
  EXPECT_EQ(phraseLines(QStringLiteral("ab"), metrics, 0), QStringList({"a", "b"}));
}

// A hostile size: a hundred thousand characters without a break, laid out
// line by line (each line measured, not the rest of the text) without
// losing any of them.
TEST(PhraseLines, AHugeRunEnds) {
  const QFontMetricsF metrics(pixels(14));
  const QString huge = QString(100000, QChar(0x59d4));
  const QStringList lines = phraseLines(huge, metrics, 560);
  EXPECT_EQ(lines.join(QString()).size(), huge.size());
  EXPECT_GT(lines.size(), 2000);
}

// What the label draws is what phraseLines gives for its width; rich text
// and a label without wrapping stay QLabel's own.
TEST(PhraseLabel, DrawsItsLinesAndAnswersTheirHeight) {
  CPhraseLabel label;
  label.setFont(pixels(14));
  label.setWordWrap(true);
  label.setText(QStringLiteral("撤单委托发送成功，该笔委托号为：800002，具体是否撤单成功，请您随后查阅成交记录。"));
  label.resize(260, label.heightForWidth(260));
  const QStringList drawn = orvex::testing::drawnLines(&label);
  EXPECT_GT(drawn.size(), 2);
  EXPECT_EQ(drawn, label.shownLines());
  EXPECT_TRUE(lineBreakFaults(label.text(), drawn).isEmpty()) << qPrintable(lineBreakFaults(label.text(), drawn).join('\n'));
  // Every line is as tall as the tallest one laid out takes, its Chinese
  // glyphs of a fallback font included, and no less than a line of the
  // label's own font.
  int pitch = label.fontMetrics().lineSpacing();
  for (const QString& line : drawn) {
    QTextLayout layout(line, label.font());
    layout.beginLayout();
    const QTextLine laid = layout.createLine();
    layout.endLayout();
    pitch = std::max(pitch, int(std::ceil(laid.height())));
  }
  EXPECT_EQ(label.heightForWidth(260), drawn.size() * pitch);
  EXPECT_LE(label.usedWidth(260), 260);
  EXPECT_EQ(label.text(), QStringLiteral("撤单委托发送成功，该笔委托号为：800002，具体是否撤单成功，请您随后查阅成交记录。"));

  label.setText(QStringLiteral("<b>委托</b>已提交"));
  EXPECT_EQ(label.heightForWidth(260), static_cast<QLabel&>(label).QLabel::heightForWidth(260)) << "rich text";
  label.setTextFormat(Qt::PlainText);
  label.setWordWrap(false);
  EXPECT_EQ(label.sizeHint(), label.QLabel::sizeHint()) << "no wrapping";
}

// The shared box with the trade side's long notices at a size that wraps
// them: lines end at phrase ends, the whole text drawn.
TEST(MessageBox, ALongNoticeBreaksOnlyWhereALineMayEnd) {
  const char* const notices[] = {
      "撤单委托发送成功，该笔委托号为：800002，具体是否撤单成功，请您随后查阅成交记录。",
      "备注：预约融券到期日请以预约结果查询为准，预约有效结束日期不晚于预约有效起始日期的下一交易日",
      "当前网络连接超时，请尝试重新登陆或检查网络设置。交易网关客户端未能启动，详情见网关日志（rts/mvlog）。",
  };
  for (const char* notice : notices) {
    const QString text = QString::fromUtf8(notice);
    CMessageBox box(nullptr, QMessageBox::Information, text, QStringLiteral("提示"), QMessageBox::Ok);
    box.msg->setFont(pixels(18));
    box.show();
    box.layout()->activate();
    const QStringList drawn = orvex::testing::drawnLines(box.msg);
    EXPECT_GT(drawn.size(), 1) << notice;
    const QStringList faults = lineBreakFaults(text, drawn);
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join('\n'));
    EXPECT_GE(box.msg->height(), box.msg->heightForWidth(box.msg->width())) << "every line shown " << notice;
    box.close();
  }
}
