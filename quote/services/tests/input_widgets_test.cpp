// The numeric line edit and the name-input dialog.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QSignalSpy>

#include <cmath>
#include <limits>

#include "common/platform/apphome.h"
#include "quote/services/edit_ex.h"
#include "quote/services/input_name.h"
#include "skin/skin.h"
#include "testing/dialog_responder.h"

using Orvex::CEditEx;
using Orvex::CInputName;

TEST(CEditEx, StartsAsDesignedAndStoresTheType) {
  CEditEx edit;
  EXPECT_EQ(edit.GetType(), CEditEx::EDIT_DEFAULT);
  EXPECT_EQ(edit.GetParam(), 2);
  EXPECT_TRUE(edit.IsUserText());
  // SetType replaces type and parameter together, while SetParam further down leaves the type as
  // it is.
  edit.SetType(CEditEx::EDIT_PRICE, 3);
  EXPECT_EQ(edit.GetType(), 5);
  EXPECT_EQ(edit.GetParam(), 3);
  edit.SetParam(0);
  EXPECT_EQ(edit.GetParam(), 0);
  EXPECT_EQ(edit.GetType(), 5);
}

TEST(CEditEx, WritesNumbers) {
  CEditEx edit;
  // The parameter is the number of decimals for doubles: 2 gives "3.14", 0 gives "7" and 4 gives
  // "-0.2500".
  edit.SetValue(3.14159);
  EXPECT_EQ(edit.text(), QString("3.14"));
  edit.SetParam(0);
  edit.SetValue(7.0);
  EXPECT_EQ(edit.text(), QString("7"));
  edit.SetParam(4);
  edit.SetValue(-0.25);
  EXPECT_EQ(edit.text(), QString("-0.2500"));
  // Integers ignore the decimals: the parameter is still 4 here and no ".0000" appears.
  edit.SetValue(-42);
  EXPECT_EQ(edit.text(), QString("-42"));
  // Above the largest 32-bit int, so the unsigned overload must not pass through int. The next
  // value needs a 64-bit long in the same way.
  edit.SetValue(4000000000u);
  EXPECT_EQ(edit.text(), QString("4000000000"));
  edit.SetValue(-9000000000L);
  EXPECT_EQ(edit.text(), QString("-9000000000"));
}

// The user-text flag is down exactly while SetValue writes.
TEST(CEditEx, UserTextFlagIsDownWhileSetValueWrites) {
  CEditEx edit;
  QList<bool> seen;
  // The slot runs inside the write, the only moment at which the lowered flag can be seen.
  QObject::connect(&edit, &QLineEdit::textChanged, [&] { seen << edit.IsUserText(); });
  edit.SetValue(7);
  // Has to differ from "7", since textChanged is not sent for equal text. A direct setText counts
  // as user text.
  edit.setText("8");
  EXPECT_EQ(seen, QList<bool>({false, true}));
  EXPECT_TRUE(edit.IsUserText());
}

TEST(CEditEx, ReadsAndClampsIntegers) {
  // The range is 0 to 1000000. Signed readers turn a negative number into 1, not 0, while the
  // unsigned one cannot parse "-5" and gives 0. Unreadable text gives 0 and stays as typed; only
  // clamping rewrites the edit. 99999999999 fails to parse as an int, so it reads 0, but fits a
  // 64-bit long and is clamped to 1000000.
  struct Case {
    const char* text;
    int intValue;
    unsigned uintValue;
    long longValue;
    const char* shownAfterInt;  // the edit's text after GetValue(int&)
  } cases[] = {
      {"-5", 1, 0, 1, "1"},
      {"2000000", 1000000, 1000000, 1000000, "1000000"},
      {"1000000", 1000000, 1000000, 1000000, "1000000"},
      {"0", 0, 0, 0, "0"},
      {"123", 123, 123, 123, "123"},
      {"abc", 0, 0, 0, "abc"},
      {"", 0, 0, 0, ""},
      {"99999999999", 0, 0, 1000000, "99999999999"},  // too large for an int
  };
  for (const Case& c : cases) {
    CEditEx edit;
    edit.setText(c.text);
    // A start value that no case expects, so a GetValue that writes nothing is noticed.
    int i = -99;
    edit.GetValue(i);
    EXPECT_EQ(i, c.intValue) << c.text;
    EXPECT_EQ(edit.text(), QString(c.shownAfterInt)) << c.text;
    // Set again before each read because the previous GetValue may have rewritten the text while
    // clamping.
    edit.setText(c.text);
    unsigned u = 99;
    edit.GetValue(u);
    EXPECT_EQ(u, c.uintValue) << c.text;
    edit.setText(c.text);
    long l = -99;
    edit.GetValue(l);
    EXPECT_EQ(l, c.longValue) << c.text;
  }
}

TEST(CEditEx, ReadsAndClampsDoubles) {
  // Clamped values are written back with the decimals of the parameter, 2 by default, so -0.5
  // shows as "1.00". nan reads as 0 and leaves the text alone, while inf counts as above the range
  // and is clamped.
  struct Case {
    const char* text;
    double value;
    const char* shown;
  } cases[] = {
      {"0", 0, "0"},
      {"-0.5", 1, "1.00"},
      {"1000000.5", 1000000, "1000000.00"},
      {"12.345", 12.345, "12.345"},  // not clamped: the text stays as typed
      {"x1", 0, "x1"},
      {"nan", 0, "nan"},
      {"inf", 1000000, "1000000.00"},
  };
  for (const Case& c : cases) {
    CEditEx edit;
    edit.setText(c.text);
    double v = -99;
    edit.GetValue(v);
    EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    EXPECT_EQ(edit.text(), QString(c.shown)) << c.text;
  }
  CEditEx edit;
  // With no decimals the clamped value is written as "1" instead of "1.00".
  edit.SetParam(0);
  edit.setText("-3");
  double v = 0;
  edit.GetValue(v);
  EXPECT_EQ(edit.text(), QString("1"));
}

TEST(CInputName, FormAsDesigned) {
  CInputName dlg;
  EXPECT_EQ(dlg.objectName(), QString("CInputName"));
  EXPECT_EQ(dlg.size(), QSize(326, 170));
  // Without a window frame the system shows no caption, so the strip at the top has to carry the
  // title.
  EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(dlg.widget->geometry(), QRect(0, 0, 326, 30));
  EXPECT_EQ(dlg.label->geometry(), QRect(10, 50, 291, 30));
  EXPECT_EQ(dlg.lineEdit->geometry(), QRect(10, 88, 301, 30));
  EXPECT_EQ(dlg.pushButton_ok->geometry(), QRect(160, 128, 75, 30));
  EXPECT_EQ(dlg.pushButton_cancel->geometry(), QRect(240, 128, 75, 30));
  EXPECT_EQ(dlg.pushButton_ok->text(), QString("确定"));
  EXPECT_EQ(dlg.pushButton_cancel->text(), QString("取消"));
  EXPECT_TRUE(dlg.windowTitle().isEmpty());
  EXPECT_TRUE(dlg.label->text().isEmpty());

  dlg.InitDlg("保存条件", "请输入条件名称:", "条件1");
  EXPECT_EQ(dlg.windowTitle(), QString("保存条件"));
  EXPECT_EQ(dlg.label->text(), QString("请输入条件名称:"));
  EXPECT_EQ(dlg.inputText(), QString("条件1"));
  // Asserted because the next line dereferences it.
  ASSERT_NE(dlg.widget->titleLabel(), nullptr);
  EXPECT_EQ(dlg.widget->titleLabel()->text(), QString("保存条件"));  // the caption follows
}

TEST(CInputName, OkAcceptsAndCancelRejectsKeepingTheText) {
  orvex::testing::DialogResponder responder;
  CInputName dlg;
  dlg.InitDlg("t", "p", "");
  // Set up before exec(), which blocks in its own event loop until the dialog is closed.
  responder.act([](QDialog* d) {
    auto* self = static_cast<CInputName*>(d);
    self->lineEdit->setText("我的条件");
    self->pushButton_ok->click();
  });
  EXPECT_EQ(dlg.exec(), QDialog::Accepted);
  EXPECT_EQ(dlg.inputText(), QString("我的条件"));

  responder.act([](QDialog* d) {
    auto* self = static_cast<CInputName*>(d);
    self->lineEdit->setText("abc");
    self->pushButton_cancel->click();
  });
  EXPECT_EQ(dlg.exec(), QDialog::Rejected);
  // Cancel does not restore the earlier text, so a caller has to go by the result of exec() and
  // not by inputText().
  EXPECT_EQ(dlg.inputText(), QString("abc"));
}

TEST(CInputName, PaintsItsBorderInBothSkins) {
  // The skin has to be loaded before ChangeSkin and GetColor can give the colours compared below.
  ASSERT_TRUE(OrvexSkin::CSkin::Instance()->Load(orvex::platform::applicationDirPath() + "/skin"));
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(OrvexSkin::CSkin::Instance()->ChangeSkin(skin));
    CInputName dlg;
    dlg.InitDlg("添加文字", "请输入要添加的文字:", "支撑位");
    dlg.show();
    const QImage image = dlg.grab().toImage();
    // QImage::save does not create missing directories.
    QDir().mkpath(SCREENSHOT_DIR);
    image.save(QString(SCREENSHOT_DIR) + "/input_name_" + skin + ".png");
    const QColor border = OrvexSkin::CSkin::Instance()->GetColor("PopupBorder");
    ASSERT_TRUE(border.isValid()) << skin;
    // Column 0 at height 100 is the left edge, below the 30-pixel title strip. The point (100,
    // 100) lies inside the line edit, so a dialog filled entirely with the border colour would
    // fail.
    EXPECT_EQ(image.pixelColor(0, 100), border) << skin;
    EXPECT_NE(image.pixelColor(100, 100), border) << skin;
  }
}
