// A trade-module plug-in for tests, built once per name (PLUGIN_NAME): its
// entry appends "<name> null|set" to the file ORVEX_PLUGIN_JOURNAL names,
// the second word telling whether it got a trader.

#include <QFile>
#include <QString>

namespace QelmTrade {
class ITrade;
}

extern "C" __attribute__((visibility("default"))) int PLUGIN_NAME(QString, QelmTrade::ITrade* trader) {
  QFile file(QString::fromLocal8Bit(qgetenv("ORVEX_PLUGIN_JOURNAL")));
  if (file.fileName().isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Append)) return 1;
  file.write(QByteArray(PLUGIN_TEXT) + (trader ? " set\n" : " null\n"));
  return 0;
}
