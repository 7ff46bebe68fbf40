#pragma once
// The quote panel's tests: a scripted credit account "c1", the library set
// up once (its shared endpoint on the test's bus), the trade module's
// entries bound to the module stand-in whose journal the test reads, and
// builders of stock-information maps, order-book records and bus quotes.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLibrary>
#include <QMap>
#include <QTemporaryDir>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <tuple>
#include <utility>

#include "common/dialogs/trade_config.h"
#include "marketdata/client/market_records.h"
#include "testing/fake_trade.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/orders/market_info_model.h"
#include "trade/credit/orders/market_info_view.h"

namespace marketinfotest {

using Fields = std::initializer_list<std::pair<const char*, const char*>>;

// The order form's stock-information map of 600000, changed by `changes`.
inline QMap<QString, QString> stockInfo(Fields changes = {}) {
  QMap<QString, QString> map{{"stock_code", "600000"}, {"decimals", "2"},      {"unit", "100"},
                             {"ph", "N"},              {"ph_qty", "0"},        {"ph_amt", "0"},
                             {"stk_type", "A"},        {"maxriserate", "10"},  {"up_price", "10.89"},
                             {"down_price", "8.91"}};
  for (const auto& change : changes) map.insert(QString::fromUtf8(change.first), QString::fromUtf8(change.second));
  return map;
}

// An order-book record: previous close 9.90, last 10.00, asks 10.01 up
// and bids 9.99 down by 0.01, ask volume of level i 1000·i shares and bid
// volume 2000·i.
inline HQAPI::ST_HQStockDataField bookRecord(int decimals = 2) {
  HQAPI::ST_HQStockDataField r;
  std::memset(&r, 0, sizeof r);
  std::memcpy(r.market, "SH", 2);
  std::memcpy(r.code, "600000", 6);
  r.decimal = decimals;
  r.lastPrice = 100000;
  r.preClose = 99000;
  for (int i = 0; i < 10; ++i) {
    r.askPrice[i] = 100100 + 100 * i;
    r.bidPrice[i] = 99900 - 100 * i;
    r.askVol[i] = 1000 * (i + 1);
    r.bidVol[i] = 2000 * (i + 1);
  }
  return r;
}

inline QByteArray bytesOf(const HQAPI::ST_HQStockDataField& record) {
  return QByteArray(reinterpret_cast<const char*>(&record), int(sizeof record));
}

// A "QuoteChanged" message of `code` at `time`: close 9.90, now 10.00,
// asks 10.01…10.05 with volumes 10…50, bids 9.99…9.95 with 60…100.
inline QJsonObject busQuote(const QString& code, const QString& time) {
  QJsonArray buyPrice, buyVol, sellPrice, sellVol;
  for (int i = 0; i < 5; ++i) {
    sellPrice.append(QString::number(10.01 + 0.01 * i, 'f', 2));
    sellVol.append(QString::number(10 * (i + 1)));
    buyPrice.append(QString::number(9.99 - 0.01 * i, 'f', 2));
    buyVol.append(QString::number(60 + 10 * i));
  }
  return {{"cmd", "QuoteChanged"}, {"code", code},       {"time", time},          {"now", "10.00"},
          {"close", "9.90"},       {"zaf", "1.01%"},     {"open", "9.95"},        {"high", "10.10"},
          {"low", "9.80"},         {"buy_price", buyPrice}, {"buy_vol", buyVol}, {"sell_price", sellPrice},
          {"sell_vol", sellVol}};
}

inline QByteArray bytesOf(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

class PanelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { credit::setUpModule(); }

  PanelTest() {
    trade.login("c1", "880001");
    saved = {g_sub_ptr, g_unsub_ptr, g_unsub_all_ptr};
    qputenv("ORVEX_TRADE_JOURNAL", journalDir.filePath("journal.txt").toUtf8());
    // The module stand-in's entries, each call a line of the journal.
    QLibrary standin(QStringLiteral(ORVEX_TEST_DIR "/trade_standin/full/libzocomm.so"));
    if (standin.load()) {
      g_sub_ptr = reinterpret_cast<WtSubscribeFunc>(standin.resolve("WT_FUNC_SUBSCRIBE"));
      g_unsub_ptr = reinterpret_cast<WtUnsubscribeFunc>(standin.resolve("WT_FUNC_UNSUBSCRIBE"));
      g_unsub_all_ptr = reinterpret_cast<WtUnsubAllFunc>(standin.resolve("WT_FUNC_UNSUBALL"));
    }
  }
  ~PanelTest() override {
    std::tie(g_sub_ptr, g_unsub_ptr, g_unsub_all_ptr) = saved;
    qunsetenv("ORVEX_TRADE_JOURNAL");
  }

  void setMode(int mode) { trade.GetConfig()->wtMode = mode; }
  std::unique_ptr<CMarketInfoView> panel() {
    return std::make_unique<CMarketInfoView>(&trade, R"({"custid":"c1"})");
  }
  // A panel following 600000 of market 1 with its stock information shown.
  std::unique_ptr<CMarketInfoView> following(Fields changes = {}) {
    auto p = panel();
    p->stockChanged("600000");
    p->subscribeMsgChanged("600000", "1");
    p->setMarketData(stockInfo(changes));
    return p;
  }
  QStringList journal() const {
    QFile file(journalDir.filePath("journal.txt"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  static QStringList prices(const CMarketInfoView& p) {
    QStringList list;
    for (int row = 0; row < 10; ++row) list << p.item(row)->GetPrice();
    return list;
  }
  static QStringList volumes(const CMarketInfoView& p) {
    QStringList list;
    for (int row = 0; row < 10; ++row) list << p.item(row)->getVolume();
    return list;
  }

  QTemporaryDir journalDir;
  orvex::testing::ScriptedTrade trade;
  std::tuple<WtSubscribeFunc, WtUnsubscribeFunc, WtUnsubAllFunc> saved;
};

}  // namespace marketinfotest
