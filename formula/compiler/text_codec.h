#pragma once

#include <QByteArray>

namespace calvex {

// Unpadded Base64 (standard alphabet) used for protected formula texts.
QByteArray base64Encode(const QByteArray& data);
// Decodes unpadded or padded Base64; returns false on a character outside the alphabet.
bool base64Decode(const QByteArray& text, QByteArray* out);

}  // namespace calvex
