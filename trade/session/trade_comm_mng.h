#pragma once
// Trade commands written as one line of key=value pairs, each closed by
// "|" (COMM=GET_HIS_ENTRUST|CUSTID=...|BEGIN=...|END=...|); "COMM" names
// the command. Keeps no state; any thread.

#include <QObject>

#include <string>
#include <vector>

#include "trade/zocomm_global.h"

class ZOCOMM_EXPORT CTradeCommMng : public QObject {
 public:
  CTradeCommMng() = default;

  // The value of `key` in `text`: up to the next "|", or to the end when no
  // "|" follows; empty when the key does not occur. The key is matched
  // literally anywhere in the text (so "END" is found inside "XEND=").
  static std::string getCommVal(const std::string& text, const std::string& key);
  // Reads the command's keys; carries nothing out yet and returns "".
  std::string TradeCommParse(std::string command);
  // The pieces between separators: "a||b" gives a, "" and b; "" gives one
  // empty piece; an empty separator gives the text as one piece.
  static std::vector<std::string> splitStr(std::string text, std::string separator);
};
