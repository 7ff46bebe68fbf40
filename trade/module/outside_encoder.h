#pragma once
// Outside password encoders. They are looked for in the application folder
// only, by absolute path ("<application folder>/lib<name>.so"); a library
// of the same name elsewhere on the loader's search path is never taken.
// Any thread; nothing here logs.

#include <QByteArray>
#include <QString>

// The absolute path of the outside library `name` in the application folder.
QString outsideLibraryPath(const QString& name);

// The encoder "DllEncode" (entry "encode"), loaded for this call and
// dropped after it (it stays mapped): the password's Latin-1 bytes in, the encoder's text
// out, read up to its first NUL and never past `room` bytes. Empty without
// the library or its entry.
QByteArray encodeWithDllEncode(const QString& password, int room);
