// The message box: buttons, defaults, sizes, results and the count-down.
#include "common/dialogs/message_box.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScreen>
#include <QLayout>
#include <QTimer>

#include "common/controls/caption_bar.h"
#include "common/dialogs/image_button.h"
#include "common/platform/apphome.h"
#include "skin/skin.h"
#include "testing/dialog_responder.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using orvex::testing::DialogResponder;
using orvex::testing::waitUntil;

namespace {

// Asks isHidden() and not isVisible(): the boxes it is used on are not shown yet, and children of
// an unshown window never count as visible. The texts come in form order, btn1 to btn6.
QStringList shownTexts(const CMessageBox& box) {
  QStringList texts;
  for (QPushButton* b : {box.btn1, box.btn2, box.btn3, box.btn4, box.btn5, box.btn6})
    if (!b->isHidden()) texts << b->text();
  return texts;
}

}  // namespace

// The buttons arrive as a bit set, which carries no order, so the box's own table decides: Cancel
// | Ok still shows 确定 first. The default is not simply the first button either: Ok | Save picks
// Save, at index 1.
TEST(MessageBox, ButtonsFollowTheTableOrder) {
  const struct {
    QMessageBox::StandardButtons buttons;
    QStringList texts;
    int defaultIndex;  // -1: none
  } cases[] = {
      {QMessageBox::Yes | QMessageBox::No, {"是", "否"}, 0},
      {QMessageBox::Cancel | QMessageBox::Ok, {"确定", "取消"}, 0},
      {QMessageBox::Ok | QMessageBox::Save, {"确定", "保存"}, 1},
      {QMessageBox::Retry | QMessageBox::Abort | QMessageBox::Ignore, {"终止", "重试", "忽略"}, -1},
      {QMessageBox::RestoreDefaults | QMessageBox::Help, {"帮助", "还原默认值"}, -1},
      {{}, {}, -1},
  };
  for (const auto& c : cases) {
    CMessageBox box(nullptr, QMessageBox::NoIcon, "text", "title", c.buttons);
    EXPECT_EQ(shownTexts(box), c.texts);
    QPushButton* form[] = {box.btn1, box.btn2, box.btn3, box.btn4, box.btn5, box.btn6};
    // Checks all six buttons, hidden ones included, so a hidden button cannot be left as the
    // default.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(form[i]->isDefault(), i == c.defaultIndex) << i;
  }
}

// The box is its text area plus fixed margins: 160 by 80 when bare, 200 by 125 with icon and
// button. With the 160 by 105 of LongMessagesWrapAndGrowTheBox this makes 25 pixels of height for
// the buttons and 40 by 20 for the icon.
TEST(MessageBox, SizeGrowsWithIconAndButtons) {
  const QString text = QStringLiteral("委托已提交");
  CMessageBox plain(nullptr, QMessageBox::NoIcon, text, "t", {});
  const QSize textArea = plain.msg->minimumSize();
  EXPECT_GE(textArea.width(), QFontMetrics(plain.msg->font()).horizontalAdvance(text)) << "the text on one line";
  EXPECT_TRUE(plain.icon->isHidden());
  EXPECT_EQ(plain.size(), textArea + QSize(160, 80));

  CMessageBox warning(nullptr, QMessageBox::Warning, text, "t", QMessageBox::Ok);
  EXPECT_FALSE(warning.icon->isHidden());
  EXPECT_FALSE(warning.icon->pixmap(Qt::ReturnByValue).isNull());
  // The icon must not take room from the text: the label keeps the size it had in the bare box,
  // and the window grows instead.
  EXPECT_EQ(warning.msg->minimumSize(), textArea);
  EXPECT_EQ(warning.size(), textArea + QSize(200, 125));
  EXPECT_EQ(warning.windowModality(), Qt::WindowModal);
  EXPECT_TRUE(warning.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(warning.caption->height(), 30);
}

TEST(MessageBox, QuestionAnswersYesOnEnter) {
  DialogResponder responder;
  // The answer has to be registered first, because question() does not return until its box has
  // closed.
  responder.act([](QDialog* box) {
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &enter);
  });
  // 0x4000 is the value of QMessageBox::Yes. The static helpers return the button's code, not
  // accepted or rejected.
  EXPECT_EQ(CMessageBox::question(nullptr, QMessageBox::Question, "ok?"), 0x4000);
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_EQ(responder.seen()[0].buttons, (QStringList{"是", "否"}));
  EXPECT_EQ(responder.seen()[0].text, "ok?");
  // No title was passed, so the application name stands in.
  EXPECT_EQ(responder.seen()[0].title, QCoreApplication::applicationName());
}

TEST(MessageBox, ClickedButtonAndCloseGiveTheirResults) {
  DialogResponder responder;
  // btn2 is No in the default Yes and No pair, hence 0x10000. The cast relies on the responder
  // handing over the box that the next call opens.
  responder.act([](QDialog* d) { static_cast<CMessageBox*>(d)->btn2->click(); });
  EXPECT_EQ(CMessageBox::question(nullptr, QMessageBox::NoIcon, "q"), 0x10000);

  responder.act([](QDialog* d) { static_cast<CMessageBox*>(d)->caption->closeButton()->click(); });
  // With no buttons at all the caption's close button still ends the box. Closing without choosing
  // gives 0, and Escape below gives the same.
  EXPECT_EQ(CMessageBox::message(nullptr, QMessageBox::Critical, "m", "title", {}), 0);

  responder.act([](QDialog* box) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &escape);
  });
  EXPECT_EQ(CMessageBox::message(nullptr, QMessageBox::Information, "m"), 0);
  // seen() keeps every box of this responder in order, so index 1 is the second one, the only one
  // given a title.
  EXPECT_EQ(responder.seen()[1].title, "title");
}

// The box runs to its end without any click. The callback only watches: it notes the first label,
// then leaves a timer that notes each change while the call below is blocking.
TEST(MessageBox, TimeoutCountsDownAndAnswersOk) {
  DialogResponder responder;
  QStringList counts;
  QElapsedTimer clock;
  responder.act([&counts](QDialog* d) {
    auto* box = static_cast<CMessageBox*>(d);
    counts << box->btn1->text();
    // Record every new count without answering; the box ends itself.
    auto* poll = new QTimer(box);
    // The box is both the timer's parent and the connection's context, so polling stops with it.
    // counts is captured by reference and outlives the call.
    QObject::connect(poll, &QTimer::timeout, box, [box, &counts] {
      if (counts.last() != box->btn1->text()) counts << box->btn1->text();
    });
    // 20 ms is far shorter than one count, so no label is skipped.
    poll->start(20);
  });
  clock.start();
  // 0x400 is QMessageBox::Ok: running out counts as pressing the button.
  EXPECT_EQ(CMessageBox::timeout(nullptr, QMessageBox::Information, "bye", 3), 0x400);
  // The count never shows 0; the box closes after 确定(1).
  EXPECT_EQ(counts, (QStringList{"确定(3)", "确定(2)", "确定(1)"}));
  // Three counts take at least 3.5 seconds, so closing exactly at the third second would fail.
  EXPECT_GE(clock.elapsed(), 3500);
  EXPECT_LT(clock.elapsed(), 6000);
}

// Zero or a negative number means no count-down, not one that has already run out: the label
// carries no number and the box stays open.
TEST(MessageBox, NoCountDownForZeroOrLess) {
  for (int seconds : {0, -2}) {
    CMessageBox box(nullptr, QMessageBox::NoIcon, "x", "t", QMessageBox::Ok, seconds);
    EXPECT_EQ(box.btn1->text(), "确定");
    box.show();
    orvex::testing::settle(50);
    EXPECT_TRUE(box.isVisible());
  }
}

// No answer is registered, so the responder has to end the box and report it. The macro accepts
// exactly one failure, so the inner check must pass as well: the box returns 0.
TEST(MessageBox, UnexpectedBoxFailsTheTestInsteadOfHanging) {
  EXPECT_NONFATAL_FAILURE(
      {
        DialogResponder responder;
        EXPECT_EQ(CMessageBox::message(nullptr, QMessageBox::Warning, "surprise"), 0);
      },
      "unexpected dialog");
}

TEST(MessageBox, PaintsClientAndBorderFromTheSkin) {
  OrvexSkin::CSkin* skin = OrvexSkin::CSkin::Instance();
  ASSERT_TRUE(skin->Load(orvex::platform::applicationDirPath() + "/skin"));
  ASSERT_TRUE(skin->ChangeSkin("dark"));
  CMessageBox box(nullptr, QMessageBox::NoIcon, "x", "t", QMessageBox::Ok);
  orvex::testing::RecordingDevice device(box.size());
  // Only the window's own painting is rendered, without children, so a matching rectangle cannot
  // come from the caption or a button.
  box.render(&device, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  const auto rects = device.recordsOf(orvex::testing::RecordingDevice::Kind::Rect);
  bool client = false, border = false;
  for (const auto& r : rects) {
    // The brush tells the two apart: the client area is a filled rectangle, the border an outline
    // without a brush, drawn with a pen 4 wide.
    if (r.brush.style() != Qt::NoBrush && r.brush.color() == skin->GetColor("PopupClient"))
      client = true;
    if (r.brush.style() == Qt::NoBrush && r.pen.color() == skin->GetColor("PopupBorder") &&
        r.pen.widthF() == 4)
      border = true;
  }
  EXPECT_TRUE(client);
  EXPECT_TRUE(border);
}

// The responder lives inside the checked block because it reports the unused answer when it goes
// out of scope; declared outside, the failure would come too late to be caught.
TEST(MessageBox, UnusedAnswersFailTheTest) {
  EXPECT_NONFATAL_FAILURE(
      {
        DialogResponder responder;
        responder.answer(QMessageBox::Ok);
      },
      "never used");
}

// Both boxes have one button and no icon, so the difference in height comes from the text alone.
// The margins stay the same however many lines there are.
TEST(MessageBox, LongMessagesWrapAndGrowTheBox) {
  const QString shortText = QStringLiteral("已撤单");
  const QString longText =
      QStringLiteral("委托失败：可用资金不足，请检查账户余额后重新下单。").repeated(6);
  CMessageBox small(nullptr, QMessageBox::NoIcon, shortText, "t", QMessageBox::Ok);
  CMessageBox large(nullptr, QMessageBox::NoIcon, longText, "t", QMessageBox::Ok);
  EXPECT_TRUE(large.msg->wordWrap());
  EXPECT_GT(large.height(), small.height());
  EXPECT_EQ(large.size(), large.msg->minimumSize() + QSize(160, 105));
}

// A message that fits a line is shown on one line: the box is as wide as
// the text, so no word is broken ("不能提" / "交!"); a long one wraps
// within a box no wider than the screen allows, whole.
TEST(MessageBox, AMessageKeepsItsWordsWhole) {
  const QString texts[] = {QStringLiteral("公式编译没有中英文名称，不能提交!"), QStringLiteral("公式名不能含有空格!"),
                           QStringLiteral("系统公式，不能保存!"),
                           QStringLiteral("委托失败：可用资金不足，请检查账户余额后重新下单。").repeated(6)};
  for (const QString& text : texts) {
    for (const QMessageBox::Icon icon : {QMessageBox::NoIcon, QMessageBox::Information}) {
      CMessageBox box(nullptr, icon, text, QStringLiteral("提示"), QMessageBox::Ok);
      box.show();
      // Applies the layout now, so that the label's width and height below are the final ones.
      box.layout()->activate();
      const QFontMetrics metrics(box.msg->font());
      // The width the text would take unwrapped. Below 500 it must stay on one line, icon or not;
      // the repeated notice is far beyond that and must wrap into a narrower box.
      const int oneLine = metrics.horizontalAdvance(text);
      // As high as it would be on one endless line: one line.
      const bool single = box.msg->heightForWidth(box.msg->width()) == box.msg->heightForWidth(100000);
      if (oneLine < 500) {
        EXPECT_TRUE(single) << qPrintable(text) << " wrapped at " << box.msg->width() << " of " << oneLine;
      } else {
        EXPECT_GT(box.msg->heightForWidth(box.msg->width()), 2 * metrics.height()) << "wrapped " << qPrintable(text);
        EXPECT_LT(box.width(), oneLine) << qPrintable(text);
      }
      // Every line the label needs fits in its height.
      EXPECT_GE(box.msg->height(), box.msg->heightForWidth(box.msg->width())) << qPrintable(text);
    }
  }
}

// A box opens over the middle of its parent's window wherever that is, and
// over the middle of the screen without one (never at the top-left corner).
TEST(MessageBox, OpensCentredOnItsParent) {
  QWidget parent;
  parent.setGeometry(300, 200, 640, 480);
  parent.show();
  // Owned by the parent and left at its default small geometry in the corner, so centring on this
  // widget instead of its window would miss by far.
  QWidget* inner = new QWidget(&parent);
  for (QWidget* owner : {static_cast<QWidget*>(&parent), inner, static_cast<QWidget*>(nullptr)}) {
    CMessageBox box(owner, QMessageBox::Information, "居中", "t", QMessageBox::Ok);
    box.show();
    const QPoint expected = owner ? parent.frameGeometry().center()
                                  : QGuiApplication::primaryScreen()->availableGeometry().center();
    // Two pixels of slack, since halving odd and even sizes rounds the centres differently.
    EXPECT_LE((box.frameGeometry().center() - expected).manhattanLength(), 2)
        << (owner == inner ? "inner widget" : owner ? "window" : "no parent");
    box.close();
  }
}
