#pragma once
// OpenSSL's own SM3, SM4, RC4 and HMAC, as the reference the gateway's
// ciphers are checked against. Abort the test on any OpenSSL failure.

#include <string>
#include <vector>

namespace zocomm::testref {

using Bytes = std::vector<unsigned char>;

Bytes sm3(const Bytes& data);
Bytes hmacSm3(const Bytes& key, const Bytes& data);
// SM4 without padding; `data` is a multiple of 16 bytes.
Bytes sm4Cbc(bool encrypt, const Bytes& key, const Bytes& iv, const Bytes& data);
Bytes sm4Ecb(bool encrypt, const Bytes& key, const Bytes& data);
// RC4 through the legacy provider.
Bytes rc4(const Bytes& key, const Bytes& data);
Bytes desEcb(const Bytes& key, const Bytes& block);

Bytes randomBytes(size_t n);
Bytes fromHex(const std::string& hex);
std::string toHex(const unsigned char* data, size_t n);
inline std::string toHex(const Bytes& b) { return toHex(b.data(), b.size()); }

}  // namespace zocomm::testref
