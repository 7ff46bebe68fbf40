#include "trade/login/des_encrypt.h"

#include <cctype>
#include <cstring>

#include "trade/gateway/mv_des.h"

int DESEncrypt::setKey(const QByteArray& key) {
  if (key.size() == 8) {
    std::memcpy(key_, key.constData(), 8);
    return 0;
  }
  if (key.size() == 64) {
    unsigned char bits[8] = {0};
    for (int i = 0; i < 64; ++i) {
      const char c = key.at(i);
      if (c != '0' && c != '1') return key.size();
      if (c == '1') bits[i / 8] |= static_cast<unsigned char>(0x80 >> (i % 8));
    }
    std::memcpy(key_, bits, 8);
    return 64;
  }
  return key.size();
}

QByteArray DESEncrypt::encrypt(const QByteArray& plain, const QByteArray& key) {
  setKey(key);
  cipher_.clear();
  QByteArray padded = plain;
  if (padded.size() % 8) padded.append(QByteArray(8 - padded.size() % 8, '\0'));
  QByteArray blocks;
  for (int i = 0; i < padded.size(); i += 8) {
    unsigned char out[8];
    zocomm::des(reinterpret_cast<const unsigned char*>(padded.constData() + i), key_, out);
    blocks.append(reinterpret_cast<const char*>(out), 8);
  }
  cipher_ = blocks.toHex().toUpper();
  return cipher_;
}

QByteArray DESEncrypt::decrypt(const QByteArray& hex, const QByteArray& key) {
  setKey(key);
  plain_.clear();
  for (int i = 0; i + 16 <= hex.size(); i += 16) {
    const QByteArray digits = hex.mid(i, 16);
    bool hexOnly = true;
    for (char c : digits) hexOnly = hexOnly && std::isxdigit(static_cast<unsigned char>(c));
    if (!hexOnly) break;
    const QByteArray block = QByteArray::fromHex(digits);
    unsigned char out[8];
    zocomm::undes(reinterpret_cast<const unsigned char*>(block.constData()), key_, out);
    plain_.append(reinterpret_cast<const char*>(out), 8);
  }
  return plain_;
}

QByteArray DESEncrypt::untilNul(const QByteArray& bytes) {
  const int nul = bytes.indexOf('\0');
  return nul < 0 ? bytes : bytes.left(nul);
}
