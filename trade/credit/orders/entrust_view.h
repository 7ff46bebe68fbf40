#pragma once
// CEntrustView: the credit order-entry form, one class for the six order
// kinds (side 0 buy / 1 sell; credit type 0 ordinary, 1 financing, 2
// securities lending), single or batch. The user types a code (six
// characters ask for its stock information), picks an account and a price
// type, enters price and quantity and sends; the form drives its
// CEntrustModel (owned) and never builds requests itself.
//
// View type 0 (inside an order page) publishes "NowStock" on the screen
// group; view type 1 (a panel form) publishes and hears "StockChanged" on
// its group topic. A bus message only fills the form: orders leave only by
// the user's action on the order button. GUI thread only.

#include <QMap>
#include <QString>
#include <QVector>

#include "trade/credit/common/answer_figures.h"
#include "trade/credit/common/credit_page.h"
#include "trade/credit/common/sent_input.h"

class CDoubleSpinBox;
class CSendGuard;
class CEntrustModel;
class CMessageToolTip;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QVBoxLayout;
class XLineEdit;

struct Ui_CEntrustView {
  QVBoxLayout* verticalLayout = nullptr;
  QScrollArea* scrollArea = nullptr;
  QWidget* scrollAreaWidgetContents = nullptr;
  QGridLayout* gridLayout = nullptr;
  QLabel* stockCodeLbl = nullptr;
  XLineEdit* stockCodeLedt = nullptr;
  QLabel* stockNameLbl = nullptr;
  QLabel* stockNameShowLbl = nullptr;
  QLabel* stockMarketShowLbl = nullptr;
  QLabel* stockFlagLbl = nullptr;
  QLabel* secuidLbl = nullptr;
  QComboBox* secuidCombx = nullptr;
  QLabel* entrustTypeLbl = nullptr;
  QComboBox* entrustTypeCombx = nullptr;
  QLabel* entrustPriceLbl = nullptr;
  CDoubleSpinBox* entrustPriceDsbx = nullptr;
  QLabel* uppriceLbl = nullptr;
  QLabel* upperPriceShowLbl = nullptr;
  QLabel* lowerPriceLbl = nullptr;
  QLabel* lowerPriceShowLbl = nullptr;
  QLabel* availableVolumeLbl = nullptr;
  QLabel* availableVolumeShowLbl = nullptr;
  QLabel* entrustVolumeLbl = nullptr;
  QSpinBox* entrustVolumeDsbx = nullptr;
  QPushButton* entrustAllBtn = nullptr;
  QPushButton* entrustHalfBtn = nullptr;
  QPushButton* entrustOneThirdBtn = nullptr;
  QPushButton* entrustQuarterBtn = nullptr;
  QPushButton* entrustOneFifthBtn = nullptr;
  QLabel* cutStrategyLbl = nullptr;
  QComboBox* cutStrategyCombx = nullptr;
  QLabel* upLimitLbl = nullptr;
  QLineEdit* upLimitLedt = nullptr;
  QLabel* decreaseOrDownLimitLbl = nullptr;
  QLineEdit* decreaseOrDownLimitLedt = nullptr;
  QLabel* entrustCosNotifytLbl = nullptr;
  QLabel* entrustCostShowLbl = nullptr;
  QLabel* entrustVolumeNotifyLbl = nullptr;
  QLabel* entrustVolumeShowLbl = nullptr;
  QLabel* shortSellLbl = nullptr;
  QLabel* shortSellShowLbl = nullptr;
  QLabel* resetInputLbl = nullptr;
  QPushButton* entrustBtn = nullptr;

  void setupUi(QWidget* form);
  void retranslateUi(QWidget* form);
};

class CEntrustView : public CCreditPage {
  Q_OBJECT
 public:
  CEntrustView(QelmTrade::ITrade* trade, QString params, int buySell, int creditType, bool batch,
               QWidget* parent = nullptr);
  ~CEntrustView() override;

  void setTitle(const QString& title);
  void setViewType(int type) { m_nViewType = type; }
  int viewType() const { return m_nViewType; }
  QString title() const { return m_strMsgTitle; }
  CEntrustModel* getEntrustModel() const { return m_pEntrustModel; }
  // The order button's lock: off while orders are out and, after a
  // time-out, until a refresh has answered.
  CSendGuard* sendGuard() const { return m_guard; }
  // Asks a typed code's stock information again, whose answer asks for
  // the maximum quantity; with an outcome unknown, its answer also frees
  // the form (askOutcome).
  void RefreshFormInfo() override;
  void askOutcome();
  void ClearFormInfo() override;
  void focusStockLedt();
  // 0 everything, 1 keeps the code, 2 code and price, 3 all; 4 is 0
  // without moving the focus.
  void clearInput(int level);
  void showToolTip(const QString& text);
  void textChanged(QString code);
  void dataUpdated();
  void secuidChanged(int index);
  void onModuleMessage(QString topic, QByteArray message);
  void hqChange(const QMap<QString, QString>&) {}
  void sendStockChangeMsg();
  void sendPanelMsg();
  void sendEntrustSuccessMsg();

  // Price types, flags and prices.
  void fillPriceTypeByMarket();
  void typeChanged(int index);
  QString calculateBSFlag() const;
  void setEntrustTypeByBsflag(const QString& flag);
  void setPrice(double price);
  void updatePrice(QString text, bool send);
  void entrustPriceChange(const QString&);
  static void resetCursor(QDoubleSpinBox* box);

  // Quantities.
  void queryCanBuyByType(bool);
  void canBuyUpdated();
  void calculateCanBuy(const QString&);
  void sendQueryOrderType();
  void onEntrustAllClicked();
  void onEntrustHalfClicked();
  void onEntrustOneThirdClicked();
  void onEntrustQuarterClicked();
  void onEntrustOneFifthClicked();
  void onAvailableClicked();

  // Submission.
  void normalEntrust();
  void batchEntrust();
  bool checkEntrustData();
  void handlleEntrustResult(int code);
  // After an order's answer: the maximum again and the panels told.
  void askAgainAfterOrder();
  void onCutStrategyChanged(int index);
  bool checkBatchData();
  QVector<int> calculateEntrustList();
  int getRandNum(int low, int high);

  const Ui_CEntrustView& form() const { return ui; }
  CMessageToolTip* messageTip() const { return m_pMsgTip; }
  int focusIndex() const { return m_nFocusIndex; }
  int minQty() const { return m_nMinQty; }
  int maxQty() const { return m_nMaxQty; }
  int qtyStep() const { return m_nQtyStep; }
  QString sender() const { return m_strSender; }

 signals:
  void stockChanged(QString code);
  // An order timed out: whether it was placed shows in today's orders.
  void orderOutcomeUnknown();
  void needSubscribe(QString stk, QString mkt);
  void marketDataUpdate(const QMap<QString, QString>& data);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void onGlobalMessage(const QString& topic, const QByteArray& message) override;

 private:
  void init();
  void initConnect();
  void focusOn(QWidget* widget, int index = -2);
  void focusPriceOrQuantity();
  void applyDefaultPrice(const QMap<QString, QString>& info);
  void setOrderLimits(const QString& stockFlag);
  void setQuantityByDivisor(int divisor);
  int marketNumber() const;
  const QelmTrade::MyConfig* config() const;
  QString priceText() const;
  QString confirmationText();
  QString orderTypeWarning();
  bool filterCode(QEvent* event);
  bool filterPrice(QEvent* event);
  bool filterQuantity(QEvent* event);
  bool filterOrderButton(QEvent* event);
  bool filterReset(QEvent* event);
  bool filterLimits(QObject* watched, QEvent* event);

  Ui_CEntrustView ui;
  int m_nBuySell;
  int m_nCreditType;
  QString m_strUnit;
  QString m_strLastCode;
  QString m_strLastPrice;
  CEntrustModel* m_pEntrustModel = nullptr;
  QString m_strMsgTitle;
  int m_nViewType = 0;
  QString m_strSender;
  CMessageToolTip* m_pMsgTip = nullptr;
  bool m_bBatch;
  int m_nMinQty = 100;
  int m_nMaxQty = 1000000;
  int m_nQtyStep = 100;
  int m_nFocusIndex = -1;
  CSendGuard* m_guard = nullptr;
  // Orders of the last submission still unanswered, and whether one of
  // them timed out.
  int m_nPendingOrders = 0;
  bool m_bOrderTimedOut = false;
  // The code, price and quantity the last submission went with.
  CSentInput m_sent;
  // What the code's stock information filled (name, board mark, holder
  // accounts, limit prices, the quantities): gone with a failed one.
  CAnswerFigures m_stockFigures;
};
