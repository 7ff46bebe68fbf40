// Reading the strategy services' requests and writing stored answers in
// the strategy panels' tests.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <cstring>

#include "quote/comm/wire_protocol.h"
#include "testing/bytes_at.h"

namespace Orvex::strategytest {

using orvex::testing::bytesAt;

// The zero-ended text of a request's first 64-byte field.
inline QByteArray idAt(const QByteArray& payload) {
  return QByteArray(payload.constData(), int(qstrnlen(payload.constData(), 64)));
}

// A stored answer: the header with its type and length, then the body.
inline QByteArray stored(int type, const QByteArray& body) {
  tagAnsHeader h{};
  h.type = type;
  h.rawLength = uint32_t(body.size());
  h.bodyLength = uint32_t(body.size());
  return QByteArray(reinterpret_cast<const char*>(&h), kAnswerHeaderSize) + body;
}

}  // namespace Orvex::strategytest
