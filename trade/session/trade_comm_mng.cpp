#include "trade/session/trade_comm_mng.h"

namespace {

// What "." of a regular expression does not cross.
bool lineEnd(char c) { return c == '\n' || c == '\r'; }

}  // namespace

// The same results as searching key "=(.*?)\\|", then key "=(.*)", with the
// key escaped; a plain search, so no key is read as a pattern and no text
// is too long for a backtracking matcher.
std::string CTradeCommMng::getCommVal(const std::string& text, const std::string& key) {
  const std::string head = key + "=";
  // First pass: the leftmost "key=" with a "|" later on its line.
  for (auto at = text.find(head); at != std::string::npos; at = text.find(head, at + 1)) {
    const auto from = at + head.size();
    for (auto i = from; i < text.size() && !lineEnd(text[i]); ++i) {
      if (text[i] == '|')
        return text.substr(from, i - from);
    }
  }
  // Second: the leftmost "key=" and the rest of its line.
  const auto at = text.find(head);
  if (at == std::string::npos)
    return {};
  const auto from = at + head.size();
  auto to = from;
  while (to < text.size() && !lineEnd(text[to]))
    ++to;
  return text.substr(from, to - from);
}

std::string CTradeCommMng::TradeCommParse(std::string command) {
  const std::string name = getCommVal(command, "COMM");
  if (name == "GET_HIS_ENTRUST") {
    const std::string custid = getCommVal(command, "CUSTID");
    const std::string code = getCommVal(command, "STKCODE");
    const std::string begin = getCommVal(command, "BEGIN");
    const std::string end = getCommVal(command, "END");
    Q_UNUSED(custid);
    Q_UNUSED(code);
    Q_UNUSED(begin);
    Q_UNUSED(end);
  }
  return {};
}

std::vector<std::string> CTradeCommMng::splitStr(std::string text, std::string separator) {
  if (separator.empty())
    return {text};
  std::vector<std::string> pieces;
  text += separator;
  std::string::size_type from = 0;
  for (auto at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
    pieces.push_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  return pieces;
}
