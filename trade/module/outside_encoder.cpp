#include "trade/module/outside_encoder.h"

#include <QLibrary>

#include <vector>

#include "common/platform/apphome.h"
#include "common/platform/kept_library.h"

QString outsideLibraryPath(const QString& name) {
  return orvex::platform::applicationDirPath() + QStringLiteral("/lib") + name + QStringLiteral(".so");
}

QByteArray encodeWithDllEncode(const QString& password, int room) {
  QLibrary library(outsideLibraryPath(QStringLiteral("DllEncode")));
  if (room <= 0 || !orvex::platform::loadKept(library))
    return {};
  using EncodeFn = void (*)(const char*, char*);
  const auto encode = reinterpret_cast<EncodeFn>(library.resolve("encode"));
  QByteArray encoded;
  if (encode) {
    // One byte beyond the room stays NUL, so an encoder that fills the
    // whole room is still read as a terminated text.
    std::vector<char> output(static_cast<size_t>(room) + 1, '\0');
    encode(password.toLatin1().constData(), output.data());
    output[static_cast<size_t>(room)] = '\0';
    encoded = QByteArray(output.data());
  }
  library.unload();
  return encoded;
}
