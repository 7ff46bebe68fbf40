// The request catalogue: one builder per request type of the quote
// protocol. Offsets count from the start of a payload, whose first field is
// the int16 request type; bytes a builder does not write stay zero.
#include "quote/comm/comm_config.h"
#include "quote/comm/quote_comm.h"

#include <QtGlobal>

#include <algorithm>
#include <climits>
#include <cstring>

namespace Orvex {

namespace {

// Writes the fields of one payload.
class Payload {
 public:
  explicit Payload(char* subRequest) : p_(subRequest + kRequestHeaderSize) {}

  template <typename T>
  Payload& at(int offset, T value) {
    std::memcpy(p_ + offset, &value, sizeof value);
    return *this;
  }
  // Copies text up to its NUL, at most `max` bytes (the field's size, or
  // one less where the field keeps a terminating NUL).
  Payload& text(int offset, const char* value, size_t max) {
    if (value) std::memcpy(p_ + offset, value, strnlen(value, max));
    return *this;
  }
  Payload& bytes(int offset, const void* data, size_t size) {
    if (size) std::memcpy(p_ + offset, data, size);
    return *this;
  }
  // Market as int16 and the 32-byte code of a stock.
  Payload& stock(int marketAt, int codeAt, const tagCode& code, size_t max = 32) {
    at<int16_t>(marketAt, code.setcode);
    return text(codeAt, code.code, max);
  }

 private:
  char* p_;
};

constexpr int kAny = 0;
constexpr int kLevel2 = 2;
constexpr int kCodesPerSub = 200;
constexpr size_t kCode = 32;     // a code field copied whole
constexpr size_t kCode31 = 31;   // a code field that keeps its NUL
constexpr size_t kId = 63;       // a 64-byte strategy id field
constexpr int kIdField = 64;

// A count as the number of entries to copy.
int entries(int n, const void* array) { return array && n > 0 ? n : 0; }

// The base period of the money-flow history.
short moneyFlowBase(short period, bool* daily) {
  switch (period) {
    case PERIOD_DAY: case PERIOD_WEEK: case PERIOD_MONTH: case PERIOD_QUARTER: case PERIOD_YEAR:
      *daily = true;
      return PERIOD_DAY;
    default:
      *daily = false;
      return PERIOD_MIN1;
  }
}

}  // namespace

CQuoteRequest* CQuoteComm::NewRequest(int level) const {
  return connectedLevels_ == 0 ? nullptr : new CQuoteRequest(level);
}

template <typename Fill>
CQuoteRequest* CQuoteComm::Single(int level, int16_t type, long long size, Fill fill) {
  if (size > INT_MAX - kRequestHeaderSize) {
    qWarning("quote request of type %d refused: a payload of %lld bytes", type, size);
    return nullptr;
  }
  CQuoteRequest* request = NewRequest(level);
  if (!request) return nullptr;
  Payload payload(request->addRequest(int(size)));
  payload.at<int16_t>(0, type);
  fill(payload);
  return request;
}

CQuoteRequest* CQuoteComm::SplitCodes(int16_t type, short n, const tagCode* codes) {
  CQuoteRequest* request = NewRequest(kAny);
  if (!request) return nullptr;
  const int total = entries(n, codes);
  for (int start = 0; start < total; start += kCodesPerSub) {
    const int m = std::min(total - start, kCodesPerSub);
    Payload(request->addRequest(4 + 33 * m))
        .at<int16_t>(0, type)
        .at<int16_t>(2, int16_t(m))
        .bytes(4, codes + start, sizeof(tagCode) * size_t(m));
  }
  return request;
}

namespace {
auto none = [](Payload&) {};
}

// Quotes and code lists.

CQuoteRequest* CQuoteComm::GetMultiQuote(short n, const tagCode* codes) { return SplitCodes(1728, n, codes); }

CQuoteRequest* CQuoteComm::GetMultiQuote(short domain, short sortField, short start, short count, short direction) {
  return Single(kAny, 1727, 12, [&](Payload& p) {
    p.at(2, domain).at(4, sortField).at(6, start).at(8, count).at(10, direction);
  });
}

CQuoteRequest* CQuoteComm::GetMultiQuoteExCode(short domain, short sortField, short start, short count, short direction) {
  return Single(kAny, 1734, 12, [&](Payload& p) {
    p.at(2, domain).at(4, sortField).at(6, start).at(8, count).at(10, direction);
  });
}

CQuoteRequest* CQuoteComm::GetMultiQuoteEx(short domain, short sortField, short start, short count,
                                           short direction, short n, const short* fields) {
  const int m = entries(n, fields);
  return Single(kAny, 2015, 14 + 2 * m, [&](Payload& p) {
    p.at(2, domain).at(4, sortField).at(6, start).at(8, count).at(10, direction);
    p.at(12, short(m)).bytes(14, fields, sizeof(short) * size_t(m));
  });
}

CQuoteRequest* CQuoteComm::GetBlockMemberQuoteEx(const char* block, short sortField, short start, short count,
                                                 short direction, short n, const short* fields) {
  const int m = entries(n, fields);
  return Single(kAny, 2008, 44 + 2 * m, [&](Payload& p) {
    p.text(2, block, kCode).at(34, sortField).at(36, start).at(38, count).at(40, direction);
    p.at(42, short(m)).bytes(44, fields, sizeof(short) * size_t(m));
  });
}

CQuoteRequest* CQuoteComm::GetMultiQuoteWithCalcData(short n, const tagCode* codes) {
  return SplitCodes(1729, n, codes);
}

bool CQuoteComm::GetStockInfo(short market, short start) {
  return sendStep(Single(kAny, 1111, 6, [&](Payload& p) { p.at(2, market).at(4, start); }));
}

bool CQuoteComm::GetHostMoreInfo() {
  return sendStep(Single(kAny, 31, 5, [](Payload& p) { p.at<int16_t>(2, -1).at<uint8_t>(4, 1); }));
}

bool CQuoteComm::DownloadBase(short n, tagCode* codes) {
  const int m = entries(n, codes);
  return sendStep(Single(kAny, 23, 4 + 33 * m, [&](Payload& p) {
    p.at(2, short(m)).bytes(4, codes, sizeof(tagCode) * size_t(m));
  }));
}

bool CQuoteComm::DownloadGbbq(short n, tagCode* codes) {
  const int m = entries(n, codes);
  return sendStep(Single(kAny, 22, 4 + 33 * m, [&](Payload& p) {
    p.at(2, short(m)).bytes(4, codes, sizeof(tagCode) * size_t(m));
  }));
}

bool CQuoteComm::DownloadBlockXml() { return sendStep(Single(kAny, 1360, 2, none)); }
bool CQuoteComm::DownloadAverageFile() { return SendOwned(Single(kAny, 1359, 2, none)); }
CQuoteRequest* CQuoteComm::GetPreDownInfo() { return Single(kAny, 4031, 2, none); }
CQuoteRequest* CQuoteComm::GetFundCodeList() { return Single(kAny, 2011, 2, none); }
CQuoteRequest* CQuoteComm::GetBondCodeList() { return Single(kAny, 2010, 2, none); }
CQuoteRequest* CQuoteComm::GetFormularCodelist() { return Single(kAny, 3051, 2, none); }

// Charts, ticks and tables of one stock.

CQuoteRequest* CQuoteComm::GetMinuteData(long long key, int days) {
  return Single(kAny, 1369, 14, [&](Payload& p) { p.at<int64_t>(2, key).at<int32_t>(10, days); });
}

CQuoteRequest* CQuoteComm::GetHisMinuteData(const tagCode& stock, int date) {
  return Single(kAny, 4068, 39, [&](Payload& p) { p.at<int32_t>(2, date).bytes(6, &stock, sizeof stock); });
}

CQuoteRequest* CQuoteComm::GetMmld(const tagCode& s) { return Single(kAny, 1361, 36, [&](Payload& p) { p.stock(2, 4, s); }); }
CQuoteRequest* CQuoteComm::GetLead(const tagCode& s) { return Single(kAny, 1362, 36, [&](Payload& p) { p.stock(2, 4, s); }); }
CQuoteRequest* CQuoteComm::GetCDP(const tagCode& s) { return Single(kAny, 1364, 36, [&](Payload& p) { p.stock(2, 4, s); }); }
CQuoteRequest* CQuoteComm::GetPriceVolTable(const tagCode& s) { return Single(kAny, 1365, 36, [&](Payload& p) { p.stock(2, 4, s); }); }

CQuoteRequest* CQuoteComm::GetHisPriceVolTable(const tagCode& stock, int date) {
  return Single(kAny, 4024, 40, [&](Payload& p) { p.at<int32_t>(2, date).stock(6, 8, stock, 6); });
}

CQuoteRequest* CQuoteComm::GetTickData(const tagCode& stock, short start, short count) {
  return Single(kAny, 4069, 40, [&](Payload& p) { p.stock(2, 4, stock).at(36, start).at(38, count); });
}

CQuoteRequest* CQuoteComm::GetHisTickData(const tagCode& stock, int date, short start, short count) {
  return Single(kAny, 4070, 44, [&](Payload& p) {
    p.at<int32_t>(2, date).stock(6, 8, stock).at(40, start).at(42, count);
  });
}

CQuoteRequest* CQuoteComm::GetAnalyData(const tagCode& stock, short start, short count, short period,
                                        short multiplier) {
  const int16_t type = commConfig()->isLocalTQ() ? 1366 : 1370;
  return Single(kAny, type, 44, [&](Payload& p) {
    p.stock(2, 4, stock).at(36, period).at(38, multiplier).at(40, start).at(42, count);
  });
}

CQuoteRequest* CQuoteComm::GetAnalyData(const tagCode& stock, long_short from, long_short to, short period,
                                        short multiplier) {
  return Single(kAny, 1367, 48, [&](Payload& p) {
    p.stock(2, 4, stock).at(36, period).at(38, multiplier).at(40, from).at(44, to);
  });
}

CQuoteRequest* CQuoteComm::GetHisFundData(const tagCode& stock, short p1, short p2, short p3, short p4) {
  return Single(kAny, 2001, 44, [&](Payload& p) {
    p.stock(2, 4, stock).at(36, p3).at(38, p4).at(40, p1).at(42, p2);
  });
}

CQuoteRequest* CQuoteComm::GetAuctionData(const tagCode& s) { return Single(kAny, 10018, 36, [&](Payload& p) { p.stock(2, 4, s); }); }
CQuoteRequest* CQuoteComm::GetAuctionDataEx(const tagCode& s) { return Single(kAny, 10029, 36, [&](Payload& p) { p.stock(2, 4, s); }); }
CQuoteRequest* CQuoteComm::GetKcbData(const tagCode& s) { return Single(kAny, 10030, 36, [&](Payload& p) { p.stock(2, 4, s); }); }
CQuoteRequest* CQuoteComm::GetKcbDataEx(const tagCode& s) { return Single(kAny, 10032, 36, [&](Payload& p) { p.stock(2, 4, s); }); }
CQuoteRequest* CQuoteComm::GetMoneyFlow(const tagCode& s) { return Single(kAny, 20500, 36, [&](Payload& p) { p.stock(2, 4, s); }); }
CQuoteRequest* CQuoteComm::GetLevelData(const tagCode& s) { return Single(kAny, 20150, 36, [&](Payload& p) { p.stock(2, 4, s, kCode31); }); }

CQuoteRequest* CQuoteComm::GetStrategyRPS(const tagCode& stock, Period period, long long from, long long to) {
  return Single(kAny, 20201, 56, [&](Payload& p) {
    p.stock(2, 4, stock, kCode31).at<int32_t>(36, period).at<int64_t>(40, from).at<int64_t>(48, to);
  });
}

CQuoteRequest* CQuoteComm::GetStrategyGSK(long long from, long long to, int p1) {
  return Single(kAny, 20202, 22, [&](Payload& p) { p.at<int64_t>(2, from).at<int64_t>(10, to).at<int32_t>(18, p1); });
}

// Level-2 data.

CQuoteRequest* CQuoteComm::Get1000MMPData(const tagCode& s) {
  return Single(kLevel2, 1730, 36, [&](Payload& p) { p.stock(2, 4, s, kCode31); });
}

CQuoteRequest* CQuoteComm::GetMMPTick(const tagCode& s, double price) {
  return Single(kLevel2, 1731, 44, [&](Payload& p) { p.stock(2, 4, s, kCode31).at(36, price); });
}

CQuoteRequest* CQuoteComm::GetMMPTickEx(const tagCode& s, double price, int count) {
  return Single(kLevel2, 1735, 48, [&](Payload& p) { p.stock(2, 4, s, kCode31).at(36, price).at<int32_t>(44, count); });
}

CQuoteRequest* CQuoteComm::GetDetailCJTick(const tagCode& s, int start) {
  return Single(kLevel2, 1732, 40, [&](Payload& p) { p.stock(2, 4, s, kCode31).at<int32_t>(36, start); });
}

CQuoteRequest* CQuoteComm::GetDetailOrder(const tagCode& s, int start) {
  return Single(kLevel2, 10038, 40, [&](Payload& p) { p.stock(2, 4, s, kCode31).at<int32_t>(36, start); });
}

// Money flow and server calculations.

namespace {
auto moneyFlow = [](const tagCode& s, short p1, int p2, int p3) {
  return [stock = &s, p1, p2, p3](Payload& p) {
    p.at(2, p1).stock(4, 6, *stock).at<int32_t>(38, p2).at<int32_t>(42, p3);
  };
};
}  // namespace

CQuoteRequest* CQuoteComm::GetAllMoneyFlow(const tagCode& s, short p1, int p2, int p3) { return Single(kAny, 1801, 50, moneyFlow(s, p1, p2, p3)); }
CQuoteRequest* CQuoteComm::GetOneMoneyFlow(const tagCode& s, short p1, int p2, int p3) { return Single(kAny, 1802, 50, moneyFlow(s, p1, p2, p3)); }
CQuoteRequest* CQuoteComm::GetXdayMoneyFlow(const tagCode& s, short p1, int p2, int p3) { return Single(kAny, 1806, 50, moneyFlow(s, p1, p2, p3)); }

CQuoteRequest* CQuoteComm::GetHisMoneyFlow(const tagCode& s, short period, int start, int count) {
  bool daily;
  const short base = moneyFlowBase(period, &daily);
  return Single(kAny, daily ? 1805 : 1807, 50, moneyFlow(s, base, start, count));
}

CQuoteRequest* CQuoteComm::GetHisMoneyFlow(const tagCode& s, short period, long_short from, long_short to,
                                           int start, int count) {
  bool daily;
  const short base = moneyFlowBase(period, &daily);
  return Single(kAny, 1808, 58, [&](Payload& p) {
    moneyFlow(s, base, start, count)(p);
    p.at(50, from).at(54, to);
  });
}

CQuoteRequest* CQuoteComm::GetHisXdayMoney(const tagCode& s, short p1, long_short from, int p2) {
  return Single(kAny, 1818, 50, [&](Payload& p) { p.at(2, p1).stock(4, 6, s).at(38, from).at<int32_t>(42, p2); });
}

CQuoteRequest* CQuoteComm::GetServerCalcData(unsigned char market, const char* code, short p1, int p2, int p3) {
  return Single(kAny, 1902, 62, [&](Payload& p) {
    p.text(2, code, kCode31).at<int16_t>(34, market).at(36, p1).at<int32_t>(54, p2).at<int32_t>(58, p3);
  });
}

CQuoteRequest* CQuoteComm::GetServerCalcHisData(unsigned char market, const char* code, long from, long to,
                                                short p1, int p2, int p3) {
  return Single(kAny, 1901, 62, [&](Payload& p) {
    p.text(2, code, kCode31).at<int16_t>(34, market).at(36, p1).at<int64_t>(38, from).at<int64_t>(46, to);
    p.at<int32_t>(54, p2).at<int32_t>(58, p3);
  });
}

CQuoteRequest* CQuoteComm::GetBigVolData(int p1) {
  return Single(kAny, 4055, 14, [&](Payload& p) { p.at<int32_t>(2, p1).at<int32_t>(6, 500); });
}

CQuoteRequest* CQuoteComm::GetZHSort(int p1, int p2) {
  return Single(kAny, 1205, 4, [&](Payload& p) { p.at<uint8_t>(2, uint8_t(p1)).at<uint8_t>(3, uint8_t(p2)); });
}

CQuoteRequest* CQuoteComm::GetFundZHSort(int p1, int p2) {
  return Single(kAny, 2006, 4, [&](Payload& p) { p.at<uint8_t>(2, uint8_t(p1)).at<uint8_t>(3, uint8_t(p2)); });
}

CQuoteRequest* CQuoteComm::GetCloudCalcSort(int p1) {
  return Single(kAny, 5013, 6, [&](Payload& p) { p.at<int32_t>(2, p1); });
}

CQuoteRequest* CQuoteComm::GetStrategyZB(short domain, short column, short start, short count, short direction) {
  return Single(kAny, 1733, 12, [&](Payload& p) {
    p.at(2, domain).at(4, column).at(6, start).at(8, count).at(10, direction);
  });
}

// Formula, stock-picking and strategy services.

CQuoteRequest* CQuoteComm::GetAllYjReq(const char* code, int p1, short p2, int p3) {
  return Single(kAny, 3040, 44, [&](Payload& p) {
    p.text(2, code, kCode).at<int32_t>(34, p1).at(38, p2).at<int32_t>(40, p3);
  });
}

CQuoteRequest* CQuoteComm::GetAllYjReq(int p1, short p2, int p3) {
  return Single(kAny, 3039, 12, [&](Payload& p) { p.at<int32_t>(2, p1).at(6, p2).at<int32_t>(8, p3); });
}

CQuoteRequest* CQuoteComm::GetAllYjReq(short p1, short p2) {
  return Single(kAny, 3033, 10, [&](Payload& p) { p.at(2, p1).at<int32_t>(4, 0).at(8, p2); });
}

CQuoteRequest* CQuoteComm::GetFormularlistReq(short p1, short p2) {
  return Single(kAny, 3030, 10, [&](Payload& p) { p.at<int32_t>(4, p1).at(8, p2); });
}

CQuoteRequest* CQuoteComm::GetZBXGReq(short p1, unsigned long long p2, short p3, short p4) {
  return Single(kAny, 3032, 16, [&](Payload& p) { p.at(2, p1).at<uint64_t>(4, p2).at(12, p3).at(14, p4); });
}

CQuoteRequest* CQuoteComm::GetDayBkUpDownReq(unsigned long long p1, short p2, short p3) {
  return Single(kAny, 3034, 16, [&](Payload& p) { p.at<uint64_t>(4, p1).at(12, p2).at(14, p3); });
}

namespace {
auto formulaGroup = [](const char* a, const char* b, int n, const tagCode_old* codes) {
  return [=](Payload& p) {
    p.at(2, short(n)).text(4, a, kCode).text(36, b, kCode).bytes(68, codes, sizeof(tagCode_old) * size_t(n));
  };
};
}  // namespace

CQuoteRequest* CQuoteComm::AddFormularGroup(const char* a, const char* b, short n, const tagCode_old* codes) {
  const int m = entries(n, codes);
  return Single(kAny, 3053, 68 + 7 * m, formulaGroup(a, b, m, codes));
}

CQuoteRequest* CQuoteComm::ModifyFormularGroup(const char* a, const char* b, const char* c) {
  return Single(kAny, 3052, 98, [&](Payload& p) { p.text(2, a, kCode).text(34, b, kCode).text(66, c, kCode); });
}

CQuoteRequest* CQuoteComm::DeleteFormularGroup(const char* a, const char* b, short n, const tagCode_old* codes) {
  const int m = entries(n, codes);
  return Single(kAny, 3054, 68 + 7 * m, formulaGroup(a, b, m, codes));
}

namespace {
// A strategy id at 2 and up to two int32 behind it, at 66 and 70.
auto strategy = [](const char* id) { return [id](Payload& p) { p.text(2, id, kId); }; };
auto strategy1 = [](const char* id, int p1) {
  return [id, p1](Payload& p) { p.text(2, id, kId).at<int32_t>(2 + kIdField, p1); };
};
auto strategy2 = [](const char* id, int p1, int p2) {
  return [id, p1, p2](Payload& p) { p.text(2, id, kId).at<int32_t>(66, p1).at<int32_t>(70, p2); };
};
}  // namespace

CQuoteRequest* CQuoteComm::GetStrategyCenterList(const char* id, int p1) { return Single(kAny, 20100, 70, strategy1(id, p1)); }
CQuoteRequest* CQuoteComm::GetStrategyCenterProfit(const char* id, int p1, int p2) { return Single(kAny, 20101, 74, strategy2(id, p1, p2)); }
CQuoteRequest* CQuoteComm::GetStrategyCenterSuccess(const char* id) { return Single(kAny, 20102, 66, strategy(id)); }
CQuoteRequest* CQuoteComm::GetStrategyOneKey(const char* id, int p1) { return Single(kAny, 20104, 70, strategy1(id, p1)); }
CQuoteRequest* CQuoteComm::GetStrategyOneKeyProfit(const char* id, int p1, int p2) { return Single(kAny, 20105, 74, strategy2(id, p1, p2)); }
CQuoteRequest* CQuoteComm::GetStrategyOneKeyResult(const char* id, int p1, int p2) { return Single(kAny, 20106, 74, strategy2(id, p1, p2)); }
CQuoteRequest* CQuoteComm::GetStrategyPool(const char* id, int p1, int p2) { return Single(kAny, 20107, 74, strategy2(id, p1, p2)); }
CQuoteRequest* CQuoteComm::GetBigDataCXQN(const char* id, int p1) { return Single(kAny, 20108, 70, strategy1(id, p1)); }
CQuoteRequest* CQuoteComm::GetBigDataJHJJ(const char* id, int p1) { return Single(kAny, 20109, 70, strategy1(id, p1)); }
CQuoteRequest* CQuoteComm::GetBigDataZTZY(const char* id, int p1) { return Single(kAny, 20110, 70, strategy1(id, p1)); }
CQuoteRequest* CQuoteComm::GetStrategyCenterJRTC(const char* id, int p1) { return Single(kAny, 20111, 70, strategy1(id, p1)); }
CQuoteRequest* CQuoteComm::GetStrategyCenterDQCC(const char* id) { return Single(kAny, 20112, 66, strategy(id)); }
CQuoteRequest* CQuoteComm::GetStrategyCenterCLNG(const char* id, int rows) { return Single(kAny, 20113, 70, strategy1(id, rows)); }

CQuoteRequest* CQuoteComm::GetStrategyHisSingleReq(const char* a, const char* b, const tagCode& stock) {
  return Single(kAny, 20114, 164, [&](Payload& p) { p.text(2, a, kId).text(66, b, kId).stock(130, 132, stock); });
}

CQuoteRequest* CQuoteComm::GetStrategyRMQLDTXGData(int p1, int n, const char codes[][32]) {
  const int m = entries(n, codes);
  return Single(kAny, 20115, 10 + 32LL * m, [&](Payload& p) {
    p.at<int32_t>(2, p1).at<int32_t>(6, m).bytes(10, codes, 32 * size_t(m));
  });
}

CQuoteRequest* CQuoteComm::GetStrategyJZTZData(int p1, const char* id) { return Single(kAny, 20116, 70, strategy1(id, p1)); }
CQuoteRequest* CQuoteComm::GetZdfSection() { return Single(kAny, 20001, 2, none); }
CQuoteRequest* CQuoteComm::GetZdfResult(int p1) { return Single(kAny, 20002, 6, [&](Payload& p) { p.at<int32_t>(2, p1); }); }
CQuoteRequest* CQuoteComm::GetZdfPrfit() { return Single(kAny, 20003, 2, none); }
CQuoteRequest* CQuoteComm::GetZdfZdt() { return Single(kAny, 20004, 2, none); }
CQuoteRequest* CQuoteComm::GetZOZBZTResult() { return Single(kAny, 20005, 2, none); }
CQuoteRequest* CQuoteComm::GetZdtResult(short p1) { return Single(kAny, 20006, 4, [&](Payload& p) { p.at(2, p1); }); }

CQuoteRequest* CQuoteComm::CommonJsonRequest(const char* text, int length) {
  const int n = entries(length, text);
  return Single(kAny, 30000, 6LL + n, [&](Payload& p) { p.at<int32_t>(2, n).bytes(6, text, size_t(n)); });
}

}  // namespace Orvex
