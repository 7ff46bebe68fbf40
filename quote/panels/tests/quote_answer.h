#pragma once
// Hands a panel's answer slot an answer built here, as the communicator
// would after the request came back: the slot reads it as its sender's
// answer 0. For answers the loopback server does not give (empty, broken,
// huge) and for exact record values.

#include <QByteArray>
#include <QObject>

#include <cstring>

#include "quote/comm/quote_request.h"
#include "quote/comm/wire_protocol.h"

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

template <typename T>
QByteArray bytesOf(T v) {
  return QByteArray(reinterpret_cast<const char*>(&v), int(sizeof v));
}

}  // namespace panelstest
