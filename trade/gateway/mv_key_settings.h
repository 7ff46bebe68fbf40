#pragma once
// The gateway keys and the container password from the client's own
// configuration: section "Keys" of rts/conf/mv_local.ini, keys
// "CaPublicKeyX", "CaPublicKeyY", "GatewayPublicKeyX", "GatewayPublicKeyY"
// (64 hexadecimal characters each) and "ContainerPassword". A key that is
// absent keeps the value the settings hold (the built-in default). The
// container password is kept by the credential store (trade_secrets.h): a
// value in the file is moved there and the file rewritten without it; with
// none in the file the stored one is used. Without a store that answers, a
// value in the file stays there and is used (the log says so).

#include "trade/gateway/gateway_settings.h"

namespace zocomm {

// Reads `path` into `settings`; 0, or -1 when a value is malformed (the
// log names the key, never the value; `settings` is then left unchanged).
// Runs once at start-up, before anything reads the keys.
int mv2018_load_key_settings(const char* path, GatewaySettings& settings);

}  // namespace zocomm
