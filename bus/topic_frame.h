#pragma once
// The topic frame every group message, service request and reply travels
// in: 128 bytes of zero-padded topic, the 64-bit sender id, the payload and
// 8 zero bytes (little-endian integers).

#include <nng/nng.h>

#include <QByteArray>

#include <optional>

namespace LocalCommunication {

constexpr int kTopicFieldSize = 128;
constexpr int kPayloadOffset = 136;
constexpr int kFrameOverhead = 144;
constexpr int kMaxTopicSize = kTopicFieldSize - 1;

struct TopicFrame {
  QByteArray topic;    // bytes before the first zero of the topic field
  quint64 sender = 0;
  QByteArray payload;
};

// Builds and sends one frame. A topic longer than 127 bytes is refused
// with a critical log line; a failed send returns false.
bool SendTopicMessage(nng_socket socket, const QByteArray& topic, quint64 sender,
                      const QByteArray& payload);

// Reads a frame; nothing for frames shorter than 144 bytes. The payload is
// exact, or cut at its first zero byte with `zeroTerminated`.
std::optional<TopicFrame> ReadTopicFrame(const nng_msg* msg, bool zeroTerminated);

}  // namespace LocalCommunication
