// Large answers as a user meets them after make run: the credit tab's
// 标的证券 asks its whole list at once (420903, no paging), and the
// loopback gateway makes the list as long as ORVEX_GATEWAY_ROWS says. A
// list of 6,000 securities (more than an answer buffer holds) shows whole;
// one of 60,000 (more than the gateway client can hold at all) says it is
// too large, at once and not as a time-out. Then the user looks again at a
// short list. Seen from outside: the gateway's lines (each answer's size),
// the log (the caption's state), the screen.
#include <QRegularExpression>

#include "app/tests/credit_tab_flow.h"

namespace {

using orvex::testing::VirtualDesktop;

// 合约与证券, its 标的证券.
constexpr int kGroupRow = 8, kUnderlyingRow = 13;
const QString kAsked = QStringLiteral("sendQueryFundReq:420903");

class CreditLargeAnswerFlow : public credittest::CreditTabFlow {
 protected:
  // The size of the last 420903 answer the gateway sent, and its pieces.
  std::pair<int, int> lastAnswer() const {
    std::pair<int, int> size{0, 0};
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("answer 420903 ([0-9]+) bytes in ([0-9]+) pieces")).globalMatch(host.output());
    while (it.hasNext()) {
      const QRegularExpressionMatch m = it.next();
      size = {m.captured(1).toInt(), m.captured(2).toInt()};
    }
    return size;
  }
  // Opens 标的证券 and waits for the caption's state after the query.
  QString openUnderlying(const VirtualDesktop::Window& frame, int timeoutMs) {
    const int mark = host.log().size();
    EXPECT_TRUE(toggleGroup(frame, kGroupRow));
    EXPECT_TRUE(openPage(frame, kUnderlyingRow)) << qPrintable(host.log().right(3000));
    EXPECT_TRUE(host.waitForLog(kAsked, kReactMs, mark)) << qPrintable(host.log().mid(mark));
    return captionAfter(mark, timeoutMs);
  }
};

}  // namespace

TEST_F(CreditLargeAnswerFlow, AListBeyondTheAnswerBuffersShowsWhole) {
  host.setEnvironment(QStringLiteral("ORVEX_GATEWAY_ROWS"), QStringLiteral("420903=6000"));
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  // Well before the session's ten seconds: the answer itself.
  EXPECT_EQ(openUnderlying(*frame, kStartMs), QStringLiteral("6000")) << qPrintable(host.log().right(4000));
  const auto [bytes, pieces] = lastAnswer();
  EXPECT_GT(bytes, 888000) << "more than one answer-buffer list holds";
  EXPECT_GT(pieces, 10);
  desktop.waitForStill(pageBody(*frame), 1000, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_large_answer_6000"), tradeArea(*frame));
  EXPECT_FALSE(host.log().contains(QStringLiteral("credit caption result -1"))) << "no time-out";
  quit();
}

TEST_F(CreditLargeAnswerFlow, AListBeyondWhatTheClientHoldsIsTooLargeNotATimeOut) {
  host.setEnvironment(QStringLiteral("ORVEX_GATEWAY_ROWS"), QStringLiteral("420903=60000"));
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const int mark = host.log().size();
  EXPECT_EQ(openUnderlying(*frame, kStartMs), QStringLiteral("-3")) << "a message, not -1 (the time-out)"
                                                                    << qPrintable(host.log().right(4000));
  EXPECT_TRUE(host.log().mid(mark).contains(QStringLiteral("CRtsTrader answer too large"))) << qPrintable(host.log().mid(mark));
  EXPECT_GT(lastAnswer().first, 8888000);
  desktop.waitForStill(pageBody(*frame), 1000, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_large_answer_too_large"), tradeArea(*frame));

  // The client goes on: 600000 searched for, a short answer, shown.
  const int again = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 389, 595)));
  ASSERT_TRUE(desktop.type(QStringLiteral("600000")));
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 492, 595)));
  ASSERT_TRUE(host.waitForLog(kAsked, kReactMs, again)) << qPrintable(host.log().mid(again));
  const QString state = captionAfter(again, kStartMs);
  EXPECT_NE(state, QStringLiteral("-1")) << qPrintable(host.log().mid(again));
  EXPECT_NE(state, QString()) << qPrintable(host.log().mid(again));
  desktop.waitForStill(pageBody(*frame), 1000, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_large_answer_after"), tradeArea(*frame));
  quit();
}
