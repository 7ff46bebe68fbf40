#pragma once
// Owning holders of OpenSSL objects for the SM2 layer. Numbers are cleared
// when freed, since some of them hold private keys.

#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/ec.h>

#include <memory>
#include <string>

namespace zocomm {

struct OsslFree {
  void operator()(EC_GROUP* p) const { EC_GROUP_free(p); }
  void operator()(EC_POINT* p) const { EC_POINT_free(p); }
  void operator()(EC_KEY* p) const { EC_KEY_free(p); }
  void operator()(BN_CTX* p) const { BN_CTX_free(p); }
  void operator()(BIGNUM* p) const { BN_clear_free(p); }
  void operator()(ECDSA_SIG* p) const { ECDSA_SIG_free(p); }
  void operator()(char* p) const { OPENSSL_free(p); }
};

using GroupPtr = std::unique_ptr<EC_GROUP, OsslFree>;
using PointPtr = std::unique_ptr<EC_POINT, OsslFree>;
using KeyPtr = std::unique_ptr<EC_KEY, OsslFree>;
using BnCtxPtr = std::unique_ptr<BN_CTX, OsslFree>;
using BnPtr = std::unique_ptr<BIGNUM, OsslFree>;
using SigPtr = std::unique_ptr<ECDSA_SIG, OsslFree>;
using OsslText = std::unique_ptr<char, OsslFree>;

// BN_bn2hex of v, or empty when it cannot be written.
inline std::string bnHex(const BIGNUM* v) {
  OsslText t(v ? BN_bn2hex(v) : nullptr);
  return t ? std::string(t.get()) : std::string();
}

// The number of a hex text, or null when the text holds no hex digit.
inline BnPtr bnFromHex(const char* text) {
  BIGNUM* v = nullptr;
  if (!text || BN_hex2bn(&v, text) <= 0) return BnPtr();
  return BnPtr(v);
}

}  // namespace zocomm
