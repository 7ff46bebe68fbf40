#pragma once
// Skin packages are Qt resource files, which Qt reads without checking that
// the offsets inside them stay within the file. A package is registered only
// when every node reachable from its root, every name and every data block
// it points at lies within its bytes.

#include <QByteArray>

namespace OrvexSkin {

bool isSoundPackage(const QByteArray& bytes);

}  // namespace OrvexSkin
