// The credit pages' dialog helpers: cleaning gateway texts, notices and
// questions as the user sees them, the count-down, the single request
// failure notice and balloons limited per key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include "common/platform/apphome.h"
#include "testing/dialog_responder.h"
#include "trade/credit/credit_tooltip.h"
#include "trade/credit/ini_manager.h"
#include "trade/credit/trade_message_box.h"
#include "trade/credit/zo_dialog.h"
#include "common/controls/caption_bar.h"
#include "common/dialogs/image_button.h"
#include "trade/shell/translator.h"

namespace {

using orvex::testing::DialogResponder;

// One recorder serves several dialogs in a test. Each answerZo handler assigns the whole struct,
// so nothing from an earlier dialog lingers in it.
struct Shown {
  QString title, op, msg, opStyle, ok;
  bool opVisible = false, cancelVisible = false;
  int msgMinimum = 0;
};

// Records what the next CZoDialog shows, then ends it with `result`.
void answerZo(DialogResponder& responder, Shown& shown, int result) {
  // The handler must be queued before the call that opens the dialog, since that call returns only
  // after the dialog has ended. It holds `shown` by reference, so the recorder has to outlive the
  // dialog; `result` is copied.
  responder.act([&shown, result](QDialog* d) {
    auto* dialog = qobject_cast<CZoDialog*>(d);
    ASSERT_TRUE(dialog);
    Ui_CZoDialog* ui = dialog->form();
    // isVisibleTo(dialog) tells whether a widget is shown within the dialog, whatever the state of
    // the dialog itself. Everything is copied out before done() ends the dialog.
    shown = {dialog->windowTitle(), ui->op_lbl->text(), ui->msg_lbl->text(), ui->op_lbl->styleSheet(),
             ui->ok_btn->text(), ui->op_lbl->isVisibleTo(dialog), ui->cancel_btn->isVisibleTo(dialog),
             ui->msg_lbl->minimumWidth()};
    dialog->done(result);
  });
}

TEST(CZoDialog, GetErrorMsgRemovesCodesAndBraces) {
  struct Case {
    // A number goes only together with the bracket that follows it: "a12[3]b{c}" loses "12[3]" and
    // the two braces, which gives "abc". The 1001 after a colon and a lone "[12]" stay, and a text
    // that is nothing but codes becomes empty.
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
  for (const Case& c : cases)
    EXPECT_EQ(CZoDialog::getErrorMsg(QString::fromUtf8(c.text), false), QString::fromUtf8(c.cleaned)) << c.text;
}

// Converts with the opencc command line tool, so that the expected text doesn't come from the code
// under test. A tool that is absent, too slow or failing gives a null string, which the caller
// must tell apart from a wrong conversion.
QString opencc(const QString& text) {
  QProcess tool;
  tool.start("opencc", {"-c", "s2t"});
  if (!tool.waitForStarted(10000)) return QString();
  tool.write(text.toUtf8());
  // The tool reads its input to the end; without closing the channel it would wait for more and
  // the wait below would run out.
  tool.closeWriteChannel();
  if (!tool.waitForFinished(10000) || tool.exitCode() != 0) return QString();
  return QString::fromUtf8(tool.readAllStandardOutput());
}

// Runs in the child process and returns its exit status: 0 for a match, 2 if the language setting
// did not take effect, 3 if opencc gave nothing, 4 if the texts differ.
int traditionalChecks() {
  const QString file = orvex::platform::applicationHomePath() + "/config/system_settings.ini";
  QDir().mkpath(QFileInfo(file).path());
  // The temporary QSettings writes its file when it is destroyed at the end of this statement, so
  // the language is on disk before CTranslator first asks for it.
  QSettings(file, QSettings::IniFormat).setValue("UI/language", "zh_TW");
  if (CTranslator::getCurrentLanguage() != 1) return 2;
  const QString got = CZoDialog::getErrorMsg(QString::fromUtf8("委托失败123[45]{资金不足}"), false);
  // The reference is made from the text already cleaned by hand, so a match proves both the
  // removal of "123[45]" and the braces and the conversion.
  const QString reference = opencc(QString::fromUtf8("委托失败资金不足"));
  if (reference.isEmpty()) return 3;
  return got == reference ? 0 : 4;
}

// The language is read once per process: a process of its own.
TEST(CZoDialog, GetErrorMsgGivesTraditionalFormsUnderTraditionalChinese) {
  // The threadsafe style starts the test program anew for the child. A plain fork would inherit a
  // language that an earlier test had already caused to be read.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // _Exit turns the result into the exit status without running static destructors or exit
  // handlers in the child.
  EXPECT_EXIT(std::_Exit(traditionalChecks()), ::testing::ExitedWithCode(0), "");
}

TEST(CZoDialog, InformationCleansAndWidensTheQuestionDoesNot) {
  DialogResponder responder;
  Shown shown;
  answerZo(responder, shown, QDialog::Accepted);
  // The code "-1[2]" and the outer braces are to go while the link markup inside them stays, so
  // the message can still carry rich text.
  CZoDialog::information("提示", "委托失败-1[2]{<a href=\"x\">y</a>}", "确定", nullptr);
  EXPECT_EQ(shown.title, "提示");
  EXPECT_EQ(shown.msg, "委托失败<a href=\"x\">y</a>");
  EXPECT_FALSE(shown.opVisible);
  EXPECT_FALSE(shown.cancelVisible);
  EXPECT_GE(shown.msgMinimum, 300);
  EXPECT_EQ(shown.ok, "确定");

  answerZo(responder, shown, QDialog::Accepted);
  EXPECT_TRUE(CZoDialog::question("撤单", "撤销 123[4]{x} 吗？", "是", "否"));
  EXPECT_EQ(shown.msg, "撤销 123[4]{x} 吗？") << "cleans nothing";
  // The minimum width of 300 belongs to information(); a question leaves the label's minimum at 0.
  EXPECT_EQ(shown.msgMinimum, 0);
  EXPECT_TRUE(shown.cancelVisible);
  answerZo(responder, shown, QDialog::Rejected);
  EXPECT_FALSE(CZoDialog::question("撤单", "撤销吗？", "是", "否"));
}

TEST(CZoDialog, OrderConfirmationColoursByKindAndEndsEveryWay) {
  DialogResponder responder;
  Shown shown;
  // Kind 1 alone is shown in red. The others share the blue, including 9, which stands for a kind
  // with no case of its own.
  for (int kind : {1, 0, 2, 3, 9}) {
    answerZo(responder, shown, QDialog::Accepted);
    EXPECT_TRUE(CZoDialog::question("委托确认", "融资买入", "证券代码：600000", kind, "确定", "取消"));
    EXPECT_EQ(shown.opStyle, kind == 1 ? "color: rgb(255, 43, 72);" : "color: rgb(36, 143, 231);") << kind;
    EXPECT_EQ(shown.op, "融资买入");
    EXPECT_TRUE(shown.opVisible);
  }
  answerZo(responder, shown, QDialog::Rejected);
  EXPECT_FALSE(CZoDialog::question("委托确认", "卖出", "x", 3, "确定", "取消"));
  // From here on the dialog is ended by real input instead of done(): Escape and the caption's
  // close button must count as a refusal, the OK button as consent.
  responder.act([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
  EXPECT_FALSE(CZoDialog::question("委托确认", "卖出", "x", 3, "确定", "取消"));
  responder.act([](QDialog* d) {
    auto* dialog = qobject_cast<CZoDialog*>(d);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->form()->widget->closeButton());
    dialog->form()->widget->closeButton()->click();
    // If the close button failed, question() would go on blocking and the test would hang.
    // accept() ends the dialog, after the failure has been recorded.
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the caption's close left the dialog open";
      dialog->accept();
    }
  });
  EXPECT_FALSE(CZoDialog::question("委托确认", "卖出", "x", 3, "确定", "取消"));
  responder.act([](QDialog* d) { qobject_cast<CZoDialog*>(d)->form()->ok_btn->click(); });
  EXPECT_TRUE(CZoDialog::question("委托确认", "买入", "x", 1, "确定", "取消"));
}

TEST(CZoDialog, ToastCountsDownOnItsButton) {
  struct Case {
    // Values below 1 count as one second, so 0 and -2 both show "确定(1)" once.
    int seconds;
    QString button;
    // The labels in order, without repeats. With "好(x)" the first label appends the count to the
    // whole text, but the tick rewrites it from the first bracket on, so "好(x)(2)" is followed by
    // "好(1)".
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
      // The first label is taken before any tick. This also keeps `seen` from being empty when the
      // poll below calls last().
      seen << dialog->form()->ok_btn->text();
      // The poll timer is a child of the dialog and ends with it, so it can't read the button of a
      // destroyed dialog.
      auto* watch = new QTimer(dialog);
      QObject::connect(watch, &QTimer::timeout, [&seen, dialog] {
        const QString text = dialog->form()->ok_btn->text();
        if (seen.last() != text) seen << text;
      });
      // endedAt stays -1 unless the dialog ends by acceptance, and -1 fails the lower bound below.
      QObject::connect(dialog, &QDialog::accepted, [&] { endedAt = clock.elapsed(); });
      watch->start(20);
    });
    CZoDialog::toast("提示", "委托已提交", c.seconds, c.button);
    EXPECT_EQ(seen, c.texts) << c.seconds;
    // For 3 seconds the end must fall between 2600 and 5000 ms, for 0 or -2 between 600 and 3000
    // ms. The clock starts only when the handler runs, a little after the count-down, hence the
    // slack on the early side.
    const int expected = std::max(c.seconds, 1) * 1000;
    EXPECT_GT(endedAt, expected - 400) << c.seconds;
    EXPECT_LT(endedAt, expected + 2000) << c.seconds;
  }
}

TEST(CZoDialog, PressingTheButtonEndsTheCountDownAtOnce) {
  CZoDialog dialog;
  dialog.initAndStartTimer(5);
  int timerEvents = 0;
  // Counts the timer events delivered to the dialog object itself. It returns false so that the
  // dialog still handles them, and takes a pointer because a local class can't use the test's
  // local variables.
  struct Counter : QObject {
    int* n;
    explicit Counter(int* count) : n(count) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Timer) ++*n;
      return false;
    }
  } counter(&timerEvents);
  dialog.installEventFilter(&counter);
  QTimer::singleShot(100, dialog.form()->ok_btn, &QPushButton::click);
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  // Less than 900 ms means that the click at 100 ms ended the dialog, before a first one-second
  // tick was due.
  EXPECT_LT(clock.elapsed(), 900);
  // Waits longer than one tick with the dialog closed but still alive, so a count-down left
  // running would show up in the counter.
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
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // A widget has the focus only while its window is the active one, so the window is activated
  // first and the focus is then waited for.
  QApplication::setActiveWindow(&dialog);
  ok->setFocus();
  QTRY_VERIFY_WITH_TIMEOUT(ok->hasFocus(), 2000);
  EXPECT_EQ(ok->styleSheet(), CZoDialog::style_focus);
  EXPECT_EQ(cancel->styleSheet(), CZoDialog::style_no_focus);
  struct Case {
    QPushButton* from;
    Qt::Key key;
    QPushButton* to;
  } const cases[] = {{ok, Qt::Key_Right, cancel}, {cancel, Qt::Key_Left, ok}, {ok, Qt::Key_Tab, cancel},
                     {cancel, Qt::Key_Tab, ok}};
  for (const Case& c : cases) {
    // Each case sets its own starting focus, so a failing case doesn't spoil the next one.
    c.from->setFocus();
    QTest::keyClick(c.from, c.key);
    EXPECT_TRUE(c.to->hasFocus()) << c.key;
    EXPECT_EQ(c.to->styleSheet(), CZoDialog::style_focus) << c.key;
    EXPECT_EQ(c.from->styleSheet(), CZoDialog::style_no_focus) << c.key;
  }
  EXPECT_TRUE(dialog.isVisible()) << "the keys were consumed, nothing pressed";
}

TEST(CZoDialog, RequestErrorNeverTwiceAtATime) {
  DialogResponder responder;
  int nested = 0;
  responder.act([&](QDialog* d) {
    // This call must return at once. A second dialog would raise the number of dialogs seen above
    // 1.
    CZoDialog::requestError();  // while the first is open: nothing
    ++nested;
    d->accept();
  });
  CZoDialog::requestError();
  EXPECT_EQ(nested, 1);
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_EQ(responder.pending(), 0);
  responder.answer(QDialog::Accepted);
  CZoDialog::requestError();
  EXPECT_EQ(responder.seen().size(), 2) << "shown again once the first closed";
}

TEST(CZoDialog, ShowTooltipCountsShowingsPerKey) {
  const QString ini = orvex::platform::applicationHomePath() + "/config/tooltip_test.ini";
  QDir().mkpath(QFileInfo(ini).path());
  // The showings are counted in this file, so one left by an earlier run would suppress the first
  // balloon.
  QFile::remove(ini);
  IniManager::resetForTests();
  IniManager::setFilePath(ini);
  QWidget parent;
  parent.resize(400, 300);
  QWidget target(&parent);
  target.setGeometry(100, 100, 40, 20);
  // Balloons are counted as descendants of `parent`.
  auto balloons = [&] { return parent.findChildren<CTooltip*>().size(); };
  CZoDialog::showTooltip(&parent, &target, "K", "可用资金不足20%", 30, 1, CTooltip::Right);
  EXPECT_EQ(balloons(), 1);
  EXPECT_EQ(IniManager::instance()->getValue("/other/tooltip"), "K");
  CZoDialog::showTooltip(&parent, &target, "K", "可用资金不足20%", 30, 1, CTooltip::Right);
  EXPECT_EQ(balloons(), 1) << "shown once only";
  CZoDialog::showTooltip(&parent, &target, "J", "另一个", 30, 2, CTooltip::Top);
  EXPECT_EQ(balloons(), 2);
  // Each counted showing appends its key to one comma-separated list, so K and J are limited
  // independently of each other.
  EXPECT_EQ(IniManager::instance()->getValue("/other/tooltip"), "K,J");
  // A limit of 0 means no limit: K has used up its single showing above, yet both calls add a
  // balloon, which makes 2 + 2 = 4.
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
  // The list form returns while its box is still open, so no responder is needed and the box is
  // looked up among the top-level windows.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* b = qobject_cast<CTradeMessageBox*>(w)) found = b;
  ASSERT_TRUE(found);
  EXPECT_EQ(found->currentCount(), 2);
  EXPECT_TRUE(found->isVisible());
  // Closing must leave the object alive, because the test deletes it itself.
  found->OnclickedCloseBtn();
  delete found;
}

}  // namespace
