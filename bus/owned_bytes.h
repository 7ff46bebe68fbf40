#pragma once
// Bytes the bus keeps past the call that handed them over (group and service
// names, topics) are its own copy. A QByteArrayLiteral shares the static data
// of the library that made it, and a page or trade library can be unloaded
// while the bus, its threads and what they still receive live on.

#include <QByteArray>

namespace LocalCommunication {

inline QByteArray ownedBytes(const QByteArray& bytes) {
  return bytes.isNull() ? QByteArray() : QByteArray(bytes.constData(), bytes.size());
}

}  // namespace LocalCommunication
