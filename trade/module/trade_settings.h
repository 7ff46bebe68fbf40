#pragma once
// Settings of the trade session and the trade module, with the designed
// values as defaults. Set them up before the trader starts; they are read,
// never written, while it runs.

#include <QString>
#include <QtGlobal>

namespace zocomm {

struct TradeSettings {
  // The LTS server, host:port.
  QString ltsServerAddress = QStringLiteral("127.0.0.1:24026");
  // Key of the scrambled product information file "config/product_info.dat"
  // (the shell's key).
  quint64 productInfoKey = 0x5e71b6f38d4e17b5ULL;
};

TradeSettings& tradeSettings();
// Back to the defaults (tests).
void resetTradeSettings();

}  // namespace zocomm
