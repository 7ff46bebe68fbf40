#pragma once
// What a debug line may show of a request text: the text without every
// member whose key names a secret (any case): "pwd", "passwd", "password",
// "token", "ticket", "serial_no", "iwm_id", "auth_key" or "secret", at any
// depth. A text that is no JSON object shows only its size.

#include <string>

namespace zocomm {

bool isSecretKey(const std::string& key);
std::string requestLogCopy(const std::string& requestText);

}  // namespace zocomm
