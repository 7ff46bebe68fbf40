// The account answer of a sign-on: the unified list with its chooser and
// the sessions it registers, the plain list, the derived values and the
// follow-up queries.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>

#include "testing/dialog_responder.h"
#include "testing/gateway_signon.h"
#include "trade/gateway/tests/openssl_reference.h"
#include "trade/login/login_sso.h"
#include "trade/login/login_trader.h"
#include "trade/login/show_yyb.h"
#include "trade/login/tests/login_fixture.h"

namespace {

using logintest::LoginFixture;
using orvex::testing::SignOnNames;

// The short id is the number without its leading zeros, and it has to fit a signed 32-bit int:
// 2147483647 passes, 2147483648 gives 0. Text that is no number, the empty one included, gives 0
// as well. The leading X is dropped, while a minus sign is kept.
TEST(AccountRows, ShortCustomerIds) {
  const char* const cases[][2] = {{"000011000801", "11000801"}, {"999999999999", "0"}, {"X000000000042", "42"},
                                  {"2147483647", "2147483647"},  {"2147483648", "0"},     {"", "0"},
                                  {"00001234567a", "0"},         {"-00000000012", "-12"}};
  for (const auto& c : cases) EXPECT_EQ(LoginSSO::longCustIdtoShort(c[0]), c[1]) << c[0];
}

// A node that is no positive number falls back to 9601. A positive one becomes node * 1000 + 1, so
// 2 gives 2001 and 12 gives 12001. Node 3 is the exception: it stays 3 and takes 1000 off the
// server id through the pointer, 4005 becoming 3005, while an empty server id stays empty.
TEST(AccountRows, NodeNumbers) {
  struct Case {
    const char* node;
    const char* server;
    int number;
    const char* serverAfter;
  } cases[] = {{"0", "4005", 9601, "4005"}, {"", "4005", 9601, "4005"},   {"x", "4005", 9601, "4005"},
               {"-2", "7", 9601, "7"},      {"2", "4005", 2001, "4005"}, {"3", "4005", 3, "3005"},
               {"3", "", 3, ""},            {"12", "1", 12001, "1"}};
  for (const Case& c : cases) {
    QString server = c.server;
    EXPECT_EQ(LoginSSO::nodeNumber(c.node, &server), c.number) << c.node;
    EXPECT_EQ(server, c.serverAfter) << c.node;
  }
}

// Answers the chooser: checks its lines and confirms `row` (or closes it).
void chooseRow(orvex::testing::DialogResponder& responder, QStringList* lines, int row) {
  // Has to be called before the sign-on that opens the chooser. The lambda keeps the pointer, so
  // `lines` must live until the chooser has been answered, and the rows are appended to whatever
  // it already holds.
  responder.act([lines, row](QDialog* dialog) {
    // A failed ASSERT leaves only this lambda, not the test that armed it.
    ASSERT_NE(qobject_cast<ShowYYB*>(dialog), nullptr);
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("listWidget"));
    for (int i = 0; i < list->count(); ++i) *lines << list->item(i)->text();
    if (row < 0) {
      dialog->reject();
      return;
    }
    list->setCurrentRow(row);
    dialog->findChild<QPushButton*>(QStringLiteral("pushButton"))->click();
  });
}

TEST_F(LoginFixture, UnifiedListRegistersEveryQualifyingAccountAndTakesTheChosenOne) {
  start();
  QStringList lines;
  // Row 1 is the second line, so the sign-on must end with 11000802.
  chooseRow(responder, &lines, 1);
  const auto result = signOn(SignOnNames::kUnified, SignOnNames::kPassword, "3");
  ASSERT_TRUE(result.ok) << result.text.toStdString();
  EXPECT_EQ(result.text, "11000802");
  // Each line holds the fund id, the branch and a mark for the kind of account, 普 for ordinary or
  // 信 for credit.
  EXPECT_EQ(lines, (QStringList{"110000801,北京营业部,普", "110000802,上海营业部,信", "110000803,深圳营业部,普"}));
  EXPECT_EQ(trader()->GetAccountsList(), (QStringList{"11000801", "11000802", "11000803"}));
  for (const char* skipped : {"11000804", "11000805", "11000806"})
    EXPECT_EQ(trader()->GetSession(skipped), nullptr) << skipped;

  // The expected digest comes from the reference implementation, not from the code under test.
  const std::string sm3 = zocomm::testref::toHex(zocomm::testref::sm3({'1', '2', '3', '4', '5', '6'}));
  QelmTrade::ILoginSession* first = trader()->GetSession("11000801");
  const QelmTrade::UserInfo& a = *first->GetUserInfo();
  EXPECT_EQ(a.custid, "11000801");
  EXPECT_EQ(a.client_id, "000011000801");
  EXPECT_EQ(a.fundid, "110000801");
  // The full fund id puts the four digits of the organisation in front: 1100 and 110000801 give
  // 1100110000801.
  EXPECT_EQ(a.fundid_full, "1100110000801");
  EXPECT_EQ(a.orgid, "1100");
  EXPECT_EQ(a.brhid, "11");
  EXPECT_EQ(a.branch_name, "北京营业部");
  EXPECT_EQ(a.nodeid, 3);
  EXPECT_EQ(a.serverid, "3005") << "node 3 takes 1000 off; the ordinary server id query is refused";
  EXPECT_EQ(a.bankcode, "1001");
  EXPECT_EQ(a.user_token, "TOKEN-000011000801");
  EXPECT_EQ(a.trdpwd, "TRD-000011000801");
  EXPECT_EQ(a.lts_password, "SM3-000011000801");
  EXPECT_EQ(a.sso_password, sm3);
  EXPECT_EQ(a.pwd_is_trdpwd, 0);
  // The session compares with the kept digest, so the caller has to pass the digest; the typed
  // text itself is refused.
  EXPECT_TRUE(first->CheckPassword(sm3.c_str()));
  EXPECT_FALSE(first->CheckPassword("123456"));
  EXPECT_TRUE(a.gd_filled);
  EXPECT_EQ(a.open_date, 20200102);
  // The first of each pair is the market asked for, the second the digit expected after the H of
  // the holder account: S has to find H6-000011000801.
  const char* const markets[][2] = {{"S", "6"}, {"D", "3"}, {"H", "4"}, {"1", "1"}};
  for (const auto& m : markets)
    EXPECT_EQ(first->GetGdInfo(m[0]), QStringList{QStringLiteral("H%1-000011000801").arg(m[1])}) << m[0];

  const QelmTrade::UserInfo& credit = *trader()->GetSession("11000802")->GetUserInfo();
  EXPECT_EQ(credit.credit_fundid, "110000802");
  EXPECT_EQ(credit.credit_fundid_full, "1100110000802");
  EXPECT_EQ(credit.credit_nodeid, 2001);
  EXPECT_EQ(credit.credit_serverid, "S2") << "from the server id query";
  EXPECT_EQ(credit.credit_bankcode, "2002");
  EXPECT_EQ(credit.acct_kind, "1") << "the chosen credit account";
  EXPECT_EQ(trader()->GetSession("11000802")->GetCreditGdInfo("S"), QStringList{"H6-000011000802"});

  const QelmTrade::UserInfo& third = *trader()->GetSession("11000803")->GetUserInfo();
  EXPECT_EQ(third.nodeid, 9601);
  EXPECT_EQ(third.bankcode, "6222") << "the first non-empty bank code of the bank query";
  // Three accounts were registered, hence three of each follow-up query, against a single
  // 200080410601 for the whole sign-on.
  EXPECT_EQ(recorder->count("200080410601"), 1);
  EXPECT_EQ(recorder->count("300060115001"), 3);
  EXPECT_EQ(recorder->count("W12101003"), 3);
  for (const auto& sent : recorder->sent())
    if (sent.funcid == "W12101003") {
      // The substring fixes the order too: BRANCH_NO must come directly after ACCESS_KEY.
      EXPECT_NE(sent.body.find("&ACCESS_KEY=KRVO&BRANCH_NO="), std::string::npos);
    }
}

TEST_F(LoginFixture, ClosedChooserTakesTheFirstAccountAndAKnownCustomerGetsNoFollowUps) {
  start();
  QStringList lines;
  chooseRow(responder, &lines, -1);
  auto result = signOn(SignOnNames::kUnified, SignOnNames::kPassword, "3");
  ASSERT_TRUE(result.ok) << result.text.toStdString();
  EXPECT_EQ(result.text, "11000801");
  EXPECT_EQ(trader()->GetSession("11000801")->GetUserInfo()->acct_kind, "0");
  // The recorder counts over the whole test, so this sum is the baseline: if the second sign-on
  // sent any of the three queries, the later sum would be larger.
  const int queries = recorder->count("300060115001") + recorder->count("W12101003") + recorder->count("410312");
  const std::string token = trader()->GetSession("11000803")->GetUserInfo()->user_token;

  // Signed on again: every account already has its session.
  QStringList again;
  chooseRow(responder, &again, 2);
  result = signOn(SignOnNames::kUnified, SignOnNames::kPassword, "3");
  ASSERT_TRUE(result.ok);
  // The new choice decides the result even though no session is new.
  EXPECT_EQ(result.text, "11000803");
  EXPECT_EQ(again, lines);
  EXPECT_EQ(recorder->count("300060115001") + recorder->count("W12101003") + recorder->count("410312"), queries);
  EXPECT_EQ(trader()->GetSession("11000803")->GetUserInfo()->user_token, token);
  EXPECT_EQ(trader()->GetAccountsList().size(), 3);
}

TEST_F(LoginFixture, PasswordDigestCoversEveryCharacter) {
  start();
  // Answers 823 with the same row whatever the request holds, so this reply does not depend on the
  // unusual password.
  gateway->account().setHandler("823", [](const QJsonObject&, orvex::testing::GatewayAccountData&) {
    orvex::testing::GatewayAccount::Reply r;
    r.data.append(QJsonObject{{"yhzx_password", "YHZX-000011000801"}});
    return r;
  });
  QStringList lines;
  chooseRow(responder, &lines, 0);
  const QString password = QStringLiteral("密码12");
  const auto result = signOn(SignOnNames::kUnified, password, "3");
  ASSERT_TRUE(result.ok) << result.text.toStdString();
  // The two Chinese characters take three bytes each in UTF-8, so these four characters are 8
  // bytes. A digest over as many bytes as there are characters would stop after the fourth byte
  // and differ from the expected one.
  const QByteArray bytes = password.toUtf8();
  const std::string expected =
      zocomm::testref::toHex(zocomm::testref::sm3(zocomm::testref::Bytes(bytes.begin(), bytes.end())));
  EXPECT_EQ(trader()->GetSession("11000801")->GetUserInfo()->sso_password, expected);
}

TEST_F(LoginFixture, OnlyUnsignedRowsEndWithTheUnsignedText) {
  start();
  // No chooser is armed here: without a usable row there is nothing to choose from, and the
  // sign-on has to finish once with the error as its text.
  const auto result = signOn(SignOnNames::kUnsigned, SignOnNames::kPassword, "3");
  EXPECT_EQ(result.finishes, 1);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.text, "综合理财获取客户代码为空(账户未签约一户通!)");
  EXPECT_TRUE(trader()->GetAccountsList().isEmpty());
}

TEST_F(LoginFixture, HolderQueryNotSentCountsAsAnswered) {
  start();
  // Makes the sending of the holder query fail. No answer will come for it, so the sign-on must
  // count it as done instead of waiting; the session is then registered with gd_filled false but
  // with its other values in place.
  recorder->failFuncid = "300060115001";
  QStringList lines;
  chooseRow(responder, &lines, 0);
  const auto result = signOn(SignOnNames::kUnified, SignOnNames::kPassword, "3");
  EXPECT_EQ(result.finishes, 1);
  EXPECT_TRUE(result.ok);
  EXPECT_FALSE(trader()->GetSession("11000801")->GetUserInfo()->gd_filled);
  EXPECT_EQ(trader()->GetSession("11000801")->GetUserInfo()->trdpwd, "TRD-000011000801");
}

// While the chooser is open no account is registered yet: the trade
// windows show none of them before the user has chosen.
TEST_F(LoginFixture, AccountsAreRegisteredOnlyOnceChosen) {
  start();
  // The marker makes the test fail if the chooser does not open, because the list would then not
  // be empty.
  QStringList whileOpen{"not looked"};
  responder.act([&](QDialog* dialog) {
    // Runs while the chooser is still open, that is, before the sign-on learns of any choice.
    whileOpen = trader()->GetAccountsList();
    dialog->reject();
  });
  const auto result = signOn(SignOnNames::kUnified, SignOnNames::kPassword, "3");
  ASSERT_TRUE(result.ok) << result.text.toStdString();
  EXPECT_TRUE(whileOpen.isEmpty()) << whileOpen.join(",").toStdString();
  EXPECT_EQ(trader()->GetAccountsList(), (QStringList{"11000801", "11000802", "11000803"}));
  EXPECT_EQ(result.text, "11000801") << "closing the chooser takes the first";
}

TEST_F(LoginFixture, PlainListFillsTheMainSession) {
  // `holders` tells whether the system asks for holder accounts. System 3 does and 57 does not,
  // and the holder lists and gd_filled follow from that.
  struct Case {
    const char* system;
    bool holders;
  } cases[] = {{"3", true}, {"57", false}};
  start();
  for (const Case& c : cases) {
    // A customer who already has a session gets no follow-up queries, so the sessions of the
    // previous case have to go before the queries can be counted again.
    for (const QString& id : trader()->GetAccountsList()) trader()->Logout(id.toUtf8().constData());
    // The counter runs on across the cases; only the difference belongs to this one.
    const int before = recorder->count("300060115001");
    const auto result = signOn(SignOnNames::kPlain, SignOnNames::kPassword, c.system);
    ASSERT_TRUE(result.ok) << c.system << result.text.toStdString();
    EXPECT_EQ(result.finishes, 1);
    // A plain account opens no chooser, and the typed number serves unchanged as session id,
    // custid and fundid.
    EXPECT_EQ(result.text, "120000888");
    QelmTrade::ILoginSession* session = trader()->GetSession("120000888");
    ASSERT_NE(session, nullptr);
    const QelmTrade::UserInfo& u = *session->GetUserInfo();
    EXPECT_EQ(u.custid, "120000888");
    EXPECT_EQ(u.fundid, "120000888");
    EXPECT_EQ(u.bankcode, "3003");
    EXPECT_EQ(u.credit_fundid, "120000889");
    EXPECT_EQ(u.credit_bankcode, "3004");
    EXPECT_EQ(u.acct_kind, "0") << "the typed account is the ordinary one";
    EXPECT_EQ(u.pwd_is_trdpwd, 0) << "no encoder here: the digest is kept";
    EXPECT_EQ(u.nodeid, 2001);
    EXPECT_EQ(u.trade_change_flag, "0");
    EXPECT_EQ(recorder->count("300060115001") - before, c.holders ? 1 : 0) << c.system;
    EXPECT_EQ(u.gd_filled, c.holders) << c.system;
    if (c.holders) {
      EXPECT_EQ(u.credit_serverid, "S6");
    }
    // The credit book's holders: two in Shanghai, one in Shenzhen.
    EXPECT_EQ(session->GetCreditGdInfo("1").size(), c.holders ? 2 : 0) << c.system;
    EXPECT_EQ(session->GetCreditGdInfo("2"), c.holders ? QStringList{"0608880001"} : QStringList()) << c.system;
    if (c.holders) {
      EXPECT_EQ(u.credit_fundid_full, "1300120000889");
    }
  }
}

// The form the unlock check compares with: the encoder's for a plain
// account when the encoder is there, else the SM3 digest; a kept form never
// matches an empty input.
TEST_F(LoginFixture, KeptPasswordFormWithAndWithoutTheEncoder) {
  const std::string sm3 = zocomm::testref::toHex(zocomm::testref::sm3({'1', '2', '3', '4', '5', '6'}));
  // `form` is the text CheckPassword has to accept. Only the plain account with the encoder
  // present departs from the digest; a unified account keeps the digest either way.
  struct Case {
    bool encoder;
    const char* account;
    int pwdIsTrdpwd;
    std::string form;
  } cases[] = {{false, SignOnNames::kPlain, 0, sm3},
               {true, SignOnNames::kPlain, 1, "E9995B6AA"},
               {false, SignOnNames::kUnified, 0, sm3},
               {true, SignOnNames::kUnified, 0, sm3}};
  start();
  const QString encoder = folders.appFile("libDllEncode.so");
  for (const Case& c : cases) {
    for (const QString& id : trader()->GetAccountsList()) trader()->Logout(id.toUtf8().constData());
    // Needed before each case: the encoder copied for one case must be gone for the next, and
    // QFile::copy refuses to overwrite an existing file.
    QFile::remove(encoder);
    if (c.encoder) {
      ASSERT_TRUE(QFile::copy(TRADE_OUTSIDE_DIR "/libDllEncode.so", encoder));
    }
    QStringList lines;
    // Only the unified account opens a chooser. One side is made a std::string because comparing
    // two char pointers would compare addresses, not text.
    if (c.account == std::string(SignOnNames::kUnified)) chooseRow(responder, &lines, 0);
    const auto result = signOn(c.account, SignOnNames::kPassword, "3");
    ASSERT_TRUE(result.ok) << c.account << result.text.toStdString();
    QelmTrade::ILoginSession* session = trader()->GetSession(result.text.toUtf8().constData());
    ASSERT_NE(session, nullptr);
    const QelmTrade::UserInfo& u = *session->GetUserInfo();
    EXPECT_EQ(u.pwd_is_trdpwd, c.pwdIsTrdpwd) << c.account << c.encoder;
    // The digest is stored in every case, also where the check uses the encoder's form.
    EXPECT_EQ(u.sso_password, sm3) << c.account << c.encoder;
    EXPECT_TRUE(session->CheckPassword(c.form.c_str())) << c.account << c.encoder;
    // The last of these has the length and the first letter of the encoder's form, so a check of
    // the shape alone would let it through.
    for (const char* wrong : {"", "123456", "E00000000"})
      EXPECT_FALSE(session->CheckPassword(wrong)) << c.account << c.encoder << wrong;
  }
}

}  // namespace
