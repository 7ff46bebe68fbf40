// The information dialog: the caller's text in, the plain text out on OK,
// nothing changed on cancel.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTextEdit>

#include "formula/editor/gs_info.h"
#include "testing/dialog_responder.h"

namespace {

using orvex::testing::DialogResponder;

TEST(GSInfo, FormAsDesigned) {
  CGSInfo dlg;
  EXPECT_EQ(dlg.objectName(), "CGSInfo");
  EXPECT_EQ(dlg.windowTitle(), QString("公式信息"));
  EXPECT_EQ(dlg.size(), QSize(513, 343));
  EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(dlg.findChild<QTextEdit*>("textEdit")->geometry(), QRect(10, 40, 491, 251));
  EXPECT_EQ(dlg.findChild<QPushButton*>("pushButton_ok")->text(), QString("确定"));
  EXPECT_TRUE(dlg.m_strInfo.isEmpty());
}

TEST(GSInfo, OkGivesThePlainTextBack) {
  struct Case {
    const char* typed;  // appended as HTML, null: the box cleared
    const char* result;
  };
  // The first case changes nothing and must give the caller's text back as it was. In the second
  // the bold markup is lost and its text stays, because the result is plain text. The third shows
  // that an emptied box gives an empty text, not the old one.
  const Case cases[] = {
      {"", "用法:\nMA(CLOSE,5)"},
      {"<b>粗体</b>", "用法:\nMA(CLOSE,5)粗体"},
      {nullptr, ""},
  };
  for (const Case& c : cases) {
    DialogResponder responder;
    CGSInfo dlg;
    dlg.m_strInfo = QString("用法:\nMA(CLOSE,5)");
    QString shown;
    responder.act([&](QDialog* d) {
      auto* box = d->findChild<QTextEdit*>("textEdit");
      shown = box->toPlainText();
      if (!c.typed) {
        box->clear();
      } else {
        // The insertion takes place at the cursor, so it is moved behind the caller's text first.
        box->moveCursor(QTextCursor::End);
        box->insertHtml(QString::fromUtf8(c.typed));
      }
      d->findChild<QPushButton*>("pushButton_ok")->click();
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(shown, QString("用法:\nMA(CLOSE,5)")) << "the box opens with the caller's text";
    // The text is compared after exec() has returned: m_strInfo serves as both input and output of
    // the dialog.
    EXPECT_EQ(dlg.m_strInfo, QString::fromUtf8(c.result));
  }
}

TEST(GSInfo, CancelAndCloseLeaveTheTextUnchanged) {
  DialogResponder responder;
  for (const char* how : {"cancel", "caption"}) {
    CGSInfo dlg;
    dlg.m_strInfo = "原来的说明";
    responder.act([how](QDialog* d) {
      // The box is changed first. With an unchanged box, a cancel that wrote the text back would
      // go unnoticed.
      d->findChild<QTextEdit*>("textEdit")->setPlainText("改过");
      if (QString(how) == "cancel")
        d->findChild<QPushButton*>("pushButton_cancel")->click();
      else
        d->findChild<QWidget*>("caption")->findChildren<QPushButton*>().last()->click();
    });
    // The cancel button and the last button of the caption bar must both end the dialog as
    // rejected.
    EXPECT_EQ(dlg.exec(), QDialog::Rejected) << how;
    EXPECT_EQ(dlg.m_strInfo, QString("原来的说明")) << how;
  }
}

}  // namespace
