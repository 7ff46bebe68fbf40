// The loopback gateway's answers to securities repayment and collateral
// transfers, asked directly: the stock information and repayable quantity
// of their business flags beside the order entry's own answers, and the
// orders that move shares between the ordinary and the credit account.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "testing/gateway_account.h"

namespace {

using orvex::testing::GatewayAccount;
using orvex::testing::GatewayAccountData;

// The two fund accounts the tests speak for. A transfer in (flag "0s") is sent with the ordinary
// one, while a repayment ("0[") and a transfer out ("0t") are sent with the credit one. The tests
// also send these flags with the wrong account, which must be answered with a nonzero code.
const char kCredit[] = "120000889";
const char kOrdinary[] = "120000888";

// The request is taken by value, so adding the funcid leaves the caller's object alone. An
// unanswered request is recorded as a failure here because a reply without a "code" would read as
// 0, the success value, in the callers. EXPECT is used since the fatal ASSERT form cannot stand in
// a function that returns a value.
QJsonObject ask(GatewayAccount& account, const QString& funcid, QJsonObject request) {
  request.insert("funcid", funcid);
  QJsonObject out;
  EXPECT_TRUE(account.answer(request, out)) << qPrintable(funcid);
  return out;
}

// Adds up the "stkavl" texts of the matching rows; without a secuid the rows of all holder
// accounts count together. No matching row and a row of zero both give 0, so a test that must tell
// them apart has to look at the rows themselves.
int quantityIn(const QJsonArray& rows, const QString& code, const QString& secuid = QString()) {
  int total = 0;
  for (const QJsonValue& v : rows) {
    const QJsonObject r = v.toObject();
    if (r.value("stkcode").toString() == code && (secuid.isEmpty() || r.value("secuid").toString() == secuid))
      total += r.value("stkavl").toString().toInt();
  }
  return total;
}

// Sums "stkbal" over the contracts with crdtype "1" for this code; contracts of another type on
// the same share are left out, so they cannot hide a wrong result.
int owed(const GatewayAccountData& a, const QString& code) {
  int total = 0;
  for (const QJsonValue& v : a.credit.contracts) {
    const QJsonObject c = v.toObject();
    if (c.value("crdtype").toString() == "1" && c.value("stkcode").toString() == code)
      total += c.value("stkbal").toString().toInt();
  }
  return total;
}

// Builds the body shared by transfers in (410427) and by repayments and transfers out (420415);
// ask() adds the funcid. The secuid is the holder account the shares leave: an ordinary one for
// "0s", a credit one for "0[" and "0t". The quantity stays text so that unreadable values such as
// "abc" can be sent.
QJsonObject order(const char* fundid, const char* bsflag, const QString& code, const QString& market,
                  const QString& secuid, const QString& qty) {
  return {{"fundid", fundid}, {"stkcode", code},   {"bsflag", bsflag},
          {"secuid", secuid}, {"market", market}, {"orderqty", qty}};
}

TEST(CollateralAnswers, StockInformationByBusinessFlag) {
  GatewayAccount account;
  // Collateral in: the ordinary holding with its holder account.
  QJsonObject in = ask(account, "420421", {{"fundid", kOrdinary}, {"stkcode", "600036"}, {"bsflag", "0s"}});
  ASSERT_EQ(in.value("code").toInt(), 0);
  QJsonArray rows = in.value("data").toArray();
  // Asserted rather than expected, since the row is read by index right after and an empty array
  // has no element 0.
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].toObject().value("stkavl").toString(), "1000");
  EXPECT_EQ(rows[0].toObject().value("market").toString(), "1");
  EXPECT_FALSE(rows[0].toObject().value("secuid").toString().isEmpty());
  EXPECT_EQ(rows[0].toObject().value("stkname").toString(), "招商银行");

  // Listed but not held in the ordinary account: no row; unknown: an error.
  in = ask(account, "420421", {{"fundid", kOrdinary}, {"stkcode", "600000"}, {"bsflag", "0s"}});
  EXPECT_EQ(in.value("code").toInt(), 0);
  EXPECT_TRUE(in.value("data").toArray().isEmpty());
  in = ask(account, "420421", {{"fundid", kOrdinary}, {"stkcode", "999999"}, {"bsflag", "0s"}});
  EXPECT_NE(in.value("code").toInt(), 0);
  // The credit fund account does not hold the ordinary account's shares.
  in = ask(account, "420421", {{"fundid", kCredit}, {"stkcode", "600036"}, {"bsflag", "0s"}});
  EXPECT_NE(in.value("code").toInt(), 0);

  // Repayment and transfer out: each credit holder account of the market
  // with its own quantity; the second Shanghai account holds none.
  for (const char* flag : {"0[", "0t"}) {
    SCOPED_TRACE(flag);
    const QJsonObject out = ask(account, "420421", {{"fundid", kCredit}, {"stkcode", "600000"}, {"bsflag", flag}});
    ASSERT_EQ(out.value("code").toInt(), 0);
    rows = out.value("data").toArray();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toObject().value("secuid").toString(), "E018880001");
    EXPECT_EQ(rows[0].toObject().value("stkavl").toString(), "5000");
    EXPECT_EQ(rows[1].toObject().value("secuid").toString(), "E018880002");
    EXPECT_EQ(rows[1].toObject().value("stkavl").toString(), "0");
    for (const QJsonValue& row : rows) EXPECT_EQ(row.toObject().value("market").toString(), "1");
    // 5000 + 0 over the two holder rows. Repeating the account's holding under both holders would
    // give 10000 here.
    EXPECT_EQ(quantityIn(rows, "600000"), 5000) << "the account's holding counted once";
    const QJsonObject shenzhen =
        ask(account, "420421", {{"fundid", kCredit}, {"stkcode", "300750"}, {"bsflag", flag}});
    ASSERT_EQ(shenzhen.value("data").toArray().size(), 1) << "one Shenzhen credit account";
    EXPECT_EQ(shenzhen.value("data").toArray()[0].toObject().value("market").toString(), "2");
    EXPECT_NE(ask(account, "420421", {{"fundid", kOrdinary}, {"stkcode", "600000"}, {"bsflag", flag}})
                  .value("code")
                  .toInt(),
              0);
  }
  // Any other flag is still the order entry's answer with its quote fields.
  const QJsonObject entry = ask(account, "420421", {{"fundid", kCredit}, {"stkcode", "600000"}, {"bsflag", "0B"}});
  ASSERT_EQ(entry.value("code").toInt(), 0);
  // The "upprice" field tells the order entry's answer from the holder rows given for the flags
  // above.
  EXPECT_TRUE(entry.value("data").toArray()[0].toObject().contains("upprice"));
}

TEST(CollateralAnswers, RepayableIsTheLesserOfHeldAndOwed) {
  GatewayAccount account;
  // Takes the account by reference, so a call made after a transfer sees the new holding. The
  // quantity is read from the last row of the answer and compared as text.
  auto repayable = [&](const QString& code, const QString& secuid) {
    const QJsonObject out = ask(account, "420410",
                                {{"fundid", kCredit}, {"stkcode", code}, {"bsflag", "0["}, {"secuid", secuid},
                                 {"market", "1"}, {"price", ""}, {"credittype", "0"}});
    EXPECT_EQ(out.value("code").toInt(), 0);
    return out.value("data").toArray().last().toObject().value("maxstkqty").toString();
  };
  // The lesser of 0 held and 500 owed is 0; the next line has the opposite case, the lesser of
  // 5000 held and 0 owed.
  EXPECT_EQ(repayable("600036", "E018880001"), "0") << "owed 500, none held";
  EXPECT_EQ(repayable("600000", "E018880001"), "0") << "held 5000, none owed";
  // 300 shares moved in: the repayable quantity is what is held.
  ASSERT_EQ(ask(account, "410427", order(kOrdinary, "0s", "600036", "1", "A118880001", "300")).value("code").toInt(),
            0)
      << "the ordinary Shanghai holder";
  // The lesser of 300 held and 500 owed is 300. The holding is counted per holder account, so for
  // the second holder it is the lesser of 0 and 500.
  EXPECT_EQ(repayable("600036", "E018880001"), "300");
  EXPECT_EQ(repayable("600036", "E018880002"), "0") << "held under the first credit holder only";
  // Other flags keep the order entry's maximum (a buy from cash).
  const QJsonObject buy = ask(account, "420410",
                              {{"fundid", kCredit}, {"stkcode", "600036"}, {"bsflag", "0B"}, {"market", "1"},
                               {"price", "10"}, {"credittype", "0"}});
  // 12000 shares at 10 come to 120000; neither the 300 shares held nor the 500 owed limits a buy.
  EXPECT_EQ(buy.value("data").toArray()[0].toObject().value("maxstkqty").toString(), "12000");
}

TEST(CollateralAnswers, TransfersMoveTheSharesAndRefuseMoreThanHeld) {
  GatewayAccount account;
  const QString ordinaryHolder = account.data().positions[0].toObject().value("secuid").toString();
  // The orders below are sent with this holder, so a different first position row stops the test
  // here instead of failing further down in a less obvious way.
  ASSERT_EQ(ordinaryHolder, "A118880001");

  // Beyond the holding, a zero or unreadable quantity: refused, nothing moves.
  for (const char* qty : {"1001", "0", "-5", "abc"}) {
    SCOPED_TRACE(qty);
    const QJsonObject refused = ask(account, "410427", order(kOrdinary, "0s", "600036", "1", ordinaryHolder, qty));
    EXPECT_NE(refused.value("code").toInt(), 0);
    EXPECT_FALSE(refused.value("msg").toString().isEmpty());
  }
  // Both sides are checked, so shares taken from one account without reaching the other would show
  // as well.
  EXPECT_EQ(quantityIn(account.data().positions, "600036"), 1000);
  EXPECT_EQ(quantityIn(account.data().credit.collateral, "600036"), 0);
  EXPECT_NE(ask(account, "410427", order(kCredit, "0s", "600036", "1", ordinaryHolder, "100")).value("code").toInt(), 0)
      << "the credit fund account cannot send a transfer in";

  // In: 100 to the credit account's first Shanghai holder.
  QJsonObject done = ask(account, "410427", order(kOrdinary, "0s", "600036", "1", ordinaryHolder, "100"));
  ASSERT_EQ(done.value("code").toInt(), 0) << qPrintable(done.value("msg").toString());
  // Kept to check later that the transfer out, sent under another funcid, gets a different order
  // number.
  const QString first = done.value("data").toArray()[0].toObject().value("orderid").toString();
  EXPECT_FALSE(first.isEmpty());
  // This is a copy of the account's state; it has to be read again after a further order to show
  // its effect.
  GatewayAccountData a = account.data();
  EXPECT_EQ(quantityIn(a.positions, "600036"), 900);
  EXPECT_EQ(quantityIn(a.credit.collateral, "600036", "E018880001"), 100);
  // Five transfers were refused before this one, so a single entry shows that refused orders are
  // not recorded.
  ASSERT_EQ(a.credit.collateralOrders.size(), 1);
  EXPECT_EQ(a.credit.collateralOrders[0].toObject().value("funcid").toString(), "410427");

  // Out: 40 back, to the ordinary holder of the market; beyond is refused.
  EXPECT_NE(ask(account, "420415", order(kCredit, "0t", "600036", "1", "E018880001", "101")).value("code").toInt(), 0);
  EXPECT_NE(ask(account, "420415", order(kCredit, "0t", "600036", "1", "E018880002", "1")).value("code").toInt(), 0)
      << "nothing held under the second holder";
  done = ask(account, "420415", order(kCredit, "0t", "600036", "1", "E018880001", "40"));
  ASSERT_EQ(done.value("code").toInt(), 0);
  EXPECT_NE(done.value("data").toArray()[0].toObject().value("orderid").toString(), first);
  a = account.data();
  // 900 + 40 = 940 on the ordinary side and 100 - 40 = 60 on the credit side.
  EXPECT_EQ(quantityIn(a.positions, "600036"), 940);
  EXPECT_EQ(quantityIn(a.credit.collateral, "600036"), 60);
  // The order named the credit holder, yet the shares must come back under the ordinary holder
  // they left from.
  EXPECT_EQ(quantityIn(a.positions, "600036", ordinaryHolder), 940) << "one ordinary row, added to";

  // All of it out: the credit row goes.
  ASSERT_EQ(ask(account, "420415", order(kCredit, "0t", "600036", "1", "E018880001", "60")).value("code").toInt(), 0);
  a = account.data();
  // The rows are searched directly because quantityIn() would also give 0 for a row left behind
  // with nothing in it.
  for (const QJsonValue& v : a.credit.collateral) EXPECT_NE(v.toObject().value("stkcode").toString(), "600036");
  EXPECT_EQ(quantityIn(a.positions, "600036"), 1000);
}

TEST(CollateralAnswers, ARepaymentLowersHoldingAndLendingDebt) {
  GatewayAccount account;
  // 800 is chosen to exceed the 500 owed: the repayment of 600 below is then covered by the
  // holding, and the debt alone is the reason to refuse it.
  ASSERT_EQ(ask(account, "410427", order(kOrdinary, "0s", "600036", "1", "A118880001", "800")).value("code").toInt(), 0);
  ASSERT_EQ(owed(account.data(), "600036"), 500);

  // More than owed, more than held, an ordinary fund account: refused.
  EXPECT_NE(ask(account, "420415", order(kCredit, "0[", "600036", "1", "E018880001", "600")).value("code").toInt(), 0);
  EXPECT_NE(ask(account, "420415", order(kCredit, "0[", "600000", "1", "E018880001", "100")).value("code").toInt(), 0)
      << "600000 is held but not owed";
  EXPECT_NE(ask(account, "420415", order(kOrdinary, "0[", "600036", "1", "E018880001", "100")).value("code").toInt(),
            0);
  EXPECT_EQ(owed(account.data(), "600036"), 500);
  EXPECT_EQ(quantityIn(account.data().credit.collateral, "600036"), 800);

  const QJsonObject done = ask(account, "420415", order(kCredit, "0[", "600036", "1", "E018880001", "300"));
  ASSERT_EQ(done.value("code").toInt(), 0);
  EXPECT_FALSE(done.value("data").toArray()[0].toObject().value("orderid").toString().isEmpty());
  const GatewayAccountData a = account.data();
  // The 300 repaid come off both sides: 500 - 300 = 200 still owed and 800 - 300 = 500 still held.
  // The ordinary account keeps the 200 left after the 800 moved in.
  EXPECT_EQ(owed(a, "600036"), 200);
  EXPECT_EQ(quantityIn(a.credit.collateral, "600036"), 500);
  EXPECT_EQ(quantityIn(a.positions, "600036"), 200) << "a repayment does not reach the ordinary account";
}

}  // namespace
