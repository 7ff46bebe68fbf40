// Login sessions: what a login answer fills, holder accounts per market,
// passwords, and refreshes by a login with the other fund-account kind.
#include "trade/session/rts_session.h"

#include <gtest/gtest.h>

#include <memory>

#include "testing/temp_folders.h"
#include "trade/session/rts_request.h"
#include "trade/session/rts_response.h"

namespace {

// A session is ended through its own Release() and not by delete, so the smart pointer needs this
// deleter. unique_ptr does not call it for a null pointer.
struct Releaser {
  void operator()(CRtsSession* s) const { s->Release(); }
};
using Session = std::unique_ptr<CRtsSession, Releaser>;

// A login answer with one row per holder account.
std::unique_ptr<CRtsResponse> loginAnswer(const char* creditflag, const char* fundid, int code = 0) {
  std::string rows;
  // The row for market 3 has no secuid. It gives no holder account, which is why the tests expect
  // two holders from an answer of three rows.
  for (const char* holder : {R"("market":"1","secuid":"A1")", R"("market":"2","secuid":"B1")", R"("market":"3")"}) {
    if (!rows.empty()) rows += ",";
    rows += std::string("{\"custid\":\"C1\",\"orgid\":\"0101\",\"fundid\":\"") + fundid +
            "\",\"custname\":\"N\",\"bankcode\":\"BK\",\"creditflag\":\"" + creditflag + "\"," + holder + "}";
  }
  const std::string text = "{\"code\":" + std::to_string(code) +
                           ",\"msg\":\"login message\",\"synid\":\"1\",\"funcid\":\"410305\",\"data\":[" + rows + "]}";
  return std::make_unique<CRtsResponse>(text, R"({"type":1})");
}

// The password a session keeps comes from this request, as the answer carries none: "pw1" set here
// is what trdpwd reads after a good login.
std::unique_ptr<CRtsRequest> loginRequest() {
  auto request = std::make_unique<CRtsRequest>();
  request->SetParam("netaddr", "AABBCCDDEEFF", false);
  request->SetParam("trdpwd", "pw1", false);
  return request;
}

// Members are built in the order written and destroyed in reverse, so the temporary folders exist
// before the session and outlast it.
class Sessions : public ::testing::Test {
 protected:
  orvex::testing::TempFolders folders;
  Session session{new CRtsSession()};
};

// The creditflag of the answer decides where the fund account goes. "0" puts F1 in fundid, "1"
// puts it in credit_fundid, and "2" fills neither kind. The login still counts with "2", and
// custid, orgid and trdpwd are kept.
TEST_F(Sessions, LoginAnswerFillsTheKindItNames) {
  struct Case {
    const char* creditflag;
    const char* fundid;
    const char* credit_fundid;
    int ordinaryHolders, creditHolders;
  } cases[] = {{"0", "F1", "", 2, 0}, {"1", "", "F1", 0, 2}, {"2", "", "", 0, 0}};
  for (const Case& c : cases) {
    Session s(new CRtsSession());
    s->SetLoginData(*loginRequest(), *loginAnswer(c.creditflag, "F1"));
    const QelmTrade::UserInfo& u = *s->GetUserInfo();
    EXPECT_TRUE(s->IsLogin()) << c.creditflag;
    EXPECT_EQ(u.custid, "C1");
    EXPECT_EQ(u.orgid, "0101");
    EXPECT_EQ(u.trdpwd, "pw1");
    EXPECT_EQ(u.systype, "012");
    EXPECT_EQ(u.fundid, c.fundid) << c.creditflag;
    EXPECT_EQ(u.credit_fundid, c.credit_fundid) << c.creditflag;
    EXPECT_EQ(u.custname, std::string(c.creditflag) == "2" ? "" : "N");
    EXPECT_EQ(std::string(c.creditflag) == "1" ? u.credit_bankcode : u.bankcode,
              std::string(c.creditflag) == "2" ? "" : "BK");
    EXPECT_EQ(s->GetGdInfo("").size(), c.ordinaryHolders) << c.creditflag;
    EXPECT_EQ(s->GetCreditGdInfo("").size(), c.creditHolders) << c.creditflag;
    // A repeated login is recognised by the fund account of either kind together with the orgid.
    // With flag "2" no fund account was kept, so F1 matches nothing.
    EXPECT_EQ(s->isReLogin("F1", "0101"), std::string(c.creditflag) != "2");
    EXPECT_FALSE(s->isReLogin("F1", "0102"));
  }
}

// The failed answer still carries complete rows. The non-zero code must keep them out of the user
// data and the holder lists, while the message stays readable through errormsg().
TEST_F(Sessions, FailedLoginOnlyKeepsFlagAndMessage) {
  session->SetLoginData(*loginRequest(), *loginAnswer("0", "F1", -410301));
  EXPECT_FALSE(session->IsLogin());
  EXPECT_STREQ(session->errormsg(), "login message");
  EXPECT_TRUE(session->GetUserInfo()->custid.empty());
  EXPECT_TRUE(session->GetUserInfo()->trdpwd.empty());
  EXPECT_TRUE(session->GetGdInfo("").isEmpty());
}

TEST_F(Sessions, HolderAccountsPerMarket) {
  session->SetGdInfo("1", "A1");
  session->SetGdInfo("1", "A2");
  session->SetGdInfo("2", "B1");
  // A null account or a null market adds nothing, so the full list below holds just the three
  // entries set before.
  session->SetGdInfo("1", nullptr);
  session->SetGdInfo(nullptr, "Z");
  // An empty market asks for the whole list, each entry written as "P", the market, a colon and
  // the account. A named market gives the bare accounts in the order they were added.
  EXPECT_EQ(session->GetGdInfo(""), (QStringList{"P1:A1", "P1:A2", "P2:B1"}));
  EXPECT_EQ(session->GetGdInfo("1"), (QStringList{"A1", "A2"}));
  EXPECT_TRUE(session->GetGdInfo("9").isEmpty());
  EXPECT_TRUE(session->GetGdInfo(nullptr).isEmpty());
  // The ordinary list accepts an empty market as a key of its own. It sorts before "1", so its
  // entry "P:X" comes first.
  session->SetGdInfo("", "X");
  EXPECT_EQ(session->GetGdInfo("").first(), "P:X");

  // The credit list has other rules: an empty or null market is ignored, but a null account is
  // stored as empty text, which gives "R1:" below.
  session->SetCreditGdInfo("", "X");
  session->SetCreditGdInfo(nullptr, "X");
  EXPECT_TRUE(session->GetCreditGdInfo("").isEmpty());
  session->SetCreditGdInfo("2", "C9");
  session->SetCreditGdInfo("1", nullptr);
  EXPECT_EQ(session->GetCreditGdInfo(""), (QStringList{"R1:", "R2:C9"}));
}

// pwd_is_trdpwd picks the one stored password that counts: 1 compares with trdpwd, 0 with
// sso_password. The other password is refused even when it is right for the other form, and case
// matters.
TEST_F(Sessions, PasswordFollowsTheSignOnForm) {
  QelmTrade::UserInfo& u = *session->GetUserInfo();
  u.trdpwd = "trade";
  u.sso_password = "sso";
  struct Case {
    int pwdIsTrdpwd;
    const char* password;
    bool ok;
  } cases[] = {{1, "trade", true}, {1, "sso", false}, {0, "trade", false}, {0, "sso", true},
               {0, "SSO", false},  {1, nullptr, false}, {1, "", false}, {0, "", false}};
  for (const Case& c : cases) {
    u.pwd_is_trdpwd = c.pwdIsTrdpwd;
    EXPECT_EQ(session->CheckPassword(c.password), c.ok) << c.pwdIsTrdpwd << (c.password ? c.password : "null");
  }
  // No kept form (an encoder that was missing at login): nothing matches.
  u.trdpwd.clear();
  u.sso_password.clear();
  // The same inputs run again with both stored passwords empty. The cases with "" matter most
  // here: an empty input must not match an empty stored value.
  for (const Case& c : cases) {
    u.pwd_is_trdpwd = c.pwdIsTrdpwd;
    EXPECT_FALSE(session->CheckPassword(c.password)) << c.pwdIsTrdpwd << (c.password ? c.password : "null");
  }
  u.custid = "C1";
  u.orgid = "0101";
  EXPECT_TRUE(session->CheckAccountInfo("C1", "0101"));
  EXPECT_FALSE(session->CheckAccountInfo("C1", "0102"));
  EXPECT_FALSE(session->CheckAccountInfo(nullptr, "0101"));
}

TEST_F(Sessions, RefreshFillsAKindOnceAndAlwaysAppendsHolders) {
  session->SetLoginData(*loginRequest(), *loginAnswer("0", "F1"));
  // The ordinary kind already holds F1, so F2 is not taken over. The holder rows are appended all
  // the same, which puts A1 in market 1 twice.
  session->UpdateLoginData(*loginRequest(), *loginAnswer("0", "F2"));
  EXPECT_EQ(session->GetUserInfo()->fundid, "F1") << "that kind is filled";
  EXPECT_EQ(session->GetGdInfo("1"), (QStringList{"A1", "A1"})) << "duplicates kept";
  // The credit kind is still empty after an ordinary login, so this refresh fills it with CF and
  // its holders go to the credit list.
  session->UpdateLoginData(*loginRequest(), *loginAnswer("1", "CF"));
  EXPECT_EQ(session->GetUserInfo()->credit_fundid, "CF");
  EXPECT_EQ(session->GetCreditGdInfo("2"), QStringList{"B1"});
  // A failed refresh clears the login flag but leaves the stored accounts as they were:
  // credit_fundid stays CF and does not become CX.
  session->UpdateLoginData(*loginRequest(), *loginAnswer("1", "CX", -1));
  EXPECT_FALSE(session->IsLogin());
  EXPECT_EQ(session->GetUserInfo()->credit_fundid, "CF");
}

TEST_F(Sessions, ServerIdsNeedATrader) {
  // No trader and no fund account: nothing is asked and nothing changes.
  session->UpdateServerId();
  // With a fund account set, the missing trader alone has to stop the second call.
  session->GetUserInfo()->fundid = "F1";
  session->UpdateServerId();
  EXPECT_TRUE(session->GetUserInfo()->serverid.empty());
}

}  // namespace
