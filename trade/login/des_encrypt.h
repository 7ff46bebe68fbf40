#pragma once
// DESEncrypt: single DES (ECB) of short local secrets as upper-case
// hexadecimal text. Plain text is padded with NUL bytes to whole 8-byte
// blocks; the results are kept in the object until its next use.

#include <QByteArray>

class DESEncrypt {
 public:
  // 8 bytes: the key (0). 64 characters "0"/"1": the key bits, most
  // significant first (64). Any other length leaves the key and returns it.
  int setKey(const QByteArray& key);
  // Upper-case hex of the cipher blocks; empty for an empty text.
  QByteArray encrypt(const QByteArray& plain, const QByteArray& key);
  // The plain bytes of whole 16-digit blocks, pad bytes included; a tail
  // shorter than a block and text that is no hex are left out.
  QByteArray decrypt(const QByteArray& hex, const QByteArray& key);

  // Plain text up to the first NUL byte.
  static QByteArray untilNul(const QByteArray& bytes);

 private:
  unsigned char key_[8] = {0};
  QByteArray cipher_;
  QByteArray plain_;
};
