// The communicator's side of pushed quotes: subscriptions handed to one
// connection, and the relays the push channel calls with decoded data.
#include "quote/comm/quote_comm.h"

#include <QDebug>

#include <cstring>

namespace Orvex {

namespace {

constexpr int kMinuteAnswerHead = 4;  // i16 n, i16 n again

bool subscribeOn(const CQuoteComm::Connection& connection, const QVector<long long>& keys, bool subscribe) {
  return subscribe ? connection->pushSubscribe(keys.constData(), keys.size())
                   : connection->pushUnSubscribe(keys.constData(), keys.size());
}

// One connection only: the plug-in's when it takes the keys, else the
// default built-in one.
bool route(const CQuoteComm& comm, const QVector<long long>& keys, bool subscribe) {
  if (keys.isEmpty()) return false;
  if (auto plugin = comm.GetCurrentCommunication(); plugin && subscribeOn(plugin, keys, subscribe)) return true;
  auto fallback = comm.GetDefaultCommunication(0);
  return fallback && subscribeOn(fallback, keys, subscribe);
}

}  // namespace

bool CQuoteComm::PushSubscribe(QVector<long long> keys) { return route(*this, keys, true); }

bool CQuoteComm::PushSubscribe(long long key) { return key != 0 && route(*this, {key}, true); }

bool CQuoteComm::PushUnSubscribe(QVector<long long> keys) { return route(*this, keys, false); }

bool CQuoteComm::PushUnSubscribe(long long key) { return key != 0 && route(*this, {key}, false); }

void CQuoteComm::PushHQ(QVector<CurrStockDataEx> quotes) {
  if (quotes.isEmpty()) return;
  for (const CurrStockDataEx& quote : quotes) updateSnapshot(quote);  // one lock per snapshot
  emit quoteChanged(QByteArray(reinterpret_cast<const char*>(quotes.constData()),
                               quotes.size() * int(sizeof(CurrStockDataEx))));
}

void CQuoteComm::PushTick(const Push_TickB* ticks, int n) {
  if (!ticks || n <= 0) return;
  emit tickChanged(QByteArray(reinterpret_cast<const char*>(ticks), n * int(sizeof(Push_TickB))));
}

void CQuoteComm::PushMinute(const combzst_req* req, const combzst_ans* ans, int codedLength) {
  if (!req || !ans || ans->count <= 0 || codedLength < 0) return;
  const int n = ans->count;
  tagCodeWithNkey stock{};
  stock.setcode = uint8_t(req->market & 0xFF);
  std::memcpy(stock.code, req->code, sizeof req->code);
  stock.nkey = GetNKey(stock.setcode, stock.code);

  QVector<MinuteData> minutes(n);
  std::memset(static_cast<void*>(minutes.data()), 0, sizeof(MinuteData) * size_t(n));
  const char* coded = reinterpret_cast<const char*>(ans) + sizeof *ans;
  int pos = 0;
  if (!MinuteData_rtn(coded, coded + codedLength, minutes.data(), char(GetPrecise(stock)), stock.code,
                      stock.setcode, short(n), pos)) {
    // Fewer coded minutes than the count: nothing of it is trusted.
    qInfo("UDP ZST minutes short:n=%d,len=%d", n, codedLength);
    return;
  }
  for (int i = 0; i < n; ++i)
    minutes[i].minute = int16_t(GetMinuteByMarket(stock, PERIOD_TIMESHARE, short(i)));
  SaveMinuteData(stock, minutes);

  RequestRef request = GetRequest(req->requestId);
  if (!request || request->requestCount() < 1) return;
  int16_t asked = 0;
  std::memcpy(&asked, request->request(0) + kRequestHeaderSize, sizeof asked);
  if (asked != req->type) return;  // the id names another request now

  const int body = kMinuteAnswerHead + int(sizeof(MinuteData)) * n;
  QByteArray answer(kAnswerHeaderSize + body, '\0');
  tagAnsHeader header{};
  header.bodyLength = uint32_t(body);
  header.rawLength = uint32_t(body);
  header.requestId = req->requestId;
  header.subIndex = 0;
  header.type = req->type;
  std::memcpy(answer.data(), &header, sizeof header);
  const int16_t count = int16_t(n);
  std::memcpy(answer.data() + kAnswerHeaderSize, &count, sizeof count);
  std::memcpy(answer.data() + kAnswerHeaderSize + 2, &count, sizeof count);
  std::memcpy(answer.data() + kAnswerHeaderSize + kMinuteAnswerHead, minutes.constData(),
              sizeof(MinuteData) * size_t(n));
  request->setAnswer(reinterpret_cast<const tagAnsHeader*>(answer.constData()));
  if (request->canResponse()) FreeRequest(request.get());
}

}  // namespace Orvex
