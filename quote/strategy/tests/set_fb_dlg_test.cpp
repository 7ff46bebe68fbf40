// The grid-order form: price checks, the quantity stepper, the values
// behind the fields, the texts by direction and side, and screenshots.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "quote/panels/tests/panel_fixture.h"
#include "quote/services/edit_ex.h"
#include "quote/strategy/set_fb_dlg.h"
#include "skin/skin_implement.h"

using Orvex::CSetFbDlg;

// Fills the fields of a grid-order form through the widgets that form() hands out, then reads the
// results back from its checks, getters and label texts. A test builds its own form, so nothing
// carries over between tests, but inside a test the steps build on one another. Text can arrive in
// two ways: setText puts in any string, while simulated keys pass the validators. The last test
// needs the skins of the panel fixture and only saves pictures, without comparing them.
TEST(GridOrderForm, PriceChecks) {
  CSetFbDlg form;
  const Orvex::Ui_CSetFbDlg& ui = form.form();
  struct Case {
    const char* text;
    const char* error;
  };
  // An empty error stands for an accepted price. Two decimals or fewer pass, a trailing dot
  // included; a third decimal fails, and an empty field has its own message.
  const Case cases[] = {
      {"12.345", "价格必须为0.01的整数倍!"}, {"12.", ""}, {"12.34", ""}, {"12", ""}, {"", "价格不能为空"},
      {"0.1", ""}, {".999", "价格必须为0.01的整数倍!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // setText bypasses the validator, as a program filling the form would.
    ui.m_editBasePrice->setText(c.text);
    ui.m_editFBPrice->setText(c.text);
    ui.m_editEndPrice->setText(c.text);
    EXPECT_EQ(form.CheckBasePrice(), QString::fromUtf8(c.error));
    EXPECT_EQ(form.CheckFBPrice(), QString::fromUtf8(c.error));
    EXPECT_EQ(form.CheckTerminPrice(), QString::fromUtf8(c.error));
  }
  // Each check reads its own field only.
  ui.m_editBasePrice->setText("10");
  ui.m_editFBPrice->clear();
  // A price that fails its check is still read as typed: the getter below gives 1.234, so a caller
  // has to run the check first.
  ui.m_editEndPrice->setText("1.234");
  EXPECT_EQ(form.CheckBasePrice(), QString());
  EXPECT_EQ(form.CheckFBPrice(), QStringLiteral("价格不能为空"));
  EXPECT_EQ(form.CheckTerminPrice(), QStringLiteral("价格必须为0.01的整数倍!"));
  EXPECT_FLOAT_EQ(form.GetBasePrice(), 10.0f);
  EXPECT_FLOAT_EQ(form.GetTerminPrice(), 1.234f);
  // The cleared field reads 0, so a zero here does not tell an empty field from a typed 0.
  EXPECT_FLOAT_EQ(form.GetFBPrice(), 0.0f);
}

TEST(GridOrderForm, TypingIsLimitedToNumbers) {
  CSetFbDlg form;
  const Orvex::Ui_CSetFbDlg& ui = form.form();
  ui.m_editBasePrice->setFocus();
  // Refused keys are dropped one by one and the rest go on: a, the second and third dots and x
  // vanish, which leaves 12.345. Three decimals can thus be typed; the step of 0.01 is left to the
  // checks.
  QTest::keyClicks(ui.m_editBasePrice, "1a2.3.4x5");
  EXPECT_EQ(ui.m_editBasePrice->text(), QStringLiteral("12.345"));
  QTest::keyClicks(ui.m_editSingleNum, "3.0b0");
  EXPECT_EQ(ui.m_editSingleNum->text(), QStringLiteral("300"));
  EXPECT_EQ(form.GetSingleNum(), 300);
  // Of the sixteen digits the first field limit lets twelve stay.
  QTest::keyClicks(ui.m_editFBPrice, "1234567890123456");
  EXPECT_EQ(ui.m_editFBPrice->text().size(), 12);
  CSetFbDlg::setPriceValidator(nullptr);  // nothing to do
  CSetFbDlg::setVolumeValidator(nullptr);
}

TEST(GridOrderForm, StepperMovesTheQuantityByBatches) {
  CSetFbDlg form;
  QSpinBox* spin = form.form().m_spinPrice;
  EXPECT_EQ(spin->minimum(), -10000);
  EXPECT_EQ(spin->maximum(), 10000);
  EXPECT_EQ(spin->focusPolicy(), Qt::NoFocus);
  spin->stepUp();
  EXPECT_EQ(form.GetSingleNum(), 100) << "0 up";
  EXPECT_EQ(form.form().m_editSingleNum->text(), QStringLiteral("100"));
  spin->stepUp();
  EXPECT_EQ(form.GetSingleNum(), 200);
  // The field is changed behind the stepper's back. The next step down must start from the 300
  // shown, giving 200; counting from the last stepped value of 200 would give 100.
  form.form().m_editSingleNum->setText("300");
  spin->stepDown();
  EXPECT_EQ(form.GetSingleNum(), 200) << "300 down";
  spin->stepDown();
  spin->stepDown();
  EXPECT_EQ(form.GetSingleNum(), 0);
  spin->stepDown();
  EXPECT_EQ(form.GetSingleNum(), 0) << "0 down leaves 0";
  EXPECT_EQ(form.form().m_editSingleNum->text(), QStringLiteral("0"));
}

TEST(GridOrderForm, EndChoiceClearingAndTexts) {
  CSetFbDlg form;
  const Orvex::Ui_CSetFbDlg& ui = form.form();
  EXPECT_TRUE(ui.m_radioButtonStop->isChecked());
  EXPECT_TRUE(form.GetTerminSel());
  // These texts hold before any UpdateControl: the price condition says 超过 here, while
  // UpdateControl writes 大于 or 小于.
  EXPECT_EQ(ui.m_labelTrendCond->text(), QStringLiteral("当股价向下穿越"));
  EXPECT_EQ(ui.m_labelPriceCond->text(), QStringLiteral("当股价向上反弹超过起始"));
  EXPECT_EQ(form.size(), QSize(296, 110));
  ui.m_radioButtonStart->click();
  EXPECT_FALSE(form.GetTerminSel());
  ui.m_editBasePrice->setText("12.5");
  ui.m_editFBPrice->setText("0.2");
  ui.m_editEndPrice->setText("1");
  ui.m_editSingleNum->setText("500");
  EXPECT_EQ(form.GetSingleNum(), 500);
  // Clearing also takes the end choice back from the start button, clicked above, to the stop
  // button.
  form.ClearInput();
  EXPECT_EQ(form.GetBasePrice(), 0.0f);
  EXPECT_EQ(form.GetFBPrice(), 0.0f);
  EXPECT_EQ(form.GetTerminPrice(), 0.0f);
  EXPECT_EQ(form.GetSingleNum(), 0);
  EXPECT_TRUE(form.GetTerminSel());
  EXPECT_TRUE(ui.m_radioButtonStop->isChecked());
  ui.m_editSingleNum->setText("x");
  EXPECT_EQ(form.GetSingleNum(), 0) << "not a number reads 0";

  struct Case {
    bool falling, buying;
    const char *trend, *result, *cond, *start, *action, *all, *stop;
  };
  // The direction picks trend, result and cond, the side picks the other four texts; the mixed
  // rows show that neither leaks into the other.
  const Case cases[] = {
      {true, true, "当股价向下穿越", "每跌", "当股价向上反弹大于起始", "元时开始买入", "元买入", "买入全部剩余数量", "停止买入"},
      {false, false, "当股价向上穿越", "每涨", "当股价向下回落小于起始", "元时开始卖出", "元卖出", "卖出全部剩余数量", "停止卖出"},
      {false, true, "当股价向上穿越", "每涨", "当股价向下回落小于起始", "元时开始买入", "元买入", "买入全部剩余数量", "停止买入"},
      {true, false, "当股价向下穿越", "每跌", "当股价向上反弹大于起始", "元时开始卖出", "元卖出", "卖出全部剩余数量", "停止卖出"},
  };
  // One form serves all rows, so a label that a round failed to rewrite would still show the
  // previous row's text.
  for (const Case& c : cases) {
    form.UpdateControl(c.falling, c.buying);
    EXPECT_EQ(ui.m_labelTrendCond->text(), QString::fromUtf8(c.trend));
    EXPECT_EQ(ui.m_labelResult->text(), QString::fromUtf8(c.result));
    EXPECT_EQ(ui.m_labelPriceCond->text(), QString::fromUtf8(c.cond));
    EXPECT_EQ(ui.m_labelStart->text(), QString::fromUtf8(c.start));
    EXPECT_EQ(ui.m_labelAction->text(), QString::fromUtf8(c.action));
    EXPECT_EQ(ui.m_radioButtonStart->text(), QString::fromUtf8(c.all));
    EXPECT_EQ(ui.m_radioButtonStop->text(), QString::fromUtf8(c.stop));
  }
}

class GridOrderFormSkins : public panelstest::PanelFixture {};

TEST_F(GridOrderFormSkins, Screenshots) {
  QDir().mkpath(SCREENSHOT_DIR);
  for (const QString& skin : {QStringLiteral("dark"), QStringLiteral("light")}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(skin));
    QWidget page;
    context->skin()->setStyleSheet(&page);
    page.resize(296, 110);
    // Declared after the page, the form is destroyed first and leaves its parent's child list; the
    // other way round the page would delete an object on the stack.
    CSetFbDlg form(&page);
    form.UpdateControl(false, false);
    form.form().m_editBasePrice->setText("12.50");
    form.form().m_editFBPrice->setText("0.20");
    form.form().m_editSingleNum->setText("300");
    form.form().m_editEndPrice->setText("1.00");
    page.show();
    QImage image(page.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is filled before rendering.
    image.fill(Qt::black);
    page.render(&image);
    EXPECT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/grid_order_form_%1.png").arg(skin)));
  }
}
