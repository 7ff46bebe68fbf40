/*
 * Turns the callbacks of the market-data spi into SpiCall values that a test can inspect later,
 * and reads back the requests that the test server recorded. A callback fills a SpiCall, with the
 * records copied at the length recordBytes works out, and add() appends it under mutex_. The
 * lookups filter the copy that calls() takes under that lock, so callbacks may keep arriving
 * meanwhile, and the waits repeat such a lookup until enough calls are there or the time runs out.
 */
#include "marketdata/client/tests/market_fixture.h"

#include "marketdata/schema/RequestParam.pb.h"

namespace quorin_test {

using namespace HQAPI;

// Flat arrays are sized by the count argument, but answers with a header are sized by the row
// count inside it: a time chart of 3 rows arrives with an argument of 1. A new answer type needs a
// case here, or its recorded bytes stay empty.
std::size_t recordBytes(BUSITYPE type, const void* records, unsigned short count) {
  const auto* p = static_cast<const char*>(records);
  auto rows = [p](std::size_t header, std::size_t row, std::size_t n) { return header + row * n; };
  switch (type) {
    case BUSI_DEEPMARKET:
      return sizeof(ST_HQStockDataField) * count;
    case BUSI_LASTPRICE:
      return sizeof(ST_HQLastPriceField) * count;
    case BUSI_SNAPSHOT:
      return sizeof(ST_HQSnapshotField) * count;
    case BUSI_MARKETINFO:
      return sizeof(ST_HQMarketInfoField) * count;
    case BUSI_CODECHAIN:
      return rows(sizeof(codechain_ans), sizeof(StkInfoWithMultiNames), reinterpret_cast<const codechain_ans*>(p)->count);
    case BUSI_SINGLEDEPTHMD:
    case BUSI_STOCKDATAEX:
      return rows(sizeof(stockdataex_ans), sizeof(ST_HQStockDataExField),
                  reinterpret_cast<const stockdataex_ans*>(p)->count);
    case BUSI_AUCTION:
      return rows(sizeof(auction_ans), sizeof(ST_HQAuctionField), reinterpret_cast<const auction_ans*>(p)->count);
    case BUSI_TIMECHART:
      return rows(sizeof(combzst_nday_ans), sizeof(ST_HQMinuteField),
                  reinterpret_cast<const combzst_nday_ans*>(p)->count);
    case BUSI_HISTIMECHART:
      return rows(sizeof(histimechart_ans), sizeof(ST_HQMinuteField),
                  reinterpret_cast<const histimechart_ans*>(p)->count);
    case BUSI_FJB:
      return rows(sizeof(fjb_ans), sizeof(ST_HQPriceVolField), reinterpret_cast<const fjb_ans*>(p)->count);
    case BUSI_FBB:
      return rows(sizeof(fbb_ans), sizeof(ST_HQTickField), reinterpret_cast<const fbb_ans*>(p)->count);
    case BUSI_KCB:
      // This answer holds its single row inside the struct, so no rows are added to the size.
      return sizeof(kcb_ans);
  }
  return 0;
}

void RecordingSpi::OnConnected() {
  SpiCall call;
  call.kind = SpiCall::Connected;
  // Asked during the callback because the state may have changed by the time the test looks;
  // without an api it stays false.
  call.connectedInside = api && api->IsConnected();
  add(call);
}

void RecordingSpi::OnDisConnected() {
  SpiCall call;
  call.kind = SpiCall::Disconnected;
  call.connectedInside = api && api->IsConnected();
  add(call);
}

void RecordingSpi::OnNtyMarketData(BUSITYPE type, int requestId, const void* records, unsigned short count) {
  SpiCall call;
  call.kind = SpiCall::Data;
  call.type = type;
  call.requestId = requestId;
  call.count = count;
  // Copied before the callback returns, so the test does not depend on how long the caller keeps
  // its buffer.
  call.bytes.assign(static_cast<const char*>(records), recordBytes(type, records, count));
  add(call);
}

void RecordingSpi::OnError(BUSITYPE type, int requestId, int errorCode, const std::string& message) {
  SpiCall call;
  call.kind = SpiCall::Error;
  call.type = type;
  call.requestId = requestId;
  call.errorCode = errorCode;
  call.bytes = message;
  add(call);
}

void RecordingSpi::add(SpiCall call) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back(std::move(call));
}

std::vector<SpiCall> RecordingSpi::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

std::vector<SpiCall> RecordingSpi::data(BUSITYPE type) const {
  std::vector<SpiCall> out;
  // calls() takes the lock itself; holding mutex_ here would deadlock, as std::mutex is not
  // recursive.
  for (const SpiCall& c : calls())
    if (c.kind == SpiCall::Data && c.type == type) out.push_back(c);
  return out;
}

std::vector<SpiCall> RecordingSpi::errors() const {
  std::vector<SpiCall> out;
  for (const SpiCall& c : calls())
    if (c.kind == SpiCall::Error) out.push_back(c);
  return out;
}

int RecordingSpi::count(SpiCall::Kind kind) const {
  int n = 0;
  for (const SpiCall& c : calls()) n += c.kind == kind;
  return n;
}

bool RecordingSpi::waitFor(SpiCall::Kind kind, int n, int timeoutMs) const {
  // Counts from the last clear() and is met by n calls or more, so a surplus call does not fail
  // the wait.
  return orvex::testing::waitUntil([&] { return count(kind) >= n; }, timeoutMs);
}

bool RecordingSpi::waitForData(BUSITYPE type, int n, int timeoutMs) const {
  return orvex::testing::waitUntil([&] { return int(data(type).size()) >= n; }, timeoutMs);
}

void RecordingSpi::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
}

std::map<std::string, std::string> paramsOf(const orvex::testing::MarketDataServer::Request& request,
                                            std::string* type) {
  station::message::RequestParam param;
  // A failed parse marks the test as failed but does not stop it; the map then holds whatever was
  // parsed.
  EXPECT_TRUE(param.ParseFromArray(request.param.constData(), request.param.size()));
  if (type) *type = param.type();
  return std::map<std::string, std::string>(param.param().begin(), param.param().end());
}

QList<orvex::testing::MarketDataServer::Request> requestsOf(const orvex::testing::MarketDataServer& server,
                                                            int32_t funcid) {
  QList<orvex::testing::MarketDataServer::Request> out;
  for (const auto& r : server.requests())
    if (r.funcid == funcid) out.append(r);
  return out;
}

}  // namespace quorin_test
