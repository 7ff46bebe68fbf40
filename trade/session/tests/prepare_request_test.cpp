// Request preparation per kind: routing properties, header parameters,
// the base map in "baseinfo", the body text, and the micro-service table.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QVariant>

#include <memory>

#include "testing/temp_folders.h"
#include "trade/module/pc_info.h"
#include "trade/session/json_text.h"
#include "trade/session/rts_request.h"
#include "trade/session/rts_session.h"

namespace {

struct Releaser {
  void operator()(CRtsSession* s) const { s->Release(); }
};

// A prepared request, its parameters and its "baseinfo" parsed.
struct Prepared {
  std::unique_ptr<CRtsRequest> request;
  Json::Value params, base;
  std::string body;
  QVariant service() const { return request->property("RTS_TYPE"); }
  QVariant serverType() const { return request->property("SERVER_TYPE"); }
  std::vector<std::string> names() const { return params.getMemberNames(); }
};

class Preparation : public ::testing::Test {
 protected:
  void SetUp() override {
    QelmTrade::UserInfo& u = *session->GetUserInfo();
    u.orgid = "0101";
    u.custid = "C1";
    u.trdpwd = "pw";
    u.credit_serverid = "7";
    u.user_code = "U1";
    u.client_id = "CL1";
    u.lts_password = "ltspw";
  }
  Prepared prepare(const char* funcid, int kind, CRtsSession* from = nullptr) {
    Prepared p;
    p.request.reset(static_cast<CRtsRequest*>((from ? from : session.get())->PrepareRequest(funcid, kind)));
    EXPECT_TRUE(zocomm::parseStrictJson(*static_cast<const std::string*>(p.request->GetRequest()), p.params));
    const std::string base = p.params.get("baseinfo", "").asString();
    if (!base.empty()) {
      EXPECT_TRUE(zocomm::parseStrictJson(base, p.base)) << base;
    }
    p.body = p.request->GetRequestBody();
    return p;
  }
  // A session made after `ini` was written as wt/mv_service.ini.
  std::unique_ptr<CRtsSession, Releaser> withServices(const QByteArray& ini) {
    QDir().mkpath(folders.homeFile("wt"));
    QFile file(folders.homeFile("wt/mv_service.ini"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ini);
    file.close();
    std::unique_ptr<CRtsSession, Releaser> s(new CRtsSession());
    *s->GetUserInfo() = *session->GetUserInfo();
    return s;
  }
  orvex::testing::TempFolders folders;
  std::unique_ptr<CRtsSession, Releaser> session{new CRtsSession()};
};

TEST_F(Preparation, ServerIdQueryOfTheOrdinaryAccount) {
  Prepared p = prepare("410312", 1);
  EXPECT_EQ(p.service().toString(), "KRVOJZJY");
  EXPECT_FALSE(p.serverType().isValid());
  EXPECT_EQ(p.base["server_id"].asString(), "0101") << "no serverid yet";
  EXPECT_EQ(p.base["c_cn"].asString(), "KRVO");
  EXPECT_EQ(p.base["branchno"].asString(), "0101");
  EXPECT_EQ(p.base["funcid"].asString(), "410312");
  EXPECT_EQ(p.base["zo_ip"].asString().substr(0, 2), "ZO");
  EXPECT_EQ(p.base.getMemberNames(),
            (std::vector<std::string>{"branchno", "c_cn", "funcid", "server_id", "zo_ip", "zo_mac"}));
  EXPECT_EQ(p.body.rfind("funcid=410312&terminalinfo=PC;", 0), 0u) << p.body;
  EXPECT_EQ(p.body.find("trdpwd"), std::string::npos) << "a header parameter";
  for (const char* name : {"netaddr", "trdpwd", "custid", "custorgid", "orgid", "operway", "ext", "synid"})
    EXPECT_TRUE(p.params.isMember(name)) << name;
  EXPECT_EQ(p.params["operway"].asString(), "F");
  EXPECT_EQ(p.params["trdpwd"].asString(), "pw");

  Prepared credit = prepare("410312", 2);
  EXPECT_EQ(credit.base["server_id"].asString(), "01017");
}

TEST_F(Preparation, KindsWithoutAServiceCarryOnlyTheBase) {
  for (int kind : {0, 7, 9, 500}) {
    Prepared p = prepare("801", kind);
    EXPECT_FALSE(p.service().isValid()) << kind;
    EXPECT_EQ(p.names(), (std::vector<std::string>{"baseinfo", "funcid", "synid"})) << kind;
    EXPECT_EQ(p.base["server_id"].asString(), "0000") << kind;
    EXPECT_EQ(p.body, "funcid=801&");
  }
}

TEST_F(Preparation, PreLoginRequestsUseTheTerminalInformationAddresses) {
  prepare("801", 1);  // the session's own addresses are read once, here
  {
    std::lock_guard<std::mutex> lock(PcInfo::fieldLock());
    PcInfo::m_pcIip = QStringLiteral("203.0.113.9");
    PcInfo::m_pcMac = QStringLiteral("0A0B0C0D0E0F");
  }
  Prepared p = prepare("801", 5);
  EXPECT_EQ(p.base["zo_ip"].asString(), "203.0.113.9");
  EXPECT_EQ(p.base["zo_mac"].asString(), "0A0B0C0D0E0F");
  std::lock_guard<std::mutex> lock(PcInfo::fieldLock());
  PcInfo::m_pcIip.clear();
}

TEST_F(Preparation, LtsKindEmptiesTheBaseInformation) {
  Prepared p = prepare("9601", 6);
  EXPECT_EQ(p.service().toString(), "LTS");
  EXPECT_EQ(p.params["baseinfo"].asString(), "");
  EXPECT_EQ(p.params["password"].asString(), "ltspw");
  EXPECT_EQ(p.params["cust_id"].asString(), "CL1");
  EXPECT_EQ(p.body.rfind("funcid=9601&msg_type=9601&baseinfo=&order_way=F&userinfo=ZO&client_feature_code=PC;", 0),
            0u)
      << p.body;
}

TEST_F(Preparation, BodyPiecesOfTheOtherKinds) {
  struct Case {
    int kind;
    const char* service;
    const char* bodyStart;
  } cases[] = {{3, "UC-RTS", "funcid=F&USER_CODE=U1&FUNC_ID=F&TERMINAL_INFO=PC;"},
               {4, "T2-RTS", "funcid=F&op_station="},
               {8, "ZYFK-RTS", "funcid=F&MacAddress="},
               {10, "ZYZG-RTS", "funcid=F&MacAddress="}};
  for (const Case& c : cases) {
    Prepared p = prepare("F", c.kind);
    EXPECT_EQ(p.service().toString(), c.service) << c.kind;
    EXPECT_EQ(p.body.rfind(c.bodyStart, 0), 0u) << c.kind << " " << p.body;
    EXPECT_EQ(p.base["server_id"].asString(), "0000");
  }
  EXPECT_EQ(prepare("F", 8).params["UserApplicationInfo"].asString(), "ZOClient");
}

TEST_F(Preparation, MicroServicesFromTheServiceFile) {
  auto s = withServices("[0]\ntype=uc\nurl=http://127.0.0.1/uc\n[1]\ntype=other\nurl=x\n"
                        "[2]\ntype=jzqs\nurl=" + QByteArray(300, 'u') + "\n");
  Prepared uc = prepare("331100", 1000, s.get());
  EXPECT_EQ(uc.serverType().toInt(), 101);
  EXPECT_EQ(uc.service().toString(), "HY-RTS");
  EXPECT_EQ(uc.params["TERMINAL_SOURCE"].asString(), "03");
  EXPECT_EQ(uc.params["USER_CODE"].asString(), "U1");
  EXPECT_EQ(uc.base["url_file"].asString(), "http://127.0.0.1/uc");
  EXPECT_EQ(uc.base["uc_type"].asString(), "thrift");
  EXPECT_EQ(uc.base["client_type"].asString(), "zopro");
  EXPECT_EQ(uc.base["custid"].asString(), "C1");
  EXPECT_EQ(uc.body, "funcid=331100&") << "micro-service parameters are all header parameters";

  Prepared other = prepare("1", 1001, s.get());
  EXPECT_EQ(other.serverType().toInt(), -1);
  EXPECT_FALSE(other.service().isValid());
  EXPECT_EQ(other.names(), (std::vector<std::string>{"funcid", "synid"}));

  EXPECT_EQ(s->services().at(1002).url.size(), 254u);
  EXPECT_EQ(prepare("1", 1003, s.get()).names(), (std::vector<std::string>{"funcid", "synid"}));
}

TEST_F(Preparation, AGapEndsTheServiceTable) {
  auto s = withServices("[0]\ntype=uc\n[2]\ntype=uc\n");
  EXPECT_EQ(s->services().size(), 1u);
  EXPECT_EQ(prepare("1", 1002, s.get()).names(), (std::vector<std::string>{"funcid", "synid"}));
  EXPECT_EQ(prepare("1", 1000, s.get()).service().toString(), "HY-RTS");
}

// Without a copy in the home's wt (a folder the start could not write) the
// shipped list is read; the user's copy, where there is one, comes first.
TEST_F(Preparation, TheShippedServiceListStandsInForAMissingCopy) {
  QDir().mkpath(folders.appFile("wt"));
  QFile shipped(folders.appFile("wt/mv_service.ini"));
  ASSERT_TRUE(shipped.open(QIODevice::WriteOnly));
  shipped.write("[0]\ntype=uc\nurl=http://127.0.0.1/shipped\n");
  shipped.close();
  std::unique_ptr<CRtsSession, Releaser> fromShipped(new CRtsSession());
  *fromShipped->GetUserInfo() = *session->GetUserInfo();
  EXPECT_EQ(prepare("331100", 1000, fromShipped.get()).base["url_file"].asString(), "http://127.0.0.1/shipped");
  auto own = withServices("[0]\ntype=uc\nurl=http://127.0.0.1/own\n");
  EXPECT_EQ(prepare("331100", 1000, own.get()).base["url_file"].asString(), "http://127.0.0.1/own");
}

TEST_F(Preparation, EachRequestHasItsOwnIdAndTheAddressesAreReadOnce) {
  Prepared a = prepare("1", 1);
  Prepared b = prepare("1", 1);
  EXPECT_NE(a.params["synid"].asString(), b.params["synid"].asString());
  EXPECT_EQ(a.body.find("synid"), std::string::npos);
  EXPECT_EQ(a.params["netaddr"], b.params["netaddr"]);
  EXPECT_EQ(a.base["zo_ip"], b.base["zo_ip"]);
}

}  // namespace
