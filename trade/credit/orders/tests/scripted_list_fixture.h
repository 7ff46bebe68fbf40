#pragma once
// Today's lists against the scripted trader: a trader that refuses one
// counted hand-over, and the demo customer's credit session with its
// credit bank code and a business-flag file (01 买入, 02 卖出).

#include <gtest/gtest.h>

#include <QString>

#include "testing/credit_files.h"
#include "testing/fake_trade.h"
#include "testing/temp_folders.h"
#include "trade/credit/common/credit_func.h"

namespace credittest {

// Refuses its hand-over number refuseAt, counted from 1 over every request.
class CountedRefusalTrade : public orvex::testing::ScriptedTrade {
 public:
  int refuseAt = -1;
  int calls = 0;
  int RequestAsyn(QelmTrade::IRequest* request) override {
    if (++calls == refuseAt) refuseNext(1);
    return ScriptedTrade::RequestAsyn(request);
  }
};

class ScriptedListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreditFunc::resetForTests();
    ASSERT_TRUE(orvex::testing::writeBsFlagFile(folders.home(), {"01 买入", "02 卖出"}));
    session->GetUserInfo()->credit_bankcode = "B01";
  }
  void TearDown() override { CreditFunc::resetForTests(); }

  orvex::testing::TempFolders folders;
  CountedRefusalTrade trade;
  orvex::testing::ScriptedSession* session = trade.login("120000888", "120000889");
  const QString params = QStringLiteral(R"({"custid":"120000888"})");
};

}  // namespace credittest
