#include "testing/gateway_server_crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <cstring>
#include <mutex>
#include <stdexcept>

namespace orvex::testing::gw {
namespace {

void require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("loopback gateway: ") + what);
}

Bytes evpCipher(const EVP_CIPHER* cipher, bool encrypt, const unsigned char* key,
                const unsigned char* iv, const Bytes& data) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  Bytes out(data.size() + 32);
  int n = 0, tail = 0;
  bool ok = ctx && EVP_CipherInit_ex(ctx, cipher, nullptr, key, iv, encrypt ? 1 : 0) == 1 &&
            EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
            EVP_CipherUpdate(ctx, out.data(), &n, data.data(), static_cast<int>(data.size())) == 1 &&
            EVP_CipherFinal_ex(ctx, out.data() + n, &tail) == 1;
  EVP_CIPHER_CTX_free(ctx);
  require(ok, "cipher");
  out.resize(static_cast<size_t>(n + tail));
  return out;
}

uint32_t readBig(const unsigned char* p, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | p[i];
  return v;
}

int sizeFor(uint32_t v, const uint32_t* limits) {
  int n = 1;
  while (n < 4 && v > limits[n - 1]) ++n;
  return n;
}

}  // namespace

Bytes sm3(const Bytes& data) {
  Bytes out(32);
  unsigned n = 0;
  require(EVP_Digest(data.data(), data.size(), out.data(), &n, EVP_sm3(), nullptr) == 1, "sm3");
  return out;
}

Bytes sm4Cbc(bool encrypt, const unsigned char* key, const unsigned char* iv, const Bytes& data) {
  return evpCipher(EVP_sm4_cbc(), encrypt, key, iv, data);
}

Bytes rc4(const unsigned char* key, const Bytes& data) {
  static std::once_flag once;
  std::call_once(once, [] {
    require(OSSL_PROVIDER_load(nullptr, "legacy") && OSSL_PROVIDER_load(nullptr, "default"),
            "legacy provider");
  });
  EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "RC4", "provider=legacy");
  require(cipher != nullptr, "rc4");
  Bytes out = evpCipher(cipher, true, key, nullptr, data);
  EVP_CIPHER_free(cipher);
  return out;
}

Bytes linkCipher(bool encrypt, const Bytes& block, const std::string& caX, const Bytes& data) {
  require(block.size() == 32 && caX.size() >= 17, "key block");
  size_t n = data.size() % 16;
  Bytes out;
  if (n) out = rc4(block.data(), Bytes(data.begin(), data.begin() + static_cast<long>(n)));
  Bytes rest(data.begin() + static_cast<long>(n), data.end());
  const auto* iv1 = reinterpret_cast<const unsigned char*>(caX.data());
  const auto* iv2 = iv1 + 1;
  size_t d = rest.size();
  if (d == 0) return out;
  if (d <= 160 || d % 32 != 0) {
    Bytes c = sm4Cbc(encrypt, block.data(), iv1, rest);
    out.insert(out.end(), c.begin(), c.end());
  } else {
    Bytes first(rest.begin(), rest.begin() + static_cast<long>(d / 2));
    Bytes second(rest.begin() + static_cast<long>(d / 2), rest.end());
    Bytes a = sm4Cbc(encrypt, block.data(), iv1, first);
    Bytes b = sm4Cbc(encrypt, block.data() + 16, iv2, second);
    out.insert(out.end(), a.begin(), a.end());
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

Bytes makeItem(unsigned char tag, const Bytes& value, bool container) {
  static const uint32_t kSumLimits[3] = {0xFF, 0xFFFF, 0xFFFFFF};
  static const uint32_t kLengthLimits[3] = {15, 4095, 1048575};
  uint32_t sum = 0;
  for (size_t i = 0; i < value.size() && i < 88; ++i) sum += value[i];
  int s = sizeFor(sum, kSumLimits);
  int d = sizeFor(static_cast<uint32_t>(value.size()), kLengthLimits);
  size_t unpadded = 1 + 1 + 1 + static_cast<size_t>(d) + 1 + static_cast<size_t>(s) + value.size();
  int pad = container && unpadded % 16 ? static_cast<int>(16 - unpadded % 16) : 0;
  unsigned char r = 0;
  while (r == 0) RAND_bytes(&r, 1);
  Bytes out;
  out.push_back(static_cast<unsigned char>((container ? 0x80 : 0) | 1 << 4 | pad));
  out.push_back(tag);
  out.push_back(r);
  uint32_t field = static_cast<uint32_t>((s - 1) << 2 | (d - 1)) << (8 * d - 4) |
                   static_cast<uint32_t>(value.size());
  for (int i = d - 1; i >= 0; --i) out.push_back(static_cast<unsigned char>(field >> (8 * i)));
  out.push_back(static_cast<unsigned char>(r >> 1));
  for (int i = s - 1; i >= 0; --i) out.push_back(static_cast<unsigned char>(sum >> (8 * i)));
  for (int i = 0; i < pad; ++i) {
    unsigned char b = 0;
    RAND_bytes(&b, 1);
    out.push_back(i % 2 ? static_cast<unsigned char>(out.back() >> 1) : b);
  }
  out.insert(out.end(), value.begin(), value.end());
  return out;
}

size_t itemSize(const unsigned char* p, size_t room) {
  if (room < 4 || (p[0] >> 4 & 7) != 1) return 0;
  int s = (p[3] >> 6 & 3) + 1, d = (p[3] >> 4 & 3) + 1;
  size_t head = 3 + static_cast<size_t>(d) + 1 + static_cast<size_t>(s) + (p[0] & 15u);
  if (room < head || p[3 + d] != p[2] >> 1) return 0;
  return head + (readBig(p + 3, d) & ((1u << (8 * d - 4)) - 1));
}

size_t readItem(const unsigned char* p, size_t room, Item* item, std::vector<Item>* nested) {
  size_t whole = itemSize(p, room);
  if (whole == 0 || whole > room) return 0;
  bool container = p[0] & 0x80;
  int s = (p[3] >> 6 & 3) + 1, d = (p[3] >> 4 & 3) + 1;
  size_t head = 3 + static_cast<size_t>(d) + 1 + static_cast<size_t>(s) + (p[0] & 15u);
  size_t length = whole - head;
  if (item) {
    item->tag = p[1];
    item->value.assign(p + head, p + head + length);
  }
  if (container && nested) {
    nested->clear();
    for (size_t at = 0; at < length;) {
      Item inner;
      size_t n = readItem(p + head + at, length - at, &inner, nullptr);
      if (n == 0) return 0;
      nested->push_back(inner);
      at += n;
    }
  }
  return head + length;
}

const Item* findItem(const std::vector<Item>& items, unsigned char tag) {
  for (const Item& i : items)
    if (i.tag == tag && !i.value.empty()) return &i;
  return nullptr;
}

Bytes textBytes(const std::string& text, bool withZero) {
  Bytes b(text.begin(), text.end());
  if (withZero) b.push_back(0);
  return b;
}

Bn hexNumber(const std::string& text) {
  BIGNUM* v = nullptr;
  require(BN_hex2bn(&v, text.c_str()) > 0, "hex number");
  return Bn(v);
}

std::string numberHex(const BIGNUM* v) {
  char* t = BN_bn2hex(v);
  std::string s(t);
  OPENSSL_free(t);
  return s;
}

Bytes kdf(const Bytes& z, size_t length) {
  Bytes out;
  for (uint32_t counter = 1; out.size() < length; ++counter) {
    Bytes block = z;
    for (int i = 3; i >= 0; --i) block.push_back(static_cast<unsigned char>(counter >> (8 * i)));
    Bytes h = sm3(block);
    out.insert(out.end(), h.begin(), h.end());
  }
  out.resize(length);
  return out;
}

Curve::Curve() {
  Bn p = hexNumber("8542D69E4C044F18E8B92435BF6FF7DE457283915C45517D722EDB8B08F1DFC3");
  Bn a = hexNumber("787968B4FA32C3FD2417842E73BBFEFF2F3C848B6831D7E0EC65228B3937E498");
  Bn b = hexNumber("63E4C6D3B23B0C849CF84241484BFE48F61D59A5B16BA06E6E12D1DA27C5249A");
  Bn gx = hexNumber("421DEBD61B62EAB6746434EBC3CC315E32220B3BADD50BDC4C4E6C147FEDD43D");
  Bn gy = hexNumber("0680512BCBB42C07D47349D2153B70C4E5D7FDFCBFA36EA1A85841B9E46E09A2");
  order_ = hexNumber("8542D69E4C044F18E8B92435BF6FF7DD297720630485628D5AE74EE7C32E79B7");
  group_.reset(EC_GROUP_new_curve_GFp(p.get(), a.get(), b.get(), nullptr));
  require(group_ != nullptr, "curve");
  Point g(EC_POINT_new(group_.get()));
  Bn one(BN_new());
  require(g && one && BN_one(one.get()) &&
              EC_POINT_set_affine_coordinates(group_.get(), g.get(), gx.get(), gy.get(), nullptr) &&
              EC_GROUP_set_generator(group_.get(), g.get(), order_.get(), one.get()),
          "generator");
}

Bn Curve::randomScalar() const {
  Bn k(BN_new());
  do require(k && BN_rand_range(k.get(), order_.get()), "random");
  while (BN_is_zero(k.get()));
  return k;
}

Point Curve::multiply(const BIGNUM* k) const {
  Point p(EC_POINT_new(group()));
  require(p && EC_POINT_mul(group(), p.get(), k, nullptr, nullptr, nullptr), "multiply");
  return p;
}

Point Curve::point(const std::string& x, const std::string& y) const {
  Point p(EC_POINT_new(group()));
  Bn bx = hexNumber(x), by = hexNumber(y);
  if (!p || !EC_POINT_set_affine_coordinates(group(), p.get(), bx.get(), by.get(), nullptr))
    return Point();
  return p;
}

std::string Curve::hexX(const EC_POINT* p) const {
  Bn x(BN_new());
  require(EC_POINT_get_affine_coordinates(group(), p, x.get(), nullptr, nullptr), "x");
  return numberHex(x.get());
}

std::string Curve::hexY(const EC_POINT* p) const {
  Bn y(BN_new());
  require(EC_POINT_get_affine_coordinates(group(), p, nullptr, y.get(), nullptr), "y");
  return numberHex(y.get());
}

Bytes Curve::fixedXY(const EC_POINT* p) const {
  Bn x(BN_new()), y(BN_new());
  Bytes out(64);
  require(EC_POINT_get_affine_coordinates(group(), p, x.get(), y.get(), nullptr) &&
              BN_bn2binpad(x.get(), out.data(), 32) == 32 &&
              BN_bn2binpad(y.get(), out.data() + 32, 32) == 32,
          "coordinates");
  return out;
}

std::pair<std::string, std::string> Curve::sign(const Bytes& e, const BIGNUM* d) const {
  BN_CTX* ctx = BN_CTX_new();
  Bn en(BN_bin2bn(e.data(), static_cast<int>(e.size()), nullptr));
  Bn r(BN_new()), s(BN_new()), t(BN_new()), x1(BN_new());
  for (;;) {
    Bn k = randomScalar();
    Point kg = multiply(k.get());
    require(EC_POINT_get_affine_coordinates(group(), kg.get(), x1.get(), nullptr, ctx) &&
                BN_mod_add(r.get(), en.get(), x1.get(), order(), ctx),
            "sign r");
    require(BN_add(t.get(), r.get(), k.get()), "sign r + k");
    if (BN_is_zero(r.get()) || BN_cmp(t.get(), order()) == 0) continue;
    // s = (1 + d)^-1 (k - r d) mod n
    require(BN_mod_mul(t.get(), r.get(), d, order(), ctx) &&
                BN_mod_sub(s.get(), k.get(), t.get(), order(), ctx) && BN_copy(t.get(), d) &&
                BN_add_word(t.get(), 1) && BN_mod_inverse(t.get(), t.get(), order(), ctx) &&
                BN_mod_mul(s.get(), s.get(), t.get(), order(), ctx),
            "sign s");
    if (!BN_is_zero(s.get())) break;
  }
  BN_CTX_free(ctx);
  return {numberHex(r.get()), numberHex(s.get())};
}

bool Curve::verify(const Bytes& e, const std::string& rt, const std::string& st,
                   const EC_POINT* q) const {
  BN_CTX* ctx = BN_CTX_new();
  Bn r = hexNumber(rt), s = hexNumber(st);
  Bn en(BN_bin2bn(e.data(), static_cast<int>(e.size()), nullptr));
  Bn t(BN_new()), x1(BN_new());
  Point sum(EC_POINT_new(group()));
  bool ok = BN_cmp(r.get(), order()) < 0 && BN_cmp(s.get(), order()) < 0 && !BN_is_zero(r.get()) &&
            !BN_is_zero(s.get()) && BN_mod_add(t.get(), r.get(), s.get(), order(), ctx) &&
            !BN_is_zero(t.get()) &&
            EC_POINT_mul(group(), sum.get(), s.get(), q, t.get(), ctx) &&
            EC_POINT_get_affine_coordinates(group(), sum.get(), x1.get(), nullptr, ctx) &&
            BN_mod_add(t.get(), en.get(), x1.get(), order(), ctx) && BN_cmp(t.get(), r.get()) == 0;
  BN_CTX_free(ctx);
  return ok;
}

Bytes Curve::decrypt(const std::vector<Item>& fb, const BIGNUM* d) const {
  const Item* x = findItem(fb, 0xF8);
  const Item* y = findItem(fb, 0xF9);
  const Item* c2 = findItem(fb, 0xFA);
  const Item* c3 = findItem(fb, 0xFC);
  require(x && y && c2 && c3 && c2->value.size() > 1 && c3->value.size() == 33, "ciphertext");
  Point c1 = point(reinterpret_cast<const char*>(x->value.data()),
                   reinterpret_cast<const char*>(y->value.data()));
  require(c1 != nullptr, "C1");
  Point shared(EC_POINT_new(group()));
  require(EC_POINT_mul(group(), shared.get(), nullptr, c1.get(), d, nullptr), "[d]C1");
  Bytes xy = fixedXY(shared.get());
  size_t n = c2->value.size() - 1;
  Bytes m = kdf(xy, n);
  for (size_t i = 0; i < n; ++i) m[i] ^= c2->value[i];
  Bytes check(xy.begin(), xy.begin() + 32);
  check.insert(check.end(), m.begin(), m.end());
  check.insert(check.end(), xy.begin() + 32, xy.end());
  require(sm3(check) == Bytes(c3->value.begin(), c3->value.begin() + 32), "C3");
  return m;
}

Bn Curve::reduced(const EC_POINT* p) const {
  Bn x(BN_new());
  int w = BN_num_bits(order()) / 2 - 1;
  require(EC_POINT_get_affine_coordinates(group(), p, x.get(), nullptr, nullptr) &&
              BN_mask_bits(x.get(), w) && BN_set_bit(x.get(), w),
          "x bar");
  return x;
}

Bytes Curve::agree(const BIGNUM* d, const BIGNUM* r, const EC_POINT* pb,
                   const EC_POINT* rb) const {
  BN_CTX* ctx = BN_CTX_new();
  Point ownR = multiply(r);
  Bn t(BN_new());
  Bn xr = reduced(ownR.get()), xb = reduced(rb);
  Point sum(EC_POINT_new(group()));
  Point u(EC_POINT_new(group()));
  Bn ux(BN_new()), uy(BN_new());
  require(BN_mod_mul(t.get(), xr.get(), r, order(), ctx) &&
              BN_mod_add(t.get(), t.get(), d, order(), ctx) &&
              EC_POINT_mul(group(), sum.get(), nullptr, rb, xb.get(), ctx) &&
              EC_POINT_add(group(), sum.get(), sum.get(), pb, ctx) &&
              EC_POINT_mul(group(), u.get(), nullptr, sum.get(), t.get(), ctx) &&
              EC_POINT_get_affine_coordinates(group(), u.get(), ux.get(), uy.get(), ctx),
          "agreement");
  BN_CTX_free(ctx);
  Bytes z(static_cast<size_t>(BN_num_bytes(ux.get()) + BN_num_bytes(uy.get())));
  int xl = BN_bn2bin(ux.get(), z.data());
  BN_bn2bin(uy.get(), z.data() + xl);
  return kdf(z, 32);
}

}  // namespace orvex::testing::gw
