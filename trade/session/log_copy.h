#pragma once
// What a debug line may show of a request text: the text without every
// member whose key names a secret (any case): "pwd", "passwd", "password",
// "token", "ticket", "serial_no", "iwm_id", "auth_key", "secret" or the
// misspelt "secrect", at any depth. A text that is no JSON object shows only
// its size. The answer copy takes a list on top as well (an answer's rows).

#include <string>

namespace zocomm {

bool isSecretKey(const std::string& key);
std::string requestLogCopy(const std::string& requestText);
std::string answerLogCopy(const std::string& answerText);

}  // namespace zocomm
