/*
 * Walks the node tree of a package held in memory and accepts it only if the records, names and
 * data blocks it reaches lie inside the bytes. Offsets are read big-endian and widened to 64 bits
 * before they are added, and each range is checked before it is read. The walk starts at node 0
 * and takes pending node numbers from a stack.
 */
#include "skin/package_check.h"

#include <QSet>
#include <QVector>

#include <cstring>

namespace OrvexSkin {

namespace {

constexpr quint16 kDirectory = 0x02;

quint32 be32(const uchar* p) { return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]; }
quint16 be16(const uchar* p) { return quint16(p[0] << 8 | p[1]); }

bool within(qint64 at, qint64 length, qint64 size) {
  // Subtracts rather than adds, so a huge length cannot overflow: in 100 bytes, offset 90 with
  // length 10 passes, and 91 with 10 fails because 9 remain.
  return at >= 0 && length >= 0 && at <= size && length <= size - at;
}

}  // namespace

bool isSoundPackage(const QByteArray& bytes) {
  const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
  const qint64 size = bytes.size();
  if (size < 20 || std::memcmp(b, "qres", 4) != 0)
    return false;
  const quint32 version = be32(b + 4);
  if (version < 1 || version > 3 || (version == 3 && size < 24))
    return false;
  const qint64 tree = be32(b + 8), data = be32(b + 12), names = be32(b + 16);
  // Name, flags, then child count and first child or locale and data
  // offset; a modification time from version 2 on.
  const qint64 nodeSize = version >= 2 ? 22 : 14;
  // Bounds the walk by what the file could hold: 100 bytes of 14-byte nodes give 100 / 14 + 1 = 8.
  const qint64 maxNodes = size / nodeSize + 1;
  QVector<quint32> todo{0};
  // A node listed twice or in a cycle is visited once, so the walk ends.
  QSet<quint32> seen;
  qint64 listed = 1;
  while (!todo.isEmpty()) {
    const quint32 n = todo.takeLast();
    if (seen.contains(n))
      continue;
    seen.insert(n);
    const qint64 at = tree + qint64(n) * nodeSize;
    if (!within(at, nodeSize, size))
      return false;
    const uchar* node = b + at;
    if (n != 0) {  // the root's name is never read
      const qint64 name = names + be32(node);
      if (!within(name, 6, size) || !within(name + 6, 2 * qint64(be16(b + name)), size))
        return false;
    }
    // The root is read as a folder whatever its flags say.
    if (n == 0 || (be16(node + 4) & kDirectory)) {
      const qint64 count = be32(node + 6), first = be32(node + 10);
      listed += count;
      if (listed > maxNodes || first + count > maxNodes)
        return false;
      for (qint64 i = 0; i < count; ++i)
        todo.append(quint32(first + i));
    } else {
      const qint64 block = data + be32(node + 10);
      if (!within(block, 4, size) || !within(block + 4, be32(b + block), size))
        return false;
    }
  }
  return true;
}

}  // namespace OrvexSkin
