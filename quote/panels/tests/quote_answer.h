#pragma once
// Requests the loopback server saw, and answers handed to a panel's
// answer slot directly.
//
// Hands a panel's answer slot an answer built here, as the communicator
// would after the request came back: the slot reads it as its sender's
// answer 0. For answers the loopback server does not give (empty, broken,
// huge) and for exact record values.

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <cstring>

#include "quote/comm/quote_request.h"
#include "quote/comm/wire_protocol.h"
#include "testing/quote_server.h"

namespace panelstest {

template <class Panel>
void deliverAnswer(Panel* panel, void (Panel::*slot)(), qint32 type, const QByteArray& body) {
  Orvex::CQuoteRequest request(0);
  char* sub = request.addRequest(2);
  const qint16 shortType = qint16(type);
  std::memcpy(sub + Orvex::kRequestHeaderSize, &shortType, sizeof shortType);
  QObject::connect(&request, &Orvex::CQuoteRequest::response, panel, slot);
  Orvex::tagAnsHeader header{};
  header.requestId = request.requestId();
  header.type = type;
  header.bodyLength = header.rawLength = uint32_t(body.size());
  QByteArray answer(reinterpret_cast<const char*>(&header), sizeof header);
  answer += body;
  request.setAnswer(reinterpret_cast<const Orvex::tagAnsHeader*>(answer.constData()));
}

// The payloads of the requests of `type` the server saw, each as its
// 16-bit values joined by ",".
inline QStringList requestValues(const orvex::testing::LoopbackQuoteServer& server, qint16 type) {
  QStringList out;
  for (const auto& r : server.requests()) {
    if (r.type != type)
      continue;
    QStringList values;
    for (int at = 0; at + 2 <= r.payload.size(); at += 2) {
      qint16 x;
      std::memcpy(&x, r.payload.constData() + at, 2);
      values << QString::number(x);
    }
    out << values.join(',');
  }
  return out;
}

template <typename T>
QByteArray bytesOf(T v) {
  return QByteArray(reinterpret_cast<const char*>(&v), int(sizeof v));
}

}  // namespace panelstest
