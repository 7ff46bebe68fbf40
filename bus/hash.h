#pragma once
// Name hashes of the bus: endpoint ids, group and service keys, IPC ports.

#include <QByteArray>

#include <cstdint>

namespace LocalCommunication {

// acc = acc * m + byte over the bytes, each taken as a signed 8-bit value,
// modulo 2^32; the result type keeps the low bits (32 or 16).
template <typename T>
T Hash(const QByteArray& bytes, quint32 multiplier) {
  quint32 acc = 0;
  for (char c : bytes)
    acc = acc * multiplier + static_cast<quint32>(static_cast<qint32>(static_cast<qint8>(c)));
  return static_cast<T>(acc);
}

// Multiplier-131 hash in the high half, multiplier-31 hash in the low half.
inline quint64 Hash64(const QByteArray& bytes) {
  return (quint64(Hash<quint32>(bytes, 131)) << 32) | Hash<quint32>(bytes, 31);
}

}  // namespace LocalCommunication
