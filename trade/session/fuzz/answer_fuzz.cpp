// Fuzzes answer objects of every kind over arbitrary text: the first byte
// picks the kind (gateway, LTS, the five micro-services), the rest is the
// answer. Every getter is called; nothing may crash, throw or read out of
// bounds, and a clone must read the same.

#include "quote/comm/fuzz/fuzz_seeds.h"
#include "trade/session/rts_response.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Descriptions handed to the answer's constructor. One gives its type as text instead of a number,
// so both spellings are exercised.
const char* const kKinds[] = {R"({"type":1})",   R"({"type":6,"synid":"3"})", R"({"type":101})",
                              R"({"type":102})", R"({"type":103})",           R"({"type":"104"})",
                              R"({"type":105})"};
constexpr int kKindCount = sizeof kKinds / sizeof kKinds[0];

// Calls the getters with names the seeds use and with an empty one. The sum means nothing; the
// volatile sink keeps the compiler from dropping the reads.
void readAll(const QelmTrade::IResponse& r, volatile size_t& sink) {
  const char* names[] = {"a", "code", "data", "reponseListSecond", "rows", ""};
  sink += r.success() + r.is_array() + r.funcid() + r.errorcode() + r.syn();
  sink += std::strlen(r.errmsg()) + std::strlen(r.sfuncid()) + r.ToString().size();
  const int rows = r.GetArraySize();
  for (const char* name : names) {
    // Doubles are compared with 0, not cast: converting NaN or a value too large for size_t would
    // be undefined behaviour in the fuzzer itself.
    sink += r.GetIntField(name, 0) + static_cast<size_t>(r.GetDoubleField(name, 0) != 0);
    // strlen walks each text to its terminator, so a bad pointer or a missing terminator shows up
    // here.
    sink += std::strlen(r.GetStringField(name, "")) + std::strlen(r.GetOriginStringField(name, ""));
    sink += r.GetBoolField(name, false) + r.GetStringChildSize(name);
    // Runs one index past both ends: with two rows i takes -1, 0, 1 and 2, and with none still -1
    // and 0.
    for (int i = -1; i <= rows; ++i) {
      sink += r.GetArrayIntField(i, name, 0) + std::strlen(r.GetArrayStringField(i, name, ""));
      sink += static_cast<size_t>(r.GetArrayDoubleField(i, name, 0) != 0);
      for (const char* child : names) {
        sink += std::strlen(r.GetStringChildField(name, child, i, "")) +
                r.GetIntChildField(name, child, i, 0) + r.GetLongChildField(name, child, i, 0) +
                static_cast<size_t>(r.GetDoubleChildField(name, child, i, 0) != 0) +
                r.GetBoolChildField(name, child, i, false);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  orvex::fuzzing::silenceMessages();
  orvex::fuzzing::writeSeeds(
      *argc, *argv,
      {QByteArray("\x00") + R"({"code":0,"msg":"ok","synid":"12","funcid":"410503","data":[{"a":1},{"a":2}]})",
       QByteArray("\x01") + R"({"key_error_code":"0","a":[{"a":1}],"rows":[{"code":"x"}]})",
       QByteArray("\x02") + R"({"code":0,"data":{"callStatus":true,"reponseListFirst":"[{\"a\":1}]",)"
                            R"("reponseListSecond":"[{\"a\":\"x\"}]"}})",
       QByteArray("\x03") + R"({"code":0,"data":{"errCode":"null","resultListStr":"[{\"nextqueryindex\":\"-1\"}]"}})",
       QByteArray("\x06") + R"({"code":0,"data":{"errCode":0,"result":"{\"a\":5}"}})"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 200000)
    return 0;
  // A one-byte input gives an empty text, which is still tested. The explicit length keeps
  // embedded NUL bytes.
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The remainder keeps any byte within the table: 9 % 7 is 2, the entry with type 101.
  CRtsResponse answer(text, kKinds[data[0] % kKindCount]);
  volatile size_t sink = 0;
  readAll(answer, sink);
  std::unique_ptr<QelmTrade::IResponse> copy(answer.clone());
  // Trapping turns a mismatch into a crash, which the fuzzer reports along with the input.
  if (copy->ToString() != answer.ToString() || copy->success() != answer.success() ||
      std::strcmp(copy->errmsg(), answer.errmsg()) != 0)
    __builtin_trap();
  return 0;
}
