// Fuzzes the quote panel's two inputs. The first byte picks one: 0 the
// rest is a trade-module payload for newHqHandle (business type 0), 1 the
// rest is a bus message for onModuleMessage. Every row must then show "-"
// or a number as price, and as volume after a payload of whole records
// (volumes of a bus quote are shown as received, and stay until a record
// replaces them).

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstring>

#include "marketdata/client/market_records.h"
#include "quote/comm/fuzz/fuzz_seeds.h"
#include "trade/credit/orders/market_info_model.h"
#include "trade/credit/orders/market_info_view.h"

namespace {

CMarketInfoView* panel = nullptr;

QByteArray record() {
  HQAPI::ST_HQStockDataField r;
  std::memset(&r, 0, sizeof r);
  std::memcpy(r.code, "600000", 6);
  r.decimal = 2;
  r.lastPrice = 100000;
  r.preClose = 99000;
  for (int i = 0; i < 10; ++i) {
    r.askPrice[i] = 100100 + 100 * i;
    r.bidPrice[i] = 99900 - 100 * i;
    r.askVol[i] = 1000 * (i + 1);
    r.bidVol[i] = 2000 * (i + 1);
  }
  return QByteArray(reinterpret_cast<const char*>(&r), int(sizeof r));
}

QByteArray quote() {
  const QJsonArray prices{"10.01", "10.02", "0.00", "10.04", "10.05"};
  const QJsonArray volumes{"10", "20", "30", "40", "50"};
  return QJsonDocument(QJsonObject{{"cmd", "QuoteChanged"}, {"code", "600000"}, {"time", "93000"},
                                   {"now", "10.00"}, {"close", "9.90"}, {"zaf", "1.01%"},
                                   {"buy_price", prices}, {"buy_vol", volumes}, {"sell_price", prices},
                                   {"sell_vol", volumes}})
      .toJson();
}

bool shownOrNumber(const QString& text) {
  bool ok = false;
  text.toDouble(&ok);
  return ok || text == QLatin1String("-");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  orvex::fuzzing::silenceMessages();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int qargc = 1;
  static char name[] = "order_page_fuzz";
  static char* qargv[] = {name, nullptr};
  new QApplication(qargc, qargv);
  panel = new CMarketInfoView(nullptr, QStringLiteral(R"({"custid":"c1"})"));
  panel->stockChanged(QStringLiteral("600000"));
  const QByteArray one = record();
  orvex::fuzzing::writeSeeds(*argc, *argv,
                             {QByteArray(1, 0) + one, QByteArray(1, 0) + one + one.left(174),
                              QByteArray(1, 0) + one + one, QByteArray(1, 1) + quote(),
                              QByteArray(1, 1) + QByteArray(R"({"cmd":"QuoteChanged","code":"600000","time":7})")});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The bytes in a block of their own size, so a read past them is seen.
  const QByteArray rest(reinterpret_cast<const char*>(data) + 1, int(size - 1));
  if (data[0] == 0)
    panel->newHqHandle(0, rest);
  else
    panel->onModuleMessage(QStringLiteral("SH600000"), rest);
  const bool records = data[0] == 0 && rest.size() >= int(sizeof(HQAPI::ST_HQStockDataField));
  for (int row = 0; row < 10; ++row) {
    CItemWidget* item = panel->item(row);
    if (!item || !shownOrNumber(item->GetPrice())) __builtin_trap();
    if (records && !shownOrNumber(item->getVolume())) __builtin_trap();
  }
  return 0;
}
