#pragma once
// The loopback gateway's own cryptography and item codec, written apart
// from the client's: SM3, SM4-CBC and RC4 through OpenSSL EVP, SM2 (sign,
// verify, decrypt, key agreement) on OpenSSL's EC arithmetic over the
// example curve, and the gateway's item format. Every failure throws
// std::runtime_error.

#include <openssl/bn.h>
#include <openssl/ec.h>

#include <memory>
#include <string>
#include <vector>

namespace orvex::testing::gw {

using Bytes = std::vector<unsigned char>;

Bytes sm3(const Bytes& data);
Bytes sm4Cbc(bool encrypt, const unsigned char* key, const unsigned char* iv, const Bytes& data);
Bytes rc4(const unsigned char* key, const Bytes& data);
// The link cipher under a 32-byte key block with IVs from the CA-X text.
Bytes linkCipher(bool encrypt, const Bytes& block, const std::string& caX, const Bytes& data);

struct Item {
  unsigned char tag = 0;
  Bytes value;
};
// One item with a one-byte tag; a container is padded to 16 bytes.
Bytes makeItem(unsigned char tag, const Bytes& value, bool container = false);
// The whole length of the item at `p` from its header alone (the header
// must lie within `room`); 0 when the header is no valid one-byte-tag item.
size_t itemSize(const unsigned char* p, size_t room);
// The item at `p` within `room` bytes: its whole length, or 0 when its
// header or value does not fit. `nested` gets a container's items.
size_t readItem(const unsigned char* p, size_t room, Item* item, std::vector<Item>* nested);
const Item* findItem(const std::vector<Item>& items, unsigned char tag);
Bytes textBytes(const std::string& text, bool withZero = true);

struct BnFree {
  void operator()(BIGNUM* p) const { BN_clear_free(p); }
  void operator()(EC_POINT* p) const { EC_POINT_free(p); }
  void operator()(EC_GROUP* p) const { EC_GROUP_free(p); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;
using Point = std::unique_ptr<EC_POINT, BnFree>;

// The 256-bit example curve of the SM2 standard.
class Curve {
 public:
  Curve();
  const EC_GROUP* group() const { return group_.get(); }
  const BIGNUM* order() const { return order_.get(); }

  Bn randomScalar() const;
  Point multiply(const BIGNUM* k) const;  // [k]G
  Point point(const std::string& x, const std::string& y) const;  // null when off the curve
  std::string hexX(const EC_POINT* p) const;
  std::string hexY(const EC_POINT* p) const;
  // x and y as 32-byte big-endian numbers each.
  Bytes fixedXY(const EC_POINT* p) const;

  // Signature over a digest with no identity hash in front.
  std::pair<std::string, std::string> sign(const Bytes& e, const BIGNUM* d) const;
  bool verify(const Bytes& e, const std::string& r, const std::string& s, const EC_POINT* q) const;
  // The link random from an FB ciphertext item; throws when C3 mismatches.
  Bytes decrypt(const std::vector<Item>& fb, const BIGNUM* d) const;
  // K = KDF(xU || yU), U = [d + x̄(R)·r](PB + [x̄(RB)]RB), minimal-length
  // coordinates.
  Bytes agree(const BIGNUM* d, const BIGNUM* r, const EC_POINT* pb, const EC_POINT* rb) const;

 private:
  Bn reduced(const EC_POINT* p) const;  // x̄
  std::unique_ptr<EC_GROUP, BnFree> group_;
  Bn order_;
};

Bn hexNumber(const std::string& text);
std::string numberHex(const BIGNUM* v);
// SM3 KDF (X9.63 counter form).
Bytes kdf(const Bytes& z, size_t length);

}  // namespace orvex::testing::gw
