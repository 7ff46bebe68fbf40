// Fuzzes the compact unpackers directly: the first bytes choose the
// unpacker, the price decimals, the stock and the count; the rest is the
// coded body, which libFuzzer hands over in a block of exactly its size.

#include "quote/comm/answer_unpack.h"
#include "quote/comm/base64.h"
#include "quote/comm/fuzz/fuzz_seeds.h"
#include "testing/compact_coder.h"

#include <cstdint>
#include <vector>

using namespace Orvex;

namespace {

// Stands in for the communicator: it answers with the same decimals for whatever stock is asked,
// and with a time taken from the input rather than the clock, so an input replays the same way.
struct Facts : IQuoteFacts {
  short GetPrecise(const tagCodeWithNkey&) const override { return decimals; }
  long long GetServerTime() const override { return time; }
  short decimals = 2;
  long long time = 0;
};

// The entry point picks a code modulo 8, so that number has to follow the length of this table.
const char* const kCodes[] = {"600000", "000001", "399001", "rb2101", "880471", "HXZS01", "990001", "510050"};
// Bytes ahead of the coded body: the unpacker, the decimals, market and code together, and the
// count in two bytes, low byte first.
constexpr int kHead = 5;

template <class Record>
std::vector<Record> records(short n) {
  // At least one record, so data() points at real storage even for a count of 0. The vector is a
  // temporary in the calls below and lives until the unpacker returns.
  return std::vector<Record>(size_t(std::max<short>(n, 1)));
}

QList<QByteArray> seeds() {
  using namespace orvex::testing;
  // Writes the kHead bytes the entry point reads: two decimals, market 0 with the first code, and
  // a count whose high byte is 0.
  auto head = [](int which, int n) {
    return QByteArray(1, char(which)) + QByteArray(1, 2) + QByteArray(1, 0) + QByteArray(1, char(n)) + QByteArray(1, 0);
  };
  CodedSnapshot s;
  s.setcode = 1;
  s.code = "600000";
  s.now = 1025;
  QVector<CodedBar> bars(2);
  return {head(1, 1) + codedSnapshot(s),
          head(2, 1) + codedSnapshotEx(s),
          head(3, 2) + codedMinutes({{0, 1, 2, 3, 4}, {0, 5, 6, 7, 8}}, false),
          head(4, 2) + codedMinutes({{20261216093100000LL, 1, 2, 3, 4}, {20261216093200000LL, 5, 6, 7, 8}}, true),
          head(8, 2) + codedTicks({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}, true),
          head(11, 2) + codedBars(bars, BarKind::Plain),
          head(0, 0) + compactNumber(-123456789)};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  orvex::fuzzing::silenceMessages();
  orvex::fuzzing::writeSeeds(*argc, *argv, seeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHead) return 0;
  // Values 0 to 12 have their own case and 13 falls to the default; a first byte of 14 is 0 again.
  const int which = data[0] % 14;
  Facts facts;
  facts.decimals = short(data[1] % 8);
  // The same byte feeds the decimals and the time: 10 gives 2 decimals and a time 10 above the
  // base.
  facts.time = 1765852200 + data[1];
  // One byte holds both choices: 65 gives market 5 and, as 65 / 20 is 3, the code "rb2101".
  const short market = short(data[2] % 20);
  const char* code = kCodes[(data[2] / 20) % 8];
  // Keeps the count within 0 to 399: bytes 1 and 2 make 513, which becomes 113.
  const short n = short((data[3] | (data[4] << 8)) % 400);
  const char* buf = reinterpret_cast<const char*>(data) + kHead;
  const char* end = reinterpret_cast<const char*>(data) + size;
  const char decimals = char(facts.decimals);
  int pos = 0;
  switch (which) {
    case 0: {
      double v = 0;
      BufToDouble(v, buf, end);
      break;
    }
    case 1: {
      CurrStockDataEx q{};
      // A single snapshot needs no count, so the low bits of n serve as the two flags.
      CurrStockData_rtn(buf, end, &q, pos, n & 1, n & 2, &facts);
      break;
    }
    case 2: {
      CurrStockDataEx q{};
      CurrStockDataEx_rtn(buf, end, &q, pos, n & 1, &facts);
      break;
    }
    case 3:
      MinuteData_rtn(buf, end, records<MinuteData>(n).data(), decimals, code, market, n, pos);
      break;
    case 4:
      MinuteDataWithWexaTime_rtn(buf, end, records<MinuteData>(n).data(), decimals, code, market, n, pos);
      break;
    case 5:
      MmldStruc_rtn(buf, end, records<MinuteData>(n).data(), n, pos);
      break;
    case 6:
      VolInStock_rtn(buf, end, records<MinuteData>(n).data(), code, market, n, pos);
      break;
    case 7: {
      CDPInfo cdp{};
      CdpStruc_rtn(buf, end, decimals, cdp);
      break;
    }
    case 8:
      // The market doubles as the switch for the last argument, so both settings are reached.
      TickData_rtn(buf, end, records<TickData_new>(n).data(), decimals, n, pos, market > 2);
      break;
    case 9:
      PriceVolTable_rtn(buf, end, records<PriceVolTable>(n).data(), decimals, n, pos);
      break;
    case 10:
      BigBspData_rtn(buf, end, records<PRICE_VOLSTRUCT>(n).data(), decimals, n, pos);
      break;
    case 11: {
      std::vector<AnalyData> bars(size_t(std::max<short>(n, 1)));
      AnalyData_rtn4(market, code, buf, end, bars.data(), n, pos);
      break;
    }
    case 12: {
      tagCodeWithNkey stock{};
      simhq_Info info{};
      simhq_rtn(buf, end, stock, info, pos, &facts);
      // pos is not reset after simhq_rtn, so this call starts with whatever value it then has.
      Bsp1Data_rtn(buf, end, records<TICK_BSP>(n).data(), decimals, n, pos);
      break;
    }
    default: {
      const size_t length = size_t(end - buf);
      // Three bytes for every four characters begun, and one more: a length of 5 gives 7 bytes,
      // and an empty body still gets one.
      std::vector<char> out(3 * ((length + 3) / 4) + 1);
      Base64Decode(out.data(), buf, length);
      break;
    }
  }
  return 0;
}
