// Fuzzes the trade command strings: getCommVal with a key taken from the
// input (pattern characters included) and splitStr at a separator taken
// from it. Values must be pieces of the text following their key, and
// splitting must end with at least one piece.

#include "quote/comm/fuzz/fuzz_seeds.h"
#include "trade/session/trade_comm_mng.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  orvex::fuzzing::writeSeeds(*argc, *argv,
                             {QByteArray("\x02ID|COMM=CANCEL_ORDER|ID=7"),
                              QByteArray("\x03a.b||axb=1|a.b=2|a||b"), QByteArray("\x01(\x01K(=3|")});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 100000)
    return 0;
  // The first byte is the key's length; the key follows, then the text.
  const size_t keyLength = data[0] < size - 1 ? data[0] : size - 1;
  const std::string key(reinterpret_cast<const char*>(data) + 1, keyLength);
  const std::string text(reinterpret_cast<const char*>(data) + 1 + keyLength, size - 1 - keyLength);
  const std::string value = CTradeCommMng::getCommVal(text, key);
  if (!value.empty() && text.find(key + "=" + value) == std::string::npos)
    __builtin_trap();
  CTradeCommMng commands;
  if (!commands.TradeCommParse(text).empty())
    __builtin_trap();

  const std::string separator = key.substr(0, 3);
  const auto pieces = CTradeCommMng::splitStr(text, separator);
  if (pieces.empty())
    __builtin_trap();
  // A one-character separator cannot overlap itself: the pieces joined
  // with it give the text back.
  if (separator.size() == 1) {
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i)
      joined += (i ? separator : std::string()) + pieces[i];
    if (joined != text)
      __builtin_trap();
  }
  return 0;
}
