// Fuzzes the trader's answer callback: the first byte picks the id text
// (the filed request's, another number, garbage or none) and the answer
// kind of the filed request; the rest is the answer body as the gateway
// hands it over, in GBK. A request is filed under 7 before each input.
// Whatever the bytes, the callback must not crash, the request must either
// stay filed or leave the table with an answer attached, and the answer
// must name id 7 when it took the request.

#include "quote/comm/fuzz/fuzz_seeds.h"
#include "trade/session/rts_request.h"
#include "trade/session/rts_response.h"
#include "trade/session/rts_trader.h"

#include <QDir>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

CRtsTrader* g_trader = nullptr;

const char* const kIdTexts[] = {"7", "8", "x7", "", "18446744073709551623"};
const int kTypes[] = {1, 0, 6, 101, 102, 103, 104, 105};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  orvex::fuzzing::silenceMessages();
  // The trader starts without gateway configuration: no links, no threads.
  static QTemporaryDir dir;
  QDir::setCurrent(dir.path());
  qputenv("ORVEX_HOME", dir.path().toLocal8Bit());
  qputenv("ORVEX_APPDIR", dir.path().toLocal8Bit());
  g_trader = new CRtsTrader();
  orvex::fuzzing::writeSeeds(
      *argc, *argv,
      {QByteArray("\x00") + "{\"code\":-5,\"msg\":\"\xC2\xF2\xC8\xEB\",\"synid\":\"7\",\"funcid\":\"410503\"}",
       QByteArray("\x01") + R"({"code":0,"msg":"ok","synid":"7","funcid":"410312","data":[{"serverid":"1"}]})",
       QByteArray("\x0b") + R"({"code":0,"synid":"9"})",
       QByteArray("\x03") + "\xC2\xF2"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 200000) return 0;
  auto* request = new CRtsRequest();
  request->SetAutoDelete(false);
  request->setProperty("SERVER_TYPE", kTypes[(data[0] >> 3) % 8]);
  g_trader->AddSentRequest(7, request);
  std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string id = kIdTexts[data[0] % 5];
  CRtsTrader::AsynRequestCallback(0, body.data(), static_cast<int>(body.size()), id.data(), 887, nullptr, 887,
                                  nullptr, 87, 0, nullptr);
  if (g_trader->GetRequest(7)) {
    if (request->GetResponse()) __builtin_trap();  // still filed, yet answered
    g_trader->RemoveSentRequest(7);
  } else {
    const QelmTrade::IResponse* answer = request->GetResponse();
    if (!answer || answer->syn() != 7) __builtin_trap();
    volatile size_t sink = std::strlen(answer->errmsg()) + answer->GetArraySize();
    (void)sink;
  }
  delete request;
  return 0;
}
