#pragma once
// CMarketInfoView: the 200-pixel five-level quote panel beside the credit
// order form. It follows the form's stock (stockChanged, then the market
// from subscribeMsgChanged), shows the stock-information map handed to
// setMarketData and subscribes when that map arrives. Quotes come over one
// of two routes, chosen at each subscribe from the trader's configuration:
// trade window mode 2 takes the trade module's order-book records
// (signal_HqData, business type 0), any other mode the quote library's bus
// relay ("SubcribeStock"/"UnSubcribeStock" on Global/"OrvexQuote", then
// "QuoteChanged" on topic market prefix + code). Clicking a level or a
// price label emits changePrice for the form. Destruction drops the page's
// trade-module subscriptions. GUI thread only.

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include "common/controls/zo_trade_page.h"

class CItemWidget;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QModelIndex;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;
namespace HQAPI {
struct ST_HQStockDataField;
}

struct Ui_CMarketInfoView {
  QVBoxLayout* verticalLayout = nullptr;
  QScrollArea* scrollArea = nullptr;
  QWidget* scrollAreaWidgetContents = nullptr;
  QVBoxLayout* contentsLayout = nullptr;
  QListWidget* aksAndBidPriceList = nullptr;
  QGridLayout* gridLayout = nullptr;
  QLabel* lastPriceLbl = nullptr;
  QLabel* lastPriceShowLbl = nullptr;
  QLabel* upLmtLbl = nullptr;
  QLabel* upLmtShowLbl = nullptr;
  QLabel* increasePercentLbl = nullptr;
  QLabel* increasePercentShowLbl = nullptr;
  QLabel* downLmtLbl = nullptr;
  QLabel* downLmtShowLbl = nullptr;
  QHBoxLayout* maxriserateLayout = nullptr;
  QLabel* maxriserateLbl = nullptr;
  QLabel* maxriserateShowLbl = nullptr;
  QHBoxLayout* phVolumeLayout = nullptr;
  QLabel* phVolumeLbl = nullptr;
  QLabel* phVolumeShowLbl = nullptr;
  QHBoxLayout* phAmountLayout = nullptr;
  QLabel* phAmountLbl = nullptr;
  QLabel* phAmountShowLbl = nullptr;
  QSpacerItem* verticalSpacer = nullptr;

  void setupUi(QWidget* panel);
  void retranslateUi(QWidget* panel);
};

class CMarketInfoView : public CZoTradePage {
  Q_OBJECT
 public:
  CMarketInfoView(QelmTrade::ITrade* trade, QString params, QWidget* parent = nullptr);
  ~CMarketInfoView() override;

  // From the order form.
  void stockChanged(QString code);
  void subscribeMsgChanged(QString code, QString market);
  void setMarketData(const QMap<QString, QString>& data);

  // A bus message; only "QuoteChanged" of the current code is shown.
  void onModuleMessage(QString topic, QByteArray message);
  // Pushed order-book records of the trade module; a trailing part that is
  // no whole record is ignored.
  void newHqHandle(int busiType, QByteArray record);
  void onPriceListClicked(const QModelIndex& index);
  void onPriceSingleClicked(const QModelIndex& index);

  void subscribe();
  void unsubscribe();
  void resetMarketData();
  void changeColor(QString preClose);
  void updateMarketInfo(QJsonObject& json);
  void setKXMarketData(const HQAPI::ST_HQStockDataField* record);
  void initList();

  const Ui_CMarketInfoView& form() const { return ui; }
  // The widget of list row `row`, or null.
  CItemWidget* item(int row) const;
  QString currentCode() const { return m_strCode; }
  QString currentMarket() const { return m_strMarket; }
  int priceDecimals() const { return m_nDecimals; }
  int volumeUnit() const { return m_nUnit; }
  QString lastQuoteTime() const { return m_strLastTime; }

 signals:
  void changePrice(QString price, bool entrust);
  void hqChange(const QMap<QString, QString>& data);
  void quoteChange(QJsonObject& json);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool moduleRoute() const;
  std::string moduleKey() const;
  QByteArray busCommand(const char* cmd) const;
  void showStockInfo(const QMap<QString, QString>& data);
  void showQuote(const QMap<QString, QString>& data);

  Ui_CMarketInfoView ui;
  QString m_strCode;
  QString m_strMarket;
  int m_nLevels = 5;
  int m_nDecimals = 2;
  int m_nUnit = 100;
  QString m_strLastTime;
};
