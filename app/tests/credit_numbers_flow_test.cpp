// Numbers the credit pages show, as a user meets them after make run: a
// figure the gateway sends as NaN, inf or 1e999 shows "--" and makes no
// sum, difference or ratio; a query refused after a good answer shows no
// row of that answer under the refusal. Seen from outside: the log (which
// rows show missing, the caption's states, never the figures) and the
// screen.
#include <QRegularExpression>

#include "app/tests/credit_tab_flow.h"

namespace {

using orvex::testing::VirtualDesktop;

// Rows of the credit tab's tree: 资金股份; 当日查询 and its 资产负债;
// 合约与证券 and its 标的证券 (each group opened).
constexpr int kFundStockRow = 3, kTodayGroupRow = 7, kSheetRow = 10, kSecuritiesGroupRow = 8, kUnderlyingRow = 13;

class CreditNumbersFlow : public credittest::CreditTabFlow {
 protected:
  // The rows the balance sheet's answer after `mark` left without a figure.
  QStringList sheetMissing(int mark) {
    const QRegularExpression sheet(QStringLiteral("balance sheet: \\d+ figures missing: ([^\n]*)"));
    QStringList rows;
    orvex::testing::waitUntil(
        [&] {
          const QRegularExpressionMatch m = sheet.match(host.log().mid(mark));
          if (m.hasMatch()) rows = m.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts);
          return m.hasMatch();
        },
        kReactMs, 40);
    return rows;
  }
  static QPoint queryButton(const VirtualDesktop::Window& frame) { return underlyingQueryButton(frame); }
  static QPoint refreshButton(const VirtualDesktop::Window& frame) {
    return tradeArea(frame).topLeft() + QPoint(1146, 52);
  }
  // The caption's state after the query (a time-out takes the session's
  // ten seconds).
  QString ask(const VirtualDesktop::Window& frame, const QString& code, QPoint button) {
    return captionAfter(askUnderlying(frame, code, button), 30000);
  }
};

}  // namespace

// 420920 with a NaN margin rate, an infinite financing debt and an asset
// of 1e999: 资产负债 shows "--" for them and for every row made of them
// (not "nan%", "inf" and a net asset of "nan"), the other rows as given;
// 资金股份's summary shows 总资产 and 净值 missing.
TEST_F(CreditNumbersFlow, FiguresThatAreNoFiniteNumberShowMissing) {
  host.setEnvironment(QStringLiteral("ORVEX_GATEWAY_FIELD_TEXTS"),
                      QStringLiteral("420920=marginrate:nan|ftotaldebts:inf|asset:1e999"));
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  ASSERT_TRUE(toggleGroup(*frame, kTodayGroupRow)) << "当日查询 opens";
  int mark = host.log().size();
  ASSERT_TRUE(openPage(*frame, kSheetRow)) << qPrintable(host.log().right(3000));
  const QStringList rows = sheetMissing(mark);
  ASSERT_FALSE(rows.isEmpty()) << "the sheet's answer" << qPrintable(host.log().mid(mark));
  for (const char* row : {"维持担保比例", "合计", "总负债合计", "资产合计", "净资产"})
    EXPECT_TRUE(rows.contains(QString::fromUtf8(row))) << row << " shows --: " << qPrintable(rows.join(' '));
  for (const char* row : {"资金余额", "应付融资款", "授信额度", "融券可用额度"})
    EXPECT_FALSE(rows.contains(QString::fromUtf8(row))) << row << " is given";
  desktop.waitForStill(pageArea(*frame), 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_numbers_balance_sheet"), tradeArea(*frame));

  ASSERT_TRUE(toggleGroup(*frame, kTodayGroupRow)) << "当日查询 closes";
  mark = host.log().size();
  ASSERT_TRUE(openPage(*frame, kFundStockRow)) << qPrintable(host.log().right(3000));
  // The summary once its debts came (the last of its three answers).
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQueryDebtReq funcid 420920"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  desktop.waitForStill(pageArea(*frame), 1500, kReactMs);
  const QRegularExpression summary(QStringLiteral("account summary: (\\d) of 6 figures missing"));
  QString missing;
  for (auto it = summary.globalMatch(host.log().mid(mark)); it.hasNext();) missing = it.next().captured(1);
  EXPECT_EQ(missing, QStringLiteral("2")) << "总资产 and 净值" << qPrintable(host.log().mid(mark));
  desktop.waitForStill(pageArea(*frame), 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_numbers_fund_stock_summary"), tradeArea(*frame));
  quit();
}

// 标的证券 lists the book's securities; 600000 asked by 刷新 is refused by
// the gateway (its error answer reaches the page at once): the caption
// shows the gateway's text over an empty list, exactly as over the empty
// answer for an unknown code, never the list of the answer before.
TEST_F(CreditNumbersFlow, ARefusalAfterAGoodAnswerShowsNoOldRows) {
  host.setEnvironment(QStringLiteral("ORVEX_GATEWAY_REFUSE"), QStringLiteral("420903=600000"));
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  ASSERT_TRUE(toggleGroup(*frame, kSecuritiesGroupRow));
  int mark = host.log().size();
  ASSERT_TRUE(openPage(*frame, kUnderlyingRow)) << qPrintable(host.log().right(3000));
  const QString listed = captionAfter(mark);
  ASSERT_GT(listed.toInt(), 0) << "the whole list" << qPrintable(host.log().mid(mark));
  // The grid below the caption and the search row.
  const QRect body(fromLeft(*frame, 230, 615), fromRight(*frame, 110, 960));

  // An unknown code: the list of no rows.
  ASSERT_EQ(ask(*frame, QStringLiteral("999999"), queryButton(*frame)), QStringLiteral("0"));
  const QImage empty = desktop.waitForStill(body, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_numbers_underlying_empty"), tradeArea(*frame));
  // The whole list again, then 600000 asked by 刷新, which keeps the list
  // until the answer.
  ASSERT_EQ(ask(*frame, QString(), queryButton(*frame)), listed);
  const QImage full = desktop.waitForStill(body, 800, kReactMs);
  ASSERT_NE(full, empty);
  const QString failed = ask(*frame, QStringLiteral("600000"), refreshButton(*frame));
  ASSERT_EQ(failed.toStdString(), "-3") << "the gateway's text, not a count" << qPrintable(host.log().right(3000));
  desktop.waitForStill(body, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_numbers_underlying_refused"), tradeArea(*frame));
  EXPECT_TRUE(desktop.waitForImage(body, empty, kReactMs)) << "no row of the list before under the refusal";
  quit();
}
