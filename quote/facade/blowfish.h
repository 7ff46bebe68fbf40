#pragma once
// The Blowfish block cipher as the remembered-password scrambling of older
// "custom.xml" files used it: 64-bit blocks, 16 rounds, ECB over a buffer.
// Blocks are read as two little-endian 32-bit words (left half first); the
// keyed schedule takes key bytes little-endian into each P word. The default
// state is unkeyed (the initial tables only). Only reading old files needs
// it; nothing new is scrambled with it.

#include <QtGlobal>

#include "quote/orvex_global.h"

namespace Orvex {

class ORVEX_EXPORT CBlowfish {
 public:
  CBlowfish();  // unkeyed
  CBlowfish(const unsigned char* key, quint16 length);

  // In place, block by block; false (and nothing changed) when `length` is
  // not a multiple of 8.
  bool Encrypt(unsigned char* data, int length) const;
  bool Decrypt(unsigned char* data, int length) const;

  void Blowfish_encipher(quint32* xl, quint32* xr) const;
  void Blowfish_decipher(quint32* xl, quint32* xr) const;
  void InitializeBlowfish(const unsigned char* key, quint16 length);

  static const quint32 kInitP[18];
  static const quint32 kInitS[4][256];

 private:
  quint32 f(quint32 x) const;
  quint32 P_[18];
  quint32 S_[4][256];
};

}  // namespace Orvex
