// The trade session's answer and request paths, each beside a reference in
// the same run: a 2000-row positions answer (410503, about 400 KB of GBK)
// converted to UTF-8 and parsed into an answer object, beside glibc iconv
// and jsoncpp's reader alone; and a request prepared with 20 parameters
// (its text is rewritten on every SetParam, as the design has it), beside
// building the same JSON value once and writing it once.

#include <iconv.h>
#include <json/reader.h>
#include <json/writer.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "trade/gateway/mv_codepage.h"
#include "trade/session/rts_request.h"
#include "trade/session/rts_response.h"

namespace {

std::string iconvText(const std::string& in, const char* from, const char* to) {
  // iconv_open takes the target encoding first, the reverse of this function's parameter order.
  iconv_t cd = iconv_open(to, from);
  // Three output bytes per input byte are ample both ways: a two-byte GBK character becomes at
  // most three bytes of UTF-8. One iconv call is therefore enough.
  std::string out(in.size() * 3 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  char* dst = out.data();
  size_t room = out.size();
  iconv(cd, &src, &left, &dst, &room);
  iconv_close(cd);
  // iconv lowers `room` by what it writes. Ten input bytes give a 46-byte buffer; if 31 bytes are
  // left over, the text is 15 bytes long.
  out.resize(out.size() - room);
  return out;
}

// The positions answer in GBK, as the gateway's callback receives it.
const std::string& positionsGbk() {
  // Made once and kept, so both benchmarks convert exactly the same bytes.
  static const std::string gbk = [] {
    std::string utf8 = R"({"code":0,"msg":"查询成功","synid":"77","funcid":"410503","data":[)";
    for (int i = 0; i < 2000; ++i) {
      if (i)
        utf8 += ',';
      // Row i carries stkcode 600000 + i and stkbal 1000 + i, so the last row has 601999 and 2999.
      utf8 += R"({"stkcode":")" + std::to_string(600000 + i) +
              R"(","stkname":"招商银行股份","market":"1","stkbal":)" + std::to_string(1000 + i) +
              R"(,"stkavl":)" + std::to_string(900 + i) + R"(,"costprice":12.345,"lastprice":13.21,)"
              R"("mktval":13210.5,"income":865.2,"secuid":"A123456789","fundid":"0300010001234567",)"
              R"("remark":"正常交易"})";
    }
    utf8 += "]}";
    return iconvText(utf8, "UTF-8", "GBK");
  }();
  return gbk;
}

void BM_AnswerObject(benchmark::State& state) {
  const std::string& gbk = positionsGbk();
  // The buffer is made once and reused, so its allocation is not timed; the string copied from it
  // for each answer is.
  std::vector<char> utf8(gbk.size() * 3 + 1);
  for (auto _ : state) {
    const int n = zocomm::mv2018_gbk_to_utf8_lenient(reinterpret_cast<const unsigned char*>(gbk.data()),
                                                     static_cast<int>(gbk.size()), utf8.data(),
                                                     static_cast<int>(utf8.size()));
    CRtsResponse answer(std::string(utf8.data(), static_cast<size_t>(n)), R"({"type":1})");
    // A failed parse would otherwise look like a very fast run, so the row count is checked on
    // every pass.
    if (answer.GetArraySize() != 2000)
      state.SkipWithError("the answer did not parse");
    // Reads the last row's stkbal, 2999, so the measured work includes reaching the end of the
    // array.
    benchmark::DoNotOptimize(answer.GetArrayIntField(1999, "stkbal", 0));
  }
  state.SetItemsProcessed(state.iterations());
  // Both conversions count the GBK input bytes, which keeps their byte rates comparable.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(gbk.size()));
}

void BM_IconvAndJsoncpp(benchmark::State& state) {
  const std::string& gbk = positionsGbk();
  Json::CharReaderBuilder builder;
  // The reader is reused across passes, while iconvText opens a converter and allocates its output
  // each time.
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  for (auto _ : state) {
    const std::string utf8 = iconvText(gbk, "GBK", "UTF-8");
    Json::Value root;
    std::string errors;
    if (!reader->parse(utf8.data(), utf8.data() + utf8.size(), &root, &errors))
      state.SkipWithError("jsoncpp failed");
    // The same field of the same row as in BM_AnswerObject, so both sides end with equal work.
    benchmark::DoNotOptimize(root["data"][1999]["stkbal"].asInt());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(gbk.size()));
}

// Twenty parameters as a page sets them: header, business texts and numbers.
const char* const kNames[] = {"funcid", "synid",  "custid", "fundid", "orgid",  "secuid", "market",
                              "stkcode", "bsflag", "price",  "qty",    "ordergroup", "count",
                              "poststr", "netaddr", "netaddr2", "operway", "trdpwd", "ext", "bankcode"};

void BM_PrepareRequest(benchmark::State& state) {
  for (auto _ : state) {
    CRtsRequest request;
    for (int i = 0; i < 20; ++i) {
      // Indexes 3, 7, 11, 15 and 19 are sent as the numbers 300 to 1900, the other fifteen as
      // text. The last argument is true only for funcid and synid, the two names BM_JsonOnce keeps
      // out of its body.
      if (i % 4 == 3)
        request.SetParam(kNames[i], i * 100, false);
      else
        request.SetParam(kNames[i], "0123456789", i < 2);
    }
    // Taking the size of the finished text keeps the result in use, so the preparation cannot be
    // optimised away.
    benchmark::DoNotOptimize(static_cast<const std::string*>(request.GetRequest())->size());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_JsonOnce(benchmark::State& state) {
  for (auto _ : state) {
    Json::Value value;
    // The reference builds the joined name=value text beside the JSON value, starting
    // "custid=0123456789&fundid=300&".
    std::string body;
    for (int i = 0; i < 20; ++i) {
      if (i % 4 == 3) {
        value[kNames[i]] = i * 100;
        body += std::string(kNames[i]) + "=" + std::to_string(i * 100) + "&";
      } else {
        value[kNames[i]] = "0123456789";
        // Only the text branch needs this test, as the first numeric index is 3.
        if (i >= 2)
          body += std::string(kNames[i]) + "=0123456789&";
      }
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // Written once after all twenty values are set, which is the difference from the request path
    // being measured.
    const std::string text = Json::StyledWriter().write(value);
#pragma GCC diagnostic pop
    benchmark::DoNotOptimize(text.size() + body.size());
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_AnswerObject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconvAndJsoncpp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareRequest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonOnce)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Goes to stderr, apart from results on stdout, and builds the shared answer before any
  // benchmark starts.
  std::fprintf(stderr, "positions answer: %zu bytes of GBK\n", positionsGbk().size());
  return orvex::bench::runWithRatios(argc, argv,
                                     {{"BM_AnswerObject", "BM_IconvAndJsoncpp"},
                                      {"BM_PrepareRequest", "BM_JsonOnce"}});
}
