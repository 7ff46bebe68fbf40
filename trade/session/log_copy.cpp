/*
 * Builds log text by parsing the JSON, deleting members with secret keys in place and writing the
 * rest back styled. Text that does not parse is replaced by its byte count, so none of it is
 * echoed.
 */
#include "trade/session/log_copy.h"

#include <json/value.h>

#include <algorithm>
#include <cctype>

#include "trade/session/json_text.h"

namespace zocomm {

namespace {

void removeSecrets(Json::Value& value) {
  if (value.isArray()) {
    for (Json::Value& item : value) removeSecrets(item);
    return;
  }
  if (!value.isObject()) return;
  // getMemberNames() returns a copy of the keys, so removing members inside the loop is fine.
  for (const std::string& key : value.getMemberNames()) {
    if (isSecretKey(key))
      value.removeMember(key);
    else
      removeSecrets(value[key]);
  }
}

}  // namespace

// Matches anywhere in the lowered key: "UserPwdNew" contains "pwd" and counts as secret.
bool isSecretKey(const std::string& key) {
  static const char* const kParts[] = {"pwd",    "passwd", "password", "token", "ticket",
                                       "serial_no", "iwm_id", "auth_key", "secret", "secrect"};
  std::string lower(key);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::any_of(std::begin(kParts), std::end(kParts),
                     [&](const char* part) { return lower.find(part) != std::string::npos; });
}

std::string requestLogCopy(const std::string& requestText) {
  Json::Value root;
  // A list on top is refused too: "[1,2]" becomes "<5 bytes, no JSON object>".
  if (!parseStrictJson(requestText, root) || !root.isObject())
    return "<" + std::to_string(requestText.size()) + " bytes, no JSON object>";
  removeSecrets(root);
  return styledJson(root);
}

std::string answerLogCopy(const std::string& answerText) {
  Json::Value root;
  if (!parseStrictJson(answerText, root))
    return "<" + std::to_string(answerText.size()) + " bytes, no JSON>";
  removeSecrets(root);
  return styledJson(root);
}

}  // namespace zocomm
