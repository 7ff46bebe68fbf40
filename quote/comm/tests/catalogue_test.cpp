// The request catalogue: every builder's type, level and payload bytes,
// written here from the protocol's tables independently of the builders.
#include <gtest/gtest.h>

#include "quote/comm/quote_comm.h"
#include "quote/comm/tests/comm_test_support.h"

#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>

using namespace Orvex;
using orvex::testing::waitUntil;

namespace {

// A connection that counts as up and takes nothing.
struct IdleConnection : IProtocolCommunication {
  IdleConnection() { level = 1; }
  bool isConnected() const override { return true; }
  bool isPushConnected() const override { return false; }
  bool pushSubscribe(const long long*, int) override { return false; }
  bool pushUnSubscribe(const long long*, int) override { return false; }
  bool pushUnSubscribeAll() override { return false; }
  bool sendRequest(const tagReqHeader*) override { return false; }
  const QuoteServerInfo& serverInfo() const override { return info; }
  QuoteServerInfo info;
};

// An expected payload: zero bytes with fields put at their offsets.
class Bytes {
 public:
  explicit Bytes(int size, int16_t type) : data_(size, '\0') { put(0, type); }
  template <typename T>
  Bytes& put(int offset, T value) {
    std::memcpy(data_.data() + offset, &value, sizeof value);
    return *this;
  }
  Bytes& text(int offset, const QByteArray& value) {
    std::memcpy(data_.data() + offset, value.constData(), size_t(value.size()));
    return *this;
  }
  const QByteArray& data() const { return data_; }

 private:
  QByteArray data_;
};

struct Row {
  const char* name;
  std::function<CQuoteRequest*(CQuoteComm&)> build;
  int level;
  Bytes payload;
};

const tagCode kStock{1, "600519"};
// 32 characters, no NUL.
const tagCode kLong = [] {
  tagCode c{};
  std::memcpy(c.code, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 32);
  return c;
}();

Bytes stock36(int16_t type, const tagCode& s = kStock, int max = 32) {
  return Bytes(36, type).put<int16_t>(2, s.setcode).text(4, QByteArray(s.code, int(strnlen(s.code, size_t(max)))));
}

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override { comm.onConnected(&link); }
  static QByteArray payloadOf(CQuoteRequest& r, int i) {
    const char* sub = r.request(i);
    tagReqHeader h;
    std::memcpy(&h, sub, sizeof h);
    EXPECT_EQ(+h.payloadLength, +h.payloadLength2);
    return QByteArray(sub + kRequestHeaderSize, int(h.payloadLength));
  }

  commtest::QuickSettings quick;
  IdleConnection link;
  CQuoteComm comm;
};

TEST_F(CatalogueTest, EveryBuilderWritesItsPayload) {
  const short fields[3] = {7, 8, 9};
  const tagCode_old olds[2] = {{1, {'6', '0', '0', '0', '0', '0'}}, {0, {'0', '0', '0', '0', '0', '1'}}};
  const char codes32[2][32] = {"600000", "000001"};
  const QByteArray id70(70, 'k');
  const char json[] = "{\"a\":1}";
  const QByteArray code = "600519";
  const Row rows[] = {
      {"1727", [](CQuoteComm& c) { return c.GetMultiQuote(6, 1, 20, 50, -1); }, 0,
       Bytes(12, 1727).put<int16_t>(2, 6).put<int16_t>(4, 1).put<int16_t>(6, 20).put<int16_t>(8, 50).put<int16_t>(10, -1)},
      {"1734", [](CQuoteComm& c) { return c.GetMultiQuoteExCode(1, 2, 3, 4, 5); }, 0,
       Bytes(12, 1734).put<int16_t>(2, 1).put<int16_t>(4, 2).put<int16_t>(6, 3).put<int16_t>(8, 4).put<int16_t>(10, 5)},
      {"2015", [&](CQuoteComm& c) { return c.GetMultiQuoteEx(1, 2, 3, 4, 5, 3, fields); }, 0,
       Bytes(20, 2015).put<int16_t>(2, 1).put<int16_t>(4, 2).put<int16_t>(6, 3).put<int16_t>(8, 4).put<int16_t>(10, 5)
           .put<int16_t>(12, 3).put<int16_t>(14, 7).put<int16_t>(16, 8).put<int16_t>(18, 9)},
      {"2008", [&](CQuoteComm& c) { return c.GetBlockMemberQuoteEx("BK0001", 2, 3, 4, 5, 2, fields); }, 0,
       Bytes(48, 2008).text(2, "BK0001").put<int16_t>(34, 2).put<int16_t>(36, 3).put<int16_t>(38, 4)
           .put<int16_t>(40, 5).put<int16_t>(42, 2).put<int16_t>(44, 7).put<int16_t>(46, 8)},
      {"2008 none", [&](CQuoteComm& c) { return c.GetBlockMemberQuoteEx("BK0001", 2, 3, 4, 5, -2, fields); }, 0,
       Bytes(44, 2008).text(2, "BK0001").put<int16_t>(34, 2).put<int16_t>(36, 3).put<int16_t>(38, 4).put<int16_t>(40, 5)},
      {"4031", [](CQuoteComm& c) { return c.GetPreDownInfo(); }, 0, Bytes(2, 4031)},
      {"2011", [](CQuoteComm& c) { return c.GetFundCodeList(); }, 0, Bytes(2, 2011)},
      {"2010", [](CQuoteComm& c) { return c.GetBondCodeList(); }, 0, Bytes(2, 2010)},
      {"3051", [](CQuoteComm& c) { return c.GetFormularCodelist(); }, 0, Bytes(2, 3051)},
      {"1369", [](CQuoteComm& c) { return c.GetMinuteData(0x1122334455667788LL, 5); }, 0,
       Bytes(14, 1369).put<int64_t>(2, 0x1122334455667788LL).put<int32_t>(10, 5)},
      {"4068", [](CQuoteComm& c) { return c.GetHisMinuteData(kStock, 20240105); }, 0,
       Bytes(39, 4068).put<int32_t>(2, 20240105).put<int8_t>(6, 1).text(7, "600519")},
      {"1361", [](CQuoteComm& c) { return c.GetMmld(kStock); }, 0, stock36(1361)},
      {"1362", [](CQuoteComm& c) { return c.GetLead(kStock); }, 0, stock36(1362)},
      {"1364", [](CQuoteComm& c) { return c.GetCDP(kStock); }, 0, stock36(1364)},
      {"1365", [](CQuoteComm& c) { return c.GetPriceVolTable(kStock); }, 0, stock36(1365)},
      {"1365 long", [](CQuoteComm& c) { return c.GetPriceVolTable(kLong); }, 0, stock36(1365, kLong)},
      {"4024", [](CQuoteComm& c) { return c.GetHisPriceVolTable(kLong, 20240105); }, 0,
       Bytes(40, 4024).put<int32_t>(2, 20240105).put<int16_t>(6, 0).text(8, "ABCDEF")},
      {"4069", [](CQuoteComm& c) { return c.GetTickData(kStock, 10, 20); }, 0,
       Bytes(40, 4069).put<int16_t>(2, 1).text(4, code).put<int16_t>(36, 10).put<int16_t>(38, 20)},
      {"4070", [](CQuoteComm& c) { return c.GetHisTickData(kStock, 20240105, 10, 20); }, 0,
       Bytes(44, 4070).put<int32_t>(2, 20240105).put<int16_t>(6, 1).text(8, code).put<int16_t>(40, 10).put<int16_t>(42, 20)},
      {"1367", [](CQuoteComm& c) { return c.GetAnalyData(kStock, long_short(20240101), long_short(20240131), short(4), short(1)); }, 0,
       Bytes(48, 1367).put<int16_t>(2, 1).text(4, code).put<int16_t>(36, 4).put<int16_t>(38, 1)
           .put<uint32_t>(40, 20240101).put<uint32_t>(44, 20240131)},
      {"2001", [](CQuoteComm& c) { return c.GetHisFundData(kStock, 1, 2, 3, 4); }, 0,
       Bytes(44, 2001).put<int16_t>(2, 1).text(4, code).put<int16_t>(36, 3).put<int16_t>(38, 4).put<int16_t>(40, 1).put<int16_t>(42, 2)},
      {"10018", [](CQuoteComm& c) { return c.GetAuctionData(kStock); }, 0, stock36(10018)},
      {"10029", [](CQuoteComm& c) { return c.GetAuctionDataEx(kStock); }, 0, stock36(10029)},
      {"10030", [](CQuoteComm& c) { return c.GetKcbData(kStock); }, 0, stock36(10030)},
      {"10032", [](CQuoteComm& c) { return c.GetKcbDataEx(kStock); }, 0, stock36(10032)},
      {"20500", [](CQuoteComm& c) { return c.GetMoneyFlow(kStock); }, 0, stock36(20500)},
      {"20150", [](CQuoteComm& c) { return c.GetLevelData(kLong); }, 0, stock36(20150, kLong, 31)},
      {"20201", [](CQuoteComm& c) { return c.GetStrategyRPS(kLong, PERIOD_DAY, 20240101000000000LL, 20240131000000000LL); }, 0,
       Bytes(56, 20201).put<int16_t>(2, 0).text(4, QByteArray(kLong.code, 31)).put<int32_t>(36, 4)
           .put<int64_t>(40, 20240101000000000LL).put<int64_t>(48, 20240131000000000LL)},
      {"20202", [](CQuoteComm& c) { return c.GetStrategyGSK(11, 22, 3); }, 0,
       Bytes(22, 20202).put<int64_t>(2, 11).put<int64_t>(10, 22).put<int32_t>(18, 3)},
      {"1730", [](CQuoteComm& c) { return c.Get1000MMPData(kLong); }, 2, stock36(1730, kLong, 31)},
      {"1731", [](CQuoteComm& c) { return c.GetMMPTick(kStock, 12.5); }, 2, Bytes(44, 1731).put<int16_t>(2, 1).text(4, code).put<double>(36, 12.5)},
      {"1735", [](CQuoteComm& c) { return c.GetMMPTickEx(kStock, 12.5, 9); }, 2,
       Bytes(48, 1735).put<int16_t>(2, 1).text(4, code).put<double>(36, 12.5).put<int32_t>(44, 9)},
      {"1732", [](CQuoteComm& c) { return c.GetDetailCJTick(kStock, 77); }, 2, Bytes(40, 1732).put<int16_t>(2, 1).text(4, code).put<int32_t>(36, 77)},
      {"10038", [](CQuoteComm& c) { return c.GetDetailOrder(kStock, 77); }, 2, Bytes(40, 10038).put<int16_t>(2, 1).text(4, code).put<int32_t>(36, 77)},
      {"1801", [](CQuoteComm& c) { return c.GetAllMoneyFlow(kStock, 3, 4, 5); }, 0,
       Bytes(50, 1801).put<int16_t>(2, 3).put<int16_t>(4, 1).text(6, code).put<int32_t>(38, 4).put<int32_t>(42, 5)},
      {"1802", [](CQuoteComm& c) { return c.GetOneMoneyFlow(kStock, 3, 4, 5); }, 0,
       Bytes(50, 1802).put<int16_t>(2, 3).put<int16_t>(4, 1).text(6, code).put<int32_t>(38, 4).put<int32_t>(42, 5)},
      {"1806", [](CQuoteComm& c) { return c.GetXdayMoneyFlow(kStock, 3, 4, 5); }, 0,
       Bytes(50, 1806).put<int16_t>(2, 3).put<int16_t>(4, 1).text(6, code).put<int32_t>(38, 4).put<int32_t>(42, 5)},
      {"1805 day", [](CQuoteComm& c) { return c.GetHisMoneyFlow(kStock, short(PERIOD_DAY), 1, 2); }, 0,
       Bytes(50, 1805).put<int16_t>(2, 4).put<int16_t>(4, 1).text(6, code).put<int32_t>(38, 1).put<int32_t>(42, 2)},
      {"1805 year", [](CQuoteComm& c) { return c.GetHisMoneyFlow(kStock, short(PERIOD_YEAR), 1, 2); }, 0,
       Bytes(50, 1805).put<int16_t>(2, 4).put<int16_t>(4, 1).text(6, code).put<int32_t>(38, 1).put<int32_t>(42, 2)},
      {"1807 multi-day", [](CQuoteComm& c) { return c.GetHisMoneyFlow(kStock, short(PERIOD_MULTIDAY), 1, 2); }, 0,
       Bytes(50, 1807).put<int16_t>(2, 7).put<int16_t>(4, 1).text(6, code).put<int32_t>(38, 1).put<int32_t>(42, 2)},
      {"1807 5 minutes", [](CQuoteComm& c) { return c.GetHisMoneyFlow(kStock, short(PERIOD_MIN5), 1, 2); }, 0,
       Bytes(50, 1807).put<int16_t>(2, 7).put<int16_t>(4, 1).text(6, code).put<int32_t>(38, 1).put<int32_t>(42, 2)},
      {"1808", [](CQuoteComm& c) { return c.GetHisMoneyFlow(kStock, short(PERIOD_WEEK), long_short(1), long_short(2), 3, 4); }, 0,
       Bytes(58, 1808).put<int16_t>(2, 4).put<int16_t>(4, 1).text(6, code).put<int32_t>(38, 3).put<int32_t>(42, 4)
           .put<uint32_t>(50, 1).put<uint32_t>(54, 2)},
      {"1818", [](CQuoteComm& c) { return c.GetHisXdayMoney(kStock, 5, long_short(20240101), 9); }, 0,
       Bytes(50, 1818).put<int16_t>(2, 5).put<int16_t>(4, 1).text(6, code).put<uint32_t>(38, 20240101).put<int32_t>(42, 9)},
      {"1902", [&](CQuoteComm& c) { return c.GetServerCalcData(1, kLong.code, 2, 3, 4); }, 0,
       Bytes(62, 1902).text(2, QByteArray(kLong.code, 31)).put<int16_t>(34, 1).put<int16_t>(36, 2).put<int32_t>(54, 3).put<int32_t>(58, 4)},
      {"1901", [](CQuoteComm& c) { return c.GetServerCalcHisData(1, "600519", 5L, 6L, 2, 3, 4); }, 0,
       Bytes(62, 1901).text(2, code).put<int16_t>(34, 1).put<int16_t>(36, 2).put<int64_t>(38, 5).put<int64_t>(46, 6)
           .put<int32_t>(54, 3).put<int32_t>(58, 4)},
      {"4055", [](CQuoteComm& c) { return c.GetBigVolData(8); }, 0, Bytes(14, 4055).put<int32_t>(2, 8).put<int32_t>(6, 500)},
      {"1205", [](CQuoteComm& c) { return c.GetZHSort(6, 10); }, 0, Bytes(4, 1205).put<uint8_t>(2, 6).put<uint8_t>(3, 10)},
      {"2006", [](CQuoteComm& c) { return c.GetFundZHSort(6, 10); }, 0, Bytes(4, 2006).put<uint8_t>(2, 6).put<uint8_t>(3, 10)},
      {"5013", [](CQuoteComm& c) { return c.GetCloudCalcSort(-3); }, 0, Bytes(6, 5013).put<int32_t>(2, -3)},
      {"1733", [](CQuoteComm& c) { return c.GetStrategyZB(1, 2, 3, 4, 5); }, 0,
       Bytes(12, 1733).put<int16_t>(2, 1).put<int16_t>(4, 2).put<int16_t>(6, 3).put<int16_t>(8, 4).put<int16_t>(10, 5)},
      {"3040", [](CQuoteComm& c) { return c.GetAllYjReq("600519", 1, short(2), 3); }, 0,
       Bytes(44, 3040).text(2, code).put<int32_t>(34, 1).put<int16_t>(38, 2).put<int32_t>(40, 3)},
      {"3039", [](CQuoteComm& c) { return c.GetAllYjReq(1, short(2), 3); }, 0,
       Bytes(12, 3039).put<int32_t>(2, 1).put<int16_t>(6, 2).put<int32_t>(8, 3)},
      {"3033", [](CQuoteComm& c) { return c.GetAllYjReq(short(1), short(2)); }, 0, Bytes(10, 3033).put<int16_t>(2, 1).put<int16_t>(8, 2)},
      {"3030", [](CQuoteComm& c) { return c.GetFormularlistReq(-2, 5); }, 0, Bytes(10, 3030).put<int32_t>(4, -2).put<int16_t>(8, 5)},
      {"3032", [](CQuoteComm& c) { return c.GetZBXGReq(1, 0x0102030405060708ULL, 3, 4); }, 0,
       Bytes(16, 3032).put<int16_t>(2, 1).put<uint64_t>(4, 0x0102030405060708ULL).put<int16_t>(12, 3).put<int16_t>(14, 4)},
      {"3034", [](CQuoteComm& c) { return c.GetDayBkUpDownReq(0x0102030405060708ULL, 3, 4); }, 0,
       Bytes(16, 3034).put<uint64_t>(4, 0x0102030405060708ULL).put<int16_t>(12, 3).put<int16_t>(14, 4)},
      {"3053", [&](CQuoteComm& c) { return c.AddFormularGroup("grp", "sub", 2, olds); }, 0,
       Bytes(82, 3053).put<int16_t>(2, 2).text(4, "grp").text(36, "sub")
           .text(68, QByteArray(reinterpret_cast<const char*>(olds), 14))},
      {"3053 none", [&](CQuoteComm& c) { return c.AddFormularGroup("grp", "sub", 0, olds); }, 0,
       Bytes(68, 3053).text(4, "grp").text(36, "sub")},
      {"3054", [&](CQuoteComm& c) { return c.DeleteFormularGroup("grp", "sub", 1, olds); }, 0,
       Bytes(75, 3054).put<int16_t>(2, 1).text(4, "grp").text(36, "sub").text(68, QByteArray(reinterpret_cast<const char*>(olds), 7))},
      {"3052", [](CQuoteComm& c) { return c.ModifyFormularGroup("a", "b", "c"); }, 0,
       Bytes(98, 3052).text(2, "a").text(34, "b").text(66, "c")},
      {"20100", [&](CQuoteComm& c) { return c.GetStrategyCenterList(id70.constData(), 5); }, 0,
       Bytes(70, 20100).text(2, id70.left(63)).put<int32_t>(66, 5)},
      {"20101", [](CQuoteComm& c) { return c.GetStrategyCenterProfit("s1", 5, 6); }, 0,
       Bytes(74, 20101).text(2, "s1").put<int32_t>(66, 5).put<int32_t>(70, 6)},
      {"20102", [](CQuoteComm& c) { return c.GetStrategyCenterSuccess("s1"); }, 0, Bytes(66, 20102).text(2, "s1")},
      {"20104", [](CQuoteComm& c) { return c.GetStrategyOneKey("s1", 5); }, 0, Bytes(70, 20104).text(2, "s1").put<int32_t>(66, 5)},
      {"20105", [](CQuoteComm& c) { return c.GetStrategyOneKeyProfit("s1", 5, 6); }, 0,
       Bytes(74, 20105).text(2, "s1").put<int32_t>(66, 5).put<int32_t>(70, 6)},
      {"20106", [](CQuoteComm& c) { return c.GetStrategyOneKeyResult("s1", 5, 6); }, 0,
       Bytes(74, 20106).text(2, "s1").put<int32_t>(66, 5).put<int32_t>(70, 6)},
      {"20107", [](CQuoteComm& c) { return c.GetStrategyPool("s1", 5, 6); }, 0,
       Bytes(74, 20107).text(2, "s1").put<int32_t>(66, 5).put<int32_t>(70, 6)},
      {"20108", [](CQuoteComm& c) { return c.GetBigDataCXQN("s1", 5); }, 0, Bytes(70, 20108).text(2, "s1").put<int32_t>(66, 5)},
      {"20109", [](CQuoteComm& c) { return c.GetBigDataJHJJ("s1", 5); }, 0, Bytes(70, 20109).text(2, "s1").put<int32_t>(66, 5)},
      {"20110", [](CQuoteComm& c) { return c.GetBigDataZTZY("s1", 5); }, 0, Bytes(70, 20110).text(2, "s1").put<int32_t>(66, 5)},
      {"20111", [](CQuoteComm& c) { return c.GetStrategyCenterJRTC("s1", 5); }, 0, Bytes(70, 20111).text(2, "s1").put<int32_t>(66, 5)},
      {"20112", [](CQuoteComm& c) { return c.GetStrategyCenterDQCC("s1"); }, 0, Bytes(66, 20112).text(2, "s1")},
      {"20113", [](CQuoteComm& c) { return c.GetStrategyCenterCLNG("s1", 40); }, 0, Bytes(70, 20113).text(2, "s1").put<int32_t>(66, 40)},
      {"20114", [&](CQuoteComm& c) { return c.GetStrategyHisSingleReq(id70.constData(), "b", kStock); }, 0,
       Bytes(164, 20114).text(2, id70.left(63)).text(66, "b").put<int16_t>(130, 1).text(132, code)},
      {"20115", [&](CQuoteComm& c) { return c.GetStrategyRMQLDTXGData(7, 2, codes32); }, 0,
       Bytes(74, 20115).put<int32_t>(2, 7).put<int32_t>(6, 2).text(10, "600000").text(42, "000001")},
      {"20116", [](CQuoteComm& c) { return c.GetStrategyJZTZData(5, "s1"); }, 0, Bytes(70, 20116).text(2, "s1").put<int32_t>(66, 5)},
      {"20001", [](CQuoteComm& c) { return c.GetZdfSection(); }, 0, Bytes(2, 20001)},
      {"20002", [](CQuoteComm& c) { return c.GetZdfResult(3); }, 0, Bytes(6, 20002).put<int32_t>(2, 3)},
      {"20003", [](CQuoteComm& c) { return c.GetZdfPrfit(); }, 0, Bytes(2, 20003)},
      {"20004", [](CQuoteComm& c) { return c.GetZdfZdt(); }, 0, Bytes(2, 20004)},
      {"20005", [](CQuoteComm& c) { return c.GetZOZBZTResult(); }, 0, Bytes(2, 20005)},
      {"20006", [](CQuoteComm& c) { return c.GetZdtResult(-4); }, 0, Bytes(4, 20006).put<int16_t>(2, -4)},
      {"30000", [&](CQuoteComm& c) { return c.CommonJsonRequest(json, 7); }, 0,
       Bytes(13, 30000).put<int32_t>(2, 7).text(6, json)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<CQuoteRequest> request(row.build(comm));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->level(), row.level);
    ASSERT_EQ(request->requestCount(), 1);
    const QByteArray payload = payloadOf(*request, 0);
    EXPECT_EQ(payload.size(), row.payload.data().size());
    EXPECT_EQ(payload.toHex(), row.payload.data().toHex());
  }
}

TEST_F(CatalogueTest, BarsFollowTheLocalExRightsOption) {
  for (bool local : {true, false}) {
    quick.config().setLocalTQ(local);
    std::unique_ptr<CQuoteRequest> r(comm.GetAnalyData(kStock, short(5), short(100), short(4), short(1)));
    const Bytes expected = Bytes(44, local ? 1366 : 1370).put<int16_t>(2, 1).text(4, "600519")
                               .put<int16_t>(36, 4).put<int16_t>(38, 1).put<int16_t>(40, 5).put<int16_t>(42, 100);
    EXPECT_EQ(payloadOf(*r, 0).toHex(), expected.data().toHex()) << local;
  }
}

TEST_F(CatalogueTest, QuoteListsTravelInPartsOfTwoHundred) {
  std::vector<tagCode> codes(450);
  for (size_t i = 0; i < codes.size(); ++i) {
    codes[i].setcode = int8_t(i % 2);
    std::snprintf(codes[i].code, sizeof codes[i].code, "%06zu", i);
  }
  for (int16_t type : {1728, 1729}) {
    SCOPED_TRACE(type);
    std::unique_ptr<CQuoteRequest> r(type == 1728 ? comm.GetMultiQuote(450, codes.data())
                                                  : comm.GetMultiQuoteWithCalcData(450, codes.data()));
    ASSERT_EQ(r->requestCount(), 3);
    const int sizes[3] = {6604, 6604, 1654};
    const int counts[3] = {200, 200, 50};
    for (int i = 0; i < 3; ++i) {
      tagReqHeader h;
      std::memcpy(&h, r->request(i), sizeof h);
      EXPECT_EQ(+h.requestId, r->requestId());
      EXPECT_EQ(+h.subIndex, uint32_t(i));
      const QByteArray payload = payloadOf(*r, i);
      ASSERT_EQ(payload.size(), sizes[i]);
      const Bytes head = Bytes(4, type).put<int16_t>(2, int16_t(counts[i]));
      EXPECT_EQ(payload.left(4), head.data());
      EXPECT_EQ(payload.mid(4), QByteArray(reinterpret_cast<const char*>(&codes[200 * size_t(i)]), 33 * counts[i]));
    }
  }
}

TEST_F(CatalogueTest, PayloadsPastOneBufferAreRefused) {
  const char codes[1][32] = {"600000"};
  EXPECT_EQ(comm.GetStrategyRMQLDTXGData(1, INT_MAX / 16, codes), nullptr);  // read nothing of codes
  std::unique_ptr<CQuoteRequest> one(comm.GetStrategyRMQLDTXGData(1, 1, codes));
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(payloadOf(*one, 0).size(), 42);
}

TEST(CatalogueWithoutLink, BuildersMakeNothingWhileNoConnectionIsUp) {
  commtest::QuickSettings quick;
  CQuoteComm comm;
  EXPECT_EQ(comm.GetMultiQuote(1, &kStock), nullptr);
  EXPECT_EQ(comm.GetTickData(kStock, 0, 10), nullptr);
  EXPECT_EQ(comm.GetZdfSection(), nullptr);
  EXPECT_FALSE(comm.GetHostMoreInfo());
  EXPECT_FALSE(comm.DownloadBlockXml());
  EXPECT_FALSE(comm.Authorize());  // with an id, no request can be built
  EXPECT_TRUE(comm.SetAuthorize("x"));
  EXPECT_FALSE(comm.Authorize());
}

// The start-up steps send themselves: what reaches the server.
TEST(CatalogueOnTheWire, TheStartUpStepsSendTheirPayloads) {
  commtest::QuickSettings quick;
  orvex::testing::LoopbackQuoteServer server;
  server.answerMonitor(10, 5000, true);
  CQuoteComm comm;
  ASSERT_TRUE(comm.Connect({commtest::serverAt(server.port(), 1)}, 1));
  ASSERT_TRUE(waitUntil([&] { return comm.IsConnected(); }));
  tagCode two[2] = {{1, "600000"}, {0, "000001"}};
  EXPECT_TRUE(comm.GetStockInfo(1, 300));
  EXPECT_TRUE(comm.DownloadBase(2, two));
  EXPECT_TRUE(comm.DownloadGbbq(1, two));
  EXPECT_TRUE(comm.DownloadBlockXml());
  EXPECT_TRUE(comm.DownloadAverageFile());
  const QByteArray both(reinterpret_cast<const char*>(two), 66);
  const std::map<int16_t, QByteArray> expected = {
      {31, Bytes(5, 31).put<int16_t>(2, -1).put<uint8_t>(4, 1).data()},
      {1111, Bytes(6, 1111).put<int16_t>(2, 1).put<int16_t>(4, 300).data()},
      {23, Bytes(70, 23).put<int16_t>(2, 2).text(4, both).data()},
      {22, Bytes(37, 22).put<int16_t>(2, 1).text(4, both.left(33)).data()},
      {1360, Bytes(2, 1360).data()},
      {1359, Bytes(2, 1359).data()},
  };
  ASSERT_TRUE(waitUntil([&] {
    std::set<int16_t> types;
    for (const auto& r : server.requests()) types.insert(r.type);
    for (const auto& e : expected)
      if (!types.count(e.first)) return false;
    return true;
  }));
  for (const auto& r : server.requests()) {
    auto it = expected.find(r.type);
    if (it == expected.end()) continue;
    EXPECT_EQ(r.raw.mid(kRequestHeaderSize).toHex(), it->second.toHex()) << r.type;
  }
  comm.Disconnect();
  commtest::flushDeletes();
}

}  // namespace
