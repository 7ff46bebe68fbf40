#pragma once
// A value of type T read from `bytes` at `offset` as it lies there (the
// records' own byte order); T{} when it does not lie whole inside.

#include <QByteArray>

#include <cstring>

namespace orvex::testing {

template <typename T>
T bytesAt(const QByteArray& bytes, int offset) {
  T v{};
  if (offset >= 0 && offset + int(sizeof v) <= bytes.size())
    std::memcpy(&v, bytes.constData() + offset, sizeof v);
  return v;
}

}  // namespace orvex::testing
