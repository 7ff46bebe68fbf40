// Figures the gateway does not give, as a user meets them after make run:
// the loopback gateway leaves fields out of its answers
// (ORVEX_GATEWAY_DROP_FIELDS) or stops answering (the process held), and
// the credit pages show "--" for what they do not know instead of a number
// made of zeros or an old one. Seen from outside: the log (how many figures
// a page shows missing, never the figures), the screen.
#include <QRegularExpression>

#include "app/tests/credit_tab_flow.h"

namespace {

using CreditMissingFieldsFlow = credittest::CreditTabFlow;

}  // namespace

// 当日查询 > 资产负债 without "asset" and "marginrate": their rows, the
// ratio and the net asset show "--" (not 0.00% and a negative net asset).
TEST_F(CreditMissingFieldsFlow, TheSheetShowsMissingFiguresAsMissing) {
  host.setEnvironment(QStringLiteral("ORVEX_GATEWAY_DROP_FIELDS"), QStringLiteral("420920=asset|marginrate"));
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  ASSERT_TRUE(toggleGroup(*frame, 7)) << "当日查询 opens";
  const int mark = host.log().size();
  ASSERT_TRUE(openPage(*frame, 10)) << qPrintable(host.log().right(3000));
  // The asset row, the ratio and the net asset; the figures given stay.
  const QRegularExpression sheet(QStringLiteral("balance sheet: \\d+ figures missing: ([^\n]*)"));
  QStringList rows;
  ASSERT_TRUE(orvex::testing::waitUntil(
      [&] {
        const QRegularExpressionMatch m = sheet.match(host.log().mid(mark));
        if (m.hasMatch()) rows = m.captured(1).split(QLatin1Char(','));
        return m.hasMatch();
      },
      kReactMs, 40))
      << "the sheet's answer" << qPrintable(host.log().mid(mark));
  for (const char* row : {"资产合计", "维持担保比例", "净资产"})
    EXPECT_TRUE(rows.contains(QString::fromUtf8(row))) << row << " shows --: " << qPrintable(rows.join(' '));
  for (const char* row : {"资金余额", "应付融资款", "授信额度"})
    EXPECT_FALSE(rows.contains(QString::fromUtf8(row))) << row << " is given";
  desktop.waitForStill(pageArea(*frame), 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_missing_balance_sheet"), tradeArea(*frame));
  quit();
}

// 资金股份's summary without "asset": 总资产 and 净值 show "--". Then the
// gateway stops answering: a refresh times out, and the summary shows
// nothing old beside the time-out; the gateway back, a refresh fills it.
TEST_F(CreditMissingFieldsFlow, TheSummaryShowsNothingOldBesideAFailure) {
  host.setEnvironment(QStringLiteral("ORVEX_GATEWAY_DROP_FIELDS"), QStringLiteral("420920=asset"));
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  int mark = host.log().size();
  ASSERT_TRUE(openPage(*frame, 3)) << qPrintable(host.log().right(3000));
  EXPECT_TRUE(host.waitForLog(QStringLiteral("account summary: 2 of 6"), kReactMs, mark))
      << "总资产 and 净值" << qPrintable(host.log().mid(mark));
  const QRect trade = tradeArea(*frame);
  desktop.waitForStill(pageArea(*frame), 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_missing_summary"), trade);

  ASSERT_NO_FATAL_FAILURE(holdGateway());
  mark = host.log().size();
  ASSERT_TRUE(desktop.click(trade.topLeft() + QPoint(1146, 52)));  // 刷新
  ASSERT_TRUE(host.waitForLog(QStringLiteral("credit caption result -1"), 60000, mark))
      << "the time-out" << qPrintable(host.log().mid(mark));
  EXPECT_TRUE(host.waitForLog(QStringLiteral("account summary: 6 of 6"), kReactMs, mark))
      << "every figure unknown beside the time-out" << qPrintable(host.log().mid(mark));
  desktop.waitForStill(pageArea(*frame), 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_missing_summary_timed_out"), trade);

  releaseGateway();
  mark = host.log().size();
  ASSERT_TRUE(desktop.click(trade.topLeft() + QPoint(1146, 52)));
  EXPECT_TRUE(host.waitForLog(QStringLiteral("account summary: 2 of 6"), 60000, mark)) << qPrintable(host.log().mid(mark));
  quit();
}
