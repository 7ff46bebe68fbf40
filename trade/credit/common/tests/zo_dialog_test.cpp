// The credit pages' dialog helpers: cleaning gateway texts, notices and
// questions as the user sees them, the count-down, the single request
// failure notice and balloons limited per key.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include "common/controls/caption_bar.h"
#include "common/dialogs/image_button.h"
#include "common/platform/apphome.h"
#include "testing/dialog_responder.h"
#include "testing/text_lines.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_tooltip.h"
#include "trade/credit/common/ini_manager.h"
#include "trade/credit/common/trade_message_box.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/shell/translator.h"

namespace {

using orvex::testing::DialogResponder;

// Plain copies of what the widgets held, so a test can go on checking them after the static call
// has returned and the dialog has ended. msgMinimum is the message label's minimum width in
// pixels.
struct Shown {
  QString title, op, msg, opStyle, ok;
  bool opVisible = false, cancelVisible = false;
  int msgMinimum = 0;
};

// Records what the next CZoDialog shows, then ends it with `result`.
void answerZo(DialogResponder& responder, Shown& shown, int result) {
  // `shown` is captured by reference and filled only once the dialog runs, so it has to outlive
  // the call that opens the dialog.
  responder.act([&shown, result](QDialog* d) {
    auto* dialog = qobject_cast<CZoDialog*>(d);
    ASSERT_TRUE(dialog);
    Ui_CZoDialog* ui = dialog->form();
    // Filled by position: the values must stand in the order in which Shown declares its members.
    // isVisibleTo(dialog) asks whether a label or button would show along with the dialog, so the
    // answer doesn't depend on the dialog itself being on the screen yet.
    shown = {dialog->windowTitle(), ui->op_lbl->text(), ui->msg_lbl->text(), ui->op_lbl->styleSheet(),
             ui->ok_btn->text(), ui->op_lbl->isVisibleTo(dialog), ui->cancel_btn->isVisibleTo(dialog),
             ui->msg_lbl->minimumWidth()};
    // Ends the dialog with the wanted result, which the tests then see as the bool of question():
    // Accepted gives true, Rejected false.
    dialog->done(result);
  });
}

// A number goes only together with the bracket behind it: "失败123[45]{原因}" loses "123[45]" and
// keeps the words inside the braces, while the 1001 of "委托序号:1001" stays. A text of nothing but
// codes can end up empty, as "-1[2][3]" does, yet a lone "[12]" is kept. A leading bracket is
// dropped when it holds a negative code; "[UK]" stays.
TEST(CZoDialog, GetErrorMsgRemovesCodesAndBraces) {
  struct Case {
    const char *text, *cleaned;
  } const cases[] = {
      {"失败123[45]{原因}", "失败原因"}, {"委托序号:1001", "委托序号:1001"}, {"[12]", "[12]"},
      {"-1[2][3]", ""},                 {"资金不足-150[9]", "资金不足"},    {"a12[3]b{c}", "abc"},
      // The gateway's two forms of codes: before the message, with the
      // message in braces or in a bracket of its own.
      {"-420920[100001]系统繁忙{请稍后再试}", "系统繁忙请稍后再试"},
      {"[-410605][资金密码不能为空]", "资金密码不能为空"},
      {"[-410605003]银行账号不存在", "银行账号不存在"},
      {"[UK]股票 [12]", "[UK]股票 [12]"},
  };
  // Streaming c.text into the failure names the case that broke, since all cases share one
  // expectation.
  for (const Case& c : cases)
    EXPECT_EQ(CZoDialog::getErrorMsg(QString::fromUtf8(c.text), false), QString::fromUtf8(c.cleaned)) << c.text;
}

// Converts simplified to traditional text with the external opencc tool, fed through its standard
// input. An empty result stands for any failure: the tool didn't start or finish within 10
// seconds, or ended with a non-zero code.
QString opencc(const QString& text) {
  QProcess tool;
  tool.start("opencc", {"-c", "s2t"});
  if (!tool.waitForStarted(10000)) return QString();
  tool.write(text.toUtf8());
  // Ends the tool's input. A tool that reads up to the end of its input would otherwise keep
  // waiting and run into the time limit below.
  tool.closeWriteChannel();
  if (!tool.waitForFinished(10000) || tool.exitCode() != 0) return QString();
  return QString::fromUtf8(tool.readAllStandardOutput());
}

// Runs in the child process and reports through its exit code, so each way to fail has its own
// number: 2 when the language setting wasn't taken up, 3 when opencc gave no reference, 4 when the
// texts differ, 0 when they match.
int traditionalChecks() {
  const QString file = orvex::platform::applicationHomePath() + "/config/system_settings.ini";
  QDir().mkpath(QFileInfo(file).path());
  // The temporary QSettings writes the file when it is destroyed at the end of this statement, so
  // the setting is on disk before the first language query on the next line.
  QSettings(file, QSettings::IniFormat).setValue("UI/language", "zh_TW");
  if (CTranslator::getCurrentLanguage() != 1) return 2;
  // Cleaning and conversion are checked together: the input still carries "123[45]" and braces,
  // while the reference is converted from the text already cleaned by hand.
  const QString got = CZoDialog::getErrorMsg(QString::fromUtf8("委托失败123[45]{资金不足}"), false);
  const QString reference = opencc(QString::fromUtf8("委托失败资金不足"));
  if (reference.isEmpty()) return 3;
  return got == reference ? 0 : 4;
}

// The language is read once per process: a process of its own.
TEST(CZoDialog, GetErrorMsgGivesTraditionalFormsUnderTraditionalChinese) {
  // In this style the child starts the test program anew and runs just this test, so it can't
  // inherit a language that an earlier test has already read.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // _Exit ends the child at once with the check's number, without running static destructors or
  // exit handlers.
  EXPECT_EXIT(std::_Exit(traditionalChecks()), ::testing::ExitedWithCode(0), "");
}

TEST(CZoDialog, InformationCleansAndWidensTheQuestionDoesNot) {
  DialogResponder responder;
  Shown shown;
  // The answer is queued before the call because information() returns only once the dialog has
  // ended; `shown` is read right after it.
  answerZo(responder, shown, QDialog::Accepted);
  // "-1[2]" and the braces go, while the anchor inside them must come through character for
  // character and not be cut out as markup.
  CZoDialog::information("提示", "委托失败-1[2]{<a href=\"x\">y</a>}", "确定", nullptr);
  EXPECT_EQ(shown.title, "提示");
  EXPECT_EQ(shown.msg, "委托失败<a href=\"x\">y</a>");
  EXPECT_FALSE(shown.opVisible);
  EXPECT_FALSE(shown.cancelVisible);
  EXPECT_GE(shown.msgMinimum, 300);
  EXPECT_EQ(shown.ok, "确定");

  // Each answer serves one dialog, so a new one is queued before every further call. It also
  // overwrites `shown` completely, leaving nothing from the dialog before.
  answerZo(responder, shown, QDialog::Accepted);
  EXPECT_TRUE(CZoDialog::question("撤单", "撤销 123[4]{x} 吗？", "是", "否"));
  EXPECT_EQ(shown.msg, "撤销 123[4]{x} 吗？") << "cleans nothing";
  EXPECT_EQ(shown.msgMinimum, 0);
  EXPECT_TRUE(shown.cancelVisible);
  answerZo(responder, shown, QDialog::Rejected);
  EXPECT_FALSE(CZoDialog::question("撤单", "撤销吗？", "是", "否"));
}

TEST(CZoDialog, OrderConfirmationColoursByKindAndEndsEveryWay) {
  DialogResponder responder;
  Shown shown;
  // Kind 1 alone gives the red style. The others share the blue one, including 9, which stands for
  // a kind outside the usual run of values.
  for (int kind : {1, 0, 2, 3, 9}) {
    answerZo(responder, shown, QDialog::Accepted);
    EXPECT_TRUE(CZoDialog::question("委托确认", "融资买入", "证券代码：600000", kind, "确定", "取消"));
    EXPECT_EQ(shown.opStyle, kind == 1 ? "color: rgb(255, 43, 72);" : "color: rgb(36, 143, 231);") << kind;
    EXPECT_EQ(shown.op, "融资买入");
    EXPECT_TRUE(shown.opVisible);
  }
  answerZo(responder, shown, QDialog::Rejected);
  EXPECT_FALSE(CZoDialog::question("委托确认", "卖出", "x", 3, "确定", "取消"));
  // QDialog turns Escape into a rejection, so question() must answer false exactly as for the
  // cancel button.
  responder.act([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
  EXPECT_FALSE(CZoDialog::question("委托确认", "卖出", "x", 3, "确定", "取消"));
  responder.act([](QDialog* d) {
    auto* dialog = qobject_cast<CZoDialog*>(d);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->form()->widget->closeButton());
    dialog->form()->widget->closeButton()->click();
    // When the click didn't close the dialog, the failure is recorded and the dialog accepted, so
    // that question() returns and the run doesn't hang here.
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the caption's close left the dialog open";
      dialog->accept();
    }
  });
  EXPECT_FALSE(CZoDialog::question("委托确认", "卖出", "x", 3, "确定", "取消"));
  // Presses the real button instead of calling done(), which checks that ok_btn is wired to accept
  // the dialog.
  responder.act([](QDialog* d) { qobject_cast<CZoDialog*>(d)->form()->ok_btn->click(); });
  EXPECT_TRUE(CZoDialog::question("委托确认", "买入", "x", 1, "确定", "取消"));
}

// How a dialog laid its message out when it was shown.
struct Layout {
  QRect dialog, screen;
  QSize label, area, op;
  // opAdvance is the width the operation text needs on a single line; labelForWidth is the height
  // the message needs at the width its label really has. Comparing them with the actual sizes
  // shows whether text was broken or cut off.
  int lineSpacing = 0, opAdvance = 0, labelForWidth = 0, scrollMaximum = 0;
  bool scrollShown = false;
};

// Has to be queued before each call that opens a dialog; the sizes are taken inside the running
// dialog, then it is accepted so that the call returns.
void measure(DialogResponder& responder, Layout& seen) {
  responder.act([&seen](QDialog* d) {
    auto* dialog = qobject_cast<CZoDialog*>(d);
    ASSERT_TRUE(dialog);
    Ui_CZoDialog* ui = dialog->form();
    QScrollBar* bar = ui->msg_area->verticalScrollBar();
    // Filled by position in the order of Layout's members. frameGeometry() is used for the dialog
    // so that a window frame, if there is one, counts when the test asks whether everything fits
    // the screen.
    seen = {dialog->frameGeometry(), dialog->screen()->availableGeometry(), ui->msg_lbl->size(),
            ui->msg_area->size(), ui->op_lbl->size(), ui->msg_lbl->fontMetrics().lineSpacing(),
            ui->op_lbl->fontMetrics().horizontalAdvance(ui->op_lbl->text()),
            ui->msg_lbl->heightForWidth(ui->msg_lbl->width()),
            bar->maximum(), bar->isVisibleTo(dialog)};
    dialog->done(QDialog::Accepted);
  });
}

// The message gets the width of its text while that fits, so a short
// text is one line and never broken; a long one is wrapped, kept within
// the screen and scrolled when taller; the operation is one line at 18 pt.
TEST(CZoDialog, TheMessageGrowsToItsTextUpToTheScreenAndScrollsBeyond) {
  DialogResponder responder;
  Layout seen;
  const QString shortText = "委托已成交或已撤销，不能撤单！";
  measure(responder, seen);
  CZoDialog::information("提示", shortText, "确定", nullptr);
  // A wrapped label would be at least two line spacings high, so anything below that is one line,
  // with room left for padding.
  EXPECT_LT(seen.label.height(), 2 * seen.lineSpacing) << "one line";
  EXPECT_GE(seen.label.width(), QFontMetrics(QApplication::font()).horizontalAdvance(shortText));
  EXPECT_FALSE(seen.scrollShown);
  EXPECT_TRUE(seen.screen.contains(seen.dialog));

  // A paragraph wider than the screen allows: wrapped at that width, every
  // line shown without scrolling, the operation on one line.
  const QString paragraph =
      "小提示：申购中签后为保证缴款顺利,缴款日日初将冻结中签金额。您可在缴款日日中对冻结资金解冻,系统将会在缴款日日终清算时"
      "再次扣款中签余额。是否确认申购 18 只股票？小提示：您申购的新股包含注册制创业板和科创板标的，请注意投资风险";
  measure(responder, seen);
  EXPECT_TRUE(CZoDialog::question("确认一键申购", "一键申购", paragraph, 3, "确定", "取消"));
  EXPECT_TRUE(seen.screen.contains(seen.dialog)) << "within the screen";
  EXPECT_GT(seen.label.height(), 2 * seen.lineSpacing) << "wrapped";
  // A label lower than heightForWidth() would cut off its last lines without any other sign.
  EXPECT_EQ(seen.label.height(), seen.labelForWidth) << "the whole text laid out";
  EXPECT_LE(seen.label.height(), seen.area.height()) << "all of it shown";
  EXPECT_FALSE(seen.scrollShown);
  EXPECT_GE(seen.op.width(), seen.opAdvance) << "the operation on one line, never a character a line";

  // The batch subscription's summary of 18 issues with both risk
  // sentences: the dialog stays on the screen, scrolling when it must.
  QString summary;
  // arg() replaces every %1 in the string, so each round adds three issues: round 0 gives 新股0,
  // 新股0B and 新股0C, and six rounds make the 18.
  for (int i = 0; i < 6; ++i) summary += QString("\n新股%1 [10000]  新股%1B [10000]  新股%1C [10000]  ").arg(i);
  summary += "\n\n每只股票只能成功申购一次,重复申购无效\n\n" + paragraph;
  measure(responder, seen);
  EXPECT_TRUE(CZoDialog::question("确认一键申购", "一键申购", summary, 3, "确定", "取消"));
  EXPECT_TRUE(seen.screen.contains(seen.dialog)) << "within the screen";
  EXPECT_EQ(seen.label.height(), seen.labelForWidth) << "the whole text laid out";
  // Whether this text needs scrolling depends on the screen and the font, so the test asks only
  // that the bar shows exactly when the label is higher than its area.
  EXPECT_EQ(seen.scrollShown, seen.label.height() > seen.area.height());
  // The bar's range must be just the hidden part: a label 900 high in an area of 600 gives 300,
  // and one of 500 gives 0. A smaller range would leave the last lines out of reach.
  EXPECT_EQ(seen.scrollMaximum, std::max(0, seen.label.height() - seen.area.height())) << "the last line reachable";

  // Taller than the screen: the dialog stays on it and the text scrolls.
  QString longer;
  // 120 numbered lines, far more than the paragraph above, so here the bar must appear, whereas
  // the summary leaves that open.
  for (int i = 0; i < 120; ++i) longer += QString("第%1笔：融券卖出 600000 浦发银行 委托已提交，请注意投资风险。\n").arg(i + 1);
  measure(responder, seen);
  CZoDialog::information("提示", longer, "确定", nullptr);
  EXPECT_TRUE(seen.screen.contains(seen.dialog)) << "within the screen";
  EXPECT_TRUE(seen.scrollShown);
  EXPECT_GT(seen.scrollMaximum, 0);
  EXPECT_EQ(seen.scrollMaximum, seen.label.height() - seen.area.height()) << "scrolls to the last line";
  EXPECT_EQ(seen.label.height(), seen.labelForWidth);
}

// The trade side's notices as the user gets them, time-outs, refusals and
// hints with numbers and brackets among them.
const char* const kNotices[] = {
    "担保品转入请求超时，结果未知，请查询当日委托确认",
    "预约请求超时，结果未知，请在预约查询中确认后再申请",
    "批量申购请求超时，结果未知，请查询当日委托确认",
    "委托请求超时，结果未知，请查询当日委托确认",
    "抱歉，该银行非交易时间，请于交易日8:30—16:00转账或查询余额",
    "撤单委托发送成功，该笔委托号为：800002，具体是否撤单成功，请您随后查阅成交记录。",
    "备注：预约融券到期日请以预约结果查询为准，预约有效结束日期不晚于预约有效起始日期的下一交易日",
    "您输入的申购代码无效,请点右侧列表申购按钮直接申购。\n\n如果确认申购代码无误,也可在股票买入菜单直接申购。",
    "未找到资金密码加密组件，无法发送资金密码，转账未提交。",
    "拆单数量已超过最大笔数（15），请调整参数或策略后重试！",
    "部分基金涨跌停幅度调整到20%，请您委托前关注涨跌停价格",
    "小提示：申购中签后为保证缴款顺利,缴款日日初将冻结中签金额。\n您可在缴款日日中对冻结资金解冻,系统将会在缴款日日终"
    "清算时再次\n扣款中签余额。",
};

// The application font for one scope: a large one makes the same notices
// wrap on the test's small screen.
struct AppFont {
  // Member initialisers run before the constructor's body, so this holds the font as it was before
  // setFont() changes it.
  QFont before = QApplication::font();
  explicit AppFont(int pixels) {
    QFont font = before;
    font.setPixelSize(pixels);
    QApplication::setFont(font);
  }
  // Restores the font even when an ASSERT leaves the test early, so later tests don't run with the
  // large one.
  ~AppFont() { QApplication::setFont(before); }
};

// An empty `lines` means that no dialog was recorded; the notices test asserts on that before it
// looks at anything else.
struct Drawn {
  QStringList lines;
  int textLeft = -1;  // where the message starts, from the dialog's left edge
  bool scrolled = false;
};

// Queues the recording of one dialog. `drawn` is filled when the dialog runs, so it must outlive
// the call that opens it.
void recordLines(DialogResponder& responder, Drawn& drawn) {
  responder.act([&drawn](QDialog* d) {
    auto* dialog = qobject_cast<CZoDialog*>(d);
    ASSERT_TRUE(dialog);
    QLabel* label = dialog->form()->msg_lbl;
    // Takes the top left corner of the label's contents and maps it into the dialog's coordinates,
    // which counts the margins of every widget between the two.
    drawn = {orvex::testing::drawnLines(label), label->mapTo(dialog, label->contentsRect().topLeft()).x(),
             dialog->form()->msg_area->verticalScrollBar()->isVisibleTo(dialog)};
    dialog->done(QDialog::Accepted);
  });
}

// A notice that fits the screen is one line per paragraph; one that does
// not is wrapped only where a line may end (never "请查询当日委托确" | "认"),
// keeps all of its text and stands clear of the dialog's left edge.
TEST(CZoDialog, NoticesBreakOnlyWhereALineMayEnd) {
  // 0 stands for the application font as it is; the other two sizes are set in pixels for that
  // round.
  for (const int pixels : {0, 16, 18}) {
    // The pointer is released at the end of each round, so the old font is back before the next
    // AppFont saves what it finds. For 0 it stays null and changes nothing.
    std::unique_ptr<AppFont> font(pixels ? new AppFont(pixels) : nullptr);
    int wrapped = 0;
    for (const char* notice : kNotices) {
      const QString text = QString::fromUtf8(notice);
      DialogResponder responder;
      Drawn drawn;
      recordLines(responder, drawn);
      CZoDialog::information("提示", text, "确定", nullptr);
      ASSERT_FALSE(drawn.lines.isEmpty()) << notice;
      const QStringList faults = orvex::testing::lineBreakFaults(text, drawn.lines);
      EXPECT_TRUE(faults.isEmpty()) << pixels << " px: " << qPrintable(faults.join('\n'));
      EXPECT_GE(drawn.textLeft, 8) << "a margin on the left " << notice;
      // A notice has one paragraph more than it has line breaks; "\n\n" therefore counts an empty
      // paragraph in between, which makes three in the notice about the subscription code.
      const int paragraphs = text.count('\n') + 1;
      int widest = 0;
      for (const QString& paragraph : text.split('\n'))
        widest = std::max(widest, QFontMetrics(QApplication::font()).horizontalAdvance(paragraph));
      // One line per paragraph is demanded only when the widest paragraph takes less than half the
      // screen, where it fits beyond doubt. For wider ones the line count is left open and only
      // the places of the breaks are checked.
      if (widest < QApplication::primaryScreen()->availableGeometry().width() / 2) {
        EXPECT_EQ(drawn.lines.size(), paragraphs) << "fits on one line: " << notice;
      }
      if (drawn.lines.size() > paragraphs) ++wrapped;
    }
    if (pixels > 0) {
      // Guards the test itself: if nothing wrapped at the large fonts, the check for wrong breaks
      // would pass without having looked at a single break.
      EXPECT_GE(wrapped, 2) << pixels << " px: notices that need more than a line";
    }
  }
}

// The batch subscription's confirmation: the summary and both risk hints
// in the order confirmation, wrapped at phrase ends too.
TEST(CZoDialog, TheOrderConfirmationBreaksOnlyWhereALineMayEnd) {
  const QString summary = QString::fromUtf8(
      "新股申购 301101 [1000]  新股申购 787001 [500]\n\n每只股票只能成功申购一次,重复申购无效\n\n"
      "小提示：申购中签后为保证缴款顺利,缴款日日初将冻结中签金额。您可在缴款日日中对冻结资金解冻,系统将会在缴款日日终清算时"
      "再次扣款中签余额。是否确认申购 2 只股票？小提示：您申购的新股包含注册制创业板和科创板标的，请注意投资风险");
  for (const int pixels : {0, 16}) {
    std::unique_ptr<AppFont> font(pixels ? new AppFont(pixels) : nullptr);
    DialogResponder responder;
    Drawn drawn;
    recordLines(responder, drawn);
    EXPECT_TRUE(CZoDialog::question("确认一键申购", "一键申购", summary, 3, "确定", "取消"));
    // The summary's four line breaks make five paragraphs, two of them empty, so more than five
    // lines proves that at least one was wrapped.
    EXPECT_GT(drawn.lines.size(), 5) << pixels;
    const QStringList faults = orvex::testing::lineBreakFaults(summary, drawn.lines);
    EXPECT_TRUE(faults.isEmpty()) << pixels << " px: " << qPrintable(faults.join('\n'));
  }
}

TEST(CZoDialog, ToastCountsDownOnItsButton) {
  // A count of 0 or below behaves like 1. The label "好(x)" shows what a tick does: it starts as
  // "好(x)(2)", then everything from the first bracket on is replaced, giving "好(1)".
  struct Case {
    int seconds;
    QString button;
    QStringList texts;
  } const cases[] = {
      {3, "确定", {"确定(3)", "确定(2)", "确定(1)"}},
      {0, "确定", {"确定(1)"}},
      {-2, "确定", {"确定(1)"}},
      {2, "好(x)", {"好(x)(2)", "好(1)"}},
  };
  for (const Case& c : cases) {
    DialogResponder responder;
    QStringList seen;
    QElapsedTimer clock;
    qint64 endedAt = -1;
    responder.act([&](QDialog* d) {
      auto* dialog = qobject_cast<CZoDialog*>(d);
      clock.start();
      seen << dialog->form()->ok_btn->text();
      // Owned by the dialog, so the watch stops with it and can't touch the button afterwards.
      auto* watch = new QTimer(dialog);
      QObject::connect(watch, &QTimer::timeout, [&seen, dialog] {
        const QString text = dialog->form()->ok_btn->text();
        // Sampling every 20 ms is far finer than the one-second ticks, and only a changed text is
        // added, so `seen` becomes the sequence of captions.
        if (seen.last() != text) seen << text;
      });
      // Stays at -1 unless the count-down ends the dialog as accepted, and -1 fails the lower
      // bound below.
      QObject::connect(dialog, &QDialog::accepted, [&] { endedAt = clock.elapsed(); });
      watch->start(20);
    });
    CZoDialog::toast("提示", "委托已提交", c.seconds, c.button);
    EXPECT_EQ(seen, c.texts) << c.seconds;
    // The allowed time is wider above than below, as a busy machine can only delay the ticks: 3
    // seconds must end between 2600 and 5000 ms, and -2 is taken as 1, so between 600 and 3000 ms.
    const int expected = std::max(c.seconds, 1) * 1000;
    EXPECT_GT(endedAt, expected - 400) << c.seconds;
    EXPECT_LT(endedAt, expected + 2000) << c.seconds;
  }
}

TEST(CZoDialog, PressingTheButtonEndsTheCountDownAtOnce) {
  CZoDialog dialog;
  // The count-down is started before exec(); its ticks, like the click queued below, are delivered
  // by the loop that exec() runs.
  dialog.initAndStartTimer(5);
  int timerEvents = 0;
  struct Counter : QObject {
    int* n;
    explicit Counter(int* count) : n(count) {}
    bool eventFilter(QObject*, QEvent* e) override {
      // Counts the timer events sent to the dialog object itself. The filter returns false, so the
      // dialog still handles each of them.
      if (e->type() == QEvent::Timer) ++*n;
      return false;
    }
  } counter(&timerEvents);
  dialog.installEventFilter(&counter);
  QTimer::singleShot(100, dialog.form()->ok_btn, &QPushButton::click);
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_LT(clock.elapsed(), 5000 / 2) << "ended by the press, not by the count-down";
  // Longer than one tick of a second, so a timer left running after the press would show up in the
  // count. The dialog is a local object and still alive to receive it.
  QTest::qWait(1300);
  EXPECT_EQ(timerEvents, 0) << "no count-down tick after the press";
}

TEST(CZoDialog, ArrowsAndTabMoveTheFocusAndItsStyle) {
  CZoDialog dialog;
  QPushButton* ok = dialog.form()->ok_btn;
  QPushButton* cancel = dialog.form()->cancel_btn;
  EXPECT_EQ(dialog.windowTitle(), "提示");
  EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, orvex::testing::kEventMs));
  // Keyboard focus goes only to a widget in the active window, so the window is exposed and
  // activated before ok->setFocus() can take effect.
  QApplication::setActiveWindow(&dialog);
  ok->setFocus();
  QTRY_VERIFY_WITH_TIMEOUT(ok->hasFocus(), orvex::testing::kEventMs);
  EXPECT_EQ(ok->styleSheet(), CZoDialog::style_focus);
  EXPECT_EQ(cancel->styleSheet(), CZoDialog::style_no_focus);
  struct Case {
    QPushButton* from;
    Qt::Key key;
    QPushButton* to;
  } const cases[] = {{ok, Qt::Key_Right, cancel}, {cancel, Qt::Key_Left, ok}, {ok, Qt::Key_Tab, cancel},
                     {cancel, Qt::Key_Tab, ok}};
  for (const Case& c : cases) {
    // Each case sets its own starting point, so it doesn't rest on where the case before it left
    // the focus.
    c.from->setFocus();
    QTest::keyClick(c.from, c.key);
    EXPECT_TRUE(c.to->hasFocus()) << c.key;
    EXPECT_EQ(c.to->styleSheet(), CZoDialog::style_focus) << c.key;
    EXPECT_EQ(c.from->styleSheet(), CZoDialog::style_no_focus) << c.key;
  }
  // Were a key to press a button or reach the dialog as a command, the dialog would have closed by
  // now.
  EXPECT_TRUE(dialog.isVisible()) << "the keys were consumed, nothing pressed";
}

// "请求失败!" once at a time, and never over another box (an order's
// outcome, say): a refusal meanwhile brings nothing. The box is shown,
// not run: requestError returns with it open, and it goes once closed.
TEST(CZoDialog, RequestErrorNeverTwiceAtATimeNorOverAnotherBox) {
  DialogResponder responder;
  CZoDialog::requestError();
  // The QPointer turns null when the box is deleted, which lets the test see the deletion without
  // touching a dead object.
  QPointer<CZoDialog> first = qobject_cast<CZoDialog*>(QApplication::activeModalWidget());
  ASSERT_TRUE(first) << "open, application-modal, when the call returns";
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(first->form()->msg_lbl->text(), "请求失败!");
  EXPECT_EQ(first->windowTitle(), "提示");
  EXPECT_EQ(first->form()->ok_btn->text(), "确定");
  EXPECT_FALSE(first->form()->cancel_btn->isVisibleTo(first));
  CZoDialog::requestError();  // while the first is open: nothing
  EXPECT_EQ(QApplication::activeModalWidget(), first.data());
  // The box is already open here; the queued answer closes it. One dialog seen in total then
  // proves that the second requestError() opened none.
  responder.answer(QDialog::Accepted);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return first.isNull(); })) << "deleted once closed";
  ASSERT_EQ(responder.seen().size(), 1);
  // Calls requestError() from inside the running result box, the moment at which a failure box
  // would have landed on top of it.
  responder.act([&](QDialog* result) {
    CZoDialog::requestError();
    result->accept();
  });
  CZoDialog::information("撤单", "撤单成功", "确定", nullptr);
  // Gives a box that was merely delayed time to turn up before the count is checked: 2 is the
  // first failure box plus the result.
  orvex::testing::settle(50);
  EXPECT_EQ(responder.seen().size(), 2) << "no failure box over the result";
  responder.answer(QDialog::Accepted);
  CZoDialog::requestError();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return responder.seen().size() == 3; }))
      << "shown again once the others closed";
  // A form dialog whose own request failed is no notice: the box comes.
  QDialog form;
  // The first action is for the form, whose own code asks for the failure box; the answer queued
  // after it is for that box. Together they raise the count from 3 to 5.
  responder.act([&](QDialog* d) {
    CZoDialog::requestError();
    d->accept();
  });
  responder.answer(QDialog::Accepted);
  form.exec();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return responder.seen().size() == 5; }));
  // Both queued actions were used, so no expected dialog failed to come.
  EXPECT_EQ(responder.pending(), 0);
}

// Closed by its caption's cross or by Escape, or gone with its parent
// before it was closed: the next refusal brings a box again.
TEST(CZoDialog, ARequestErrorBoxGoneAnyWayLetsTheNextCome) {
  // `end` makes the box go in one particular way; it gets the parent too because the last case
  // deletes that and leaves the box to go with it.
  struct Case {
    const char* name;
    std::function<void(CZoDialog*, QWidget* parent)> end;
  } const cases[] = {
      {"caption's cross",
       [](CZoDialog* box, QWidget*) {
         ASSERT_TRUE(box->form()->widget->closeButton());
         box->form()->widget->closeButton()->click();
       }},
      {"Escape", [](CZoDialog* box, QWidget*) { QTest::keyClick(box, Qt::Key_Escape); }},
      {"parent deleted", [](CZoDialog*, QWidget* parent) { delete parent; }},
  };
  for (const Case& c : cases) {
    // Created on the heap because one case deletes it. The QPointer then reads null, and the
    // `delete page` further down does nothing.
    QPointer<QWidget> page = new QWidget;
    page->setFocusPolicy(Qt::StrongFocus);
    page->show();
    QApplication::setActiveWindow(page);
    page->setFocus();
    // The box is expected to take the focused page as its parent, so the focus must have arrived
    // before requestError() is called.
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return page->hasFocus(); })) << c.name;
    CZoDialog::requestError();
    QPointer<CZoDialog> box = qobject_cast<CZoDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(box) << c.name;
    EXPECT_EQ(box->parentWidget(), page.data()) << c.name;
    // As the user would: from the event loop.
    QTimer::singleShot(0, page, [&] { c.end(box, page); });
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return box.isNull(); })) << c.name << ": not deleted";
    delete page;
    // Set up only now, since the box above is to be ended by the case's own action and not by a
    // queued answer.
    DialogResponder responder;
    responder.answer(QDialog::Accepted);
    CZoDialog::requestError();
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return responder.seen().size() == 1; }))
        << c.name << ": no box after it";
  }
}

// The same notice while it is open (answers of one outage): one box.
TEST(CZoDialog, TheSameNoticeIsOpenOnceAtATime) {
  DialogResponder responder;
  QString other;
  responder.act([](QDialog* box) {
    // If this opened a second box, the next queued action would record its text and `other` would
    // not be "另一个".
    CZoDialog::information("提示", "请求超时!", "确定", nullptr);  // nothing more
    CZoDialog::information("提示", "另一个", "确定", nullptr);
    box->accept();
  });
  responder.act([&other](QDialog* box) {
    other = box->findChild<QLabel*>("msg_lbl")->text();
    box->accept();
  });
  CZoDialog::information("提示", "请求超时!", "确定", nullptr);
  // Three calls, two boxes: the repeated text was dropped, the different one shown over the first.
  ASSERT_EQ(responder.seen().size(), 2);
  EXPECT_EQ(other, "另一个");
  responder.answer(QDialog::Accepted);
  CZoDialog::information("提示", "请求超时!", "确定", nullptr);
  EXPECT_EQ(responder.seen().size(), 3) << "shown again once the first closed";
}

TEST(CZoDialog, ShowTooltipCountsShowingsPerKey) {
  const QString ini = orvex::platform::applicationHomePath() + "/config/tooltip_test.ini";
  QDir().mkpath(QFileInfo(ini).path());
  // The old file goes first, then the manager is reset and pointed at the path, so no showing
  // counted earlier can use up a key's limit.
  QFile::remove(ini);
  IniManager::resetForTests();
  IniManager::setFilePath(ini);
  QWidget parent;
  parent.resize(400, 300);
  QWidget target(&parent);
  target.setGeometry(100, 100, 40, 20);
  // Counts the balloon objects under the parent, which is never shown here, so the number tells
  // how many were created and not how many are on the screen.
  auto balloons = [&] { return parent.findChildren<CTooltip*>().size(); };
  CZoDialog::showTooltip(&parent, &target, "K", "可用资金不足20%", 30, 1, CTooltip::Right);
  EXPECT_EQ(balloons(), 1);
  EXPECT_EQ(IniManager::instance()->getValue("/other/tooltip"), "K");
  CZoDialog::showTooltip(&parent, &target, "K", "可用资金不足20%", 30, 1, CTooltip::Right);
  EXPECT_EQ(balloons(), 1) << "shown once only";
  // Two showings are allowed for J, but one call writes the key once: the list holds one entry per
  // showing, separated by commas.
  CZoDialog::showTooltip(&parent, &target, "J", "另一个", 30, 2, CTooltip::Top);
  EXPECT_EQ(balloons(), 2);
  EXPECT_EQ(IniManager::instance()->getValue("/other/tooltip"), "K,J");
  // A limit of 0 means no limit: K has already used up its one showing, yet both calls bring a
  // balloon, taking the count from 2 to 4.
  for (int i = 0; i < 2; ++i) CZoDialog::showTooltip(&parent, &target, "K", "总是", 30, 0, CTooltip::Left);
  EXPECT_EQ(balloons(), 4);
  EXPECT_EQ(IniManager::instance()->getValue("/other/tooltip"), "K,J") << "maxTimes 0 writes nothing";
}

TEST(CZoDialog, TheListFormFeedsTheResultBox) {
  QWidget owner;
  owner.show();
  owner.setFocus();
  CZoDialog::information("批量委托", QStringList{"成功", "失败[12]"}, "确定");
  CTradeMessageBox* found = nullptr;
  // The list form hands nothing back, so the box is looked up among the application's top-level
  // windows.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* b = qobject_cast<CTradeMessageBox*>(w)) found = b;
  ASSERT_TRUE(found);
  // Each text of the list has gone through SetMessages() once, which is what raises this count.
  EXPECT_EQ(found->currentCount(), 2);
  EXPECT_TRUE(found->isVisible());
  // Closing only empties and hides the box, so the object still exists and the test deletes it
  // itself.
  found->OnclickedCloseBtn();
  delete found;
}

}  // namespace
