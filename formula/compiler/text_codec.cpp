/*
 * Thin wrapper over Qt's Base64: encoding omits the trailing equals signs, and a failed decode
 * returns false with the output untouched.
 */
#include "formula/compiler/text_codec.h"

namespace calvex {

QByteArray base64Encode(const QByteArray& data)
{
    return data.toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals);
}

bool base64Decode(const QByteArray& text, QByteArray* out)
{
    auto result = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    *out = *result;
    return true;
}

}  // namespace calvex
