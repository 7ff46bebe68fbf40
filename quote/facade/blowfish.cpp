#include "quote/facade/blowfish.h"

#include <QtEndian>

#include <cstring>

namespace Orvex {

namespace {

// Each 8-byte block, read as two little-endian words, through `cipher`, in
// place; false (nothing changed) unless `length` is a multiple of 8.
template <typename Cipher>
bool eachBlock(unsigned char* data, int length, Cipher cipher) {
  if (length < 0 || length % 8 != 0)
    return false;
  for (int i = 0; i < length; i += 8) {
    quint32 l = qFromLittleEndian<quint32>(data + i);
    quint32 r = qFromLittleEndian<quint32>(data + i + 4);
    cipher(&l, &r);
    qToLittleEndian(l, data + i);
    qToLittleEndian(r, data + i + 4);
  }
  return true;
}

}  // namespace

CBlowfish::CBlowfish() {
  std::memcpy(P_, kInitP, sizeof P_);
  std::memcpy(S_, kInitS, sizeof S_);
}

CBlowfish::CBlowfish(const unsigned char* key, quint16 length) : CBlowfish() {
  InitializeBlowfish(key, length);
}

quint32 CBlowfish::f(quint32 x) const {
  return ((S_[0][x >> 24] + S_[1][(x >> 16) & 0xFF]) ^ S_[2][(x >> 8) & 0xFF]) + S_[3][x & 0xFF];
}

void CBlowfish::Blowfish_encipher(quint32* xl, quint32* xr) const {
  quint32 l = *xl, r = *xr;
  for (int i = 0; i < 16; ++i) {
    l ^= P_[i];
    r ^= f(l);
    std::swap(l, r);
  }
  std::swap(l, r);
  r ^= P_[16];
  l ^= P_[17];
  *xl = l;
  *xr = r;
}

void CBlowfish::Blowfish_decipher(quint32* xl, quint32* xr) const {
  quint32 l = *xl, r = *xr;
  for (int i = 17; i > 1; --i) {
    l ^= P_[i];
    r ^= f(l);
    std::swap(l, r);
  }
  std::swap(l, r);
  r ^= P_[1];
  l ^= P_[0];
  *xl = l;
  *xr = r;
}

void CBlowfish::InitializeBlowfish(const unsigned char* key, quint16 length) {
  std::memcpy(P_, kInitP, sizeof P_);
  std::memcpy(S_, kInitS, sizeof S_);
  if (length > 0) {
    int j = 0;
    for (quint32& p : P_) {
      quint32 word = 0;
      for (int b = 0; b < 4; ++b, j = (j + 1) % length)
        word |= quint32(key[j]) << (8 * b);
      p ^= word;
    }
  }
  quint32 l = 0, r = 0;
  for (int i = 0; i < 18; i += 2) {
    Blowfish_encipher(&l, &r);
    P_[i] = l;
    P_[i + 1] = r;
  }
  for (auto& box : S_)
    for (int i = 0; i < 256; i += 2) {
      Blowfish_encipher(&l, &r);
      box[i] = l;
      box[i + 1] = r;
    }
}

bool CBlowfish::Encrypt(unsigned char* data, int length) const {
  return eachBlock(data, length, [this](quint32* l, quint32* r) { Blowfish_encipher(l, r); });
}

bool CBlowfish::Decrypt(unsigned char* data, int length) const {
  return eachBlock(data, length, [this](quint32* l, quint32* r) { Blowfish_decipher(l, r); });
}

}  // namespace Orvex
