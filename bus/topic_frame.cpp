/*
 * Packs a topic, sender id and payload into one nng message and unpacks it again; both directions
 * rely on the same fixed offsets, so a layout change must be made in both functions.
 */
#include "bus/topic_frame.h"

#include <QDebug>

#include <cstring>

#include "bus/bus_log.h"

namespace LocalCommunication {

bool SendTopicMessage(nng_socket socket, const QByteArray& topic, quint64 sender,
                      const QByteArray& payload) {
  if (topic.size() > kMaxTopicSize) {
    qCCritical(lcBus) << "topic frame refused: topic too long,size=" << topic.size();
    return false;
  }
  nng_msg* msg = nullptr;
  // A 5-byte payload needs 149 bytes: 128 topic, 8 sender, 5 payload and 8 trailing zeros.
  if (nng_msg_alloc(&msg, size_t(kFrameOverhead + payload.size())) != 0) return false;
  auto* body = static_cast<char*>(nng_msg_body(msg));
  std::memset(body, 0, nng_msg_len(msg));
  std::memcpy(body, topic.constData(), size_t(topic.size()));
  std::memcpy(body + kTopicFieldSize, &sender, sizeof sender);
  if (!payload.isEmpty())
    std::memcpy(body + kPayloadOffset, payload.constData(), size_t(payload.size()));
  // nng takes ownership of the message only when the send succeeds, so a failed one is freed here.
  if (nng_sendmsg(socket, msg, 0) != 0) {
    nng_msg_free(msg);
    return false;
  }
  return true;
}

std::optional<TopicFrame> ReadTopicFrame(const nng_msg* msg, bool zeroTerminated) {
  const size_t len = nng_msg_len(msg);
  // This check also keeps the unsigned subtraction below from wrapping round to a huge payload
  // length.
  if (len < size_t(kFrameOverhead)) return std::nullopt;
  const auto* body = static_cast<const char*>(nng_msg_body(const_cast<nng_msg*>(msg)));
  TopicFrame frame;
  frame.topic = QByteArray(body, int(strnlen(body, kTopicFieldSize)));
  std::memcpy(&frame.sender, body + kTopicFieldSize, sizeof frame.sender);
  const char* payload = body + kPayloadOffset;
  const size_t n = len - kFrameOverhead;
  frame.payload = zeroTerminated ? QByteArray(payload, int(strnlen(payload, n)))
                                 : QByteArray(payload, int(n));
  return frame;
}

}  // namespace LocalCommunication
